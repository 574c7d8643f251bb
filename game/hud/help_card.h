// The card with the controls over the first seconds of play. It reads the game's input records
// and keys and draws over the finished frame; nothing of the game's state depends on it.
#pragma once

#include <cstdint>

constexpr int HelpCardFrames = 600;    // shown at most 10 s (60 frames a second) unasked
constexpr int HelpCardFadeFrames = 30;  // then fades over half a second

constexpr int HelpCardLines = 11;
constexpr int HelpCardLineLength = 120;

struct HelpCard {
  int32_t shownFrames;  // frames since it was last shown
  int32_t fadeFrames;   // frames of fading so far; -1 while it is fully shown
  bool keyHeld;         // F1 or H held at the last look
  // The card's text; the first line is the title.
  char lines[HelpCardLines][HelpCardLineLength];
};

extern HelpCard gHelpCard;

// Writes the card's lines with the player's own keys (the key.* settings) beside the default
// ones; a default key that the player has bound to something else is left off, since it no
// longer does what the card would say. Once the platform is open.
void HelpCardWriteKeys(HelpCard* card);
// Shows the card (at start-up).
void HelpCardShow(HelpCard* card);
// One frame of it: fades once the player moves or jumps, or after HelpCardFrames; F1 or H
// shows it again (or puts it away while it is up).
void HelpCardStep(HelpCard* card, uint32_t padPressed);
// The card's opacity now, 0 (gone) to 1.
float HelpCardOpacity(const HelpCard* card);
// Draws it over the back buffer, centred, sized to the picture.
void HelpCardDraw(const HelpCard* card);
