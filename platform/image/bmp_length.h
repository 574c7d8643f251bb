// A BMP's header says where its pixels start and how many rows of how many bytes there are;
// the decoder fills what the file lacks with black, so a header of 54 bytes could ask for a
// picture of 4096 x 4096. This tells how far the file falls short of what its header promises.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace mirage {

// For a BMP file ("BM"): false with *reason set when an uncompressed picture's rows run past
// the end of the file. Other files, and run-length compressed BMPs, pass.
bool bmpHasAllItsData(const uint8_t* data, size_t size, std::string* reason);

}  // namespace mirage
