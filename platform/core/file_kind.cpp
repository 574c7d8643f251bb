#include "platform/core/file_kind.h"

#include <filesystem>

#ifdef _WIN32
#include <windows.h>

#include <algorithm>
#include <cctype>
#endif

namespace mirage {

namespace {

#ifdef _WIN32
// CON, NUL, COM1 ... name devices in every folder and with any extension ("nul.txt").
bool reservedDeviceName(const std::filesystem::path& path) {
  std::string stem = path.filename().string();
  stem = stem.substr(0, stem.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  std::transform(stem.begin(), stem.end(), stem.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL" || stem == "CONIN$" ||
      stem == "CONOUT$") {
    return true;
  }
  return stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) &&
         std::isdigit(static_cast<unsigned char>(stem[3]));
}

// \\.\NAME (or //./NAME) names a device or a pipe in the system's device space, never a file.
bool deviceSpace(const std::string& path) {
  return path.size() > 4 && (path[0] == '\\' || path[0] == '/') &&
         (path[1] == '\\' || path[1] == '/') && path[2] == '.' &&
         (path[3] == '\\' || path[3] == '/');
}

// What the system says the opened path is: a disk file (or folder), a character device, a pipe.
bool onDisk(const std::filesystem::path& path) {
  const HANDLE h = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return true;  // names nothing: the open will say so
  const DWORD type = GetFileType(h);
  CloseHandle(h);
  return type == FILE_TYPE_DISK;
}
#endif

}  // namespace

std::string notARegularFile(const std::string& path) {
  const std::filesystem::path p(path);
#ifdef _WIN32
  if (deviceSpace(path) || reservedDeviceName(p) || !onDisk(p)) return "not a regular file";
#endif
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(p, ec);
  if (ec || !std::filesystem::exists(status) || std::filesystem::is_regular_file(status)) {
    return "";
  }
  return std::filesystem::is_directory(status) ? "is a folder, not a file" : "not a regular file";
}

}  // namespace mirage
