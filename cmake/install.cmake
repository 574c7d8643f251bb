# Installing: two parts, the game (component `game`: the game, its generated assets, the
# desktop entry, icon and AppStream metainfo) and the tools (component `tools`). The game goes
# to games/ under the prefix /usr, else to bin/; the tools to bin/. Only what was built is
# installed: a play build (the game and its assets only) installs the game alone.
install(TARGETS mirage RUNTIME DESTINATION ${MIRAGE_INSTALL_GAMEDIR} COMPONENT game)
install(TARGETS mirage-replay mirage-modelinfo mirage-collide mirage-soak mirage-assetgen
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tools OPTIONAL)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/linux/mirage.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)

# Where software centres find the screenshot and the game's page.
set(MIRAGE_HOMEPAGE "https://mirage.example.org/" CACHE STRING
    "The game's web page, ending in /; the AppStream screenshot is its screenshot.png")
configure_file(${CMAKE_SOURCE_DIR}/packaging/linux/mirage.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/org.example.mirage.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/org.example.mirage.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)

include(${CMAKE_CURRENT_LIST_DIR}/package-files.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)
