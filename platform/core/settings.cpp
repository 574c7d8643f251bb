/*
 * Keeps the player's settings as checked text in one map and carries them to and from a file, or
 * the page's storage in a web build. Loading clears the map, reads the whole text and parses it
 * line by line; a value enters the map once it has passed the rule for its name. Changes from the
 * game take the same check, then mark the store as changed, which is what makes settingsSave
 * write. A setting missing from the map is at its default, and the defaults themselves are not
 * held here.
 */
#include "platform/core/settings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "platform/core/log.h"
#include "platform/core/platform_options.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace mirage {

namespace {

enum class Kind { Whole, Flag, KeyName, Resolution };

// For KeyName and Resolution the range is unused and stands as 0, 0; a Flag is checked as a whole
// number in 0..1.
struct SettingRule {
  const char* name;
  Kind kind;
  long low, high;  // the range of a whole number
};

// Every setting there is; a new one is a line here.
constexpr SettingRule kSettingRules[] = {
    {"window.x", Kind::Whole, -100000, 100000},
    {"window.y", Kind::Whole, -100000, 100000},
    {"window.width", Kind::Whole, 320, 16384},
    {"window.height", Kind::Whole, 240, 16384},
    {"window.fullscreen", Kind::Flag, 0, 1},
    {"marker", Kind::Flag, 0, 1},
    {"volume", Kind::Whole, 0, 100},
    {"mute", Kind::Flag, 0, 1},
    {"resolution", Kind::Resolution, 0, 0},
    {"key.up", Kind::KeyName, 0, 0},
    {"key.down", Kind::KeyName, 0, 0},
    {"key.left", Kind::KeyName, 0, 0},
    {"key.right", Kind::KeyName, 0, 0},
    {"key.jump", Kind::KeyName, 0, 0},
    {"key.camera", Kind::KeyName, 0, 0},
};

SettingsStore& store() {
  return settingsStore();
}

// Names match exactly, case included. The pointer leads into the constant table, so it stays valid
// for the whole run.
const SettingRule* settingRuleOf(const std::string& name) {
  for (const SettingRule& s : kSettingRules)
    if (name == s.name) return &s;
  return nullptr;
}

// Dropping '\r' as well lets a file with Windows line endings parse, since lines are split at '\n'
// alone.
std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// Empty when the value suits the setting, else why it does not.
std::string problemWith(const SettingRule& setting, const std::string& value) {
  switch (setting.kind) {
    case Kind::Whole:
    case Kind::Flag: {
      char* end = nullptr;
      // strtol sets errno on overflow but does not clear it on success, so an old error would
      // otherwise reject a good number.
      errno = 0;
      const long v = std::strtol(value.c_str(), &end, 10);
      // An empty value needs its own test, because strtol then stops at the terminator just as it
      // does after a complete number. "12x" stops at the x and is refused.
      if (value.empty() || *end != '\0' || errno != 0) return "'" + value + "' is not a number";
      if (v < setting.low || v > setting.high)
        return value + " is outside " + std::to_string(setting.low) + ".." +
               std::to_string(setting.high);
      return "";
    }
    case Kind::KeyName:
      if (keyByName(value) == 0) return "there is no key named '" + value + "'";
      return "";
    case Kind::Resolution:
      if (!resolutionRuleValid(value))
        return "'" + value + "' is not auto, native, WxH or N% (10% to 400%)";
      return "";
  }
  return "unknown kind";
}

// A value as it is kept: a key by its documented name, the rest as given.
std::string asKept(const SettingRule& setting, const std::string& value) {
  // The value must have passed problemWith first: an unknown name gives code 0, which has no name
  // to build the string from.
  if (setting.kind == Kind::KeyName) return keyNameOf(keyByName(value));
  return value;
}

#ifndef __EMSCRIPTEN__
std::filesystem::path configFolder() {
#ifdef _WIN32
  const char* appData = std::getenv("APPDATA");
  if (appData && appData[0]) return std::filesystem::path(appData) / "mirage";
  return {};
#else
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is passed over and HOME is tried instead.
  if (config && config[0] == '/') return std::filesystem::path(config) / "mirage";
  const char* home = std::getenv("HOME");
  if (home && home[0]) return std::filesystem::path(home) / ".config" / "mirage";
  return {};
#endif
}
#endif

#ifdef __EMSCRIPTEN__
// Returns 0 when nothing is saved or the storage cannot be reached; otherwise the text is newly
// allocated and the caller frees it.
EM_JS(char*, readPageSettings, (), {
  var text = null;
  try { text = window.localStorage.getItem('mirage.settings'); } catch (e) {}
  return text === null ? 0 : stringToNewUTF8(text);
});
EM_JS(int, writePageSettings, (const char* text), {
  try { window.localStorage.setItem('mirage.settings', UTF8ToString(text)); return 1; }
  catch (e) { return 0; }
});
#endif

bool readText(std::string* text) {
#ifdef __EMSCRIPTEN__
  char* saved = readPageSettings();
  if (!saved) return false;
  *text = saved;
  std::free(saved);
  return true;
#else
  const std::string path = settingsPath();
  if (path.empty()) return false;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char buffer[4096];
  size_t n = 0;
  // A settings file is a few hundred bytes; anything past 64 KB is not one of ours.
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0 && text->size() < 65536)
    text->append(buffer, n);
  std::fclose(f);
  return true;
#endif
}

