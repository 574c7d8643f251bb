// The characters' camouflage shader pair, as GLSL bodies for the platform's shader interface.
#pragma once

#include <string>

namespace assetgen {

std::string camouflageVertexShader();
std::string camouflagePixelShader();

}  // namespace assetgen
