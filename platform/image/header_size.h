// The picture size a PNG or JPEG header states, read before the decoder runs: the decoder's
// own header reader gives up on a side past its limit without saying why, so without this a
// picture that is merely too large would be reported as not an image at all.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mirage {

// True with *width and *height set when the bytes are a PNG (its IHDR chunk) or a JPEG (its
// frame header, found by walking the segments from the start-of-image marker) that states
// its size; false for anything else or a header cut short.
bool statedPngOrJpegSize(const uint8_t* data, size_t size, int64_t* width, int64_t* height);

}  // namespace mirage
