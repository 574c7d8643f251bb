// How large the frame is drawn: the rule of `--resolution` (and the page's `?resolution=`).
//   auto      the size it is shown at on a hardware renderer, 640 x 480 on a software one
//             (llvmpipe, softpipe, SwiftShader ...), where every pixel costs processor time
//   native    the size it is shown at: the window's drawable (or the canvas in device pixels),
//             with the picture's 4:3 kept
//   WxH       that size (the picture's 4:3 kept inside it)
//   N%        N per cent of the game's own 640 x 480 (10 to 400)
#pragma once

#include <string>

#include "platform/core/platform_options.h"

namespace mirage {

// Resolution, the rule's record, is with the other choices that outlive a run
// (core/platform_options.h).

// False for anything but the four forms above (sizes 64 to 8192 a side).
bool parseResolution(const std::string& text, Resolution* out);
std::string resolutionText(const Resolution& r);

// True for the GL renderer strings of the software rasterisers.
bool softwareRenderer(const std::string& renderer);

struct DrawSize {
  int width = 0;
  int height = 0;
  // Every target multisampled (4x where the GL offers it). Not under auto on a software
  // renderer: there each sample costs processor time (the frame is about five times slower).
  bool multisampled = true;
  std::string why;  // for Log.txt
};
// The back buffer's size for a drawable of the given size (pixels).
DrawSize drawSizeFor(const Resolution& r, int drawableWidth, int drawableHeight, bool software);

// The rule in force: set at libInit by resolutionStart, and by the page's address at open.
void setResolutionRule(const Resolution& r);
const Resolution& resolutionRule();

// At libInit: the rule chosen before it (platformOptions().resolution, the command line's
// --resolution, taken and cleared), else the settings' `resolution`, else auto.
void resolutionStart();

}  // namespace mirage
