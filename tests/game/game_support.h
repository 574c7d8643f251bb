// Shared set-up for the game tests: fixture stages and the stand-in character, and a clean
// slate of game globals for every test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/actor/actor.h"
#include "game/game.h"

std::string FixturePath(const char* name);

// A scratch folder of this test process's own (other builds run the same tests at once).
std::string ScratchDir();

// Loads a stage from tests/fixtures, builds its collision data the way start-up does and makes
// it the game's stage. Fails the test when it does not load.
int LoadStage(const char* name);
int LoadStageFile(const std::string& path);

// Loads the stand-in character (frame 2 = hips, animations 1 to 4, and 5 of length 0) as the
// model every actor duplicates.
int LoadCharacter();

// Animation attached at the actor's main slot (-1 when none).
ActorAnim MainAnim(const Actor& actor);

// Resets the game's record before each test and deletes the models it loaded afterwards. The
// wanderers are initialised and parked far apart so they never touch the player.
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Puts every wanderer far from the origin and from each other.
  void ParkWanderers();
};

struct Triangle {
  Vec3 corner[3];  // world coordinates; the normal is (c1 - c0) x (c2 - c0)
};

// Writes the triangles as an .mqo stage in the scratch folder (the file's Z axis is
// negated on load, so it is written negated) and returns its path.
std::string WriteStage(const std::string& name, const std::vector<Triangle>& triangles);
