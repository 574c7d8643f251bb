// Placeholders for the renderer until it lands: drawing does nothing.
#include "platform/gfx/gfx.h"
#include "platform/gfx/shader_interface.h"
#include "platform/platform.h"

namespace mirage {
// Keeps no state between calls, so their order does not matter: start-up succeeds, several setters
// accept and drop their arguments, and creating a screen, loading a shader or drawing gives -1.
bool gfxInit(int, int) { return true; }
void gfxShutdown() {}
// GLSL wants #version ahead of any other code, so this text must lead the shader source.
const char* shaderPrelude() { return "#version 330 core\n#define MIRAGE_MAX_BONES 48\n"; }
}  // namespace mirage

int createScreen(int, int, int) { return -1; }
int setDrawTarget(int target) { return target == DrawTargetBackBuffer ? 0 : -1; }
int clearTarget(const TargetRect*) { return 0; }
int setCamera(Vec3, Vec3) { return 0; }
int setCameraAspect(float) { return 0; }
int drawModel(int) { return -1; }
int modelUserShaders(int) { return 0; }
int loadVertexShader(const char*) { return -1; }
int loadPixelShader(const char*) { return -1; }
int useVertexShader(int) { return -1; }
int usePixelShader(int) { return -1; }
int bindShaderTexture(int, int) { return -1; }
int setLighting(int) { return 0; }
int setDepthBuffer(int) { return 0; }
int setTexAddressing(int, int) { return 0; }
// Filled blue first: (255, 128, 0, 255) gives {0, 128, 255, 255}. The casts keep the low 8 bits
// without clamping, so 256 becomes 0.
Color32 packColor(int red, int green, int blue, int alpha) {
  return Color32{static_cast<uint8_t>(blue), static_cast<uint8_t>(green),
                 static_cast<uint8_t>(red), static_cast<uint8_t>(alpha)};
}
int drawTriangles3D(const TexVertex*, int, int, int) { return -1; }

namespace mirage {
bool gfxCapturePng(const std::string&, std::string* error) {
  // The message is optional: with a null error the caller learns of the failure from the result
  // alone.
  if (error) *error = "capturing pictures is not built yet";
  return false;
}
}  // namespace mirage
