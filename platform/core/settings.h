// The player's settings kept between runs: settings.ini in the player's configuration folder
// ($XDG_CONFIG_HOME/mirage, else ~/.config/mirage; %APPDATA%\mirage on Windows; the page's
// localStorage in the web build). Lines of `name = value`; '#' or ';' starts a comment. The
// window's device reads them at libInit; a damaged or unknown line is named in Log.txt and
// left out; the file is written whole whenever a value changes.
#pragma once

#include <map>
#include <string>

namespace mirage {

// The values kept for this run: a member of the platform's state (device/platform_state.h),
// read from the file at libInit.
struct SettingsStore {
  bool changed = false;
  bool writeFailed = false;  // said once in Log.txt
  std::map<std::string, std::string> values;
};
SettingsStore& settingsStore();

// Forgets every value and reads the file again, logging each line it leaves out; with
// platformOptions().useSettings off (--no-settings) nothing is read or written and every
// setting stays at its default.
void settingsLoad();
// Reads settings from text as the file holds them; `where` names the source in the log.
void settingsParse(const std::string& text, const char* where);
// The value kept for the setting, or null when there is none.
const char* settingValue(const char* name);
// Keeps a value; false (and nothing kept) when the name is unknown or the value is not one it
// may have. A key is kept by its documented name, however the file spelled it ("keypad0" is
// kept as "Keypad0"), so what the game shows of it is the name the documentation gives. settingsSave writes the file when something has changed since it was read.
bool settingStore(const char* name, const std::string& value);
void settingsSave();
// Forgets every value, writing nothing.
void settingsClear();
// Where the file is; empty when there is no configuration folder (or in the page).
std::string settingsPath();

// A key by its documented name ("Up", "LeftShift", "J", "Keypad8", ...): its DirectInput scan
// code, or 0 for a name that is none. Names are matched without regard to case.
int keyByName(const std::string& name);
// The documented name of a key by its scan code ("Keypad0"), or null when it has none.
const char* keyNameOf(int code);

// True for a rule of the size the picture is drawn at, as --resolution takes it ("auto",
// "native", "WxH", "N%"). Kept with the rule itself, in device/resolution.cpp.
bool resolutionRuleValid(const std::string& text);

}  // namespace mirage
