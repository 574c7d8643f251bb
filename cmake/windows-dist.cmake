# The Windows build's release: every program with a version resource (the game with its icon
# too), the dist folder build/<preset>/dist/mirage-VERSION/ (the game, the tools, the DLLs they
# need, the generated assets, README.txt and the licences), its zip
# mirage-VERSION-windows-x64.zip, and the per-user installer mirage-VERSION-setup.exe (NSIS).
# `cmake --build --preset windows` makes all three, from the build the suite runs on.
set(MIRAGE_DIST_NAME mirage-${PROJECT_VERSION})
set(MIRAGE_DIST_DIR ${CMAKE_BINARY_DIR}/dist/${MIRAGE_DIST_NAME})
set(MIRAGE_DIST_ZIP ${CMAKE_BINARY_DIR}/${MIRAGE_DIST_NAME}-windows-x64.zip)
set(MIRAGE_SETUP ${CMAKE_BINARY_DIR}/${MIRAGE_DIST_NAME}-setup.exe)
set(MIRAGE_DIST_PROGRAMS mirage mirage-replay mirage-modelinfo mirage-collide mirage-soak
    mirage-assetgen)

# The game's icon: the bitmaps mirage-assetgen draws at the sizes Windows shows (256 for large
# views down to 16 for the title bar), packed as they are into one .ico by ImageMagick (the
# 256 one as PNG, the others as 32-bit bitmaps).
get_property(MIRAGE_ICON_DIR GLOBAL PROPERTY MIRAGE_ICON_DIR)
set(MIRAGE_ICO ${CMAKE_BINARY_DIR}/icon/mirage.ico)
set(MIRAGE_ICO_BITMAPS)
foreach(side 256 64 48 32 24 16)
  list(APPEND MIRAGE_ICO_BITMAPS ${MIRAGE_ICON_DIR}/mirage-${side}.tga)
endforeach()
find_program(MIRAGE_CONVERT convert REQUIRED)
add_custom_command(OUTPUT ${MIRAGE_ICO}
  COMMAND ${MIRAGE_CONVERT} ${MIRAGE_ICO_BITMAPS} -compress zip ${MIRAGE_ICO}
  DEPENDS mirage-assets ${MIRAGE_ICO_BITMAPS}
  COMMENT "Packing the game's icon for Windows"
  VERBATIM)
add_custom_target(mirage-ico DEPENDS ${MIRAGE_ICO})

# Program, what it is (the version resource's description).
set(MIRAGE_RC_PROGRAMS
  "mirage|mirage, a small real-time 3D action game"
  "mirage-replay|mirage replay: the game loop without a window"
  "mirage-modelinfo|mirage model information"
  "mirage-collide|mirage collision queries"
  "mirage-soak|mirage soak: the game loop with drawing, checked"
  "mirage-assetgen|mirage asset generator")
foreach(entry ${MIRAGE_RC_PROGRAMS})
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 MIRAGE_RC_PROGRAM)
  list(GET fields 1 MIRAGE_RC_DESCRIPTION)
  set(MIRAGE_RC_ICON "")
  if(MIRAGE_RC_PROGRAM STREQUAL mirage)
    set(MIRAGE_RC_ICON "1 ICON \"${MIRAGE_ICO}\"")
  endif()
  set(rc ${CMAKE_BINARY_DIR}/packaging/${MIRAGE_RC_PROGRAM}.rc)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/version.rc.in ${rc} @ONLY)
  target_sources(${MIRAGE_RC_PROGRAM} PRIVATE ${rc})
endforeach()
set_property(SOURCE ${CMAKE_BINARY_DIR}/packaging/mirage.rc APPEND PROPERTY OBJECT_DEPENDS
             ${MIRAGE_ICO})
add_dependencies(mirage mirage-ico)

# The DLLs: SDL2 and libepoxy from scripts/deps-windows, zlib and the mingw-w64 C++ runtime
# from Debian's packages.
set(MIRAGE_DIST_DLLS)
foreach(dll SDL2.dll libepoxy-0.dll zlib1.dll libstdc++-6.dll libgcc_s_seh-1.dll
            libwinpthread-1.dll)
  string(MAKE_C_IDENTIFIER ${dll} var)
  find_file(MIRAGE_DLL_${var} ${dll} NO_CMAKE_FIND_ROOT_PATH
    PATHS ${MIRAGE_WINDOWS_DEPS}/bin /usr/${MIRAGE_MINGW}/lib /usr/${MIRAGE_MINGW}/bin
          /usr/lib/gcc/${MIRAGE_MINGW}/12-posix)
  if(NOT MIRAGE_DLL_${var})
    message(FATAL_ERROR "${dll} not found: run scripts/deps windows")
  endif()
  list(APPEND MIRAGE_DIST_DLLS ${MIRAGE_DLL_${var}})
endforeach()

