// When the game stands still and what it says meanwhile, the same for the window and the page.
// The game runs only while its window (the page's canvas) has the keyboard and is shown, and
// while the player has not paused it: P or the pad's Start pause and go on again; Escape in a
// pause ends it, and since Escape is also the game's own way out, the game then quits. The page
// adds one rule: web players press Escape by habit (it also leaves full screen), so there the
// first Escape only pauses, and only Escape pressed in that pause reaches the game.
//
// A device reports what it sees (focus gained or lost, one of these keys pressed) and carries
// out the answers: it waits while the game stands still, shows the last picture dimmed with the
// notice (gfxShowNotice), puts the title up, passes the key on or not, and, once the game goes
// on, starts the pacer's beat and the frame rate's second from that moment (the time stood
// still is not caught up).
#pragma once

namespace mirage {

// The keys (and the pad's button) the pause answers to; every other key goes to the game.
enum class PauseKey { P, Start, Escape };

// Why the game stands still, or that it runs.
enum class PauseState {
  Running,
  InBackground,    // the window or the page is not the active one (whatever else holds)
  Paused,          // by P or the pad's Start
  PausedByEscape,  // by the page's first Escape: a second one ends the game
};

struct PausePolicy {
  bool firstEscapePauses = false;  // the page's rule (see above)
  bool focused = true;  // a new window counts as the active one until it hears otherwise
  bool paused = false;
  bool pausedByEscape = false;  // only with firstEscapePauses
};

struct PauseAnswer {
  bool toGame;   // the press also goes on into the game's keys (Escape then ends the game)
  bool changed;  // the pause was taken or left (or became Escape's): the page is told
};

PauseAnswer pausePressed(PausePolicy* policy, PauseKey key);
// The window's (the page's) focus as of now. True when it has just been lost: the keys held then
// are released, since their key-ups go to whatever has the focus now.
bool pauseFocus(PausePolicy* policy, bool focused);

PauseState pauseState(const PausePolicy* policy);
inline bool pauseStandsStill(const PausePolicy* policy) {
  return pauseState(policy) != PauseState::Running;
}
// The line on the dimmed picture while the game stands still (nullptr while it runs). A player
// who touches the screen taps the picture to give it the focus back.
const char* pauseNotice(const PausePolicy* policy, bool touchScreen);
// The window's (the page's) title: why the game stands still, or just the game's name when it
// runs (until the next second's frame rate replaces it).
const char* pauseTitle(const PausePolicy* policy);

}  // namespace mirage
