#include "platform/core/asset_folders.h"

#include <filesystem>
#include <set>
#include <vector>

#include "platform/core/log.h"

namespace mirage {

namespace {

namespace fs = std::filesystem;

// The folders after the working folder, in the order they are searched.
std::vector<fs::path> otherFolders() {
  std::vector<fs::path> folders;
  const std::string& executable = assetFolders().executable;
  if (!executable.empty()) {
    fs::path exe = fs::path(executable).lexically_normal();
    if (!exe.has_filename()) exe = exe.parent_path();  // a folder may end with a separator
    folders.push_back(exe);
    folders.push_back((exe / MIRAGE_DATA_FROM_BIN).lexically_normal());
  }
  return folders;
}

bool isFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

void logFolderOnce(const std::string& folder) {
  if (assetFolders().logged.insert(folder).second) logLine("assets: reading from %s", folder.c_str());
}

}  // namespace

std::string findAsset(const char* file, std::string* searched) {
  const fs::path name(file);
  // A path the caller has placed (absolute, or with folders in it) is taken as it is.
  if (name.is_absolute() || name.has_parent_path()) return file;
  if (isFile(name)) {
    std::error_code ec;
    logFolderOnce(fs::current_path(ec).string());
    return file;
  }
  std::string where = "the working folder";
  for (const fs::path& folder : otherFolders()) {
    const fs::path candidate = folder / name;
    if (isFile(candidate)) {
      logFolderOnce(folder.string());
      return candidate.string();
    }
    where += ", " + folder.string();
  }
  if (searched) *searched = where;
  return file;
}

std::string lookedIn(const std::string& searched) {
  return searched.empty() ? std::string() : " (looked in " + searched + ")";
}

bool assetsFromInstalledPrefix() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  // The game's character marks a folder of its assets.
  const fs::path marker = "DxChara.x";
  if (isFile(marker)) return false;
  const std::vector<fs::path> folders = otherFolders();
  return folders.size() == 2 && !isFile(folders[0] / marker) && isFile(folders[1] / marker);
#endif
}

void assetFoldersStart(const std::string& folder) {
  assetFolders() = AssetFolders{folder, {}};
}

}  // namespace mirage
