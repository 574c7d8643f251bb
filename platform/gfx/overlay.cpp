// The overlay: one small program drawing pixel-aligned, untextured or font-textured quads.
#include "platform/gfx/overlay.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/gfx/gfx_state.h"
#include "platform/gfx/programs.h"

namespace mirage {

namespace {

constexpr int kFontColumns = 16;
constexpr int kFontRows = 6;

constexpr const char* kOverlayVertexBody = R"(
layout(location = 0) in vec2 aPixel;
layout(location = 1) in vec2 aTexCoord;
layout(location = 2) in vec4 aColor;
uniform vec2 uPixels;
out vec2 vTexCoord;
out vec4 vColor;
void main() {
  vTexCoord = aTexCoord;
  vColor = aColor;
  gl_Position = vec4(aPixel.x / uPixels.x * 2.0 - 1.0, 1.0 - aPixel.y / uPixels.y * 2.0, 0.0, 1.0);
}
)";

constexpr const char* kOverlayPixelBody = R"(
uniform sampler2D uInk;
in vec2 vTexCoord;
in vec4 vColor;
out vec4 fragColor;
void main() {
  fragColor = vec4(vColor.rgb, vColor.a * texture(uInk, vTexCoord).a);
}
)";

Overlay& overlay() { return gfx().overlay; }

void addQuad(std::vector<OverlayVertex>* out, float x0, float y0, float x1, float y1, float u0,
             float v0, float u1, float v1, Color32 c) {
  const OverlayVertex a{x0, y0, u0, v0, c.red, c.green, c.blue, c.alpha};
  const OverlayVertex b{x1, y0, u1, v0, c.red, c.green, c.blue, c.alpha};
  const OverlayVertex d{x0, y1, u0, v1, c.red, c.green, c.blue, c.alpha};
  const OverlayVertex e{x1, y1, u1, v1, c.red, c.green, c.blue, c.alpha};
  out->insert(out->end(), {a, b, e, a, e, d});
}

// The window is drawn in its own pixels; a target in the game's, at the drawing's scale.
bool drawingTheWindow() {
  GLint drawFramebuffer = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
  return drawFramebuffer == 0;
}

// The pixels drawn for a target of width x height game pixels, in the framebuffer bound now.
struct Drawn {
  int width, height;
};

Drawn drawnSize(int width, int height) {
  if (drawingTheWindow()) return {width, height};
  return {pixelsFor(width), pixelsFor(height)};
}

// Quads given in a space of spaceWidth x spaceHeight over the whole drawn framebuffer.
void drawQuads(Drawn drawn, int spaceWidth, int spaceHeight, GLuint texture) {
  Overlay& o = overlay();
  if (o.vertices.empty() || !gfxRasterising()) return;
  glViewport(0, 0, drawn.width, drawn.height);
  glUseProgram(o.program);
  glUniform2f(o.pixels, static_cast<float>(spaceWidth), static_cast<float>(spaceHeight));
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBindSampler(0, o.sampler);
  glBindVertexArray(o.vao);
  glBindBuffer(GL_ARRAY_BUFFER, o.buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(o.vertices.size() * sizeof(OverlayVertex)),
               o.vertices.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(o.vertices.size()));
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// A glyph is the font's cell at a whole multiple in DRAWN pixels, so that every texel of it is
// the same m x m block of pixels at any drawing scale (1.5625 as well as 2): the largest
// multiple whose height is at most `size` game pixels as drawn, the cell itself at least.
constexpr long long kLargestMultiple = 1 << 20;

long long glyphMultiple(int size, int height, Drawn drawn) {
  const long long fits = static_cast<long long>(std::max(size, 0)) * drawn.height /
                         (static_cast<long long>(height) * overlay().cellHeight);
  return std::clamp<long long>(fits, 1, kLargestMultiple);
}

// A game-pixel position on the drawn pixel nearest to it.
long long drawnAt(long long at, int gameLength, int drawnLength) {
  return static_cast<long long>(
      std::floor(static_cast<double>(at) * drawnLength / gameLength + 0.5));
}

}  // namespace

