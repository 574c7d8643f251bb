/*
 * Picks the Windows or POSIX form of each helper at compile time, so callers need no platform
 * checks of their own. Failures come back as values, an empty path or -1, rather than as
 * exceptions.
 */
#include "support/portable.h"

#include <cstdlib>
#include <random>
#include <system_error>

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace testsupport {

#ifdef _WIN32
const char* const kNullDevice = "NUL";
#else
const char* const kNullDevice = "/dev/null";
#endif

std::filesystem::path makeTempFolder(const std::string& prefix) {
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device seed;
  std::mt19937 pick(seed());
  // Both bounds are inclusive: sizeof counts the closing NUL, so 37 - 2 = 35 is the index of '9',
  // the last character.
  std::uniform_int_distribution<int> index(0, sizeof kChars - 2);
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) return {};
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = prefix + "-";
    for (int i = 0; i < 6; ++i) name += kChars[index(pick)];
    // create_directory is false (no error) when the name is taken: try another.
    if (std::filesystem::create_directory(base / name, ec)) return base / name;
    // Any other error, such as a missing permission, would meet every name alike, so it ends the
    // search.
    if (ec) return {};
  }
  return {};
}

void setEnvironment(const std::string& name, const std::string& value) {
#ifdef _WIN32
  _putenv_s(name.c_str(), value.c_str());
#else
  setenv(name.c_str(), value.c_str(), 1);
#endif
}

std::string inFolder(const std::filesystem::path& folder) {
#ifdef _WIN32
  return "cd /d \"" + folder.string() + "\" && ";
#else
  return "cd '" + folder.string() + "' && ";
#endif
}

int exitCodeOf(int status) {
#ifdef _WIN32
  // Windows hands back the exit code itself; a crash shows as an NTSTATUS code (0xC...).
  return status >= 0 && status < 0x10000 ? status : -1;
#else
  // The exit code is packed inside the wait status, and WEXITSTATUS means something only after a
  // normal exit.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

}  // namespace testsupport
