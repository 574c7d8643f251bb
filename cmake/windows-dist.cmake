# The Windows build's dist folder (build/windows/dist) and its zip: the game, the tools, the
# DLLs they need and the generated assets, runnable on a Windows machine as it stands.
# `cmake --build --preset windows --target mirage-dist` makes both.
set(MIRAGE_DIST_DIR ${CMAKE_BINARY_DIR}/dist)
set(MIRAGE_DIST_ZIP ${CMAKE_BINARY_DIR}/mirage-windows.zip)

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

set(MIRAGE_DIST_PROGRAMS mirage mirage-replay mirage-modelinfo mirage-collide mirage-soak
    mirage-assetgen)
set(MIRAGE_DIST_FILES)
foreach(program ${MIRAGE_DIST_PROGRAMS})
  list(APPEND MIRAGE_DIST_FILES $<TARGET_FILE:${program}>)
endforeach()

get_property(MIRAGE_ASSET_OUTPUTS GLOBAL PROPERTY MIRAGE_ASSET_OUTPUTS)
add_custom_target(mirage-dist
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${MIRAGE_DIST_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${MIRAGE_DIST_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${MIRAGE_DIST_FILES} ${MIRAGE_DIST_DLLS} ${MIRAGE_DIST_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${MIRAGE_ASSET_OUTPUTS} ${MIRAGE_DIST_DIR}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${MIRAGE_DIST_ZIP}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${MIRAGE_DIST_ZIP} --format=zip dist
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Making ${MIRAGE_DIST_DIR} and ${MIRAGE_DIST_ZIP}"
  VERBATIM)
add_dependencies(mirage-dist ${MIRAGE_DIST_PROGRAMS} mirage-assets)
