# The web build (Emscripten, Debian's package): no SDL and no libepoxy (the web device and the
# browser's WebGL 2 stand in for them; platform/gfx/gl.h takes Emscripten's OpenGL ES 3.0
# header in the browser), zlib built from Debian's source by scripts/deps-web, stb_image and
# CLI11 from Debian's header packages, and the assets made by the generator built for this
# machine.
set(MIRAGE_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps" CACHE PATH
    "Where scripts/deps-web put the libraries built for WebAssembly")
set(MIRAGE_HOST_ASSETGEN "" CACHE FILEPATH
    "mirage-assetgen built for this machine (scripts/web builds it); it writes the page's assets")

if(NOT EXISTS "${MIRAGE_WEB_DEPS}/zlib/lib/libz.a")
  message(FATAL_ERROR "zlib for WebAssembly is missing in ${MIRAGE_WEB_DEPS}: run scripts/deps web")
endif()
add_library(ZLIB::ZLIB STATIC IMPORTED)
set_target_properties(ZLIB::ZLIB PROPERTIES
  IMPORTED_LOCATION "${MIRAGE_WEB_DEPS}/zlib/lib/libz.a"
  INTERFACE_INCLUDE_DIRECTORIES "${MIRAGE_WEB_DEPS}/zlib/include")

# What the platform library needs of the web build: Emscripten's WebGL 2 functions (OpenGL ES
# 3.0) in every program it is linked into.
add_library(mirage_web_support INTERFACE)
target_link_options(mirage_web_support INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

# A header-only library from the build machine: outside Emscripten's own system root.
find_path(STB_INCLUDE_DIR stb_image.h PATHS /usr/include PATH_SUFFIXES stb
  NO_CMAKE_FIND_ROOT_PATH REQUIRED)

# CLI11 (the tools' command line) from Debian's header package. Its folder is linked into the
# build rather than /usr/include added, whose C library headers would shadow Emscripten's.
find_path(MIRAGE_CLI11_HEADERS CLI/CLI.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/cli11)
file(CREATE_LINK ${MIRAGE_CLI11_HEADERS}/CLI ${CMAKE_BINARY_DIR}/cli11/CLI SYMBOLIC)
add_library(CLI11::CLI11 INTERFACE IMPORTED)
set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/cli11)
