// Where the game's files are found: the working folder first, then the folder of the
// executable, then the installed data folder beside the executable's bin/ (share/mirage), so
// an installed game finds its files wherever the prefix was.
#pragma once

#include <set>
#include <string>

namespace mirage {

// The search of a run: a member of the platform's state (device/platform_state.h).
struct AssetFolders {
  std::string executable;          // the executable's folder, as the device found it at libInit
  std::set<std::string> logged;    // the folders already named in Log.txt
};
AssetFolders& assetFolders();

// The path to open for an asset file name. A name found in no folder comes back as it is, and
// `searched` (when given) then lists the folders looked in. The first file found in each
// folder logs the folder once.
std::string findAsset(const char* file, std::string* searched = nullptr);
// " (looked in ...)" for a name findAsset found nowhere, else nothing: for the failure's line.
std::string lookedIn(const std::string& searched);
// Starts the search of a run (libInit: a new Log.txt): the executable's folder, as the device
// finds it (empty where there is none, as in a web page), and no folder logged yet.
void assetFoldersStart(const std::string& executableFolder);

// True when the game's assets come from the installed data folder (share/mirage beside bin/),
// not from the working folder or the program's own: an installed game, started anywhere.
bool assetsFromInstalledPrefix();

}  // namespace mirage
