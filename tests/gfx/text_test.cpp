// Text and flat rectangles over the picture: every character inks, sharp at every size, the
// replacement glyph for what the font lacks, long lines cut off, rectangles blended.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "gfx_support.h"
#include "platform/gfx/gfx.h"
#include "platform/gfx/gfx_state.h"

namespace gfxtest {
namespace {

const std::string kFont = std::string(MIRAGE_BINARY_DIR) + "/assets/Font.tga";
const Color32 kInk = packColor(255, 200, 40, 255);

class Text : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    ASSERT_EQ(loadFont(kFont.c_str()), 0) << logText();
    setDrawTarget(DrawTargetBackBuffer);
    clearTarget(nullptr);
  }
};

bool isInk(Rgba p) { return p.r == 255 && p.g == 200 && p.b == 40; }
bool isBlack(Rgba p) { return p.r == 0 && p.g == 0 && p.b == 0; }

// The ink of one line drawn alone at (10, 10), as a string of '#' and '.' over its box.
std::string inkOf(const char* text, int size) {
  clearTarget(nullptr);
  EXPECT_EQ(drawText(10, 10, text, kInk, size), 0);
  int w = 0, h = 0;
  EXPECT_EQ(measureText(text, size, &w, &h), 0);
  const Picture p = readTarget();
  std::string ink;
  for (int y = 10; y < 10 + h; ++y)
    for (int x = 10; x < 10 + w; ++x) ink += isInk(p.at(x, y)) ? '#' : '.';
  return ink;
}

int count(const std::string& ink) {
  return static_cast<int>(std::count(ink.begin(), ink.end(), '#'));
}

TEST_F(Text, EveryPrintableCharacterInksSharplyAtOneAndTwoTimes) {
  for (char c = '!'; c <= '~'; ++c) {
    SCOPED_TRACE(std::string("character ") + c);
    const char text[2] = {c, 0};
    const int once = count(inkOf(text, 10));
    EXPECT_GT(once, 0);
    // Twice the size is every texel as a 2 x 2 block: four times the ink, and nothing between
    // ink and background (no filtering at the glyphs' edges).
    EXPECT_EQ(count(inkOf(text, 20)), 4 * once);
    const Picture p = readTarget();
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) ASSERT_TRUE(isInk(p.at(x, y)) || isBlack(p.at(x, y)));
  }
  EXPECT_EQ(count(inkOf(" ", 10)), 0);
}

TEST_F(Text, SizesBetweenWholeMultiplesStaySharp) {
  int w = 0, h = 0;
  ASSERT_EQ(measureText("Hello", 29, &w, &h), 0);
  EXPECT_EQ(h, 20);  // 29 pixels hold two cell heights of 10, not three
  EXPECT_EQ(w, 5 * 12);
  ASSERT_EQ(measureText("Hello", 3, &w, &h), 0);
  EXPECT_EQ(h, 10);  // never below the font's own size
}

// At any size the picture is drawn at (multisampled, as on a hardware GL), a glyph reads only
// its own cell of the font: spaces stay blank, though the font's next row ('0' and on) lies
// right under them, and a line's ink stays inside its box.
TEST_F(Text, AtAnyDrawingScaleGlyphsReadOnlyTheirOwnCell) {
  mirage::gfxSetTargetsMultisampled(true);
  for (const auto& [w, h] : {std::pair{640, 480}, {1000, 750}, {960, 720}, {800, 600}, {480, 360}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    ASSERT_TRUE(mirage::gfxSetDrawSize(w, h));
    setDrawTarget(DrawTargetBackBuffer);
    clearTarget(nullptr);
    ASSERT_EQ(drawText(7, 13, "                                        ", kInk, 16), 0);
    ASSERT_EQ(drawText(7, 101, "How to play", kInk, 16), 0);
    const Picture p = readTarget();
    const float scale = static_cast<float>(h) / 480.0f;
    int lineWidth = 0, lineHeight = 0;
    ASSERT_EQ(measureText("How to play", 16, &lineWidth, &lineHeight), 0);
    int strayInk = 0, lineInk = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        const Rgba c = p.at(x, y);
        if (c.r + c.g + c.b == 0) continue;
        const bool inLine = y >= 101 * scale - 1 && y < (101 + lineHeight) * scale + 1;
        (inLine ? lineInk : strayInk)++;
      }
    EXPECT_EQ(strayInk, 0);
    EXPECT_GT(lineInk, 0);
  }
  mirage::gfxSetDrawSize(640, 480);
}

