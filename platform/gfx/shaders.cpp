// Shader programs: the platform's own model and triangle shaders, user shader files, and the
// cache of linked vertex/pixel pairs.
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "platform/core/asset_folders.h"
#include "platform/core/file_kind.h"
#include "platform/core/handles.h"
#include "platform/core/log.h"
#include "platform/gfx/draw_stats.h"
#include "platform/gfx/gfx_state.h"
#include "platform/gfx/programs.h"

namespace mirage {

namespace {

// Each prelude ends with `#line 1`, so that the compiler counts the lines of the shader's own
// text from 1 and its messages name the lines of the file.
constexpr const char* kDesktopPrelude =
    "#version 330 core\n#define MIRAGE_MAX_BONES 48\n#line 1\n";
constexpr const char* kEsPrelude =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n#define MIRAGE_MAX_BONES 48\n"
    "#line 1\n";

// The platform's own model vertex shaders, with and without skinning: the same inputs and the
// same varyings every pixel shader may read, only the model matrix is found differently.
constexpr const char* kModelVertexMain = R"(
void main() {
  mat4 model = modelMatrix();
  vec4 world = model * vec4(aPosition, 1.0);
  vec3 n = mat3(model) * aNormal;
  vWorldNormal = dot(n, n) > 0.0 ? normalize(n) : vec3(0.0, 1.0, 0.0);
  vViewNormal = mat3(uView) * vWorldNormal;
  vWorldPosition = world.xyz;
  vTexCoord = aTexCoord;
  vColor = aColor;
  gl_Position = uProjection * uView * world;
}
)";

std::string modelVertexBody(bool skinned) {
  std::string body = std::string(glsl::kVertexAttributes) + glsl::kTransformUniforms +
                     glsl::kVertexOutputs;
  if (skinned) {
    body += std::string(glsl::kBoneUniforms) + glsl::kSkinnedModelMatrix +
            "mat4 modelMatrix() { return skinnedModelMatrix(); }\n";
  } else {
    // A mesh without skinning (the stage) skips the four bone lookups it would throw away.
    body += "mat4 modelMatrix() { return uWorld; }\n";
  }
  return body + kModelVertexMain;
}

// The platform's own model pixel shader: one directional light, per pixel. It comes in two
// builds, with the highlight and without it (kHighlight false, for materials with no specular
// colour: the branch is then compiled away, not decided per pixel).
constexpr const char* kModelPixelMain = R"(
void main() {
  vec4 tex = uHasTexture == 1 ? texture(uTexture0, vTexCoord) : vec4(1.0);
  vec4 base = uDiffuse * vColor;
  vec3 color = base.rgb;
  vec3 highlight = vec3(0.0);
  if (uLighting == 1) {
    vec3 n = dot(vWorldNormal, vWorldNormal) > 0.0 ? normalize(vWorldNormal) : vec3(0.0, 1.0, 0.0);
    vec3 toLight = -uLightDirection;
    float facing = max(dot(n, toLight), 0.0);
    color = min(base.rgb * uLightDiffuse * facing + uAmbient * uLightAmbient + uEmissive, 1.0);
    if (kHighlight && uPower > 0.0 && facing > 0.0) {
      vec3 toEye = normalize(uEyePosition - vWorldPosition);
      float h = max(dot(n, normalize(toLight + toEye)), 0.0);
      highlight = uSpecular * uLightSpecular * pow(h, uPower);
    }
  }
  fragColor = vec4(min(color * tex.rgb + highlight, 1.0), base.a * tex.a);
}
)";

// The pixel shader of a material that glows: lit, it has no diffuse colour and its ambient and
// emissive light reach 1 in every channel, so the lit colour above is min(... , 1.0) = 1.0
// exactly wherever the light comes from, and the pixel is the texture's colour times 1 (the
// sky). The same bytes without the normal, the light's sum or the material's colour per pixel.
constexpr const char* kGlowingPixelMain = R"(
void main() {
  vec4 tex = uHasTexture == 1 ? texture(uTexture0, vTexCoord) : vec4(1.0);
  fragColor = vec4(tex.rgb, uDiffuse.a * vColor.a * tex.a);
}
)";

