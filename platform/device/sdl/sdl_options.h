// How the window device opens: set before libInit (setWindowed, and the window tests).
#pragma once

namespace mirage {

struct SdlOptions {
  bool fullscreen = false;  // open full screen on the desktop's own mode
  // Accept SDL's offscreen and dummy video drivers, which show nothing. Only the window
  // device's own tests want that; the game refuses them.
  bool allowHeadless = false;
};

void setSdlOptions(const SdlOptions& options);
const SdlOptions& sdlOptions();

}  // namespace mirage
