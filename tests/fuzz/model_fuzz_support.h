// What the model fuzz targets do with an input, shared with the corpus test that replays every
// corpus file in the normal suites: the framing that points an input at one reader, then
// parsing it in memory as loadModel would and using the result the way the game does (pose
// every frame with each animation attached, build collision data over the game's grid and
// query it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mirage::fuzz {

// The folder named here does not exist, so a texture the input names is never read from disk.
constexpr const char* kFuzzModelPath = "/nonexistent-mirage-fuzz/input";

// Text .x: an input with a .x header is read as text whatever its format field says; one
// without gets a text header.
std::vector<uint8_t> asTextX(const uint8_t* data, size_t size);
// Binary .x: binary, or compressed ("bzip", "tzip") when the header says so; any other
// format field becomes "bin ", and an input without a header gets a binary one.
std::vector<uint8_t> asBinaryX(const uint8_t* data, size_t size);
// .mqo: the document line is put in front of an input that lacks it.
std::vector<uint8_t> asMqo(const uint8_t* data, size_t size);

// Sends the platform log lines (a texture not found, say) nowhere instead of to stderr.
void quietLog();

// Parses and uses the model. False, with *error set by the reader, when it does not load.
bool exerciseModel(const std::vector<uint8_t>& file, std::string* error);

}  // namespace mirage::fuzz
