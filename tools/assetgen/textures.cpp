#include "textures.h"

#include <cmath>
#include <cstdint>

#include "geometry.h"

namespace assetgen {
namespace {

constexpr int kSize = 64;

// A deterministic per-texel jitter, so flat colours do not look plastic.
int grain(int x, int y, int seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 982451653u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<int>((h >> 24) % 13) - 6;
}

Rgba shade(int r, int g, int b, int jitter) {
  auto c = [&](int v) { return static_cast<uint8_t>(std::max(0, std::min(255, v + jitter))); };
  return {c(r), c(g), c(b), 255};
}

// A picture whose texel (x, y) is texel(x, y, j), j being that texel's grain for `seed`.
template <typename Texel>
Picture paint(int seed, Texel texel) {
  Picture p(kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) p.at(x, y) = texel(x, y, grain(x, y, seed));
  return p;
}

// Four by four squares with a thin dark seam around each.
Picture checker() {
  return paint(1, [](int x, int y, int j) {
    bool light = ((x / 16) + (y / 16)) % 2 == 0;
    bool seam = x % 16 == 0 || y % 16 == 0;
    return seam ? shade(60, 62, 70, j) : (light ? shade(214, 212, 202, j) : shade(92, 108, 128, j));
  });
}

// Two by two terracotta tiles with grout.
Picture tiles() {
  return paint(2, [](int x, int y, int j) {
    bool grout = x % 32 < 2 || y % 32 < 2;
    bool alt = ((x / 32) + (y / 32)) % 2 == 0;
    return grout ? shade(210, 200, 180, j) : (alt ? shade(186, 96, 58, j) : shade(160, 80, 50, j));
  });
}

// Diagonal warning stripes for the ramps.
Picture stripes() {
  return paint(3, [](int x, int y, int j) {
    bool yellow = ((x + y) / 16) % 2 == 0;
    return yellow ? shade(232, 190, 40, j) : shade(40, 40, 44, j);
  });
}

// Four courses of bricks, each course offset by half a brick; each brick a little lighter or
// darker than its neighbours.
Picture bricks() {
  return paint(4, [](int x, int y, int j) {
    int course = y / 16;
    int shifted = x + (course % 2) * 16;
    bool mortar = y % 16 < 2 || shifted % 32 < 2;
    j += ((shifted / 32 + course) % 3) * 6;
    return mortar ? shade(188, 184, 176, j) : shade(150, 70, 52, j);
  });
}

// Vertical panels with bright edges, for pillars and the tower.
Picture panels() {
  return paint(5, [](int x, int y, int j) {
    int px = x % 16;
    bool edge = px < 2 || y % 32 < 2;
    int band = (x / 16) % 2 ? 12 : 0;
    return edge ? shade(230, 236, 240, j) : shade(70 + band, 120 + band, 150 + band, j);
  });
}

// The sky's colours: haze just above the walls, the blue of the sky's rim, the zenith's blue.
constexpr double kHaze[3] = {214, 224, 236};
constexpr double kRimBlue[3] = {128, 172, 226};
constexpr double kZenithBlue[3] = {62, 118, 204};

Rgba mix(const double a[3], const double b[3], double t) {
  auto c = [&](int i) { return static_cast<uint8_t>(std::lround(lerp(a[i], b[i], t))); };
  return {c(0), c(1), c(2), 255};
}

// The band of sky between the walls' top and the roof's rim, which shows the middle half of
// its rows: haze at the bottom turning into the rim's blue at the top, the same across, so its
// columns join seamlessly; the quarters above and below hold the end colours.
Picture skyBand() {
  Picture p(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    const double up = clamp01((0.75 - (y + 0.5) / kSize) * 2);
    for (int x = 0; x < kSize; ++x) p.at(x, y) = mix(kHaze, kRimBlue, smoothstep(0, 1, up));
  }
  return p;
}

// Smooth noise in 0..1: values on a lattice of `cells` squares across the picture, blended
// with smoothstep weights.
double valueNoise(double u, double v, int cells, int seed) {
  const double x = u * cells, y = v * cells;
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const double fx = smoothstep(0, 1, x - x0), fy = smoothstep(0, 1, y - y0);
  auto at = [&](int i, int j) { return (grain(i, j, seed) + 6) / 12.0; };
  return lerp(lerp(at(x0, y0), at(x0 + 1, y0), fx), lerp(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx),
              fy);
}

// The roof of the sky, seen from below and laid flat over the whole yard: the zenith's blue in
// the middle lightening to the rim's blue at the edges, with clouds that thin out toward the
// rim so the roof meets the band below it in one colour.
Picture clouds() {
  constexpr int kCloudSize = 256;
  Picture p(kCloudSize, kCloudSize);
  for (int y = 0; y < kCloudSize; ++y) {
    for (int x = 0; x < kCloudSize; ++x) {
      const double u = (x + 0.5) / kCloudSize, v = (y + 0.5) / kCloudSize;
      const double r = std::sqrt((2 * u - 1) * (2 * u - 1) + (2 * v - 1) * (2 * v - 1));
      const Rgba sky = mix(kZenithBlue, kRimBlue, smoothstep(0, 1, r));
      const double n = 0.55 * valueNoise(u, v, 6, 11) + 0.3 * valueNoise(u, v, 14, 12) +
                       0.15 * valueNoise(u, v, 34, 13);
      const double cover = smoothstep(0.5, 0.68, n) * (1 - smoothstep(0.55, 0.9, r));
      const double white[3] = {246, 248, 252};
      const double base[3] = {double(sky.r), double(sky.g), double(sky.b)};
      p.at(x, y) = mix(base, white, cover);
    }
  }
  return p;
}

}  // namespace

std::vector<StageTexture> buildStageTextures() {
  return {{"checker.tga", checker()}, {"tiles.tga", tiles()},   {"stripes.tga", stripes()},
          {"bricks.tga", bricks()},   {"panels.tga", panels()}, {"sky.tga", skyBand()},
          {"clouds.tga", clouds()}};
}

}  // namespace assetgen
