/*
 * Sets up the help card, then steps and draws it once per drawn frame.
 */
#include "game/hud/hud.h"

#include "game/game.h"
#include "game/hud/help_card.h"
#include "platform/platform.h"

void HudStart() {
  loadFont("Font.tga");
  HelpCardWriteKeys(&gHelpCard);
  HelpCardShow(&gHelpCard);
}

void HudDraw() {
  HelpCardStep(&gHelpCard, gGame.padPressed);
  HelpCardDraw(&gHelpCard);
}
