// Linked shader programs and the uniform locations of the shared shader interface.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "platform/core/handles.h"
#include "platform/gfx/gl.h"

namespace mirage {

struct Program {
  GLuint program = 0;
  GLint world = -1, view = -1, projection = -1, bones = -1, skinned = -1;
  GLint diffuse = -1, ambient = -1, specular = -1, emissive = -1, power = -1;
  GLint hasTexture = -1, lighting = -1;
  GLint lightDirection = -1, lightDiffuse = -1, lightSpecular = -1, lightAmbient = -1;
  GLint eyePosition = -1, targetSize = -1;
  uint32_t sampledUnits = 0;  // bit N: the program samples texture unit N (uTextureN)
};

// A shader file the game loaded (loadVertexShader, loadPixelShader).
struct UserShader {
  GLuint shader = 0;
  GLenum stage = 0;
  std::string file;
  std::string body;  // the file's text, compiled again when a lost GL context comes back
};

// The builds of the platform's own model pixel shader: for a material without a highlight
// (none computed), with one, and for a material whose lit colour is 1 whatever the light (its
// texture alone).
enum class PixelKind { Matte = 0, Highlighted = 1, Glowing = 2 };
constexpr int kPixelKinds = 3;

// The renderer's programs (a member of its state, gfx_state.h).
struct Programs {
  GLuint modelVertex[2] = {0, 0};              // [skinning]: without, with
  GLuint modelPixel[kPixelKinds] = {0, 0, 0};  // by PixelKind
  Program builtIn[2][kPixelKinds];             // the linked pairs, [skinning][PixelKind]
  Program triangles;
  // Linked pairs by (vertex shader, pixel shader) object; program 0 marks a pair that failed.
  std::map<std::pair<GLuint, GLuint>, Program> pairs;
  HandleTable<UserShader> vertexShaders{HandleKind::VertexShader};
  HandleTable<UserShader> pixelShaders{HandleKind::PixelShader};
};

// Compiles the platform's own shaders and the triangle program; false with a log line on
// failure.
bool programsInit();
void programsShutdown();
// After a lost GL context came back: compiles the platform's own shaders again, and every user
// shader from the text it was loaded from, under its handle; pairs are linked again as they
// are drawn. False with a log line when one does not build.
bool programsRestore();

// The program for drawing a mesh now: the platform's own pair, or, while user shaders are on,
// the selected user stages with the platform's own shader standing in for a stage with none.
// The platform's own vertex shader of an unskinned mesh is the one without the bone palette;
// its own pixel shader is the build of `kind` (a saving switched off takes the fuller build).
const Program& modelProgram(bool skinned, PixelKind kind);
// Compiles the platform's prelude and the body as a shader of the stage; 0 with *error set when
// it does not compile.
GLuint compileWithPrelude(GLenum stage, const std::string& body, std::string* error);

// The program of drawTriangles3D.
const Program& triangleProgram();

// Uploads the uniforms every draw shares: camera, projection, light, target size.
void setFrameUniforms(const Program& p);

}  // namespace mirage
