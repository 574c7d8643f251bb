// The pause: which presses and focus changes stand the game still, which go on to the game,
// and what the window (the page) says meanwhile. The devices only carry the answers out
// (window_device_test and the page's tests see them do it).
#include "platform/device/pause_policy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using mirage::PauseKey;
using mirage::PausePolicy;
using mirage::PauseState;

// The presses are fed to pausePressed, the two focus changes to pauseFocus.
enum class Did { PressP, PressStart, PressEscape, LoseFocus, GainFocus };

// One event and what must hold right after it. The changed field is not compared for focus
// changes, whose rows leave it false.
struct Step {
  Did did;
  PauseState state;  // after it
  bool toGame;       // the press reaches the game; for a focus change: the focus was just lost
  bool changed;      // the pause was taken or left (presses only)
};

struct Case {
  const char* name;
  bool page;  // the first Escape pauses
  std::vector<Step> steps;
};

// Short names that keep each row of the tables below readable as a sequence of events and states.
constexpr Did P = Did::PressP, Start = Did::PressStart, Esc = Did::PressEscape,
              Lose = Did::LoseFocus, Gain = Did::GainFocus;
constexpr PauseState Runs = PauseState::Running, Back = PauseState::InBackground,
                     Paused = PauseState::Paused, ByEsc = PauseState::PausedByEscape;

// Steps build on each other within a case. In the row with the background over a pause, P gives
// Paused, then losing focus gives Back and reports a fresh loss. A second loss reports false
// because the focus is already gone. Gaining it brings back Paused, not Runs, since the pause was
// kept underneath, and only the next P lets the game run.
TEST(PausePolicy, PressesAndFocusInStatesOut) {
  const Case cases[] = {
      {"window: P pauses and goes on, never seen by the game",
       false, {{P, Paused, false, true}, {P, Runs, false, true}}},
      {"window: Escape ends the pause and reaches the game (which quits)",
       false, {{P, Paused, false, true}, {Esc, Runs, true, true}}},
      {"window: Escape while running only reaches the game",
       false, {{Esc, Runs, true, false}, {Esc, Runs, true, false}}},
      {"window: Start pauses and goes on, still a button of the pad",
       false, {{Start, Paused, true, true}, {Start, Runs, true, true}}},
      {"window: the background over a pause, the pause again once back",
       false,
       {{P, Paused, false, true}, {Lose, Back, true, false}, {Lose, Back, false, false},
        {Gain, Paused, false, false}, {P, Runs, false, true}}},
      {"window: Start in the background pauses under it",
       false,
       {{Lose, Back, true, false}, {Start, Back, true, true}, {Gain, Paused, false, false}}},
      {"page: the first Escape pauses, the second reaches the game",
       true, {{Esc, ByEsc, false, true}, {Esc, Runs, true, true}, {Esc, ByEsc, false, true}}},
      {"page: Escape in P's pause makes it Escape's; P goes on from it",
       true, {{P, Paused, false, true}, {Esc, ByEsc, false, true}, {P, Runs, false, true}}},
      {"page: Start goes on from Escape's pause; P pauses as in the window",
       true, {{Esc, ByEsc, false, true}, {Start, Runs, true, true}, {P, Paused, false, true}}},
      {"page: the background over Escape's pause keeps it",
       true, {{Esc, ByEsc, false, true}, {Lose, Back, true, false}, {Gain, ByEsc, false, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new policy for each case, so that no pause or lost focus carries over from the row before.
    PausePolicy policy;
    policy.firstEscapePauses = c.page;
    EXPECT_EQ(mirage::pauseState(&policy), Runs) << "a new window or page runs";
    for (size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE("step " + std::to_string(i));
      const Step& step = c.steps[i];
      if (step.did == Lose || step.did == Gain) {
        // The second argument says whether the window now has the focus. The answer is true only
        // for a loss that is news, so each Gain row expects false.
        EXPECT_EQ(mirage::pauseFocus(&policy, step.did == Gain), step.toGame);
      } else {
        const PauseKey key = step.did == P ? PauseKey::P
                             : step.did == Start ? PauseKey::Start : PauseKey::Escape;
        const mirage::PauseAnswer answer = mirage::pausePressed(&policy, key);
        EXPECT_EQ(answer.toGame, step.toGame);
        EXPECT_EQ(answer.changed, step.changed);
      }
      EXPECT_EQ(mirage::pauseState(&policy), step.state);
      // The background and both kinds of pause all stand the game still; only Runs lets it step.
      EXPECT_EQ(mirage::pauseStandsStill(&policy), step.state != Runs);
    }
  }
}

TEST(PausePolicy, WhatTheNoticeAndTheTitleSay) {
  // In these rows the touch screen changes only the background's notice, from "Click" to "Tap".
  // The title tells the background from a pause, but not P's pause from Escape's.
  const struct {
    PauseState state;
    bool touchScreen;
    const char* notice;  // nullptr: none, the game runs
    const char* title;
  } rows[] = {
      {Runs, false, nullptr, "mirage"},
      {Runs, true, nullptr, "mirage"},
      {Back, false, "Click to play", "mirage - in the background"},
      {Back, true, "Tap to play", "mirage - in the background"},
      {Paused, false, "Paused - P to go on", "mirage - paused"},
      {Paused, true, "Paused - P to go on", "mirage - paused"},
      {ByEsc, false, "Paused - Escape again to end, P to go on", "mirage - paused"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.title) + (row.touchScreen ? ", touch" : ""));
    PausePolicy policy;
    // Needed for the ByEsc row: without it, Escape while running goes to the game and takes no
    // pause. The other rows are not affected by it.
    policy.firstEscapePauses = true;
    // Each state is reached through the event that causes it, starting from a running policy. At
    // most one of the three conditions holds, and a Runs row needs none.
    if (row.state == Back) mirage::pauseFocus(&policy, false);
    if (row.state == Paused) mirage::pausePressed(&policy, PauseKey::P);
    if (row.state == ByEsc) mirage::pausePressed(&policy, PauseKey::Escape);
    // Stops the test if the state was not reached, since the texts compared below would then
    // belong to another state.
    ASSERT_EQ(mirage::pauseState(&policy), row.state);
    const char* notice = mirage::pauseNotice(&policy, row.touchScreen);
    // While the game runs the notice must be a null pointer; an empty string would fail.
    if (row.notice)
      EXPECT_STREQ(notice, row.notice);
    else
      EXPECT_EQ(notice, nullptr);
    EXPECT_STREQ(mirage::pauseTitle(&policy), row.title);
  }
}

}  // namespace
