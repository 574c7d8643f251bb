/*
 * Builds the trace as space-separated text: one line of column names, then one line of values per
 * call, read from gGame. The helpers append to a string that a single fputs then writes out.
 * Header and values are listed separately, so a column added, dropped or moved in one must change
 * in the other.
 */
#include "game/trace.h"

#include <string>

#include "game/control/wanderers.h"
#include "game/game.h"

namespace {

// 9 significant digits are enough to give back every float exactly.
void number(std::string* line, float v) {
  // The longest finite text, such as " -1.17549435e-38", takes 16 characters and the terminator.
  char text[32];
  std::snprintf(text, sizeof text, " %.9g", static_cast<double>(v));
  *line += text;
}

void number(std::string* line, int v) {
  *line += " " + std::to_string(v);
}

// The order here must match actorNames in TraceWriteHeader.
void actorColumns(std::string* line, const Actor& a) {
  number(line, a.pos.x);
  number(line, a.pos.y);
  number(line, a.pos.z);
  number(line, a.yaw);
  number(line, static_cast<int>(a.mode));
  number(line, a.riseSpeed);
  number(line, getAttachedAnim(a.model, a.animMain));
  number(line, a.animMix);
}

void vec(std::string* line, Vec3 v) {
  number(line, v.x);
  number(line, v.y);
  number(line, v.z);
}

}  // namespace

void TraceWriteHeader(FILE* out) {
  std::string header = "frame";
  const char* actorNames[] = {"x", "y", "z", "yaw", "mode", "riseSpeed", "anim", "mix"};
  for (const char* name : actorNames) header += std::string(" player.") + name;
  for (int i = 0; i < WandererCount; ++i) {
    // The leading space separates columns, giving for example " w0.x" and " w0.walkTimer
    // w0.walkYaw".
    const std::string w = " w" + std::to_string(i) + ".";
    for (const char* name : actorNames) header += w + name;
    header += w + "walkTimer" + w + "walkYaw";
  }
  header += " cam.yaw cam.pitch cam.eye.x cam.eye.y cam.eye.z";
  header += " cam.target.x cam.target.y cam.target.z\n";
  std::fputs(header.c_str(), out);
}

void TraceWriteLine(FILE* out, int frame) {
  // The frame number goes first without a space, since each later value brings its own.
  std::string line = std::to_string(frame);
  actorColumns(&line, gGame.player);
  for (const Wanderer& w : gGame.wanderers) {
    actorColumns(&line, w.actor);
    number(&line, w.walkTimer);
    number(&line, w.walkYaw);
  }
  number(&line, gGame.camYaw);
  number(&line, gGame.camPitch);
  vec(&line, gGame.camEye);
  vec(&line, gGame.camTarget);
  line += "\n";
  std::fputs(line.c_str(), out);
}