// At every drawing scale each texel of the font is the same m x m block of drawn pixels: the
// line drawn at scale s is the line at 1x with every texel blown up m times (m the size asked
// for as drawn, rounded down to whole cells), and nothing else is inked, so no glyph has
// texels of two widths. Multisampled, as on a hardware GL.
TEST_F(Text, AtEveryDrawingScaleEachTexelIsTheSameWholeBlockOfPixels) {
  mirage::gfxSetTargetsMultisampled(true);
  const char* const text = "How to play: Jump Z, (A) 0123 #%&";
  const int x = 7, y = 13, size = 16;
  ASSERT_TRUE(mirage::gfxSetDrawSize(640, 480));
  setDrawTarget(DrawTargetBackBuffer);
  clearTarget(nullptr);
  ASSERT_EQ(drawText(x, y, text, kInk, size), 0);
  int cellsWide = 0, cellsHigh = 0;
  ASSERT_EQ(measureText(text, size, &cellsWide, &cellsHigh), 0);
  const Picture once = readTarget();
  struct Case {
    int width, height, multiple;
  };
  // 16 x 1.5625 = 25 pixels hold two cells of 10; 16 x 3 = 48 hold four.
  for (const Case& c : {Case{1000, 750, 2}, Case{1280, 960, 3}, Case{1600, 1200, 4},
                        Case{1920, 1440, 4}, Case{640, 480, 1}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    ASSERT_TRUE(mirage::gfxSetDrawSize(c.width, c.height));
    setDrawTarget(DrawTargetBackBuffer);
    clearTarget(nullptr);
    ASSERT_EQ(drawText(x, y, text, kInk, size), 0);
    const Picture p = readTarget();
    ASSERT_EQ(p.width, c.width);
    const double scale = c.height / 480.0;
    const int left = static_cast<int>(x * scale + 0.5), top = static_cast<int>(y * scale + 0.5);
    int wrong = 0, ink = 0;
    for (int py = 0; py < p.height; ++py)
      for (int px = 0; px < p.width; ++px) {
        const int tx = px - left, ty = py - top;
        const bool inside = tx >= 0 && ty >= 0 && tx < cellsWide * c.multiple &&
                            ty < cellsHigh * c.multiple;
        const bool expected = inside && isInk(once.at(x + tx / c.multiple, y + ty / c.multiple));
        const Rgba got = p.at(px, py);
        if (isInk(got)) ++ink;
        if (expected ? !isInk(got) : !isBlack(got)) ++wrong;
      }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(ink, 0);
    // The box measured holds the line drawn, in game pixels.
    int w = 0, h = 0;
    ASSERT_EQ(measureText(text, size, &w, &h), 0);
    EXPECT_GE(w * scale, cellsWide * c.multiple);
    EXPECT_LT((w - 1) * scale, cellsWide * c.multiple);
    EXPECT_EQ(h, static_cast<int>(std::ceil(cellsHigh * c.multiple / scale)));
  }
}

TEST_F(Text, CharactersOutsideTheFontShowTheReplacementGlyph) {
  const std::string replacement = inkOf("\x01", 10);
  EXPECT_GT(count(replacement), 0);
  EXPECT_NE(replacement, inkOf("?", 10));
  const char* const outside[] = {"\xc3\xa9", "\xe2\x82\xac", "\x7f", "\t", "\xff"};
  for (const char* text : outside) {
    SCOPED_TRACE(text);
    int w = 0, h = 0;
    measureText(text, 10, &w, &h);
    EXPECT_EQ(w, 6) << "one character, one glyph";
    EXPECT_EQ(inkOf(text, 10), replacement);
  }
}

TEST_F(Text, LongLinesAndPositionsOutsideAreCutOff) {
  const std::string line(1 << 20, 'W');
  EXPECT_EQ(drawText(-7, 100, line.c_str(), kInk, 20), 0);
  EXPECT_EQ(drawText(-100000, 300, "far off to the left", kInk, 20), 0);
  EXPECT_EQ(drawText(-30, -5, "over the top left corner", kInk, 20), 0);
  EXPECT_EQ(drawText(2000000000, 2000000000, "far off", kInk, 2000000000), 0);
  const Picture p = readTarget();
  int inkInRow = 0, inkElsewhere = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (isInk(p.at(x, y))) (y >= 100 && y < 120 ? inkInRow : inkElsewhere)++;
  EXPECT_GT(inkInRow, 2000);
  // The line reaches the right edge; the one over the corner shows what is inside only.
  bool rightEdge = false;
  for (int y = 100; y < 120; ++y) rightEdge = rightEdge || isInk(p.at(p.width - 2, y));
  EXPECT_TRUE(rightEdge);
  EXPECT_GT(inkElsewhere, 0);
  for (int y = 15; y < 100; ++y)
    for (int x = 0; x < p.width; ++x) ASSERT_FALSE(isInk(p.at(x, y)));
}

TEST_F(Text, RectanglesBlendByAlpha) {
  const TargetRect all{0, 0, 640, 480};
  ASSERT_EQ(fillRect(&all, packColor(255, 255, 255, 255)), 0);
  const TargetRect middle{100, 100, 200, 150};
  ASSERT_EQ(fillRect(&middle, packColor(0, 0, 0, 128)), 0);
  const Picture p = readTarget();
  EXPECT_NEAR(p.at(150, 120).r, 127, 2);
  EXPECT_EQ(p.at(99, 120).r, 255);
  EXPECT_EQ(p.at(200, 120).r, 255);
  EXPECT_EQ(p.at(150, 99).r, 255);
  EXPECT_EQ(p.at(150, 150).r, 255);
  int w = 0, h = 0;
  EXPECT_EQ(getTargetSize(&w, &h), 0);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
}

TEST_F(Text, TextGoesIntoTheSelectedScreen) {
  const int screen = createScreen(128, 64, 0);
  ASSERT_GT(screen, 0);
  setDrawTarget(screen);
  clearTarget(nullptr);
  EXPECT_EQ(drawText(2, 2, "HI", kInk, 10), 0);
  const Picture p = readTarget();
  ASSERT_EQ(p.width, 128);
  // H's left stem, from the top row of the glyph down.
  for (int y = 2; y < 9; ++y) EXPECT_TRUE(isInk(p.at(2, y))) << y;
}

TEST_F(Text, AFontThatIsNotWholeCellsIsRefused) {
  const std::vector<uint8_t> px(97 * 60 * 4, 255);
  EXPECT_EQ(loadFont(writePng("odd.png", 97, 60, px).c_str()), -1);
  EXPECT_NE(logText().find("odd.png: a font is 16 x 6 cells"), std::string::npos) << logText();
  EXPECT_EQ(loadFont("no-such-font.tga"), -1);
  EXPECT_NE(logText().find("no-such-font.tga"), std::string::npos);
  // The font loaded before stays.
  EXPECT_EQ(drawText(0, 0, "A", kInk, 10), 0);
}

TEST_F(Text, TheRendererShutsDownWithItsFont) {
  mirage::gfxShutdown();
  ASSERT_TRUE(mirage::gfxInit(640, 480));
  EXPECT_EQ(drawText(0, 0, "A", kInk, 10), -1);
  int w = 1, h = 1;
  EXPECT_EQ(measureText("A", 10, &w, &h), -1);
  EXPECT_EQ(w, 0);
}

}  // namespace
}  // namespace gfxtest

