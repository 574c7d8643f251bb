#include "game/hud/help_card.h"

#include <cstdio>
#include <cstring>

#include "game/game.h"
#include "platform/platform.h"

HelpCard gHelpCard;

namespace {

// A default key of the card: what it shows, and the keys it stands for by their documented
// names (all of them unbound, or it is left off).
struct DefaultKeys {
  const char* shown;
  const char* keys[4];
};

// Whether any key.* setting binds the key (by its documented name, as settings keep it).
bool Bound(const char* name) {
  static const char* const kActions[] = {"key.up",   "key.down", "key.left",
                                         "key.right", "key.jump", "key.camera"};
  for (const char* action : kActions) {
    const char* value = getSetting(action);
    if (value && std::strcmp(value, name) == 0) return true;
  }
  return false;
}

// Appends text to a line, cut at its end.
void Append(char* line, const char* text) {
  const size_t used = std::strlen(line);
  std::snprintf(line + used, HelpCardLineLength - used, "%s", text);
}

// Appends ", " between the keys of a line (not before the first).
void Separate(char* line, size_t start) {
  if (std::strlen(line) > start) Append(line, ", ");
}

// Appends the default keys the player has not bound elsewhere, joined by `joint`.
void AppendDefaults(char* line, size_t start, const DefaultKeys* keys, int count,
                    const char* joint) {
  bool first = std::strlen(line) == start;
  for (int i = 0; i < count; ++i) {
    bool free = true;
    for (const char* key : keys[i].keys)
      if (key && Bound(key)) free = false;
    if (!free) continue;
    if (!first) Append(line, joint);
    Append(line, keys[i].shown);
    first = false;
  }
}

// The player's keys for running: "I J K L" when all four are bound (in the order of W A S D),
// else each with its direction.
void AppendRunKeys(char* line) {
  const char* up = getSetting("key.up");
  const char* left = getSetting("key.left");
  const char* down = getSetting("key.down");
  const char* right = getSetting("key.right");
  const char* const names[4] = {"up", "left", "down", "right"};
  const char* const keys[4] = {up, left, down, right};
  if (up && left && down && right) {
    for (int i = 0; i < 4; ++i) {
      if (i > 0) Append(line, " ");
      Append(line, keys[i]);
    }
    return;
  }
  const size_t start = std::strlen(line);
  for (int i = 0; i < 4; ++i) {
    if (!keys[i]) continue;
    Separate(line, start);
    const size_t used = std::strlen(line);
    std::snprintf(line + used, HelpCardLineLength - used, "%s for %s", keys[i], names[i]);
  }
}

constexpr DefaultKeys kRunKeys[] = {
    {"arrows", {"Up", "Down", "Left", "Right"}},
    {"W A S D", {"W", "A", "S", "D"}},
    {"keypad 8 4 6 2", {"Keypad8", "Keypad4", "Keypad6", "Keypad2"}},
};
constexpr DefaultKeys kJumpKeys[] = {{"Z", {"Z"}}, {"Space", {"Space"}}};
constexpr DefaultKeys kCameraKeys[] = {{"Shift", {"LeftShift"}}, {"C", {"C"}}};
constexpr DefaultKeys kCardKeys[] = {{"F1", {}}, {"H", {"H"}}};

constexpr int kLabel = 13;  // the column the keys start at

constexpr uint32_t kMoveBits = PadDown | PadLeft | PadRight | PadUp | PadJump;

int Alpha(int full, float opacity) {
  return static_cast<int>(full * opacity + 0.5f);
}

// Starts a line with its label in a column of its own.
char* Label(HelpCard* card, int line, const char* label) {
  char* text = card->lines[line];
  std::snprintf(text, HelpCardLineLength, "%-*s", kLabel, label);
  return text;
}

// The card's lines as drawn: a line longer than `perLine` characters is broken at a space and
// goes on below, under the keys' column. Only a picture drawn smaller than the game's own size
// needs it (at half size the font's own cell leaves room for fewer characters than the longest
// lines hold). Answers the number of lines written; `title` marks those of the card's title.
int WrapLines(const HelpCard* card, int perLine, char (*out)[HelpCardLineLength], bool* title) {
  int count = 0;
  for (int i = 0; i < HelpCardLines && count < 2 * HelpCardLines; ++i) {
    const char* rest = card->lines[i];
    bool first = true;
    do {
      const int indent = first ? 0 : kLabel;
      const int room = perLine - indent > 8 ? perLine - indent : 8;
      int n = static_cast<int>(std::strlen(rest));
      if (n > room) {
        int cut = room;
        while (cut > 0 && rest[cut] != ' ') --cut;
        n = cut > 0 ? cut : room;
      }
      std::snprintf(out[count], HelpCardLineLength, "%*s%.*s", indent, "", n, rest);
      title[count] = i == 0;
      ++count;
      rest += n;
      while (*rest == ' ') ++rest;
      first = false;
    } while (*rest != '\0' && count < 2 * HelpCardLines);
  }
  return count;
}

}  // namespace

