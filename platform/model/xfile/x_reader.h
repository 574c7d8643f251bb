// Reader of DirectX .x model files (text, binary, compressed; 32- or 64-bit floats).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/model/model_data.h"

namespace mirage::xfile {

// Fills `model` from the whole file in memory. False with *error = "line L: reason" (text) or
// "offset B: reason" (binary, offsets into the uncompressed file).
bool readXFile(const uint8_t* data, size_t size, ModelData& model, std::string* error);

}  // namespace mirage::xfile