std::string modelPixelBody(PixelKind kind) {
  const bool highlight = kind == PixelKind::Highlighted;
  return std::string("const bool kHighlight = ") + (highlight ? "true" : "false") + ";\n" +
         glsl::kPixelInputs + glsl::kMaterialUniforms + glsl::kLightUniforms +
         glsl::kEyePositionUniform + glsl::kFirstTexture + glsl::kPixelOutput +
         (kind == PixelKind::Glowing ? kGlowingPixelMain : kModelPixelMain);
}

// drawTriangles3D: world-space vertices with a packed colour (bytes blue, green, red, alpha).
constexpr const char* kTriangleVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aTexCoord;
layout(location = 3) in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProjection;
out vec3 vWorldNormal;
out vec2 vTexCoord;
out vec4 vColor;
void main() {
  vWorldNormal = aNormal;
  vTexCoord = aTexCoord;
  vColor = aColor.zyxw;
  gl_Position = uProjection * uView * vec4(aPosition, 1.0);
}
)";

constexpr const char* kTrianglePixelBody = R"(
in vec3 vWorldNormal;
in vec2 vTexCoord;
in vec4 vColor;
uniform int uLighting;
uniform vec3 uLightDirection;
uniform vec3 uLightDiffuse;
uniform vec3 uLightAmbient;
uniform sampler2D uTexture0;
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 color = vColor;
  if (uLighting == 1) {
    vec3 n = dot(vWorldNormal, vWorldNormal) > 0.0 ? normalize(vWorldNormal) : vec3(0.0);
    float facing = max(dot(n, -uLightDirection), 0.0);
    color.rgb = min(color.rgb * (uLightDiffuse * facing + uLightAmbient), 1.0);
  }
  fragColor = texture(uTexture0, vTexCoord) * color;
}
)";

Programs& programs() { return gfx().programs; }

// A GL info log on one line, so that it stays one event in Log.txt.
std::string oneLine(std::string text) {
  text.resize(std::strlen(text.c_str()));  // GL counts the terminating null
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
    text.pop_back();
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

std::string shaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  std::string log(length > 0 ? length : 0, '\0');
  if (length > 0) glGetShaderInfoLog(shader, length, nullptr, log.data());
  return oneLine(log);
}

std::string programLog(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::string log(length > 0 ? length : 0, '\0');
  if (length > 0) glGetProgramInfoLog(program, length, nullptr, log.data());
  return oneLine(log);
}

