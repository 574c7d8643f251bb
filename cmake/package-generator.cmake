# Read by CPack as each generator runs. Both .tar.gz unpack into one folder, mirage-VERSION-Linux,
# the tools beside the game, with the tree inside as it is under the prefix (games/, bin/,
# share/), so that the game plays from wherever it is unpacked; the .deb and .rpm hold the tree
# under /usr.
if(CPACK_GENERATOR STREQUAL "TGZ")
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
  set(CPACK_PACKAGING_INSTALL_PREFIX "/")
endif()
