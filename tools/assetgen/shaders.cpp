#include "shaders.h"

#include <string>

#include "platform/platform_tools.h"

namespace assetgen {

namespace glsl = mirage::glsl;

// Skins exactly as the platform's own vertex shader does and writes all its varyings, so the
// pair can stand in for the platform's shaders on the characters.
std::string camouflageVertexShader() {
  return std::string("// Camouflage vertex shader: skinned like the platform's own.\n") +
         glsl::kVertexAttributes + "\n" + glsl::kTransformUniforms + glsl::kBoneUniforms + "\n" +
         glsl::kVertexOutputs + "\n" + glsl::kSkinnedModelMatrix + R"(
void main() {
  mat4 model = skinnedModelMatrix();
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
// away from the eye so the outline shimmers. The game draws the stage picture only as far
// around the characters as kRefraction bends (CamoRefraction in game/draw/frame.h): a larger
// bend here needs a larger one there.
std::string camouflagePixelShader() {
  return std::string(
             "// Camouflage pixel shader: refraction of the stage picture in texture slot 0.\n") +
         glsl::kPixelInputs + "\n" + glsl::kFirstTexture + glsl::kTargetSizeUniform +
         glsl::kEyePositionUniform + "\n" + glsl::kPixelOutput + R"(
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
