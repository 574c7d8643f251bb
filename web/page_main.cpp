// The page's entry: a web page has no command line, so it runs the game as it is.
#include "game/game.h"

int main() {
  return GameMain();
}
