// The JPEG decoder we use trusts the code counts of a Huffman table: more than 256 codes in one
// table write past the end of its symbol sizes. This checks every table marker of a JPEG before
// the decoder runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace mirage {

// False with *reason set when the bytes start with the JPEG start-of-image marker (after any
// fill bytes) and a Huffman table holds more than 256 codes or runs past its segment; true
// for anything else.
bool jpegHuffmanTablesFit(const uint8_t* data, size_t size, std::string* reason);

}  // namespace mirage
