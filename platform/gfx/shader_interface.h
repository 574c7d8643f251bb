// The interface between the renderer and every model shader, the platform's own and the user
// shaders loaded with loadVertexShader / loadPixelShader alike.
//
// A .vso / .pso file holds the body of a GLSL shader without a #version line. The platform
// prepends
//     #version 330 core            (OpenGL ES builds: #version 300 es, then
//                                   precision highp float; precision highp int;)
//     #define MIRAGE_MAX_BONES 48
//     #line 1                      (so compile errors name the file's own line numbers)
// and compiles it at load. The file declares the attributes, uniforms and varyings it uses,
// spelled as below; anything it leaves out is simply not fed. A vertex shader is checked at
// load by linking it with the platform's own pixel shader, a pixel shader with the platform's
// own vertex shader: a file that is missing, does not compile or cannot be linked that way
// gives -1 and one line in Log.txt, and models then draw with the platform's own shader for
// that stage.
//
// The declarations, spelled as GLSL, are the constants of namespace glsl at the end of this
// file; what each one means:
//
// Vertex attributes (vertex shader inputs):
//     layout(location = 0) in vec3 aPosition;     mesh space
//     layout(location = 1) in vec3 aNormal;       mesh space
//     layout(location = 2) in vec2 aTexCoord;     origin top left, as in the model file
//     layout(location = 3) in vec4 aColor;        vertex colour, (1,1,1,1) when the mesh has none
//     layout(location = 4) in vec4 aBoneIndices;  indices into uBones, as floats
//     layout(location = 5) in vec4 aBoneWeights;  sum 1 for skinned meshes, 0 otherwise
//
// Uniforms (all matrices map column vectors: write uProjection * uView * uWorld * p):
//     mat4 uWorld;            static mesh: its frame's world matrix; skinned mesh: identity
//     mat4 uView;
//     mat4 uProjection;       60 degree vertical field, into GL clip space (stored depth 0 at
//                             the near plane, 1 at the far plane)
//     mat4 uBones[MIRAGE_MAX_BONES];  skinned mesh: bone offset times bone world matrix; a
//                             mesh with more bones is drawn in pieces, each with its own
//                             palette, and aBoneIndices index the piece's palette
//     int  uSkinned;          1 for a skinned mesh
//     vec4 uDiffuse;          material diffuse rgb and alpha
//     vec3 uAmbient, uSpecular, uEmissive;
//     float uPower;           specular exponent (0: no highlight)
//     int  uHasTexture;       1 when texture slot 0 holds the material's texture or a bound one
//     int  uLighting;         1 while lighting is on
//     vec3 uLightDirection;   direction the light travels, unit length (normalise(1,-1,1))
//     vec3 uLightDiffuse, uLightSpecular, uLightAmbient;
//     vec3 uEyePosition;      world space
//     vec2 uTargetSize;       size in pixels of the target being drawn
//     sampler2D uTexture0 ... uTexture15;  texture slot N is texture unit N
//
// Texture slots while modelUserShaders is on (the platform's own shaders read only slot 0):
//     slot 0        the material's texture, wrapping; a screen or image bound to slot 0 with
//                   bindShaderTexture takes its place
//     slots 1..11   what bindShaderTexture bound there
//     slots 12..15  likewise, always clamped
//     A bound slot 0..11 is sampled with that stage's setTexAddressing mode (initially clamp).
//     An empty slot reads opaque white.
//
// Skinning, exactly as the platform's own vertex shader does it: glsl::kSkinnedModelMatrix
// below gives the model matrix; world = model * vec4(aPosition, 1.0), and the normal
// normalize(mat3(model) * aNormal).
//
// Varyings the platform's own vertex shader writes (so either stage can be replaced alone):
//     out vec3 vWorldPosition; out vec3 vWorldNormal; out vec3 vViewNormal;
//     out vec2 vTexCoord; out vec4 vColor;
// Pixel shader output: layout(location = 0) out vec4 fragColor;
//
// Screens: a screen bound to a slot with bindShaderTexture and sampled at
// gl_FragCoord.xy / uTargetSize shows, point for point, what lies behind the fragment, when
// the screen was drawn with the same camera and the same horizontal and vertical scale (a
// 512 x 512 screen drawn with setCameraAspect(0.75) matches the 640 x 480 back buffer). A
// screen's rows are stored bottom first, as gl_FragCoord counts them, so sampled by a mesh's
// texture coordinates it shows upside down.
//
// Output: opaque meshes are drawn without blending; semi-transparent ones (material alpha
// below 1 or a texture with any texel below full alpha) after them, blended by the alpha the
// pixel shader writes. Depth is tested less-or-equal and written; back faces (counter-
// clockwise on screen) are culled.
#pragma once

