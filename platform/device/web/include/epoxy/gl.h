// The web build's stand-in for libepoxy's header. In the browser the renderer runs on WebGL 2,
// which is OpenGL ES 3.0: its functions come straight from Emscripten's GL library, with no
// loader in between, and the context is never desktop OpenGL.
#pragma once

#include <GLES3/gl3.h>

// Names of desktop OpenGL that the renderer uses only where the context is desktop OpenGL
// (border addressing, double-precision depth clear): libepoxy declares them for every context;
// here they exist so that code compiles, and it never runs on WebGL.
#define GL_CLAMP_TO_BORDER 0x812D
#define GL_TEXTURE_BORDER_COLOR 0x1004
inline void glClearDepth(double depth) {
  glClearDepthf(static_cast<float>(depth));
}

inline bool epoxy_is_desktop_gl() {
  return false;
}
// The version as libepoxy gives it (major * 10 + minor): WebGL 2 is OpenGL ES 3.0.
inline int epoxy_gl_version() {
  return 30;
}