bool writeText(const std::string& text, std::string* why) {
#ifdef __EMSCRIPTEN__
  if (writePageSettings(text.c_str())) return true;
  *why = "the page's storage refused it";
  return false;
#else
  const std::string path = settingsPath();
  if (path.empty()) {
    *why = "there is no configuration folder (neither XDG_CONFIG_HOME nor HOME)";
    return false;
  }
  std::error_code ec;
  // The error code keeps a failure here from throwing; a folder that could not be made shows up as
  // the fopen below failing.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    *why = std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose flushes what is still buffered, so a full disk may show only here. It runs even after a
  // short write, so the file is closed either way.
  const bool closed = std::fclose(f) == 0;
  if (written && closed) return true;
  *why = "writing failed";
  return false;
#endif
}

}  // namespace

std::string settingsPath() {
#ifdef __EMSCRIPTEN__
  return "";
#else
  const std::filesystem::path folder = configFolder();
  return folder.empty() ? std::string() : (folder / "settings.ini").string();
#endif
}

void settingsClear() {
  store() = SettingsStore{};
}

void settingsLoad() {
  settingsClear();
  if (!platformOptions().useSettings) {
    logLine("settings: off, starting from the defaults");
    return;
  }
  std::string text;
  if (!readText(&text)) return;
  settingsParse(text, "settings.ini");
}

// Works on the map as it stands: a name given twice keeps its last good value, and values not
// named stay. It does not set changed, so loading alone causes no write.
void settingsParse(const std::string& text, const char* where) {
  size_t start = 0;
  for (int lineNo = 1; start < text.size(); ++lineNo) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    const size_t comment = line.find_first_of("#;");
    // The comment goes before the split, so no value can contain '#' or ';': "volume = 70 ; quiet"
    // gives the name "volume" and the value "70".
    if (comment != std::string::npos) line.resize(comment);
    line = trimmed(line);
    if (line.empty()) continue;
    const size_t equals = line.find('=');
    if (equals == std::string::npos) {
      logLine("%s: line %d: '%s' is not 'name = value', left out", where, lineNo, line.c_str());
      continue;
    }
    const std::string name = trimmed(line.substr(0, equals));
    const std::string value = trimmed(line.substr(equals + 1));
    const SettingRule* setting = settingRuleOf(name);
    if (!setting) {
      logLine("%s: line %d: there is no setting '%s', left out", where, lineNo, name.c_str());
      continue;
    }
    const std::string problem = problemWith(*setting, value);
    if (!problem.empty()) {
      logLine("%s: line %d: %s: %s, the default kept", where, lineNo, name.c_str(),
              problem.c_str());
      continue;
    }
    store().values[name] = asKept(*setting, value);
  }
}

// The pointer leads into the stored string, so it is good until that setting is stored again or
// the store is cleared.
const char* settingValue(const char* name) {
  if (!name) return nullptr;
  const auto it = store().values.find(name);
  return it == store().values.end() ? nullptr : it->second.c_str();
}

bool settingStore(const char* name, const std::string& value) {
  const SettingRule* setting = name ? settingRuleOf(name) : nullptr;
  // The check comes before the map is indexed, since indexing would leave an empty entry behind
  // for a refused value.
  if (!setting || !problemWith(*setting, value).empty()) return false;
  std::string& kept = store().values[name];
  const std::string canonical = asKept(*setting, value);
  // Storing what is already kept leaves the flag alone: with "70" kept, another "70" causes no
  // write, while "50" does.
  if (kept != canonical) store().changed = true;
  kept = canonical;
  return true;
}

void settingsSave() {
  SettingsStore& s = store();
  if (!platformOptions().useSettings || !s.changed) return;
  std::string text = "# mirage's settings, written by the game; see the README for the names\n";
  // The text is built from the rule table, so settings come out in table order, and comments or
  // unknown lines from the old file are not carried over.
  for (const SettingRule& setting : kSettingRules) {
    const auto it = s.values.find(setting.name);
    if (it != s.values.end()) text += std::string(setting.name) + " = " + it->second + "\n";
  }
  std::string why;
  if (writeText(text, &why)) {
    s.changed = false;
    s.writeFailed = false;
  } else if (!s.writeFailed) {
    // changed stays true, so the next save tries again, while this flag keeps repeated failures
    // out of the log until a write succeeds or the store is cleared.
    s.writeFailed = true;
    logLine("settings.ini: cannot write %s (%s); the settings are kept for this run only",
            settingsPath().c_str(), why.c_str());
  }
}

}  // namespace mirage

int useSettings(int on) {
  mirage::platformOptions().useSettings = on != 0;
  return 0;
}

const char* getSetting(const char* name) {
  return mirage::settingValue(name);
}

// Returns -1 when the value is null or refused. 0 means the value is kept for this run, whether or
// not the file could be written.
int setSetting(const char* name, const char* value) {
  if (!value || !mirage::settingStore(name, value)) return -1;
  mirage::settingsSave();
  return 0;
}