namespace mirage {

constexpr int kMaxBonesPerDraw = 48;
constexpr int kUserTextureSlots = 12;

// The text the platform puts before every shader body.
const char* shaderPrelude();

// The interface above in GLSL, whole lines each, as every model shader declares it: the
// platform's own, the asset generator's camouflage pair and the tests' shaders are put together
// from these, so a name or a location changed here changes in all of them.
namespace glsl {

inline constexpr char kVertexAttributes[] =
    "layout(location = 0) in vec3 aPosition;\n"
    "layout(location = 1) in vec3 aNormal;\n"
    "layout(location = 2) in vec2 aTexCoord;\n"
    "layout(location = 3) in vec4 aColor;\n"
    "layout(location = 4) in vec4 aBoneIndices;\n"
    "layout(location = 5) in vec4 aBoneWeights;\n";

inline constexpr char kTransformUniforms[] =
    "uniform mat4 uWorld;\n"
    "uniform mat4 uView;\n"
    "uniform mat4 uProjection;\n";

inline constexpr char kBoneUniforms[] =
    "uniform mat4 uBones[MIRAGE_MAX_BONES];\n"
    "uniform int uSkinned;\n";

// The skinning, as a function of the attributes and the bone uniforms: the matrix that takes
// the vertex to world space.
inline constexpr char kSkinnedModelMatrix[] =
    "mat4 skinnedModelMatrix() {\n"
    "  mat4 skin = uBones[int(aBoneIndices.x)] * aBoneWeights.x\n"
    "            + uBones[int(aBoneIndices.y)] * aBoneWeights.y\n"
    "            + uBones[int(aBoneIndices.z)] * aBoneWeights.z\n"
    "            + uBones[int(aBoneIndices.w)] * aBoneWeights.w;\n"
    "  return uSkinned == 1 ? skin : uWorld;\n"
    "}\n";

// The varyings, as the vertex shader writes them and as the pixel shader reads them.
inline constexpr char kVertexOutputs[] =
    "out vec3 vWorldPosition;\n"
    "out vec3 vWorldNormal;\n"
    "out vec3 vViewNormal;\n"
    "out vec2 vTexCoord;\n"
    "out vec4 vColor;\n";
inline constexpr char kPixelInputs[] =
    "in vec3 vWorldPosition;\n"
    "in vec3 vWorldNormal;\n"
    "in vec3 vViewNormal;\n"
    "in vec2 vTexCoord;\n"
    "in vec4 vColor;\n";

inline constexpr char kMaterialUniforms[] =
    "uniform vec4 uDiffuse;\n"
    "uniform vec3 uAmbient;\n"
    "uniform vec3 uSpecular;\n"
    "uniform vec3 uEmissive;\n"
    "uniform float uPower;\n"
    "uniform int uHasTexture;\n";

inline constexpr char kLightUniforms[] =
    "uniform int uLighting;\n"
    "uniform vec3 uLightDirection;\n"
    "uniform vec3 uLightDiffuse;\n"
    "uniform vec3 uLightSpecular;\n"
    "uniform vec3 uLightAmbient;\n";

inline constexpr char kEyePositionUniform[] = "uniform vec3 uEyePosition;\n";
inline constexpr char kTargetSizeUniform[] = "uniform vec2 uTargetSize;\n";
inline constexpr char kFirstTexture[] = "uniform sampler2D uTexture0;\n";

inline constexpr char kPixelOutput[] = "layout(location = 0) out vec4 fragColor;\n";

}  // namespace glsl

}  // namespace mirage