void HelpCardWriteKeys(HelpCard* card) {
  std::snprintf(card->lines[0], HelpCardLineLength, "How to play");

  char* run = Label(card, 1, "Run");
  AppendRunKeys(run);
  AppendDefaults(run, kLabel, kRunKeys, 3, ", ");
  Separate(run, kLabel);
  Append(run, "pad stick");

  char* jump = Label(card, 2, "Jump");
  if (const char* key = getSetting("key.jump")) Append(jump, key);
  AppendDefaults(jump, kLabel, kJumpKeys, 2, ", ");
  Separate(jump, kLabel);
  Append(jump, "pad button 1 (A)");

  char* camera = Label(card, 3, "Turn camera");
  if (const char* key = getSetting("key.camera")) Append(camera, key);
  AppendDefaults(camera, kLabel, kCameraKeys, 2, " or ");
  Append(camera, " held with the arrows, pad button 3 (X)");
  std::snprintf(card->lines[4], HelpCardLineLength, "%-*s%s", kLabel, "",
                "held, the mouse with its right button, right stick");

  Append(Label(card, 5, "Pause"), "P, the pad's Start");
  Append(Label(card, 6, "Sound"), "M (off and on)");
  Append(Label(card, 7, "Full screen"), "F11, Alt+Enter");
  Append(Label(card, 8, "Frame rate"), "F3");
  char* again = Label(card, 9, "This card");
  AppendDefaults(again, kLabel, kCardKeys, 2, " or ");
  Append(Label(card, 10, "Quit"), "Escape");
}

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
  // A thirtieth of the picture's height a line, smaller when that would not fit across: each
  // try asks for just under the height drawn, so the next smaller multiple of the font, until
  // the font's own size.
  const int room = width * 9 / 10;
  int size = height / 30;
  int widest = 0, lineHeight = 0;
  for (int was = 0; lineHeight != was || was == 0;) {
    was = lineHeight;
    widest = 0;
    for (const char* line : card->lines) {
      int w = 0;
      if (measureText(line, size, &w, &lineHeight) < 0) return;
      if (w > widest) widest = w;
    }
    if (widest <= room) break;
    size = lineHeight - 1;
  }
  // Still too wide at the font's own size: the long lines are broken. A glyph's width times
  // the characters is at least the line's (each glyph's width is rounded up).
  const bool tooWide = widest > room;
  int glyph = 0;
  if (tooWide && (measureText("M", size, &glyph, &lineHeight) < 0 || glyph <= 0)) return;
  char lines[2 * HelpCardLines][HelpCardLineLength];
  bool title[2 * HelpCardLines] = {};
  const int count =
      WrapLines(card, tooWide ? room / glyph : HelpCardLineLength, lines, title);
  if (tooWide) {
    widest = 0;
    for (int i = 0; i < count; ++i) {
      int w = 0;
      if (measureText(lines[i], size, &w, &lineHeight) < 0) return;
      if (w > widest) widest = w;
    }
  }
  const int margin = lineHeight;
  // Lines and a half apart, closer where the broken lines would not fit in the height.
  int step = lineHeight * 3 / 2;
  if (step * count - (step - lineHeight) + 2 * margin > height) step = lineHeight * 9 / 8;
  const int cardWidth = widest + 2 * margin;
  const int cardHeight = step * count - (step - lineHeight) + 2 * margin;
  const int left = (width - cardWidth) / 2;
  const int top = (height - cardHeight) / 2;
  const TargetRect box{left, top, left + cardWidth, top + cardHeight};
  fillRect(&box, packColor(10, 14, 28, Alpha(190, opacity)));
  for (int i = 0; i < count; ++i) {
    const Color32 colour = title[i] ? packColor(255, 210, 60, Alpha(255, opacity))
                                    : packColor(235, 235, 235, Alpha(255, opacity));
    drawText(left + margin, top + margin + i * step, lines[i], colour, size);
  }
}
