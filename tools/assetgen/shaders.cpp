#include "shaders.h"

namespace assetgen {

// Skins exactly as the platform's own vertex shader does and writes all its varyings, so the
// pair can stand in for the platform's shaders on the characters.
const char* camouflageVertexShader() {
  return R"(// Camouflage vertex shader: skinned like the platform's own.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aTexCoord;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aBoneIndices;
layout(location = 5) in vec4 aBoneWeights;

uniform mat4 uWorld;
uniform mat4 uView;
uniform mat4 uProjection;
uniform mat4 uBones[MIRAGE_MAX_BONES];
uniform int uSkinned;

out vec3 vWorldPosition;
out vec3 vWorldNormal;
out vec3 vViewNormal;
out vec2 vTexCoord;
out vec4 vColor;

void main() {
  mat4 skin = uBones[int(aBoneIndices.x)] * aBoneWeights.x
            + uBones[int(aBoneIndices.y)] * aBoneWeights.y
            + uBones[int(aBoneIndices.z)] * aBoneWeights.z
            + uBones[int(aBoneIndices.w)] * aBoneWeights.w;
  mat4 model = uSkinned == 1 ? skin : uWorld;
  vec4 world = model * vec4(aPosition, 1.0);
  vec3 worldNormal = normalize(mat3(model) * aNormal);
  vWorldPosition = world.xyz;
  vWorldNormal = worldNormal;
  vViewNormal = normalize(mat3(uView) * worldNormal);
  vTexCoord = aTexCoord;
  vColor = aColor;
  gl_Position = uProjection * uView * world;
}
)";
}

// Shows the stage picture behind the character, displaced by the view-space normal as if
// seen through a lens of the character's shape, with a faint cool rim where the surface turns
// away from the eye so the outline shimmers.
const char* camouflagePixelShader() {
  return R"(// Camouflage pixel shader: refraction of the stage picture in texture slot 0.
in vec3 vWorldPosition;
in vec3 vWorldNormal;
in vec3 vViewNormal;
in vec2 vTexCoord;
in vec4 vColor;

uniform sampler2D uTexture0;
uniform vec2 uTargetSize;
uniform vec3 uEyePosition;

layout(location = 0) out vec4 fragColor;

const float kRefraction = 0.035;  // screen fraction the picture shifts at a grazing normal
const vec3 kRimColor = vec3(0.75, 0.9, 1.0);

void main() {
  vec3 viewNormal = normalize(vViewNormal);
  vec2 screen = gl_FragCoord.xy / uTargetSize;
  vec2 bent = screen - viewNormal.xy * kRefraction;
  vec3 behind = texture(uTexture0, bent).rgb;

  vec3 toEye = normalize(uEyePosition - vWorldPosition);
  float facing = abs(dot(toEye, normalize(vWorldNormal)));
  float rim = pow(1.0 - facing, 3.0);
  vec3 colour = behind * (0.92 + 0.08 * facing) + kRimColor * (0.12 + 0.35 * rim);
  fragColor = vec4(colour, 1.0);
}
)";
}

}  // namespace assetgen
