// Renderer lifetime, called by the system half (libInit / libEnd) around the GL context.
#pragma once

namespace mirage {

// After the GL context exists: compiles the platform's own shaders, sets the initial render
// states and selects the back buffer of the given size. False on failure.
bool gfxInit(int backBufferWidth, int backBufferHeight);
// Before the GL context goes: releases every GL object (screens, shaders, textures, buffers).
void gfxShutdown();

}  // namespace mirage
