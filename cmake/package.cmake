# The packages CPack makes of the installed tree (scripts/package runs it on the package
# preset's build): `mirage` (component game) and `mirage-tools` (component tools, depending on
# mirage for the assets), each as .deb and .tar.gz, and as .rpm where rpmbuild is installed.
set(CPACK_PACKAGE_NAME mirage)
set(CPACK_PACKAGE_VENDOR "the mirage developers")
set(CPACK_PACKAGE_CONTACT "${MIRAGE_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${MIRAGE_HOMEPAGE}")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_INSTALL_DIRECTORY mirage)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
# Symbols dropped from the programs as they are packed (a Release build has no debug data).
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL game tools)
set(CPACK_COMPONENT_GAME_DISPLAY_NAME mirage)
set(CPACK_COMPONENT_TOOLS_DISPLAY_NAME mirage-tools)
set(CPACK_COMPONENT_TOOLS_DEPENDS game)

set(MIRAGE_GAME_DESCRIPTION "\
You steer one character over a stage with walls, floors at several heights
and overhangs: it runs, jumps, falls off ledges and lands. Four
computer-driven characters of the same model wander the stage and now and
then jump; all five push each other aside. A third-person camera orbits the
player and pulls in when the stage would come between it and the player;
every character is drawn through a camouflage shader that sees the stage
behind it.
.
Played with the keyboard, the mouse or a game pad; it needs OpenGL 3.3.")
set(MIRAGE_TOOLS_DESCRIPTION "\
The tools that come with the game mirage, for whoever changes its stage,
character or shaders: mirage-replay runs the game loop without a window from
recorded input, writes its trace and captures pictures; mirage-modelinfo
shows what a .x or .mqo model holds; mirage-collide answers collision
queries against a model; mirage-soak runs the game with drawing for many
frames and checks its state and memory; mirage-assetgen writes the game's
asset files.")

set(CPACK_GENERATOR TGZ DEB)
find_program(MIRAGE_RPMBUILD rpmbuild)
if(MIRAGE_RPMBUILD)
  list(APPEND CPACK_GENERATOR RPM)
endif()

# .tar.gz: one archive per package, mirage-1.0.0-Linux.tar.gz and mirage-tools-1.0.0-Linux.tar.gz.
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
# What differs between the generators (the archives' own folder and prefix) is set as each runs.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/package-generator.cmake)
set(CPACK_ARCHIVE_GAME_FILE_NAME mirage-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME})
set(CPACK_ARCHIVE_TOOLS_FILE_NAME mirage-tools-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME})

# .deb
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_GAME_PACKAGE_NAME mirage)
set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME mirage-tools)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION devel)
# Each package's own first line is its synopsis (CPack would put one package-wide summary, when
# set, before every description).
set(CPACK_DEBIAN_GAME_DESCRIPTION "small real-time 3D action game\n${MIRAGE_GAME_DESCRIPTION}")
set(CPACK_DEBIAN_TOOLS_DESCRIPTION
    "tools of the mirage game: replay, model, collision and soak checks\n${MIRAGE_TOOLS_DESCRIPTION}")
# The libraries the programs link (SDL2, libepoxy, zlib, the C++ runtime) become the packages'
# dependencies, as dpkg-shlibdeps finds them; libepoxy opens the GL and EGL libraries at run
# time, which the scan cannot see.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "libgl1, libegl1")
set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS "mirage (= ${PROJECT_VERSION}), libgl1, libegl1")

# .rpm
set(CPACK_RPM_COMPONENT_INSTALL ON)
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_RPM_PACKAGE_URL "${MIRAGE_HOMEPAGE}")
set(CPACK_RPM_GAME_PACKAGE_NAME mirage)
set(CPACK_RPM_TOOLS_PACKAGE_NAME mirage-tools)
set(CPACK_RPM_GAME_PACKAGE_GROUP Amusements/Games)
set(CPACK_RPM_TOOLS_PACKAGE_GROUP Development/Tools)
set(CPACK_RPM_GAME_PACKAGE_SUMMARY "A small real-time 3D action game")
set(CPACK_RPM_TOOLS_PACKAGE_SUMMARY "Tools of the mirage game")
set(CPACK_RPM_GAME_PACKAGE_DESCRIPTION "${MIRAGE_GAME_DESCRIPTION}")
set(CPACK_RPM_TOOLS_PACKAGE_DESCRIPTION "${MIRAGE_TOOLS_DESCRIPTION}")
set(CPACK_RPM_TOOLS_PACKAGE_REQUIRES "mirage = ${PROJECT_VERSION}")
# The folders the system owns stay out of the packages' file lists.
list(APPEND CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION /usr/games /usr/share/applications
     /usr/share/icons /usr/share/icons/hicolor /usr/share/icons/hicolor/scalable
     /usr/share/icons/hicolor/scalable/apps /usr/share/metainfo /usr/share/man
     /usr/share/man/man1 /usr/share/man/man6 /usr/share/doc)
# Debian's rpmbuild would otherwise look for debug data to split off, compress the man pages
# again and add links under /usr/lib/.build-id.
set(CPACK_RPM_SPEC_MORE_DEFINE
    "%define debug_package %{nil}\n%define __os_install_post %{nil}\n%define _build_id_links none")

include(CPack)
