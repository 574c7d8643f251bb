#include "game/hud/help_card.h"

#include "game/game.h"
#include "platform/platform.h"

HelpCard gHelpCard;

namespace {

// The controls, as the README's table has them; the first line is the title.
const char* const kLines[] = {
    "How to play",
    "Run          arrows, W A S D, keypad 8 4 6 2, pad stick",
    "Jump         Z, Space, pad button 1 (A)",
    "Turn camera  Shift or C held with the arrows, pad button 3 (X)",
    "             held, the mouse with its right button, right stick",
    "Pause        P, the pad's Start",
    "Sound        M (off and on)",
    "Full screen  F11, Alt+Enter",
    "Frame rate   F3",
    "This card    F1 or H",
    "Quit         Escape",
};
constexpr int kLineCount = sizeof kLines / sizeof kLines[0];

constexpr uint32_t kMoveBits = PadDown | PadLeft | PadRight | PadUp | PadJump;

int Alpha(int full, float opacity) {
  return static_cast<int>(full * opacity + 0.5f);
}

}  // namespace

void HelpCardShow(HelpCard* card) {
  card->shownFrames = 0;
  card->fadeFrames = -1;
}

void HelpCardStep(HelpCard* card, uint32_t padPressed) {
  const bool held = keyDown(KeyF1) != 0 || keyDown(KeyH) != 0;
  const bool asked = held && !card->keyHeld;
  card->keyHeld = held;
  if (asked) {
    if (HelpCardOpacity(card) > 0 && card->fadeFrames < 0)
      card->fadeFrames = 0;
    else
      HelpCardShow(card);
    return;
  }
  if (card->fadeFrames >= 0) {
    if (card->fadeFrames < HelpCardFadeFrames) ++card->fadeFrames;
    return;
  }
  ++card->shownFrames;
  if ((padPressed & kMoveBits) != 0 || card->shownFrames >= HelpCardFrames) card->fadeFrames = 0;
}

float HelpCardOpacity(const HelpCard* card) {
  if (card->fadeFrames < 0) return 1;
  if (card->fadeFrames >= HelpCardFadeFrames) return 0;
  return 1 - static_cast<float>(card->fadeFrames) / HelpCardFadeFrames;
}

void HelpCardDraw(const HelpCard* card) {
  const float opacity = HelpCardOpacity(card);
  if (opacity <= 0) return;
  int width = 0, height = 0;
  if (getTargetSize(&width, &height) < 0) return;
  // A thirtieth of the picture's height a line, smaller when that would not fit across.
  int size = height / 30;
  int widest = 0, lineHeight = 0;
  for (int tries = 0; tries < 2; ++tries) {
    widest = 0;
    for (const char* line : kLines) {
      int w = 0;
      if (measureText(line, size, &w, &lineHeight) < 0) return;
      if (w > widest) widest = w;
    }
    if (widest <= width * 9 / 10) break;
    size = 1;  // the font at its own size, the smallest it draws
  }
  const int step = lineHeight * 3 / 2;
  const int margin = lineHeight;
  const int cardWidth = widest + 2 * margin;
  const int cardHeight = step * kLineCount - (step - lineHeight) + 2 * margin;
  const int left = (width - cardWidth) / 2;
  const int top = (height - cardHeight) / 2;
  const TargetRect box{left, top, left + cardWidth, top + cardHeight};
  fillRect(&box, packColor(10, 14, 28, Alpha(190, opacity)));
  for (int i = 0; i < kLineCount; ++i) {
    const Color32 colour = i == 0 ? packColor(255, 210, 60, Alpha(255, opacity))
                                  : packColor(235, 235, 235, Alpha(255, opacity));
    drawText(left + margin, top + margin + i * step, kLines[i], colour, size);
  }
}
