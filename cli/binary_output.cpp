/*
 * Puts the descriptors behind stdout and stderr into binary mode on Windows; elsewhere compiles to
 * an empty function.
 */
#include "cli/binary_output.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#endif

namespace toolcli {

void useBinaryStandardOutput() {
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#endif
}

}  // namespace toolcli