// Compiles prelude + body; 0 with *error set on failure.
GLuint compile(GLenum stage, const std::string& body, std::string* error) {
  const GLuint shader = glCreateShader(stage);
  const char* parts[2] = {shaderPrelude(), body.c_str()};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    *error = shaderLog(shader);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Links a pair and looks up the interface's uniforms; program 0 with *error set on failure.
Program link(GLuint vertex, GLuint pixel, std::string* error) {
  Program p;
  p.program = glCreateProgram();
  glAttachShader(p.program, vertex);
  glAttachShader(p.program, pixel);
  glLinkProgram(p.program);
  GLint ok = GL_FALSE;
  glGetProgramiv(p.program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    *error = programLog(p.program);
    glDeleteProgram(p.program);
    return Program{};
  }
  const GLuint id = p.program;
  auto at = [id](const char* name) { return glGetUniformLocation(id, name); };
  p.world = at("uWorld");
  p.view = at("uView");
  p.projection = at("uProjection");
  p.bones = at("uBones");
  if (p.bones < 0) p.bones = at("uBones[0]");
  p.skinned = at("uSkinned");
  p.diffuse = at("uDiffuse");
  p.ambient = at("uAmbient");
  p.specular = at("uSpecular");
  p.emissive = at("uEmissive");
  p.power = at("uPower");
  p.hasTexture = at("uHasTexture");
  p.lighting = at("uLighting");
  p.lightDirection = at("uLightDirection");
  p.lightDiffuse = at("uLightDiffuse");
  p.lightSpecular = at("uLightSpecular");
  p.lightAmbient = at("uLightAmbient");
  p.eyePosition = at("uEyePosition");
  p.targetSize = at("uTargetSize");
  // Each sampler uTextureN reads texture unit N, once and for all.
  glUseProgram(id);
  for (int i = 0; i < kShaderTextureSlots; ++i) {
    const std::string name = "uTexture" + std::to_string(i);
    const GLint location = at(name.c_str());
    if (location < 0) continue;
    glUniform1i(location, i);
    p.sampledUnits |= 1u << i;
  }
  glUseProgram(0);
  return p;
}

bool readFile(const char* path, std::string* text) {
  FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text->append(buffer, n);
  std::fclose(f);
  return true;
}

// Loads one user stage: compiles it and checks that it links with the platform's own shader of
// the other stage, so it can be used alone. Returns the handle or -1 with one line in Log.txt.
int loadUserShader(const char* file, GLenum stage) {
  const char* what = stage == GL_VERTEX_SHADER ? "vertex shader" : "pixel shader";
  if (!file) return -1;
  if (!gfx().ready) {
    logLine("%s: cannot load the %s, the renderer is not running", file, what);
    return -1;
  }
  std::string searched;
  const std::string path = findAsset(file, &searched);
  // A device (/dev/zero, NUL) would be read for ever.
  const std::string notAFile = notARegularFile(path);
  if (!notAFile.empty()) {
    logFailure("%s: cannot load the %s: %s", file, what, notAFile.c_str());
    return -1;
  }
  std::string body;
  bool read = false;
  try {
    read = readFile(path.c_str(), &body);
  } catch (const std::bad_alloc&) {
    logFailure("%s: the %s file is too large to read", file, what);
    return -1;
  }
  if (!read) {
    logFailure("%s: cannot open the %s file%s", file, what, lookedIn(searched).c_str());
    return -1;
  }
  // The driver reads the text up to its first NUL byte and would drop the rest unseen.
  if (const size_t nul = body.find('\0'); nul != std::string::npos) {
    logFailure("%s: the %s file holds a NUL byte at offset %s; a shader is text", file, what,
               std::to_string(nul).c_str());
    return -1;
  }
  std::string error;
  const GLuint shader = compile(stage, body, &error);
  if (!shader) {
    logFailure("%s: the %s does not compile: %s", file, what, error.c_str());
    return -1;
  }
  Programs& ps = programs();
  // Checked against the platform's full shaders: the skinning one and the one with the highlight.
  const GLuint vertex = stage == GL_VERTEX_SHADER ? shader : ps.modelVertex[1];
  const GLuint pixel = stage == GL_VERTEX_SHADER ? ps.modelPixel[int(PixelKind::Highlighted)] : shader;
  Program pair = link(vertex, pixel, &error);
  if (!pair.program) {
    logFailure("%s: the %s does not link with the platform's own %s: %s", file, what,
            stage == GL_VERTEX_SHADER ? "pixel shader" : "vertex shader", error.c_str());
    glDeleteShader(shader);
    return -1;
  }
  ps.pairs[{vertex, pixel}] = pair;
  auto user = std::make_unique<UserShader>();
  user->shader = shader;
  user->stage = stage;
  user->file = file;
  user->body = std::move(body);
  auto& table = stage == GL_VERTEX_SHADER ? ps.vertexShaders : ps.pixelShaders;
  const int handle = table.add(std::move(user));
  if (handle < 0) logLine("%s: too many shaders", file);
  return handle;
}

// Selects a user shader of `table` into *selected; 0 or below selects the platform's own. A
// handle the table does not hold leaves the selection as it was.
int selectUserShader(const HandleTable<UserShader>& table, int shader, int* selected) {
  if (shader <= 0) {
    *selected = -1;
    return 0;
  }
  if (!table.get(shader)) return -1;
  *selected = shader;
  return 0;
}

}  // namespace

