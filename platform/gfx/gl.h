// The GL the platform draws with. On the desktop and on Windows, libepoxy finds the functions
// of whatever context the driver gave (desktop OpenGL for the game, OpenGL ES for the ES
// checks); in the browser the context is WebGL 2, which is OpenGL ES 3.0, and its functions
// come straight from Emscripten's GL library with no loader between.
#pragma once

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace mirage {

// Desktop OpenGL (true) or OpenGL ES (false; always in the browser).
inline bool glIsDesktop() {
#if defined(__EMSCRIPTEN__)
  return false;
#else
  return epoxy_is_desktop_gl();
#endif
}

// The context's version as major * 10 + minor (WebGL 2: 30).
inline int glVersionNumber() {
#if defined(__EMSCRIPTEN__)
  return 30;
#else
  return epoxy_gl_version();
#endif
}

// Border addressing exists on desktop OpenGL only; the renderer names it only there, and in
// the browser these are the numbers desktop OpenGL gives them, never passed to WebGL.
#if defined(__EMSCRIPTEN__)
inline constexpr GLenum kGlClampToBorder = 0x812D;
inline constexpr GLenum kGlTextureBorderColor = 0x1004;
#else
inline constexpr GLenum kGlClampToBorder = GL_CLAMP_TO_BORDER;
inline constexpr GLenum kGlTextureBorderColor = GL_TEXTURE_BORDER_COLOR;
#endif

// The depth a clear writes, the far plane's 1: glClearDepthf is core on desktop OpenGL only
// from 4.1 on, and glClearDepth is not in OpenGL ES.
inline void glClearDepthFar(bool gles) {
#if defined(__EMSCRIPTEN__)
  (void)gles;
  glClearDepthf(1.0f);
#else
  if (gles)
    glClearDepthf(1.0f);
  else
    glClearDepth(1.0);
#endif
}

}  // namespace mirage
