// TGA files carry no end marker and no checksum, and the decoder fills a picture whose data
// runs out with black. This tells how far the file falls short of what its header promises.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace mirage {

// True when the bytes start like one of the other formats the decoder reads (PNG, BMP, JPEG,
// GIF, PSD, HDR, PNM), so they are not a TGA.
bool looksLikeOtherImageFormat(const uint8_t* data, size_t size);

// For a TGA file: false with *reason set when the file ends before its picture does (the
// header, image id, colour map and every pixel, or every run-length packet, must be there).
bool tgaHasAllItsData(const uint8_t* data, size_t size, std::string* reason);

}  // namespace mirage