GLuint compileWithPrelude(GLenum stage, const std::string& body, std::string* error) {
  return compile(stage, body, error);
}

const char* shaderPrelude() {
  return gfx().gles ? kEsPrelude : kDesktopPrelude;
}

bool programsInit() {
  Programs& ps = programs();
  std::string error;
  for (int skinned = 0; skinned < 2; ++skinned) {
    ps.modelVertex[skinned] = compile(GL_VERTEX_SHADER, modelVertexBody(skinned == 1), &error);
    if (!ps.modelVertex[skinned]) {
      logLine("renderer: the model vertex shader does not compile: %s", error.c_str());
      return false;
    }
  }
  for (int kind = 0; kind < kPixelKinds; ++kind) {
    ps.modelPixel[kind] = compile(GL_FRAGMENT_SHADER, modelPixelBody(PixelKind(kind)), &error);
    if (!ps.modelPixel[kind]) {
      logLine("renderer: the model pixel shader does not compile: %s", error.c_str());
      return false;
    }
  }
  for (int skinned = 0; skinned < 2; ++skinned) {
    for (int kind = 0; kind < kPixelKinds; ++kind) {
      const GLuint vertex = ps.modelVertex[skinned], pixel = ps.modelPixel[kind];
      Program& p = ps.builtIn[skinned][kind];
      p = link(vertex, pixel, &error);
      if (!p.program) {
        const char* kinds[kPixelKinds] = {"matte", "with the highlight", "glowing"};
        logLine("renderer: the model shaders (%s skinning, %s) do not link: %s",
                skinned ? "with" : "without", kinds[kind], error.c_str());
        return false;
      }
      ps.pairs[{vertex, pixel}] = p;
    }
  }

  const GLuint tv = compile(GL_VERTEX_SHADER, kTriangleVertexBody, &error);
  const GLuint tp = tv ? compile(GL_FRAGMENT_SHADER, kTrianglePixelBody, &error) : 0;
  if (tv && tp) ps.triangles = link(tv, tp, &error);
  if (tv) glDeleteShader(tv);
  if (tp) glDeleteShader(tp);
  if (!ps.triangles.program) {
    logLine("renderer: the triangle shaders do not build: %s", error.c_str());
    return false;
  }
  return true;
}

namespace {

// The linked programs and the platform's own shaders go; the user shaders stay.
void releaseOwnPrograms(Programs& ps) {
  for (auto& [key, p] : ps.pairs)
    if (p.program) glDeleteProgram(p.program);
  ps.pairs.clear();
  if (ps.triangles.program) glDeleteProgram(ps.triangles.program);
  for (int i = 0; i < 2; ++i) {
    if (ps.modelVertex[i]) glDeleteShader(ps.modelVertex[i]);
    ps.modelVertex[i] = 0;
    for (Program& p : ps.builtIn[i]) p = Program{};
  }
  for (GLuint& pixel : ps.modelPixel) {
    if (pixel) glDeleteShader(pixel);
    pixel = 0;
  }
  ps.triangles = Program{};
}

}  // namespace

void programsShutdown() {
  Programs& ps = programs();
  releaseOwnPrograms(ps);
  ps.vertexShaders.forEach([](UserShader& s) { glDeleteShader(s.shader); });
  ps.pixelShaders.forEach([](UserShader& s) { glDeleteShader(s.shader); });
  ps.vertexShaders.clear();
  ps.pixelShaders.clear();
}

bool programsRestore() {
  Programs& ps = programs();
  releaseOwnPrograms(ps);
  if (!programsInit()) return false;
  bool ok = true;
  const auto again = [&ok](UserShader& s) {
    glDeleteShader(s.shader);
    std::string error;
    s.shader = compile(s.stage, s.body, &error);
    if (s.shader) return;
    logLine("%s: the shader does not compile again on the restored GL context: %s",
            s.file.c_str(), error.c_str());
    ok = false;
  };
  ps.vertexShaders.forEach(again);
  ps.pixelShaders.forEach(again);
  return ok;
}

