// One line of mirage-collide's input turned into its answer.
#pragma once

#include <string>

namespace mirage {

// Answers one query line against the collision data of `model`:
//   sphere cx cy cz r            -> "count p0 p1 ..." (polygon numbers, ascending)
//   capsule ax ay az bx by bz r  -> the same
//   list                         -> one line per polygon: number, three corners, normal
// A blank line gives no output. On a malformed line returns false and sets *reason.
bool answerQueryLine(int model, const std::string& line, std::string* out, std::string* reason);

}  // namespace mirage
