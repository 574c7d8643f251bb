/*
 * Condenses a text trace into a digest small enough to keep, and compares two digests. digestTrace
 * takes a checksum over the whole trace, the column names from its first line and one hex digit
 * for each value on the later lines. writeDigest and readDigest carry the result through text.
 * firstDifference lets the checksum decide whether anything changed and uses the digits only to
 * say where.
 */
#include <cstdio>
#include <sstream>

#include "trace_digest.h"

namespace determinism {

namespace {

uint32_t fnv32(const std::string& s) {
  uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

}  // namespace

uint64_t checksumOf(const std::string& bytes) {
  uint64_t h = 0xcbf29ce484222325u;
  for (unsigned char c : bytes) h = (h ^ c) * 0x100000001b3u;
  return h;
}

bool digestTrace(const std::string& trace, TraceDigest* out) {
  std::istringstream in(trace);
  std::string line;
  if (!std::getline(in, line)) return false;
  out->checksum = checksumOf(trace);
  out->columns = words(line);
  out->frames.clear();
  while (std::getline(in, line)) {
    const std::vector<std::string> values = words(line);
    // Each row needs one value per column, so a blank line fails too. By then out already holds
    // the new checksum, columns and earlier frames.
    if (values.size() != out->columns.size()) return false;
    std::string digits;
    // The hash's low 4 bits pick the digit, so character c of a frame stands for column c.
    for (const std::string& v : values) digits += "0123456789abcdef"[fnv32(v) & 15];
    out->frames.push_back(digits);
  }
  return true;
}

std::string writeDigest(const TraceDigest& d) {
  char sum[32];
  // Zero-padded to 16 digits, the exact length readDigest demands of the first line.
  std::snprintf(sum, sizeof sum, "%016llx\n", static_cast<unsigned long long>(d.checksum));
  std::string text = sum;
  for (size_t i = 0; i < d.columns.size(); ++i) text += (i ? " " : "") + d.columns[i];
  text += "\n";
  for (const std::string& f : d.frames) text += f + "\n";
  return text;
}

bool readDigest(const std::string& text, TraceDigest* out) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line.size() != 16) return false;
  out->checksum = std::stoull(line, nullptr, 16);
  if (!std::getline(in, line)) return false;
  out->columns = words(line);
  out->frames.clear();
  while (std::getline(in, line)) {
    if (line.size() != out->columns.size()) return false;
    out->frames.push_back(line);
  }
  return true;
}

// With columns x y z, a recorded first frame "3a7" against "3b8" gives "frame 1, column y, z":
// frames count from 1, and the first differing frame ends the search.
std::string firstDifference(const TraceDigest& recorded, const TraceDigest& now) {
  if (recorded.checksum == now.checksum) return "";
  if (recorded.columns != now.columns) return "the trace's columns are not the recorded ones";
  for (size_t f = 0; f < recorded.frames.size() && f < now.frames.size(); ++f) {
    std::string names;
    for (size_t c = 0; c < recorded.columns.size(); ++c) {
      if (recorded.frames[f][c] == now.frames[f][c]) continue;
      names += (names.empty() ? "" : ", ") + recorded.columns[c];
    }
    if (!names.empty()) return "frame " + std::to_string(f + 1) + ", column " + names;
  }
  if (recorded.frames.size() != now.frames.size())
    return std::to_string(now.frames.size()) + " frames instead of " +
           std::to_string(recorded.frames.size());
  return "the checksum differs, but every column's digest matches (a change the 4-bit "
         "digests happen not to show)";
}

}  // namespace determinism