const Program& modelProgram(bool skinned, PixelKind kind) {
  Programs& ps = programs();
  const GfxState& g = gfx();
  // With a saving off, the shader that does the work the saving skips.
  const int skinning = skinned || !drawSavings().staticVertexShader ? 1 : 0;
  if (kind == PixelKind::Glowing && !drawSavings().glowingWithoutLight) kind = PixelKind::Matte;
  if (kind == PixelKind::Matte && !drawSavings().matteWithoutHighlight) kind = PixelKind::Highlighted;
  const int lit = static_cast<int>(kind);
  const Program& own = ps.builtIn[skinning][lit];
  if (!g.userShaders) return own;
  const UserShader* vs = ps.vertexShaders.get(g.userVertexShader);
  const UserShader* fs = ps.pixelShaders.get(g.userPixelShader);
  const GLuint vertex = vs ? vs->shader : ps.modelVertex[skinning];
  const GLuint pixel = fs ? fs->shader : ps.modelPixel[lit];
  auto it = ps.pairs.find({vertex, pixel});
  if (it == ps.pairs.end()) {
    std::string error;
    Program p = link(vertex, pixel, &error);
    if (!p.program)
      logLine("%s and %s do not link together, drawing with the platform's shaders: %s",
              vs ? vs->file.c_str() : "the platform's vertex shader",
              fs ? fs->file.c_str() : "the platform's pixel shader", error.c_str());
    it = ps.pairs.emplace(std::make_pair(vertex, pixel), p).first;
  }
  return it->second.program ? it->second : own;
}

const Program& triangleProgram() {
  return programs().triangles;
}

void setFrameUniforms(const Program& p) {
  const GfxState& g = gfx();
  const Vec3 toward = VecNormalize(Vec3{1, -1, 1});
  glUniformMatrix4fv(p.view, 1, GL_FALSE, &g.view.m[0][0]);
  glUniformMatrix4fv(p.projection, 1, GL_FALSE, &g.projection.m[0][0]);
  glUniform1i(p.lighting, g.lighting ? 1 : 0);
  glUniform3f(p.lightDirection, toward.x, toward.y, toward.z);
  glUniform3f(p.lightDiffuse, 1, 1, 1);
  glUniform3f(p.lightSpecular, 1, 1, 1);
  glUniform3f(p.lightAmbient, 0.33f, 0.33f, 0.33f);
  glUniform3f(p.eyePosition, g.eye.x, g.eye.y, g.eye.z);
  glUniform2f(p.targetSize, static_cast<float>(g.targetPixelWidth),
              static_cast<float>(g.targetPixelHeight));
  drawCounts().bytesUploaded += 2 * sizeof(Mat4) + sizeof(int) + 5 * sizeof(Vec3) + 2 * sizeof(float);
}

}  // namespace mirage

using mirage::gfx;
using mirage::programs;

int loadVertexShader(const char* file) {
  return mirage::loadUserShader(file, GL_VERTEX_SHADER);
}
int loadPixelShader(const char* file) {
  return mirage::loadUserShader(file, GL_FRAGMENT_SHADER);
}

int useVertexShader(int shader) {
  return mirage::selectUserShader(programs().vertexShaders, shader, &gfx().userVertexShader);
}

int usePixelShader(int shader) {
  return mirage::selectUserShader(programs().pixelShaders, shader, &gfx().userPixelShader);
}

int modelUserShaders(int on) {
  gfx().userShaders = on != 0;
  return 0;
}

int bindShaderTexture(int slot, int handle) {
  if (slot < 0 || slot >= mirage::kShaderTextureSlots) return -1;
  if (handle == -1) {
    gfx().boundSlot[slot] = -1;
    return 0;
  }
  if (!gfx().ready || mirage::textureOfHandle(handle) == 0) return -1;
  gfx().boundSlot[slot] = handle;
  return 0;
}

int setLighting(int on) {
  gfx().lighting = on != 0;
  return 0;
}