# The licences: ours, and those of what the programs and DLLs hold, from the Debian packages
# they were built from.
configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/README.txt.in
               ${CMAKE_BINARY_DIR}/packaging/README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_BINARY_DIR}/packaging/LICENSE.txt COPYONLY)
set(MIRAGE_DIST_LICENCES)
foreach(entry "stb|libstb-dev" "CLI11|libcli11-dev" "SDL2|libsdl2-2.0-0" "libepoxy|libepoxy0"
              "zlib|libz-mingw-w64" "gcc-runtime|gcc-mingw-w64-base"
              "winpthreads|mingw-w64-common")
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 name)
  list(GET fields 1 package)
  set(copyright /usr/share/doc/${package}/copyright)
  if(NOT EXISTS ${copyright})
    message(FATAL_ERROR "${copyright} not found: run scripts/deps windows")
  endif()
  set(out "${CMAKE_BINARY_DIR}/packaging/licences/${name}.txt")
  configure_file(${copyright} "${out}" COPYONLY)
  list(APPEND MIRAGE_DIST_LICENCES "${out}")
endforeach()

set(MIRAGE_DIST_FILES)
foreach(program ${MIRAGE_DIST_PROGRAMS})
  list(APPEND MIRAGE_DIST_FILES $<TARGET_FILE:${program}>)
endforeach()

# The release's copies are stripped: the programs keep their line tables in the build (the
# suite runs them there, and a crash names the line), and Debian's C++ runtime DLL carries its
# debug data (23 MB of its 24).
set(MIRAGE_DIST_STRIP)
if(CMAKE_BUILD_TYPE STREQUAL Release)
  set(MIRAGE_DIST_PROGRAM_COPIES)
  foreach(program ${MIRAGE_DIST_PROGRAMS})
    list(APPEND MIRAGE_DIST_PROGRAM_COPIES ${MIRAGE_DIST_DIR}/${program}.exe)
  endforeach()
  set(MIRAGE_DIST_DLL_COPIES)
  foreach(dll ${MIRAGE_DIST_DLLS})
    get_filename_component(name ${dll} NAME)
    list(APPEND MIRAGE_DIST_DLL_COPIES ${MIRAGE_DIST_DIR}/${name})
  endforeach()
  set(MIRAGE_DIST_STRIP
    COMMAND ${CMAKE_STRIP} --strip-all ${MIRAGE_DIST_PROGRAM_COPIES}
    COMMAND ${CMAKE_STRIP} --strip-unneeded ${MIRAGE_DIST_DLL_COPIES})
endif()

get_property(MIRAGE_ASSET_OUTPUTS GLOBAL PROPERTY MIRAGE_ASSET_OUTPUTS)
add_custom_target(mirage-dist
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/dist
  COMMAND ${CMAKE_COMMAND} -E make_directory ${MIRAGE_DIST_DIR}/licences
  COMMAND ${CMAKE_COMMAND} -E copy ${MIRAGE_DIST_FILES} ${MIRAGE_DIST_DLLS} ${MIRAGE_DIST_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${MIRAGE_ASSET_OUTPUTS} ${MIRAGE_DIST_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/packaging/README.txt
          ${CMAKE_BINARY_DIR}/packaging/LICENSE.txt ${MIRAGE_DIST_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${MIRAGE_DIST_LICENCES} ${MIRAGE_DIST_DIR}/licences
  ${MIRAGE_DIST_STRIP}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${MIRAGE_DIST_ZIP}
  COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/dist
          ${CMAKE_COMMAND} -E tar cf ${MIRAGE_DIST_ZIP} --format=zip ${MIRAGE_DIST_NAME}
  COMMENT "Making ${MIRAGE_DIST_DIR} and ${MIRAGE_DIST_ZIP}"
  VERBATIM)
add_dependencies(mirage-dist ${MIRAGE_DIST_PROGRAMS} mirage-assets)

# The installer: NSIS's makensis, run on the dist folder; the files it installs and removes are
# listed from that folder as it is built (cmake/nsis-files.cmake).
find_program(MIRAGE_MAKENSIS makensis)
if(MIRAGE_MAKENSIS)
  add_custom_target(mirage-installer
    COMMAND ${CMAKE_COMMAND} -DDIST=${MIRAGE_DIST_DIR} -DOUTPUT=${CMAKE_BINARY_DIR}/packaging
            -P ${CMAKE_SOURCE_DIR}/cmake/nsis-files.cmake
    COMMAND ${MIRAGE_MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION}
            -DVERSION4=${PROJECT_VERSION}.0 -DDIST=${MIRAGE_DIST_DIR}
            -DLISTS=${CMAKE_BINARY_DIR}/packaging -DOUTFILE=${MIRAGE_SETUP}
            -DICON=${MIRAGE_ICO} ${CMAKE_SOURCE_DIR}/packaging/windows/mirage.nsi
    COMMENT "Making ${MIRAGE_SETUP}"
    VERBATIM)
  add_dependencies(mirage-installer mirage-dist mirage-ico)
endif()
