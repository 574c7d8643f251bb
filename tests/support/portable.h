// What differs between Linux and Windows for the tests: temporary folders, the environment,
// the exit status of a child process, the null device. Tests use these instead of the POSIX
// calls, so the same suite runs on both.
#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

// A new, empty folder under the system's temporary folder, named `prefix`, '-' and six random
// characters (other runs of the suite may share the machine). Empty when it cannot be made.
std::filesystem::path makeTempFolder(const std::string& prefix);

// Sets the variable for this process and the programs it starts.
void setEnvironment(const std::string& name, const std::string& value);

// The exit code in what std::system or pclose returned; -1 when the program did not exit
// normally (a crash, a signal).
int exitCodeOf(int status);

// The start of a shell command line that runs the rest in `folder`: "cd FOLDER && " (on
// Windows with /d, which also changes the drive).
std::string inFolder(const std::filesystem::path& folder);

// Built for Windows: for the few checks that do not apply there, each skipped with its reason.
#ifdef _WIN32
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

// The file that reads as empty and swallows what is written: "/dev/null" or "NUL".
extern const char* const kNullDevice;

}  // namespace testsupport
