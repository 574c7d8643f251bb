#include "platform/gfx/texel_reach.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace mirage {

namespace {

// A corner of a triangle being cut down: its place and its texture coordinates.
struct Corner {
  float p[4];  // x, y, z, and w once in clip space
  float uv[2];
};

constexpr int kMostCorners = 12;  // 3, plus one for each of the four sides and the near plane

struct Polygon {
  Corner c[kMostCorners];
  int n = 0;
};

// Keeps the part of the polygon where f(corner) >= 0, f being linear over it.
template <typename F>
void cut(Polygon& poly, F f) {
  Polygon out;
  for (int i = 0; i < poly.n; ++i) {
    const Corner& a = poly.c[i];
    const Corner& b = poly.c[(i + 1) % poly.n];
    const float fa = f(a), fb = f(b);
    if (fa >= 0) out.c[out.n++] = a;
    if ((fa >= 0) != (fb >= 0)) {
      const float t = fa / (fa - fb);
      Corner m;
      for (int k = 0; k < 4; ++k) m.p[k] = a.p[k] + t * (b.p[k] - a.p[k]);
      for (int k = 0; k < 2; ++k) m.uv[k] = a.uv[k] + t * (b.uv[k] - a.uv[k]);
      out.c[out.n++] = m;
    }
  }
  poly = out;
}

}  // namespace

bool texelReach(const TexVertex* vertices, int count, const AlphaBox& box, const Mat4& toClip,
                int targetWidth, int targetHeight, PixelRect* rect) {
  *rect = PixelRect{};
  if (box.high[0] < box.low[0] || box.high[1] < box.low[1]) return true;  // clear all over
  // A bilinear sample at u reads the texels whose centres lie less than one texel from
  // u * W: texel i only for u * W within (i - 0.5, i + 1.5). One texel more on each side
  // leaves room for the rasteriser's rounding of u and of its filter weights. Clamped, an
  // edge texel with alpha reaches on for ever beyond the edge.
  const float inf = std::numeric_limits<float>::infinity();
  float lowUv[2], highUv[2];
  const int size[2] = {box.width, box.height};
  for (int k = 0; k < 2; ++k) {
    lowUv[k] = box.low[k] == 0 ? -inf : (static_cast<float>(box.low[k]) - 1.5f) / static_cast<float>(size[k]);
    highUv[k] = box.high[k] == size[k] - 1 ? inf : (static_cast<float>(box.high[k]) + 2.5f) / static_cast<float>(size[k]);
  }
  float minX = inf, minY = inf, maxX = -inf, maxY = -inf;
  for (int t = 0; t < count; ++t) {
    const TexVertex* v = vertices + 3 * t;
    // Alpha 0 at all three corners is alpha 0 all over.
    if (v[0].diffuse.alpha == 0 && v[1].diffuse.alpha == 0 && v[2].diffuse.alpha == 0) continue;
    Polygon poly;
    poly.n = 3;
    for (int c = 0; c < 3; ++c) {
      const TexVertex& tv = v[c];
      if (!std::isfinite(tv.position.x) || !std::isfinite(tv.position.y) || !std::isfinite(tv.position.z) ||
          !std::isfinite(tv.u) || !std::isfinite(tv.v))
        return false;
      poly.c[c] = Corner{{tv.position.x, tv.position.y, tv.position.z, 1.0f}, {tv.u, tv.v}};
    }
    // The part of the triangle whose samples can meet a texel with alpha.
    for (int k = 0; k < 2 && poly.n > 0; ++k) {
      if (lowUv[k] > -inf) cut(poly, [&](const Corner& c) { return c.uv[k] - lowUv[k]; });
      if (poly.n > 0 && highUv[k] < inf) cut(poly, [&](const Corner& c) { return highUv[k] - c.uv[k]; });
    }
    if (poly.n == 0) continue;
    for (int c = 0; c < poly.n; ++c) {
      const float* p = poly.c[c].p;
      float clip[4];
      for (int k = 0; k < 4; ++k)
        clip[k] = p[0] * toClip.m[0][k] + p[1] * toClip.m[1][k] + p[2] * toClip.m[2][k] + toClip.m[3][k];
      for (int k = 0; k < 4; ++k) poly.c[c].p[k] = clip[k];
    }
    // In front of the near plane (clip z >= -w), where w is at least the near distance.
    cut(poly, [](const Corner& c) { return c.p[2] + c.p[3]; });
    for (int c = 0; c < poly.n; ++c) {
      const float* p = poly.c[c].p;
      if (!(p[3] > 0)) continue;  // on the near plane's line itself, rounded: nothing to see
      const float x = (p[0] / p[3] * 0.5f + 0.5f) * static_cast<float>(targetWidth);
      const float y = (p[1] / p[3] * 0.5f + 0.5f) * static_cast<float>(targetHeight);
      if (!std::isfinite(x) || !std::isfinite(y)) return false;
      minX = std::min(minX, x), maxX = std::max(maxX, x);
      minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
  }
  if (!(minX <= maxX)) return true;  // nothing of them can show
  // Two pixels more around, for the projection's rounding; then within the target.
  const float x0 = std::max(std::floor(minX) - 2.0f, 0.0f);
  const float y0 = std::max(std::floor(minY) - 2.0f, 0.0f);
  const float x1 = std::min(std::ceil(maxX) + 2.0f, static_cast<float>(targetWidth));
  const float y1 = std::min(std::ceil(maxY) + 2.0f, static_cast<float>(targetHeight));
  if (x1 <= x0 || y1 <= y0) return true;
  *rect = PixelRect{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
  return true;
}

}  // namespace mirage
