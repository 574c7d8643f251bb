// mirage-soak --assets DIR --frames N [--seed S] [--memory-every N] [--draw-size W H]: runs the
// real game loop (start-up, every frame's steps and drawing, shutdown) on the script device for N
// frames of random input: a random mask of directions, jump and camera turning, with or without
// left Shift, held for a random number of frames. It checks, every frame, that no position,
// direction, speed or camera value is NaN or infinite and that nobody is below the stage's lowest
// point; that the game showed every frame; after shutdown that no model or image the game held is
// still open; and that the heap in use and the resident size have grown by less than 1 MB from the
// 1000 frames after frame 2000 (the middle of a run shorter than 4000 frames; a quarter of the run
// in windows shorter than 1000 frames) to the last 1000 frames, each the lowest seen in its window.
// It prints each check with its limit and what it measured, and with --memory-every the heap and
// resident size every N frames along the way. --draw-size draws every frame, with every target
// and copy, at fewer (or more) pixels: on a software renderer the pixels are most of a frame's
// time, and no check here reads them. Exit 0 when every check holds, 1 when one does not (with a
// line per failure on stderr), 2 for bad arguments.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "game/control/wanderers.h"
#include "game/game.h"
#include "platform/platform_tools.h"

#if defined(__SANITIZE_ADDRESS__)
#define MIRAGE_SOAK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MIRAGE_SOAK_SANITIZED 1
#endif
#endif

