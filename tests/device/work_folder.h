// A fresh temporary folder as the working folder for one test (Log.txt lands there) and as the
// player's configuration folder (settings.ini under mirage/), so tests running side by side
// never share a Log.txt and never read or change the settings of the machine's player.
#pragma once

#include <cstdlib>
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
    const char* config = std::getenv(kConfigVariable);
    previousConfig_ = config ? config : "";
    testsupport::setEnvironment(kConfigVariable, path_);
  }
  ~WorkFolder() {
    testsupport::setEnvironment(kConfigVariable, previousConfig_);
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

  // The variable naming the folder settings.ini goes under.
  static constexpr const char* kConfigVariable =
      testsupport::kWindows ? "APPDATA" : "XDG_CONFIG_HOME";

 private:
  std::string previousConfig_;
  std::string path_;
  std::filesystem::path previous_;
};
