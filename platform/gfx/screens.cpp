// Draw targets: offscreen screens (colour texture + depth renderbuffer) and the back buffer.
#include <algorithm>

#include "platform/core/log.h"
#include "platform/gfx/gfx_state.h"

namespace mirage {

HandleTable<Screen>& screenTable() {
  static HandleTable<Screen> table(HandleKind::Screen);
  return table;
}

namespace {

void deleteScreenObjects(Screen& s) {
  glDeleteFramebuffers(1, &s.framebuffer);
  glDeleteRenderbuffers(1, &s.depth);
  glDeleteTextures(1, &s.color);
  s.framebuffer = s.depth = s.color = 0;
}

// The GL objects of a screen of its size: false (with a log line, the objects deleted) when
// the framebuffer is incomplete.
bool makeScreenObjects(Screen& s) {
  glGenTextures(1, &s.color);
  glBindTexture(GL_TEXTURE_2D, s.color);
  glTexImage2D(GL_TEXTURE_2D, 0, s.alpha ? GL_RGBA8 : GL_RGB8, s.width, s.height, 0,
               s.alpha ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glBindTexture(GL_TEXTURE_2D, 0);

  glGenRenderbuffers(1, &s.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, s.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, s.width, s.height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);

  glGenFramebuffers(1, &s.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, s.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, s.depth);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);

  // Back to whatever target was selected.
  glBindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer());

  if (status == GL_FRAMEBUFFER_COMPLETE) return true;
  logLine("createScreen %dx%d: the GL framebuffer is incomplete (0x%x)", s.width, s.height,
          status);
  deleteScreenObjects(s);
  return false;
}

}  // namespace

bool screensRestore() {
  bool ok = true;
  screenTable().forEach([&ok](Screen& s) {
    deleteScreenObjects(s);
    ok = makeScreenObjects(s) && ok;
  });
  return ok;
}

GLuint textureOfHandle(int handle) {
  if (const Screen* s = screenTable().get(handle)) return s->color;
  if (Image* image = imageFromHandle(handle)) return imageTexture(image);
  return 0;
}

}  // namespace mirage

using mirage::gfx;
using mirage::Screen;
using mirage::screenTable;

int createScreen(int width, int height, int withAlpha) {
  if (!gfx().ready || width <= 0 || height <= 0 || width > 8192 || height > 8192) return -1;
  auto screen = std::make_unique<Screen>();
  screen->width = width;
  screen->height = height;
  screen->alpha = withAlpha != 0;

  if (!mirage::makeScreenObjects(*screen)) return -1;
  const int handle = screenTable().add(std::move(screen));
  if (handle < 0) mirage::logLine("createScreen: too many screens");
  return handle;
}

int setDrawTarget(int target) {
  mirage::GfxState& g = gfx();
  if (!g.ready) return -1;
  if (target == DrawTargetBackBuffer) {
    glBindFramebuffer(GL_FRAMEBUFFER, g.backFramebuffer);
    g.targetWidth = g.backWidth;
    g.targetHeight = g.backHeight;
  } else {
    const Screen* screen = screenTable().get(target);
    if (!screen) return -1;
    glBindFramebuffer(GL_FRAMEBUFFER, screen->framebuffer);
    g.targetWidth = screen->width;
    g.targetHeight = screen->height;
  }
  g.target = target;
  mirage::resetViewForTarget();
  return 0;
}

int clearTarget(const TargetRect* area) {
  mirage::GfxState& g = gfx();
  if (!g.ready) return -1;
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  // glClearDepthf is core only from OpenGL 4.1 (and in ES); glClearDepth is in every desktop GL.
  if (g.gles)
    glClearDepthf(1.0f);
  else
    glClearDepth(1.0);
  if (area) {
    // The rectangle is in target pixels from the top left; GL counts rows from the bottom.
    const int left = std::max(0, area->left);
    const int top = std::max(0, area->top);
    const int right = std::min(g.targetWidth, area->right);
    const int bottom = std::min(g.targetHeight, area->bottom);
    if (right <= left || bottom <= top) return 0;
    glEnable(GL_SCISSOR_TEST);
    glScissor(left, g.targetHeight - bottom, right - left, bottom - top);
  }
  if (mirage::gfxRasterising())
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  return 0;
}
