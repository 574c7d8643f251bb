// A test fixture with a fresh folder of its own under the system's temporary folder (other
// builds of the tests may run on the same machine at the same time), removed after the test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

namespace testsupport {

class TempFolderTest : public ::testing::Test {
 protected:
  // The folder is named `prefix` and six random characters.
  explicit TempFolderTest(std::string prefix) : prefix_(std::move(prefix)) {}
  void SetUp() override;
  void TearDown() override;

  // Writes the file into the folder and returns its path.
  std::filesystem::path write(const std::string& name, const std::string& text) const;

  std::filesystem::path dir_;

 private:
  std::string prefix_;
};

}  // namespace testsupport
