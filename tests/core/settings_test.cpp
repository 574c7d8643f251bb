// The player's settings file: what is kept, what is left out (and said in Log.txt), where it
// is written, and that a file that cannot be written never stops the game.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/log.h"
#include "platform/core/platform_options.h"
#include "platform/core/settings.h"
#include "platform/device/input_map.h"
#include "platform/platform.h"
#include "support/files.h"
#include "support/portable.h"
#include "support/temp_folder.h"

namespace {

// The folder the settings file goes under.
const char* const kConfigVariable = testsupport::kWindows ? "APPDATA" : "XDG_CONFIG_HOME";

// Gives each test its own configuration folder and log, both inside dir_, so the player's real
// settings file is neither read nor changed. The settings, the options, the log and the
// environment variable belong to the whole process, so whatever a test changes in them has to be
// undone in TearDown.
class Settings : public testsupport::TempFolderTest {
 protected:
  Settings() : TempFolderTest("mirage-settings-") {}
  void SetUp() override {
    TempFolderTest::SetUp();
    const char* old = std::getenv(kConfigVariable);
    // Copied before the variable is set again, because that may invalidate the pointer from
    // getenv. An unset variable gives null, which std::string cannot be built from, so it is
    // remembered as "".
    oldConfig_ = old ? old : "";
    testsupport::setEnvironment(kConfigVariable, dir_.string());
    mirage::logOpen((dir_ / "Log.txt").string().c_str());
    mirage::settingsClear();
  }
  void TearDown() override {
    // Log.txt lies in dir_, so it is closed before the base class has its turn.
    mirage::logClose();
    mirage::settingsClear();
    mirage::platformOptions() = {};
    testsupport::setEnvironment(kConfigVariable, oldConfig_);
    TempFolderTest::TearDown();
  }
  void writeSettings(const std::string& text) {
    std::filesystem::create_directories(dir_ / "mirage");
    write("mirage/settings.ini", text);
  }
  // Read while the log is still open, so the checks rely on each message having reached the file
  // by the time the logging call returns.
  std::string log() const { return testsupport::readFile(dir_ / "Log.txt"); }
  std::string file() const { return testsupport::readFile(dir_ / "mirage" / "settings.ini"); }
  std::string oldConfig_;
};

TEST_F(Settings, EachDamagedLineIsNamedAndLeftOutTheRestKept) {
  struct Case {
    const char* line;
    // Looked for as a part of the log, so a text may stop early: "resolution: '32x24' is not"
    // matches whatever follows it.
    const char* logged;  // "" when the line is kept
    const char* name;
    // Key names come back in their standard spelling, not the file's: "j" is held as "J" and
    // "KEYPAD0" as "Keypad0".
    const char* kept;  // what the setting holds after it (null: nothing)
  };
  const Case cases[] = {
      {"window.width = 1024", "", "window.width", "1024"},
      {"  marker=0   # no ring", "", "marker", "0"},
      {"key.jump = j", "", "key.jump", "J"},
      {"key.camera = KEYPAD0", "", "key.camera", "Keypad0"},
      {"; a comment", "", "window.height", nullptr},
      {"window.height", "line 1: 'window.height' is not 'name = value', left out", "window.height",
       nullptr},
      {"loudness = 3", "line 1: there is no setting 'loudness', left out", "loudness", nullptr},
      {"volume = 35", "", "volume", "35"},
      {"volume = 101", "volume: 101 is outside 0..100, the default kept", "volume", nullptr},
      {"mute = yes", "mute: 'yes' is not a number, the default kept", "mute", nullptr},
      {"resolution = 50%", "", "resolution", "50%"},
      {"resolution = 1280x960", "", "resolution", "1280x960"},
      {"resolution = native", "", "resolution", "native"},
      {"resolution = 500%", "resolution: '500%' is not auto, native, WxH or N% (10% to 400%)",
       "resolution", nullptr},
      {"resolution = huge", "resolution: 'huge' is not auto, native, WxH or N%", "resolution",
       nullptr},
      {"resolution = 32x24", "resolution: '32x24' is not", "resolution", nullptr},
      {"window.width = 99999", "window.width: 99999 is outside 320..16384, the default kept",
       "window.width", nullptr},
      {"window.x = 12abc", "window.x: '12abc' is not a number, the default kept", "window.x",
       nullptr},
      {"window.fullscreen = 2", "window.fullscreen: 2 is outside 0..1", "window.fullscreen",
       nullptr},
      {"key.up = Banana", "key.up: there is no key named 'Banana', the default kept", "key.up",
       nullptr},
      {"window.y = 99999999999999999999", "window.y: '99999999999999999999' is not a number",
       "window.y", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    mirage::settingsClear();
    mirage::logOpen((dir_ / "Log.txt").string().c_str());
    mirage::settingsParse(std::string(c.line) + "\n", "settings.ini");
    const char* value = mirage::settingValue(c.name);
    if (c.kept)
      EXPECT_STREQ(value, c.kept);
    else
      EXPECT_EQ(value, nullptr);
    if (c.logged[0])
      EXPECT_NE(log().find(std::string("settings.ini: ") + (c.logged[0] == 'l' ? "" : "line 1: ") +
                           c.logged),
                std::string::npos)
          << log();
    else
      EXPECT_EQ(log(), "");
  }
}

TEST_F(Settings, AMissingFileStartsFromTheDefaultsAndSaysNothing) {
  mirage::settingsLoad();
  EXPECT_EQ(getSetting("window.width"), nullptr);
  EXPECT_EQ(log(), "");
}

// There is no separate save call: setSetting itself writes the file, which is why it can be read
// straight afterwards. The untouched marker must survive that rewrite.
TEST_F(Settings, AChangeIsWrittenAndReadBackAtTheNextStart) {
  writeSettings("window.width = 800\nbogus line\nmarker = 1\n");
  mirage::settingsLoad();
  EXPECT_STREQ(getSetting("window.width"), "800");
  EXPECT_EQ(setSetting("window.width", "1024"), 0);
  // 5 is below the lowest width, 320. A refused value returns -1 and leaves the 1024 in place, as
  // the file shows next.
  EXPECT_EQ(setSetting("window.width", "5"), -1);
  EXPECT_EQ(setSetting("no.such", "1"), -1);
  const std::string written = file();
  EXPECT_NE(written.find("window.width = 1024\n"), std::string::npos) << written;
  EXPECT_NE(written.find("marker = 1\n"), std::string::npos) << written;
  EXPECT_EQ(written.find("bogus"), std::string::npos) << "what was left out is not written back";
  mirage::settingsLoad();
  EXPECT_STREQ(getSetting("window.width"), "1024");
}

TEST_F(Settings, OffReadsNothingAndWritesNothing) {
  writeSettings("window.width = 800\n");
  // Has to come before settingsLoad, which would otherwise read the 800.
  useSettings(0);
  mirage::settingsLoad();
  EXPECT_EQ(getSetting("window.width"), nullptr);
  EXPECT_EQ(setSetting("window.width", "1024"), 0);  // kept for this run
  EXPECT_STREQ(getSetting("window.width"), "1024");
  EXPECT_EQ(file(), "window.width = 800\n");
}

TEST_F(Settings, AFolderThatCannotBeWrittenIsSaidOnceAndTheGameGoesOn) {
  // A file where the configuration folder should be: nothing can be made under it.
  write("blocked", "");
  testsupport::setEnvironment(kConfigVariable, (dir_ / "blocked").string());
  mirage::settingsLoad();
  // The result tells whether the value was accepted, not whether it reached the disk, so it is 0
  // even though the write fails.
  EXPECT_EQ(setSetting("window.width", "1024"), 0);
  EXPECT_EQ(setSetting("window.width", "1280"), 0);
  EXPECT_STREQ(getSetting("window.width"), "1280");
  const std::string text = log();
  const size_t first = text.find("settings.ini: cannot write");
  EXPECT_NE(first, std::string::npos) << text;
  // If the message was not found at all, first + 1 wraps round to 0 and the whole text is searched
  // again, so only the check above fails.
  EXPECT_EQ(text.find("settings.ini: cannot write", first + 1), std::string::npos) << "said once";
}

// Names match whatever their case but only as a whole: "Upp" gives 0, the answer for no such key,
// and "U" is a key of its own, not a short form of "Up".
TEST_F(Settings, KeyNamesAsDocumented) {
  EXPECT_EQ(mirage::keyByName("Up"), KeyUp);
  EXPECT_EQ(mirage::keyByName("leftshift"), KeyLeftShift);
  EXPECT_EQ(mirage::keyByName("Z"), KeyZ);
  EXPECT_EQ(mirage::keyByName("H"), KeyH);
  EXPECT_EQ(mirage::keyByName("Keypad8"), 0x48);
  EXPECT_EQ(mirage::keyByName(""), 0);
  EXPECT_EQ(mirage::keyByName("Upp"), 0);
  EXPECT_EQ(mirage::keyByName("U"), 0x16);
}

}  // namespace

namespace {

// Uses no fixture, so it clears the settings itself at both ends. Banana is refused, which leaves
// the camera action without a binding and C acting as itself.
TEST(KeyBindings, ABoundKeyActsAsItsActionsKeyAndTheRestAsThemselves) {
  mirage::settingsClear();
  mirage::settingsParse("key.up = J\nkey.jump = Keypad0\nkey.camera = Banana\n", "settings.ini");
  mirage::bindKeysFromSettings();
  EXPECT_EQ(mirage::boundKey(mirage::keyByName("J")), KeyUp);
  EXPECT_EQ(mirage::boundKey(mirage::keyByName("Keypad0")), KeyZ);
  EXPECT_EQ(mirage::boundKey(KeyUp), KeyUp) << "the arrow still runs";
  EXPECT_EQ(mirage::boundKey(KeyC), KeyC);
  EXPECT_EQ(mirage::boundKey(mirage::keyByName("K")), mirage::keyByName("K"));
  // Binding again from empty settings gives J back its own meaning, which also keeps these
  // bindings from reaching later tests in the same process.
  mirage::settingsClear();
  mirage::bindKeysFromSettings();
  EXPECT_EQ(mirage::boundKey(mirage::keyByName("J")), mirage::keyByName("J"));
}

}  // namespace
