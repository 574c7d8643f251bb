// drawTriangles3D: textured world-space triangles, one GL draw per call, never writing depth;
// blended ones only within the pixels where their texels have alpha.
#include <cstddef>

#include "platform/gfx/draw_stats.h"
#include "platform/gfx/gfx_state.h"
#include "platform/gfx/programs.h"

namespace mirage {

void trianglesInit() {
  GfxState& g = gfx();
  glGenVertexArrays(1, &g.triangleVao);
  glGenBuffers(1, &g.triangleBuffer);
  glBindVertexArray(g.triangleVao);
  // Must be bound before the attribute pointers are set: each glVertexAttribPointer call records
  // the current array buffer in the vertex array.
  glBindBuffer(GL_ARRAY_BUFFER, g.triangleBuffer);
  const GLsizei stride = sizeof(TexVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(TexVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(TexVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(TexVertex, u)));
  // Bytes blue, green, red, alpha; the shader swizzles them back to rgba.
  glEnableVertexAttribArray(3);
  // GL_TRUE scales each byte from 0..255 to 0..1, so 51 reaches the shader as 0.2.
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(offsetof(TexVertex, diffuse)));
  glBindVertexArray(0);
}

void trianglesShutdown() {
  GfxState& g = gfx();
  if (g.triangleBuffer) glDeleteBuffers(1, &g.triangleBuffer);
  if (g.triangleVao) glDeleteVertexArrays(1, &g.triangleVao);
  // Zeroed names make a second shutdown do nothing.
  g.triangleBuffer = g.triangleVao = 0;
}

}  // namespace mirage

int setDepthBuffer(int on) {
  mirage::gfx().triangleDepthTest = on != 0;
  return 0;
}

Color32 packColor(int red, int green, int blue, int alpha) {
  // Out-of-range channels are clamped, not wrapped: 300 becomes 255 and -5 becomes 0.
  auto byte = [](int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
  return Color32{byte(blue), byte(green), byte(red), byte(alpha)};
}

int drawTriangles3D(const TexVertex* vertices, int triangleCount, int image, int transparent) {
  using namespace mirage;
  const GfxState& g = gfx();
  // More triangles than any one call could mean is taken as a bad count.
  if (!g.ready || !vertices || triangleCount < 0 || triangleCount > (1 << 24)) return -1;
  const GLuint texture = imageTexture(imageFromHandle(image));
  // Tested before the count, so a bad image gives -1 even for zero triangles.
  if (texture == 0) return -1;
  if (triangleCount == 0) return 0;
  DrawCounts& counts = drawCounts();

  // Blended, a texel of alpha 0 leaves the picture as it was: only the pixels where the
  // triangles can meet one with alpha need drawing (clamped addressing, level 0 sampled).
  PixelRect reach;
  AlphaBox alpha;
  // The order matters: texelReach needs the box that imageAlphaBox fills. Opaque triangles are
  // left whole because a texel of alpha 0 still overwrites the target there, and other addressing
  // modes can bring texels back beyond the edge. When texelReach returns false, everything is
  // drawn.
  const bool narrowed = drawSavings().trianglesWithinReach && transparent &&
                        g.addressing[0] == TexAddressClamp && imageAlphaBox(imageFromHandle(image), &alpha) &&
                        texelReach(vertices, triangleCount, alpha, MatMultiply(g.view, g.projection),
                                   g.targetPixelWidth, g.targetPixelHeight, &reach);
  if (narrowed && (reach.width == 0 || reach.height == 0)) {
    ++counts.trianglesLeftOut;
    return 0;
  }

  const Program& p = triangleProgram();
  glUseProgram(p.program);
  setFrameUniforms(p);
  if (g.triangleDepthTest) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  // Turned back on at the end, since glClear obeys this mask too and could not clear depth with it
  // off.
  glDepthMask(GL_FALSE);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  if (transparent) {
    glEnable(GL_BLEND);
    // Alpha has its own source factor so that blending over an opaque target keeps it opaque: 0.5
    // over 1 gives 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  // A bound sampler object overrides the filter and wrap settings stored in the texture.
  glBindSampler(0, g.samplers[g.addressing[0]]);

  glBindVertexArray(g.triangleVao);
  glBindBuffer(GL_ARRAY_BUFFER, g.triangleBuffer);
  const size_t bytes = static_cast<size_t>(triangleCount) * 3 * sizeof(TexVertex);
  // GL copies the vertices here, so the caller may reuse its array once the call returns.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), vertices, GL_STREAM_DRAW);
  // Without rasterising, the state changes and the upload still happen and are counted; only the
  // draw and its own counts are skipped.
  if (gfxRasterising()) {
    if (narrowed) {
      // The rectangle already counts y from the bottom, as glScissor does. The test is switched
      // off right after the draw so that later ones are not cut to it.
      glEnable(GL_SCISSOR_TEST);
      glScissor(reach.x, reach.y, reach.width, reach.height);
      ++counts.trianglesNarrowed;
    }
    glDrawArrays(GL_TRIANGLES, 0, triangleCount * 3);
    if (narrowed) glDisable(GL_SCISSOR_TEST);
    ++counts.draws;
    counts.triangles += static_cast<uint64_t>(triangleCount);
  }
  ++counts.textureBinds;
  ++counts.programSwitches;
  counts.bytesUploaded += bytes;
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  return 0;
}
