// The page's entry: a web page has no command line, so it runs the game as it is. When a game
// ends (Escape in its pause), the page offers Play again, and the next game starts in the same
// page as the first one did: from the game's zeroed input and camera globals.
#include <emscripten.h>

#include "game/game.h"

namespace {

// Returns to the browser until the page calls Module.miragePlayAgain().
EM_JS(void, waitForPlayAgain, (), {
  Asyncify.handleSleep(function(wake) {
    Module.miragePlayAgain = function() {
      Module.miragePlayAgain = null;
      wake();
    };
  });
});

// What the loader leaves zeroed for a program's first game; a game played before changed it.
void zeroCarriedState() {
  gPadHeld = 0;
  gPadPressed = 0;
  gCamTurnHeld = 0;
  gCamEye = Vec3{0, 0, 0};
  gCamTarget = Vec3{0, 0, 0};
}

}  // namespace

int main() {
  for (;;) {
    zeroCarriedState();
    if (GameMain() != 0) return 1;
    waitForPlayAgain();
  }
}
