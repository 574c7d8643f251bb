#include "support/temp_folder.h"

#include <unistd.h>

#include <fstream>

namespace testsupport {

void TempFolderTest::SetUp() {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix_ + "-XXXXXX")).string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr) << pattern;
  dir_ = pattern;
}

void TempFolderTest::TearDown() {
  if (!dir_.empty()) std::filesystem::remove_all(dir_);
}

std::filesystem::path TempFolderTest::write(const std::string& name,
                                            const std::string& text) const {
  std::ofstream(dir_ / name, std::ios::binary) << text;
  return dir_ / name;
}

}  // namespace testsupport
