# Cross-building for 64-bit Windows with Debian's mingw-w64 (GCC, POSIX threads, so that
# std::thread and std::mutex exist). The libraries come from Debian's mingw-w64 packages
# (/usr/x86_64-w64-mingw32) and from scripts/deps-windows (build/windows-deps/prefix). The
# programs the build runs itself (the asset generator, the tests) run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MIRAGE_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MIRAGE_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MIRAGE_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${MIRAGE_MINGW}-windres)

get_filename_component(MIRAGE_SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
set(MIRAGE_WINDOWS_DEPS ${MIRAGE_SOURCE_ROOT}/build/windows-deps/prefix CACHE PATH
    "Where scripts/deps-windows installs SDL2, libepoxy and GoogleTest")
set(CMAKE_FIND_ROOT_PATH /usr/${MIRAGE_MINGW} ${MIRAGE_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config looks only at the Windows libraries.
set(ENV{PKG_CONFIG_LIBDIR} "${MIRAGE_WINDOWS_DEPS}/lib/pkgconfig:/usr/${MIRAGE_MINGW}/lib/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run)
