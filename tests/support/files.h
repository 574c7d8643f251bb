// Reading a whole file in a test.
#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

// The whole file, or "" when it cannot be read.
std::string readFile(const std::filesystem::path& path);

}  // namespace testsupport
