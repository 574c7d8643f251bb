// The compressed .x encodings (tzip, bzip): MSZIP blocks of raw deflate data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mirage::xfile {

// Inflates the blocks that follow the 16-byte header into the body of the equivalent
// uncompressed file. `data` is the whole file. False with *error ("offset B: reason").
bool inflateBody(const uint8_t* data, size_t size, std::vector<uint8_t>* body, std::string* error);

}  // namespace mirage::xfile
