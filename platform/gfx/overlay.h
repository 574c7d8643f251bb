// Text and flat rectangles drawn over a picture in its own pixels: the operations of
// platform.h draw into the selected target; the device's own notices (the pause, the frame
// rate) draw through the same code into the window's drawing area.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/gl.h"
#include "platform/image/image.h"
#include "platform/platform.h"

namespace mirage {

struct OverlayVertex {
  float x, y, u, v;
  uint8_t r, g, b, a;
};

// The overlay's program, buffers and font (a member of the renderer's state, gfx_state.h).
struct Overlay {
  GLuint program = 0;
  GLint pixels = -1;
  GLuint vao = 0, buffer = 0, sampler = 0;
  std::shared_ptr<Image> font;
  int cellWidth = 0, cellHeight = 0;
  std::vector<OverlayVertex> vertices;  // kept between calls: no allocation per line
};

// The overlay program and buffers, made and released with the renderer's other draw objects
// (also when a lost context is restored; the font stays and is uploaded again).
bool overlayInit();
void overlayShutdown();
// The renderer's shutdown lets the font go.
void overlayDropFont();

// True once a font is loaded.
bool overlayHasFont();

// Into the framebuffer bound for drawing now, of the given size in pixels; the viewport is set
// to it and left so.
void overlayFill(int width, int height, const TargetRect& area, Color32 color);
void overlayText(int width, int height, int x, int y, const char* text, Color32 color, int size);
// The size a line of text takes in a target of width x height (game pixels, or the window's
// own when it is bound), rounded up to whole pixels of it; false without a font.
bool overlayMeasure(int width, int height, const char* text, int size, int* lineWidth,
                    int* lineHeight);

// The font glyph of the character starting at *text (UTF-8), moving past it: 0..94 for ' '
// to '~', kReplacementGlyph for anything else (a control character, a character beyond ASCII,
// a stray byte).
constexpr int kReplacementGlyph = 95;
int nextGlyph(const char** text);

}  // namespace mirage
