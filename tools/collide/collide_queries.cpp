/*
 * Answers one text query against a model's collision data. answerQueryLine splits the line at
 * white space and chooses the query by its first word; readNumbers converts the arguments, and
 * answer or listing formats the result. Nothing is kept between calls, so a bad line does not
 * affect the next.
 */
#include "collide_queries.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "platform/platform_tools.h"

namespace mirage {

namespace {

// Reads exactly `count` finite numbers from the words after the query name.
bool readNumbers(const std::vector<std::string>& words, size_t count, float* values,
                 std::string* reason) {
  // words[0] is the query name and must exist; the caller returns early on a blank line.
  if (words.size() - 1 != count) {
    *reason = words[0] + " takes " + std::to_string(count) + " numbers, got " +
              std::to_string(words.size() - 1);
    return false;
  }
  for (size_t i = 0; i < count; ++i) {
    const std::string& w = words[i + 1];
    char* end = nullptr;
    errno = 0;
    // The whole word must be consumed, so 1.5x is refused, and so are nan, inf and 1e39, which
    // overflows to infinity.
    const float v = std::strtof(w.c_str(), &end);
    // A value too small for a float (1e-45, 1e-60) is still a number: it reads as the nearest
    // float, tiny or 0. Too large is no number the queries can use.
    if (end == w.c_str() || *end != '\0' || !std::isfinite(v)) {
      *reason = "not a number: '" + mirage::shortened(w) + "'";
      return false;
    }
    values[i] = v;
  }
  return true;
}

// Nine significant digits are enough for a float to read back as the same value.
std::string number(float v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.9g", double(v));
  return buffer;
}

std::string answer(PolyHitList list) {
  std::string out = std::to_string(list.count);
  for (int i = 0; i < list.count; ++i) out += " " + std::to_string(list.polys[i].polyNo);
  freeHitList(&list);
  return out + "\n";
}

// A polygon's number is its position in data.triangles. Without collision data the listing is
// empty, not an error.
std::string listing(int model) {
  const ModelInstance* instance = modelFromHandle(model);
  if (!instance || !instance->collision) return "";
  const CollisionData& data = *instance->collision;
  std::string out;
  for (size_t i = 0; i < data.triangles.size(); ++i) {
    out += std::to_string(i);
    for (const Vec3& v : data.triangles[i].vertex) {
      out += " " + number(v.x) + " " + number(v.y) + " " + number(v.z);
    }
    const Vec3 n = polygonRecord(data, uint32_t(i)).normal;
    out += " " + number(n.x) + " " + number(n.y) + " " + number(n.z) + "\n";
  }
  return out;
}

}  // namespace

bool answerQueryLine(int model, const std::string& line, std::string* out, std::string* reason) {
  // Cleared first, so a blank or refused line leaves no earlier answer behind.
  out->clear();
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  if (words.empty()) return true;

  // Sized for the longest query, the capsule with seven numbers.
  float v[7];
  if (words[0] == "sphere") {
    if (!readNumbers(words, 4, v, reason)) return false;
    // A radius of zero is accepted.
    if (v[3] < 0) {
      *reason = "negative radius";
      return false;
    }
    *out = answer(collideSphere(model, -1, {v[0], v[1], v[2]}, v[3]));
    return true;
  }
  if (words[0] == "capsule") {
    if (!readNumbers(words, 7, v, reason)) return false;
    if (v[6] < 0) {
      *reason = "negative radius";
      return false;
    }
    *out = answer(collideCapsule(model, -1, {v[0], v[1], v[2]}, {v[3], v[4], v[5]}, v[6]));
    return true;
  }
  if (words[0] == "list") {
    if (words.size() != 1) {
      *reason = "list takes no arguments";
      return false;
    }
    *out = listing(model);
    return true;
  }
  *reason = "unknown query '" + words[0] + "' (expected sphere, capsule or list)";
  return false;
}

}  // namespace mirage
