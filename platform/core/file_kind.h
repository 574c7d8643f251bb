// Loaders read whole files into memory: a folder reads as nothing useful, and a device (Linux's
// /dev/zero, a pipe; Windows' NUL, CON, or Wine's view of /dev/zero) never ends. They are
// refused before reading.
#pragma once

#include <string>

namespace mirage {

// Why `path` is not a regular file: "is a folder, not a file" or "not a regular file"; ""
// when it is one or names nothing (opening it then fails with its own message).
std::string notARegularFile(const std::string& path);

}  // namespace mirage