namespace {

const char kUsage[] =
    "usage: mirage-soak --assets DIR --frames N [--seed S] [--heap-allowance KB]\n"
    "                  [--resident-allowance KB] [--memory-every N] [--draw-size W H]\n"
    "  --assets DIR   folder with the game's assets (Log.txt is written there)\n"
    "  --frames N     frames to run, from 1200 to 100000000\n"
    "  --seed S       seed of the game's random numbers and of the input (default 1)\n"
    "  --heap-allowance KB\n"
    "                 growth of the heap in use allowed, in KB (default 1024)\n"
    "  --resident-allowance KB\n"
    "                 growth of the resident size allowed, in KB (default 1024)\n"
    "  --memory-every N\n"
    "                 print the heap in use and the resident size every N frames\n"
    "  --draw-size W H\n"
    "                 draw the frames at W x H pixels, 64 to 4096 each (default 640 480)\n";

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool actorSound(const Actor& a) {
  return finite(a.pos) && finite(a.faceDir) && std::isfinite(a.yaw) &&
         std::isfinite(a.riseSpeed) && std::isfinite(a.animMainTime) &&
         std::isfinite(a.animFadeTime) && std::isfinite(a.animMix);
}

struct Failures {
  int count = 0;
  void add(const std::string& line) {
    if (++count <= 20) std::fprintf(stderr, "mirage-soak: %s\n", line.c_str());
  }
};

// One line of the closing report: what was checked, with its limit, and whether it held.
void report(const std::string& check, bool held) {
  std::printf("  %s: %s\n", check.c_str(), held ? "held" : "FAILED");
}

std::string kilobytes(long long bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%+.0f KB", static_cast<double>(bytes) / 1024.0);
  return text;
}

struct SoakOptions {
  std::string assets;
  long long frames = -1, seed = 1, heapAllowanceKb = 1024, residentAllowanceKb = 1024;
  long long memoryEvery = 0;
  std::vector<int> drawSize;  // width and height, or empty for the script device's own size
};

// -1 to go on; otherwise the exit code (0 after --help, 2 for bad arguments).
int readOptions(int argc, char** argv, SoakOptions* o) {
  toolcli::CommandLine app{"mirage-soak"};
  app.option("--assets", o->assets).required().check(toolcli::existingFolder());
  app.option("--frames", o->frames).required().check(toolcli::wholeNumber(1200, 100000000));
  app.option("--seed", o->seed).check(toolcli::wholeNumber(0, 4294967295LL));
  app.option("--heap-allowance", o->heapAllowanceKb).check(toolcli::wholeNumber(1, 1048576));
  app.option("--resident-allowance", o->residentAllowanceKb)
      .check(toolcli::wholeNumber(1, 1048576));
  app.option("--memory-every", o->memoryEvery).check(toolcli::wholeNumber(1, 100000000));
  app.option("--draw-size", o->drawSize).expected(2).check(toolcli::wholeNumber(64, 4096));
  return toolcli::parse(app, kUsage, argc, argv);
}

constexpr long long kUnset = std::numeric_limits<long long>::max();

// What the run has seen so far: the checks' counts and the memory figures.
struct Soak {
  SoakOptions options;
  // Start-up and the first frames fill caches (the driver's included); memory is measured from
  // frame 2000 on, or from the middle of a shorter run.
  int baselineFrame = 0;
  // The heap keeps what a frame frees and hands the rest back once a second, and the driver
  // allocates and frees megabytes within a frame, so the size read after any one frame swings
  // by megabytes; the lowest over a window of many hand-backs is the size in use.
  int window = 0;
  std::mt19937 input;
  int holdFor = 0;
  Failures failures;
  int nonFiniteFrames = 0, belowStageFrames = 0;  // per-frame checks that failed
  float lowest = 0;  // the stage's lowest point, known once it has loaded
  bool haveStage = false;
  long long baseHeap = kUnset, baseResident = kUnset, endHeap = kUnset, endResident = kUnset;
  std::vector<int32_t> models;  // every model and image handle the game held
  int32_t shadowImage = -1;
  int drawnWidth = 0, drawnHeight = 0;  // the back buffer's pixels, as the first frame drew them
  // After the run.
  int result = 0;
  int shown = 0;
  double seconds = 0;
};

// A random mask of directions, jump and camera turning, with or without left Shift, held for
// a random number of frames; the close after the last frame.
void feedRandomInput(Soak* s, int frame) {
  if (frame > s->options.frames) {
    mirage::scriptRequestQuit();
    return;
  }
  if (s->holdFor-- > 0) return;
  s->holdFor = static_cast<int>(s->input() % 90);
  uint32_t mask = s->input() & (PadDown | PadLeft | PadRight | PadUp | PadJump);
  if (s->input() % 6 == 0) mask |= PadCamera;
  mirage::scriptSetPad(mask);
  mirage::scriptSetKey(KeyLeftShift, s->input() % 8 == 0);
}

// After the first frame: the stage's lowest point and every handle the game holds.
void noteWhatTheGameHolds(Soak* s) {
  const mirage::ModelInstance* stage = mirage::modelFromHandle(gGame.stageModel);
  if (stage && stage->collision && !stage->collision->empty) {
    s->haveStage = true;
    s->lowest = static_cast<float>(stage->collision->boundsLo.y);
  }
  s->models = {gGame.actorModel, gGame.stageModel, gGame.player.model};
  for (const Wanderer& w : gGame.wanderers) s->models.push_back(w.actor.model);
  s->shadowImage = gGame.shadowImage;
  mirage::gfxDrawSize(&s->drawnWidth, &s->drawnHeight);
}

// Every frame: no character's value NaN or infinite, nobody below the stage's lowest point.
void checkCharacters(Soak* s, int frame) {
  const Actor* actors[1 + WandererCount] = {&gGame.player};
  for (int i = 0; i < WandererCount; ++i) actors[1 + i] = &gGame.wanderers[i].actor;
  for (int i = 0; i <= WandererCount; ++i) {
    const std::string who = i == 0 ? "the player" : "wanderer " + std::to_string(i - 1);
    if (!actorSound(*actors[i])) {
      ++s->nonFiniteFrames;
      s->failures.add("frame " + std::to_string(frame) + ": " + who +
                      " has a NaN or infinite value");
    } else if (s->haveStage && actors[i]->pos.y < s->lowest - 1.0f) {
      ++s->belowStageFrames;
      s->failures.add("frame " + std::to_string(frame) + ": " + who + " is at y " +
                      std::to_string(actors[i]->pos.y) + ", below the stage's lowest point " +
                      std::to_string(s->lowest));
    }
  }
}

// Every frame: no camera value NaN or infinite.
void checkCamera(Soak* s, int frame) {
  if (!finite(gGame.camEye) || !finite(gGame.camTarget) || !std::isfinite(gGame.camYaw) ||
      !std::isfinite(gGame.camPitch)) {
    ++s->nonFiniteFrames;
    s->failures.add("frame " + std::to_string(frame) + ": the camera has a NaN or infinite value");
  }
}

// The heap in use and the resident size, each the lowest seen over a window: from the
// baseline frame, and at the end; with --memory-every, printed along the way.
void sampleMemory(Soak* s, int frame) {
  if (frame >= s->baselineFrame && frame < s->baselineFrame + s->window) {
    s->baseHeap = std::min(s->baseHeap, mirage::heapBytesInUse());
    s->baseResident = std::min(s->baseResident, mirage::residentBytes());
  }
  if (frame > s->options.frames - s->window) {
    s->endHeap = std::min(s->endHeap, mirage::heapBytesInUse());
    s->endResident = std::min(s->endResident, mirage::residentBytes());
  }
  if (s->options.memoryEvery > 0 && frame % s->options.memoryEvery == 0) {
    std::printf("  frame %d: heap in use %.0f KB, resident %.0f KB\n", frame,
                static_cast<double>(mirage::heapBytesInUse()) / 1024.0,
                static_cast<double>(mirage::residentBytes()) / 1024.0);
    std::fflush(stdout);
  }
}

// The real GameMain on the script device, seeded from the options.
void runGame(Soak* s) {
  mirage::ScriptHooks hooks;
  hooks.beforePump = [s](int frame) { feedRandomInput(s, frame); };
  hooks.afterPresent = [s](int frame) {
    if (frame == 1) noteWhatTheGameHolds(s);
    checkCharacters(s, frame);
    checkCamera(s, frame);
    sampleMemory(s, frame);
  };
  const auto start = std::chrono::steady_clock::now();
  mirage::platformOptions().seed = static_cast<uint32_t>(s->options.seed);
  mirage::scriptDeviceEnable(hooks);
  if (!s->options.drawSize.empty())
    mirage::scriptSetDrawableSize(s->options.drawSize[0], s->options.drawSize[1]);
  s->result = GameMain();
  mirage::platformOptions() = {};
  s->seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  s->shown = mirage::scriptCounts().presents;
}

// The game showed every frame and ended normally, with its stage loaded.
bool checkRanThrough(Soak* s) {
  if (s->result != 0) s->failures.add("the game ended with " + std::to_string(s->result));
  if (s->shown != s->options.frames) {
    s->failures.add("the game showed " + std::to_string(s->shown) + " frames, not " +
                    std::to_string(s->options.frames));
  }
  if (!s->haveStage) s->failures.add("the stage did not load (see Log.txt)");
  return s->result == 0 && s->shown == s->options.frames;
}

// After shutdown, no model or image the game held is still open. Returns how many are.
int checkNothingLeftOpen(Soak* s) {
  int stillOpen = 0;
  for (int32_t h : s->models) {
    if (h != -1 && mirage::modelFromHandle(h)) {
      ++stillOpen;
      s->failures.add("model " + std::to_string(h) + " is still open after shutdown");
    }
  }
  if (s->shadowImage != -1 && mirage::imageFromHandle(s->shadowImage)) {
    ++stillOpen;
    s->failures.add("the shadow image is still open after shutdown");
  }
  return stillOpen;
}

// Memory: whatever the first frames set up (caches, driver state) is in the baseline; after
// it the loop must not keep allocating. Present waits for the frame before, so the driver
// holds at most two frames' work however busy the machine is, and 1 MB is far below what
// a kilobyte kept per frame adds up to over a long run. The sanitizers keep freed memory in
// quarantine, so there only their leak checker at exit speaks (false: not measured).
// Both also count the GL driver's own memory, which a busy machine makes it hold more of: a
// run that shares its machine with others may allow more.
bool checkMemoryGrowth(Soak* s) {
#ifndef MIRAGE_SOAK_SANITIZED
  if (s->endHeap - s->baseHeap >= s->options.heapAllowanceKb * 1024) {
    s->failures.add("the heap in use grew by " + std::to_string(s->endHeap - s->baseHeap) +
                    " bytes between frame " + std::to_string(s->baselineFrame) + " and the end");
  }
  if (s->endResident - s->baseResident >= s->options.residentAllowanceKb * 1024) {
    s->failures.add("the resident size grew by " +
                    std::to_string(s->endResident - s->baseResident) + " bytes between frame " +
                    std::to_string(s->baselineFrame) + " and the end");
  }
  return true;
#else
  (void)s;
  return false;
#endif
}

// Every check with its limit and what it measured, then the verdict.
void printReport(const Soak& s, bool ranThrough, int stillOpen, bool memoryMeasured) {
  const SoakOptions& o = s.options;
  std::printf(
      "mirage-soak: %lld frames of random input (seed %lld) drawn at %dx%d in %.1f s, %.3f ms a "
      "frame\n",
      o.frames, o.seed, s.drawnWidth, s.drawnHeight, s.seconds, 1000.0 * s.seconds / o.frames);
  report("every frame, no position, direction, speed, animation time or camera value NaN or "
         "infinite",
         s.haveStage && s.nonFiniteFrames == 0);
  report("every frame, nobody more than 1 below the stage's lowest point (y " +
             std::to_string(static_cast<int>(s.lowest)) + ")",
         s.haveStage && s.belowStageFrames == 0);
  report("the game showed all " + std::to_string(o.frames) + " frames and ended normally",
         ranThrough);
  report("after shutdown, none of the game's " + std::to_string(s.models.size()) +
             " models and its shadow image still open",
         stillOpen == 0);
  const std::string span = "growth from frames " + std::to_string(s.baselineFrame) + "-" +
                           std::to_string(s.baselineFrame + s.window - 1) + " to the last " +
                           std::to_string(s.window) + " (lowest of each)";
  if (memoryMeasured) {
    const long long heapGrowth = s.endHeap - s.baseHeap;
    const long long residentGrowth = s.endResident - s.baseResident;
    report("heap in use, " + span + ": " + kilobytes(heapGrowth) + " (allowed: less than " +
               std::to_string(o.heapAllowanceKb) + " KB)",
           heapGrowth < o.heapAllowanceKb * 1024);
    report("resident size, the same growth: " + kilobytes(residentGrowth) +
               " (allowed: less than " + std::to_string(o.residentAllowanceKb) + " KB)",
           residentGrowth < o.residentAllowanceKb * 1024);
  } else {
    std::printf("  memory growth: not measured under the sanitizers (their leak checker runs "
                "at exit)\n");
  }
  std::printf("mirage-soak: %s\n", s.failures.count == 0 ? "every check held" : "FAILED");
}

}  // namespace

int main(int argc, char** argv) {
  Soak soak;
  if (const int exit = readOptions(argc, argv, &soak.options); exit >= 0) return exit;
  std::error_code entered;
  std::filesystem::current_path(soak.options.assets, entered);
  if (entered) {
    toolcli::printError("mirage-soak", soak.options.assets + ": cannot enter the assets folder");
    return 2;
  }
  const long long frames = soak.options.frames;
  soak.baselineFrame = static_cast<int>(std::min<long long>(2000, frames / 2));
  soak.window = static_cast<int>(std::min<long long>(1000, frames / 4));
  soak.input.seed(static_cast<uint32_t>(soak.options.seed));

  runGame(&soak);
  const bool ranThrough = checkRanThrough(&soak);
  const int stillOpen = checkNothingLeftOpen(&soak);
  const bool memoryMeasured = checkMemoryGrowth(&soak);
  printReport(soak, ranThrough, stillOpen, memoryMeasured);
  return soak.failures.count == 0 ? 0 : 1;
}
