// The page's entry: a web page has no command line, so it runs the game as it is. When a game
// ends (Escape in its pause), the page offers Play again, and the next game starts in the same
// page as the first one did (the game's start-up sets its whole record afresh).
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

}  // namespace

int main() {
  for (;;) {
    if (GameMain() != 0) return 1;
    waitForPlayAgain();
  }
}
