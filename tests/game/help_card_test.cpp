// The help card's text with the player's key bindings: the player's own keys come first, and a
// default key the player has bound to something else is left off (it no longer does that).
#include <gtest/gtest.h>

#include <string>

#include "game/hud/help_card.h"
#include "platform/platform_tools.h"

namespace {

// Runs each row's settings text through the parser, has HelpCardWriteKeys fill a new card and
// compares one line of it with the exact text expected. Rows that repeat the same settings look at
// different lines of the same card.
TEST(HelpCardKeys, ThePlayersOwnKeysAndTheDefaultsStillFree) {
  struct Row {
    const char* settings;
    int line;
    const char* shown;
  } rows[] = {
      {"", 1, "Run          arrows, W A S D, keypad 8 4 6 2, pad stick"},
      {"", 2, "Jump         Z, Space, pad button 1 (A)"},
      {"", 3, "Turn camera  Shift or C held with the arrows, pad button 3 (X)"},
      {"", 9, "This card    F1 or H"},
      {"key.up = i\nkey.left = j\nkey.down = k\nkey.right = l\n", 1,
       "Run          I J K L, arrows, W A S D, keypad 8 4 6 2, pad stick"},
      {"key.up = Z\nkey.jump = keypad0\n", 1,
       "Run          Z for up, arrows, W A S D, keypad 8 4 6 2, pad stick"},
      {"key.up = Z\nkey.jump = keypad0\n", 2, "Jump         Keypad0, Space, pad button 1 (A)"},
      {"key.left = A\nkey.down = U\nkey.jump = LeftShift\nkey.camera = H\n", 1,
       "Run          A for left, U for down, arrows, keypad 8 4 6 2, pad stick"},
      {"key.left = A\nkey.down = U\nkey.jump = LeftShift\nkey.camera = H\n", 2,
       "Jump         LeftShift, Z, Space, pad button 1 (A)"},
      {"key.left = A\nkey.down = U\nkey.jump = LeftShift\nkey.camera = H\n", 3,
       "Turn camera  H or C held with the arrows, pad button 3 (X)"},
      {"key.left = A\nkey.down = U\nkey.jump = LeftShift\nkey.camera = H\n", 9,
       "This card    F1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.settings);
    // The settings are shared state, so one row's bindings must not carry into the next.
    mirage::settingsClear();
    mirage::settingsParse(row.settings, "settings.ini");
    HelpCard card{};
    HelpCardWriteKeys(&card);
    EXPECT_EQ(std::string(card.lines[row.line]), row.shown);
    // The title stays at index 0 whatever the bindings.
    EXPECT_EQ(std::string(card.lines[0]), "How to play");
  }
  // Keeps the last row's bindings from reaching later tests in this process.
  mirage::settingsClear();
}

}  // namespace
