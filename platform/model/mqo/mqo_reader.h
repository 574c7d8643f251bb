// Reader of Metasequoia .mqo model files (Format Text Ver 1.0 and 1.1).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/model/model_data.h"

namespace mirage::mqo {

// Fills `model` from the whole file in memory, converted to our left-handed world (Z negated,
// index order kept). False with *error = "line L: reason".
bool readMqoFile(const uint8_t* data, size_t size, ModelData& model, std::string* error);

}  // namespace mirage::mqo
