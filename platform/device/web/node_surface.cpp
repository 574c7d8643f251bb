// The script device's surface in the web build: the tools run under node, where there is no
// canvas and nothing to draw on. The device reports that it draws nothing, so the renderer is
// never started and every drawing operation returns at once; the game's steps run as anywhere.
#include "platform/device/script/script_surface.h"

namespace mirage {

bool scriptSurfaceOpen() {
  return true;
}
void scriptSurfaceClose() {}
void scriptSurfacePump() {}
void scriptSurfaceSwap(FrameWait) {}
void scriptSurfaceForgetFrames() {}

}  // namespace mirage
