// The PNG decoder we use grows its buffer to a chunk's stated length before it reads the
// chunk, so a few bytes claiming a 2 GB chunk make it ask for 2 GB. This checks that every
// chunk a PNG states fits in the file before the decoder runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace mirage {

// False with *reason set when the bytes are a PNG (its signature) and a chunk's stated length
// runs past the end of the file; true for anything else.
bool pngChunksFit(const uint8_t* data, size_t size, std::string* reason);

}  // namespace mirage
