// What the tools and the game write: standard output and the files named on their command
// lines. A write that fails (a full disk, /dev/full) is reported and makes the exit code
// non-zero, and no output may be the same file as another output or an input.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace toolcli {

// Flushes standard output and checks that everything written to it arrived; when not, prints
// "tool: cannot write the standard output (reason)" on stderr and returns false.
bool standardOutputWritten(const std::string& tool);

// Closes the file and says whether every write to it and the close itself succeeded.
bool closeWritten(FILE* file);

// True when both paths name one file: the same file by identity where both exist (a link or
// another spelling of the path), the same absolute path where one does not exist yet.
bool sameFile(const std::string& a, const std::string& b);

// One file the run reads or writes, as its option names it.
struct NamedFile {
  std::string option;  // "--trace"
  std::string path;
  bool output;
};

// The first output that is the same file as another file of the list, as a message
// ("--trace T is the same file as --input I"), or "" when there is none.
std::string sameFileClash(const std::vector<NamedFile>& files);

}  // namespace toolcli
