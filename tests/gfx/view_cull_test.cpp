// Boxes out of view: only a box wholly beyond one side of the view counts as out of it; one
// that reaches into the view by any amount, or holds the eye, does not.
#include <gtest/gtest.h>

#include "platform/gfx/gfx_state.h"
#include "platform/gfx/view_cull.h"

namespace {

struct BoxCase {
  const char* what;
  Vec3 low, high;
  bool outside;
};

// The eye 1,000 in front of the origin, looking at it, on the game's 640 x 480 target: at the
// origin's distance the view is 770 wide to each side and 577 high (the vertical scale is
// the square root of 3), its near plane at 41.6 and its far plane 20,416 from the eye.
TEST(ViewCull, BoxesWhollyBeyondOneSideOnly) {
  const Mat4 view = mirage::lookAtLeftHanded(Vec3{0, 0, -1000}, Vec3{0, 0, 0});
  const Mat4 toClip = MatMultiply(view, mirage::perspectiveForTarget(640, 480, 1.0f));
  const BoxCase cases[] = {
      {"around the point looked at", {-10, -10, -10}, {10, 10, 10}, false},
      {"holding the eye", {-10, -10, -1100}, {10, 10, -900}, false},
      {"behind the eye", {-100, -100, -3000}, {100, 100, -1100}, true},
      {"between the eye and the near plane", {-5, -5, -990}, {5, 5, -970}, true},
      {"reaching past the near plane", {-5, -5, -990}, {5, 5, -950}, false},
      {"left of the view", {-900, -10, -10}, {-800, 10, 10}, true},
      {"reaching into the view's left edge", {-900, -10, -10}, {-765, 10, 10}, false},
      {"right of the view", {800, -10, -10}, {900, 10, 10}, true},
      {"above the view", {-10, 600, -10}, {10, 700, 10}, true},
      {"reaching down into the view", {-10, 570, -10}, {10, 700, 10}, false},
      {"below the view", {-10, -700, -10}, {10, -600, 10}, true},
      {"beyond the far plane", {-100, -100, 20000}, {100, 100, 25000}, true},
      {"reaching back over the far plane", {-100, -100, 19300}, {100, 100, 25000}, false},
      // Beyond the left side at one end and the right side at the other: out of neither.
      {"across the whole view, behind and in front", {-5000, -5, -2000}, {5000, 5, 2000}, false},
      // Left of the view near the eye, and across its middle far away: the box reaches in.
      {"slanting in from the side", {-1000, -5, -900}, {0, 5, 3000}, false},
  };
  for (const BoxCase& c : cases) {
    EXPECT_EQ(mirage::boxOutsideView(c.low, c.high, toClip), c.outside) << c.what;
  }
}

}  // namespace
