#include "platform/device/pause_policy.h"

namespace mirage {

namespace {

PauseAnswer setPaused(PausePolicy* policy, bool paused, bool byEscape, bool toGame) {
  const bool changed = policy->paused != paused || policy->pausedByEscape != byEscape;
  policy->paused = paused;
  policy->pausedByEscape = paused && byEscape;
  return PauseAnswer{toGame, changed};
}

}  // namespace

PauseAnswer pausePressed(PausePolicy* policy, PauseKey key) {
  switch (key) {
    case PauseKey::P:
      // The pause's own key: the game never sees it pressed.
      return setPaused(policy, !policy->paused, false, false);
    case PauseKey::Start:
      // The pad's buttons are read as held, so Start still counts as a button of the pad.
      return setPaused(policy, !policy->paused, false, true);
    case PauseKey::Escape:
      if (policy->firstEscapePauses && !policy->pausedByEscape)
        return setPaused(policy, true, true, false);
      // Escape ends a pause too, so that the game, seeing it, can quit.
      return setPaused(policy, false, false, true);
  }
  return PauseAnswer{true, false};
}

bool pauseFocus(PausePolicy* policy, bool focused) {
  const bool lost = policy->focused && !focused;
  policy->focused = focused;
  return lost;
}

PauseState pauseState(const PausePolicy* policy) {
  if (!policy->focused) return PauseState::InBackground;
  if (policy->pausedByEscape) return PauseState::PausedByEscape;
  if (policy->paused) return PauseState::Paused;
  return PauseState::Running;
}

const char* pauseNotice(const PausePolicy* policy, bool touchScreen) {
  switch (pauseState(policy)) {
    case PauseState::Running:
      return nullptr;
    case PauseState::InBackground:
      return touchScreen ? "Tap to play" : "Click to play";
    case PauseState::Paused:
      return "Paused - P to go on";
    case PauseState::PausedByEscape:
      return "Paused - Escape again to end, P to go on";
  }
  return nullptr;
}

const char* pauseTitle(const PausePolicy* policy) {
  switch (pauseState(policy)) {
    case PauseState::Running:
      return "mirage";
    case PauseState::InBackground:
      return "mirage - in the background";
    case PauseState::Paused:
    case PauseState::PausedByEscape:
      return "mirage - paused";
  }
  return "mirage";
}

}  // namespace mirage
