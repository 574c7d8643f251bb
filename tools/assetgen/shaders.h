// The characters' camouflage shader pair, as GLSL bodies for the platform's shader interface.
#pragma once

namespace assetgen {

const char* camouflageVertexShader();
const char* camouflagePixelShader();

}  // namespace assetgen
