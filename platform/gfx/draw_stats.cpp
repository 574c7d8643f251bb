/*
 * Gives callers the platform options' own savings, so changes persist there.
 */
#include "platform/gfx/draw_stats.h"

namespace mirage {

DrawSavings& drawSavings() {
  return platformOptions().drawSavings;
}

}  // namespace mirage
