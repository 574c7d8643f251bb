#include "platform/gfx/draw_stats.h"

namespace mirage {

DrawCounts& drawCounts() {
  static DrawCounts counts;
  return counts;
}

DrawSavings& drawSavings() {
  return platformOptions().drawSavings;
}

}  // namespace mirage
