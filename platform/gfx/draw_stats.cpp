#include "platform/gfx/draw_stats.h"

namespace mirage {

DrawCounts& drawCounts() {
  static DrawCounts counts;
  return counts;
}

DrawSavings& drawSavings() {
  static DrawSavings savings;
  return savings;
}

}  // namespace mirage
