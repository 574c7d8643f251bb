// Renderer lifetime, called by the system half (libInit / libEnd) around the GL context, and
// the few renderer services other platform parts and tools use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/platform_options.h"

namespace mirage {

// After the GL context exists: compiles the platform's own shaders, sets the initial render
// states and selects the back buffer of the given size. False on failure.
bool gfxInit(int backBufferWidth, int backBufferHeight);
// Before the GL context goes: releases every GL object (screens, shaders, textures, buffers).
void gfxShutdown();
// The GL context was lost and has come back empty (a browser reclaiming the GPU): builds the
// renderer's objects again, with every handle (screens, shaders, models, images) as it was
// and the render states kept. False with a log line when something could not be built.
bool gfxRestore();

// platformOptions().rasterising off: every draw operation does all its work (states, uniforms,
// buffers, its result) except the GL draw and clear calls themselves, so nothing is rasterised.
// For long replays that need the frames' game state, not their pictures. On by default.
//
// The device's own switch for one step at a time: while it holds, the step's drawing is left
// out in the same way (the device catching up with the clock after a slow picture) and present
// shows nothing new.
void gfxSetFrameUndrawn(bool undrawn);
bool gfxFrameUndrawn();

// For a device whose swap waits until the picture is drawn (a software renderer): the picture
// just put into the window's back buffer is sent on to be drawn, and `show` (the device's swap)
// runs only when the next drawing starts, or at gfxShowWaitingPicture. So the steps in
// between (the next step's rules, undrawn steps) run while the picture is still being drawn,
// and at most one picture waits.
void gfxShowBeforeNextDrawing(void (*show)());
void gfxShowWaitingPicture();

// The size the back buffer is drawn at (the game still sees 640 x 480): every target is then
// drawn at the same scale (the heights' ratio), with the same view. Between frames only.
// False for a size out of range or a framebuffer the GL refuses.
bool gfxSetDrawSize(int width, int height);
void gfxDrawSize(int* width, int* height);
// Whether the targets of this context are multisampled (4x where the GL offers it, and where
// platformOptions().multisampling allows, as it does by default):
// the device's choice, which may change between frames (the back buffer and every screen are
// made again when it does).
void gfxSetTargetsMultisampled(bool on);

// Where the back buffer lands in a window's drawing area of the given size: as large as fits
// with its aspect kept, centred, the rest left as black bars. GL's window coordinates
// (x, y from the bottom left).
struct ShownArea {
  int x, y, width, height;
};
ShownArea letterbox(int windowWidth, int windowHeight, int backWidth, int backHeight);

// Draws the back buffer into the window's drawing area of the given size (in pixels), scaled
// into its letterbox, before the swap. The back buffer itself is left as it is.
void gfxShowBackBuffer(int windowWidth, int windowHeight);

// Shows the back buffer as gfxShowBackBuffer does, dimmed, with one line of text across its
// middle (the device's notice while the game stands still: paused, in the background).
void gfxShowNotice(int windowWidth, int windowHeight, const char* line);

// Draws one line of text in the back buffer's top left corner on a dark box (the frame-rate
// line), whatever target is selected.
void gfxDrawCornerLine(const char* line);

// The GL renderer's name (GL_RENDERER), empty without a context.
std::string gfxRenderer();

// Writes the back buffer as it is now (after present) to a PNG file. False with *error set
// when it cannot.
bool gfxCapturePng(const std::string& path, std::string* error);

// Reads the selected draw target, top row first, 4 bytes per pixel (RGBA).
bool gfxReadTarget(std::vector<uint8_t>* rgba, int* width, int* height);

}  // namespace mirage