namespace gfxtest {
namespace {

// The window's framebuffer after the notice over a light grey picture, in a window of the width.
Picture noticeShown(int windowWidth, const char* line) {
  const TargetRect all{0, 0, 640, 480};
  fillRect(&all, packColor(200, 200, 200, 255));
  mirage::gfxShowNotice(windowWidth, 480, line);
  std::vector<uint8_t> rgba;
  EXPECT_TRUE(mirage::readFramebuffer(0, 640, 480, &rgba));
  rgba.resize(640 * 480 * 4);
  return Picture{640, 480, rgba};
}

TEST_F(Text, TheStandingStillNoticeDimsThePictureAndSaysWhy) {
  const Picture shown = noticeShown(640, "Paused - P to go on");
  // Dimmed everywhere, the line in white across the middle.
  EXPECT_LT(shown.at(10, 10).r, 120);
  EXPECT_LT(shown.at(630, 470).r, 120);
  int white = 0, whiteOutsideMiddle = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (shown.at(x, y).r == 255 && shown.at(x, y).b == 255)
        (y > 200 && y < 280 ? white : whiteOutsideMiddle)++;
  EXPECT_GT(white, 200);
  EXPECT_EQ(whiteOutsideMiddle, 0);
  // The back buffer itself is left as it was, for the picture after the pause.
  EXPECT_EQ(readTarget().at(10, 10).r, 200);
}

// A window narrower than the line at its usual size (a phone held upright): the line is drawn
// smaller, whole and centred, instead of cut off at both sides.
TEST_F(Text, ANoticeTooWideForTheWindowIsDrawnSmallerAndWhole) {
  const Picture shown = noticeShown(300, "Paused - Escape again to end, P to go on");
  int left = 640, right = -1;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (shown.at(x, y).r == 255 && shown.at(x, y).b == 255) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  ASSERT_GE(right, 0) << "no line drawn";
  EXPECT_LT(right, 300);
  EXPECT_GT(left, 10) << "cut off at the left";
  EXPECT_LT(std::abs((left - 0) - (299 - right)), 12) << "not centred: " << left << ".." << right;
}

TEST_F(Text, TheCornerLineGoesIntoTheBackBufferWhateverTheTarget) {
  const int screen = createScreen(64, 64, 0);
  setDrawTarget(screen);
  clearTarget(nullptr);
  mirage::gfxDrawCornerLine("steps/s 60  pictures/s 60");
  const Picture onScreen = readTarget();
  for (int i = 0; i < 64 * 64; ++i) ASSERT_EQ(onScreen.rgba[i * 4], 0);
  setDrawTarget(DrawTargetBackBuffer);
  const Picture p = readTarget();
  int ink = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 300; ++x)
      if (p.at(x, y).r == 255 && p.at(x, y).g == 255 && p.at(x, y).b == 160) ++ink;
  EXPECT_GT(ink, 50);
  EXPECT_EQ(p.at(320, 240).r, 0);
}

}  // namespace
}  // namespace gfxtest
