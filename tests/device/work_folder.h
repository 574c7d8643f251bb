// A fresh temporary folder as the working folder for one test (Log.txt lands there), so tests
// running side by side never share a Log.txt.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/portable.h"

class WorkFolder {
 public:
  WorkFolder() {
    path_ = testsupport::makeTempFolder("mirage-test").string();
    previous_ = std::filesystem::current_path();
    if (!path_.empty()) std::filesystem::current_path(path_);
  }
  ~WorkFolder() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

  std::string read(const std::string& name) const {
    std::ifstream in(std::filesystem::path(path_) / name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  std::string path_;
  std::filesystem::path previous_;
};
