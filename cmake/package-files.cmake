# What a distribution's package carries besides the programs: a man page for the game and for
# each tool, written by help2man from their --help, and per package the copyright file and the
# changelog, compressed as Debian wants them (gzip -9n). Built with MIRAGE_PACKAGE_FILES (the
# package preset); the install rules take them only when they were built.
option(MIRAGE_PACKAGE_FILES "Build the man pages, copyright files and changelogs of the packages"
       OFF)
set(MIRAGE_MAINTAINER "mirage developers <mirage@example.org>" CACHE STRING
    "The packages' maintainer, \"Name <address>\"")

set(MIRAGE_PACKAGE_FILES_DIR ${CMAKE_BINARY_DIR}/packaging)
# Program, man section, component, what it does (the man page's NAME line).
set(MIRAGE_MAN_PAGES
  "mirage|6|game|a small real-time 3D action game"
  "mirage-replay|1|tools|run the mirage game loop without a window from recorded input"
  "mirage-modelinfo|1|tools|show what a .x or .mqo model holds, as mirage loads it"
  "mirage-collide|1|tools|answer sphere and capsule queries against a model's collision data"
  "mirage-soak|1|tools|run the mirage game loop with drawing for many frames and check it"
  "mirage-assetgen|1|tools|write the mirage game's asset files")

configure_file(${CMAKE_SOURCE_DIR}/packaging/linux/changelog.in
               ${MIRAGE_PACKAGE_FILES_DIR}/changelog @ONLY)

set(MIRAGE_PACKAGE_OUTPUTS)
foreach(page ${MIRAGE_MAN_PAGES})
  string(REPLACE "|" ";" fields "${page}")
  list(GET fields 0 program)
  list(GET fields 1 section)
  list(GET fields 2 component)
  list(GET fields 3 name)
  set(out ${MIRAGE_PACKAGE_FILES_DIR}/man/${program}.${section}.gz)
  if(MIRAGE_PACKAGE_FILES)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> -DSECTION=${section}
              "-DNAME=${name}" -DVERSION=${PROJECT_VERSION} -DOUTPUT=${out}
              -P ${CMAKE_SOURCE_DIR}/cmake/manpage.cmake
      DEPENDS ${program} ${CMAKE_SOURCE_DIR}/cmake/manpage.cmake
      COMMENT "Writing the man page of ${program}"
      VERBATIM)
    list(APPEND MIRAGE_PACKAGE_OUTPUTS ${out})
  endif()
  install(FILES ${out} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section} COMPONENT ${component}
          OPTIONAL)
endforeach()

foreach(package mirage mirage-tools)
  if(package STREQUAL mirage)
    set(component game)
  else()
    set(component tools)
  endif()
  set(doc ${MIRAGE_PACKAGE_FILES_DIR}/doc/${package})
  if(MIRAGE_PACKAGE_FILES)
    add_custom_command(OUTPUT ${doc}/changelog.gz ${doc}/copyright
      COMMAND ${CMAKE_COMMAND} -E make_directory ${doc}
      COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/linux/copyright ${doc}/copyright
      COMMAND ${CMAKE_COMMAND} -DINPUT=${MIRAGE_PACKAGE_FILES_DIR}/changelog
              -DOUTPUT=${doc}/changelog.gz -P ${CMAKE_SOURCE_DIR}/cmake/gzip-file.cmake
      DEPENDS ${MIRAGE_PACKAGE_FILES_DIR}/changelog ${CMAKE_SOURCE_DIR}/packaging/linux/copyright
      VERBATIM)
    list(APPEND MIRAGE_PACKAGE_OUTPUTS ${doc}/changelog.gz ${doc}/copyright)
  endif()
  install(FILES ${doc}/changelog.gz ${doc}/copyright
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component} OPTIONAL)
endforeach()

if(MIRAGE_PACKAGE_FILES)
  find_program(MIRAGE_HELP2MAN help2man REQUIRED)
  add_custom_target(mirage-package-files ALL DEPENDS ${MIRAGE_PACKAGE_OUTPUTS})
endif()
