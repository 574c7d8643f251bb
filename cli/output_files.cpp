/*
 * Tells whether written data reached its destination and whether two paths lead to one file.
 * sameFileClash applies sameFile to each pair that needs comparing, and the game calls it before
 * it opens its outputs. closeWritten comes at the other end, when a finished file is closed.
 */
#include "cli/output_files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "cli/command_line.h"

namespace toolcli {

namespace fs = std::filesystem;

bool standardOutputWritten(const std::string& tool) {
  errno = 0;
  // ferror also catches a write that failed earlier; errno may then still be 0, hence the plain
  // "write error" text.
  const bool written = std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
  if (!written) {
    printError(tool, std::string("cannot write the standard output (") +
                         (errno != 0 ? std::strerror(errno) : "write error") + ")");
  }
  return written;
}

bool closeWritten(FILE* file) {
  // Read before fclose, which ends the stream's life; fclose comes first below so that it runs
  // even after a failed write.
  const bool clean = std::ferror(file) == 0;
  return std::fclose(file) == 0 && clean;
}

bool sameFile(const std::string& a, const std::string& b) {
  std::error_code ea, eb;
  const bool hasA = fs::exists(a, ea), hasB = fs::exists(b, eb);
  if (hasA && hasB) {
    std::error_code e;
    return fs::equivalent(a, b, e);
  }
  if (hasA != hasB) return false;
  std::error_code e1, e2;
  const fs::path pa = fs::weakly_canonical(fs::absolute(a, e1), e1);
  const fs::path pb = fs::weakly_canonical(fs::absolute(b, e2), e2);
  return !e1 && !e2 && pa == pb;
}

std::string sameFileClash(const std::vector<NamedFile>& files) {
  for (size_t i = 0; i < files.size(); ++i) {
    for (size_t j = 0; j < files.size(); ++j) {
      // Two inputs may coincide, and a pair of outputs is compared once: with outputs 0 and 1, (0,
      // 1) is tested and (1, 0) skipped.
      if (i == j || !files[i].output || (files[j].output && j < i)) continue;
      // A device such as /dev/null may take any number of outputs.
      std::error_code e;
      if (fs::exists(files[i].path, e) && !fs::is_regular_file(files[i].path, e)) continue;
      if (sameFile(files[i].path, files[j].path)) {
        return files[i].option + " " + files[i].path + " is the same file as " + files[j].option +
               " " + files[j].path;
      }
    }
  }
  return "";
}

}  // namespace toolcli
