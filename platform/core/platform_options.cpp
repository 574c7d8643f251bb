#include "platform/core/platform_options.h"

namespace mirage {

PlatformOptions& platformOptions() {
  // Made on first use, so that a choice made from another file's static initialiser (the web
  // page's trace hook) finds the record there.
  static PlatformOptions options;
  return options;
}

RunReport& lastRun() {
  static RunReport report;
  return report;
}

}  // namespace mirage
