# Installing and packaging: the game and the tools in bin/, the generated assets in
# share/mirage/ (tools/assetgen installs them, with the icon), the desktop entry; CPack makes a
# .tar.gz and a .deb of the same tree.
install(TARGETS mirage mirage-replay mirage-modelinfo mirage-collide mirage-soak mirage-assetgen
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/mirage.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

set(CPACK_PACKAGE_NAME mirage)
set(CPACK_PACKAGE_VENDOR "the mirage developers")
set(CPACK_PACKAGE_CONTACT "mirage developers <mirage@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "A small real-time 3D action game")
set(CPACK_GENERATOR TGZ DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the binaries link (SDL2, libepoxy, the C++ runtime) become the package's
# dependencies, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libepoxy opens the GL and EGL libraries at run time, which the scan cannot see.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1")
include(CPack)
