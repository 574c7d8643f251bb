/*
 * Gives each test a folder made in SetUp and deleted with its contents in TearDown.
 */
#include "support/temp_folder.h"

#include <fstream>

#include "support/portable.h"

namespace testsupport {

void TempFolderTest::SetUp() {
  dir_ = makeTempFolder(prefix_);
  ASSERT_FALSE(dir_.empty()) << "cannot make a temporary folder for " << prefix_;
}

void TempFolderTest::TearDown() {
  // gtest runs TearDown even after SetUp failed, when dir_ is empty.
  if (!dir_.empty()) std::filesystem::remove_all(dir_);
}

std::filesystem::path TempFolderTest::write(const std::string& name,
                                            const std::string& text) const {
  // Binary keeps "\n" one byte on Windows; the temporary stream closes the file before the path is
  // returned.
  std::ofstream(dir_ / name, std::ios::binary) << text;
  return dir_ / name;
}

}  // namespace testsupport