int nextGlyph(const char** text) {
  const auto* p = reinterpret_cast<const unsigned char*>(*text);
  const unsigned char lead = *p++;
  int glyph = kReplacementGlyph;
  if (lead >= 0x20 && lead <= 0x7E) {
    glyph = lead - 0x20;
  } else if (lead >= 0xC0) {
    // One character of several bytes: its continuation bytes go with it.
    while ((*p & 0xC0) == 0x80) ++p;
  }
  *text = reinterpret_cast<const char*>(p);
  return glyph;
}

bool overlayInit() {
  Overlay& o = overlay();
  std::string error;
  const GLuint vertex = compileWithPrelude(GL_VERTEX_SHADER, kOverlayVertexBody, &error);
  const GLuint pixel = vertex ? compileWithPrelude(GL_FRAGMENT_SHADER, kOverlayPixelBody, &error) : 0;
  if (vertex && pixel) {
    o.program = glCreateProgram();
    glAttachShader(o.program, vertex);
    glAttachShader(o.program, pixel);
    glLinkProgram(o.program);
    GLint ok = GL_FALSE;
    glGetProgramiv(o.program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
      glDeleteProgram(o.program);
      o.program = 0;
      error = "does not link";
    }
  }
  if (vertex) glDeleteShader(vertex);
  if (pixel) glDeleteShader(pixel);
  if (!o.program) {
    logLine("renderer: the text shaders do not build: %s", error.c_str());
    return false;
  }
  o.pixels = glGetUniformLocation(o.program, "uPixels");
  glUseProgram(o.program);
  glUniform1i(glGetUniformLocation(o.program, "uInk"), 0);
  glUseProgram(0);

  glGenVertexArrays(1, &o.vao);
  glGenBuffers(1, &o.buffer);
  glBindVertexArray(o.vao);
  glBindBuffer(GL_ARRAY_BUFFER, o.buffer);
  const GLsizei stride = sizeof(OverlayVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(OverlayVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(offsetof(OverlayVertex, r)));
  glBindVertexArray(0);
  // Glyphs land on whole pixels at whole multiples of their size: nearest texels, no blur.
  glGenSamplers(1, &o.sampler);
  glSamplerParameteri(o.sampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glSamplerParameteri(o.sampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glSamplerParameteri(o.sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(o.sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return true;
}

void overlayShutdown() {
  Overlay& o = overlay();
  if (o.program) glDeleteProgram(o.program);
  if (o.buffer) glDeleteBuffers(1, &o.buffer);
  if (o.vao) glDeleteVertexArrays(1, &o.vao);
  if (o.sampler) glDeleteSamplers(1, &o.sampler);
  o.program = o.vao = o.buffer = o.sampler = 0;
  o.pixels = -1;
}

void overlayDropFont() {
  overlay().font.reset();
  overlay().cellWidth = overlay().cellHeight = 0;
}

bool overlayHasFont() {
  return overlay().font != nullptr;
}

void overlayFill(int width, int height, const TargetRect& area, Color32 color) {
  if (!overlay().program) return;
  const int left = std::max(0, area.left), top = std::max(0, area.top);
  const int right = std::min(width, area.right), bottom = std::min(height, area.bottom);
  if (right <= left || bottom <= top) return;
  overlay().vertices.clear();
  addQuad(&overlay().vertices, static_cast<float>(left), static_cast<float>(top),
          static_cast<float>(right), static_cast<float>(bottom), 0.5f, 0.5f, 0.5f, 0.5f, color);
  drawQuads(drawnSize(width, height), width, height, gfx().whiteTexture);
}

void overlayText(int width, int height, int x, int y, const char* text, Color32 color, int size) {
  Overlay& o = overlay();
  if (!o.program || !o.font || !text || width <= 0 || height <= 0) return;
  const GLuint texture = imageTexture(o.font.get());
  if (!texture) return;
  // Laid out in drawn pixels, every glyph edge on a whole pixel: no pixel is partly covered, so
  // a multisampled one never reads its texel from the font's neighbouring cell.
  const Drawn drawn = drawnSize(width, height);
  const long long m = glyphMultiple(size, height, drawn);
  const long long w = o.cellWidth * m, h = o.cellHeight * m;
  const long long top = drawnAt(y, height, drawn.height);
  o.vertices.clear();
  // Whatever lies outside the target is left out; past its right edge the line stops.
  if (top < drawn.height && top + h > 0) {
    const float du = 1.0f / kFontColumns, dv = 1.0f / kFontRows;
    const auto at = [](long long pixel) { return static_cast<float>(pixel); };
    const long long start = drawnAt(x, width, drawn.width);
    for (long long left = start; *text && left < drawn.width; left += w) {
      const int glyph = nextGlyph(&text);
      if (left + w <= 0) continue;
      const float u = static_cast<float>(glyph % kFontColumns) * du;
      const float v = static_cast<float>(glyph / kFontColumns) * dv;
      addQuad(&o.vertices, at(left), at(top), at(left + w), at(top + h), u, v, u + du, v + dv,
              color);
    }
  }
  drawQuads(drawn, drawn.width, drawn.height, texture);
}

bool overlayMeasure(int width, int height, const char* text, int size, int* lineWidth,
                    int* lineHeight) {
  const Overlay& o = overlay();
  if (!o.font || !text || width <= 0 || height <= 0) return false;
  const Drawn drawn = drawnSize(width, height);
  const long long m = glyphMultiple(size, height, drawn);
  long long glyphs = 0;
  while (*text) {
    nextGlyph(&text);
    ++glyphs;
  }
  // Back in game pixels, rounded up: the box holds all of the drawn line.
  const auto game = [](double pixels, int gameLength, int drawnLength) {
    const double length = std::ceil(pixels * gameLength / drawnLength);
    return static_cast<int>(std::min(length, 2147483647.0));
  };
  *lineWidth = game(static_cast<double>(glyphs) * o.cellWidth * m, width, drawn.width);
  *lineHeight = game(static_cast<double>(o.cellHeight) * m, height, drawn.height);
  return true;
}

}  // namespace mirage

int loadFont(const char* file) {
  using namespace mirage;
  if (!file) return -1;
  std::shared_ptr<Image> image = decodeAsset(file);
  if (!image) return -1;
  if (image->width % kFontColumns != 0 || image->height % kFontRows != 0) {
    logFailure("%s: a font is 16 x 6 cells, and %d x %d pixels do not divide so", file,
               image->width, image->height);
    return -1;
  }
  overlay().font = std::move(image);
  overlay().cellWidth = overlay().font->width / kFontColumns;
  overlay().cellHeight = overlay().font->height / kFontRows;
  return 0;
}

int drawText(int x, int y, const char* text, Color32 color, int size) {
  using namespace mirage;
  const GfxState& g = gfx();
  if (!g.ready || !overlayHasFont() || !text) return -1;
  overlayText(g.targetWidth, g.targetHeight, x, y, text, color, size);
  return 0;
}

int measureText(const char* text, int size, int* width, int* height) {
  int w = 0, h = 0;
  const mirage::GfxState& g = mirage::gfx();
  const bool ok =
      g.ready && mirage::overlayMeasure(g.targetWidth, g.targetHeight, text, size, &w, &h);
  if (width) *width = w;
  if (height) *height = h;
  return ok ? 0 : -1;
}

int fillRect(const TargetRect* area, Color32 color) {
  using namespace mirage;
  const GfxState& g = gfx();
  if (!g.ready) return -1;
  const TargetRect all{0, 0, g.targetWidth, g.targetHeight};
  overlayFill(g.targetWidth, g.targetHeight, area ? *area : all, color);
  return 0;
}

int getTargetSize(int* width, int* height) {
  const mirage::GfxState& g = mirage::gfx();
  if (width) *width = g.ready ? g.targetWidth : 0;
  if (height) *height = g.ready ? g.targetHeight : 0;
  return g.ready ? 0 : -1;
}
