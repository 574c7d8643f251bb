// What the determinism test keeps of a recorded replay trace: a checksum of all its bytes, and
// per frame a 4-bit digest of each column's text, so that a trace which no longer matches can
// be traced back to the first frame and column that changed without keeping the whole trace.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace determinism {

struct TraceDigest {
  uint64_t checksum = 0;
  std::vector<std::string> columns;  // the header's names
  std::vector<std::string> frames;   // per frame one hex digit per column
};

uint64_t checksumOf(const std::string& bytes);
// From a trace as mirage-replay writes it; false if it is not one.
bool digestTrace(const std::string& trace, TraceDigest* out);
// The file form: the checksum, the header, then one line per frame.
std::string writeDigest(const TraceDigest& d);
bool readDigest(const std::string& text, TraceDigest* out);
// Where `now` first differs from `recorded`: "frame F, column NAME (and ...)", or a note that
// only the checksum shows the change. Empty when they are the same.
std::string firstDifference(const TraceDigest& recorded, const TraceDigest& now);

}  // namespace determinism
