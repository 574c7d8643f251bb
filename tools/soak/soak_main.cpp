// mirage-soak --assets DIR --frames N [--seed S] [--memory-every N]: runs the real game loop
// (start-up, every frame's steps and drawing, shutdown) on the script device for N frames of random
// input: a random mask of directions, jump and camera turning, with or without left Shift, held for
// a random number of frames. It checks, every frame, that no position, direction, speed or camera
// value is NaN or infinite and that nobody is below the stage's lowest point; that the game showed
// every frame; after shutdown that no model or image the game held is still open; and that the heap
// in use and the resident size have grown by less than 1 MB from the 1000 frames after frame 2000
// (the middle of a run shorter than 4000 frames; a quarter of the run in windows shorter than 1000
// frames) to the last 1000 frames, each the lowest seen in its window. It prints each check with
// its limit and what it measured, and with --memory-every the heap and resident size every N frames
// along the way. Exit 0 when every check holds, 1 when one does not (with a line per failure on
// stderr), 2 for bad arguments.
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
    "                  [--resident-allowance KB] [--memory-every N]\n"
    "  --assets DIR   folder with the game's assets (Log.txt is written there)\n"
    "  --frames N     frames to run, from 1200 to 100000000\n"
    "  --seed S       seed of the game's random numbers and of the input (default 1)\n"
    "  --heap-allowance KB\n"
    "                 growth of the heap in use allowed, in KB (default 1024)\n"
    "  --resident-allowance KB\n"
    "                 growth of the resident size allowed, in KB (default 1024)\n"
    "  --memory-every N\n"
    "                 print the heap in use and the resident size every N frames\n";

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

}  // namespace

int main(int argc, char** argv) {
  std::string assets;
  long long frames = -1, seed = 1, heapAllowanceKb = 1024, residentAllowanceKb = 1024;
  long long memoryEvery = 0;
  toolcli::CommandLine app{"mirage-soak"};
  app.option("--assets", assets).required().check(toolcli::existingFolder());
  app.option("--frames", frames).required().check(toolcli::wholeNumber(1200, 100000000));
  app.option("--seed", seed).check(toolcli::wholeNumber(0, 4294967295LL));
  app.option("--heap-allowance", heapAllowanceKb).check(toolcli::wholeNumber(1, 1048576));
  app.option("--resident-allowance", residentAllowanceKb)
      .check(toolcli::wholeNumber(1, 1048576));
  app.option("--memory-every", memoryEvery).check(toolcli::wholeNumber(1, 100000000));
  if (const int exit = toolcli::parse(app, kUsage, argc, argv); exit >= 0) return exit;
  std::error_code entered;
  std::filesystem::current_path(assets, entered);
  if (entered) {
    toolcli::printError("mirage-soak", assets + ": cannot enter the assets folder");
    return 2;
  }

  // Start-up and the first frames fill caches (the driver's included); memory is measured from
  // frame 2000 on, or from the middle of a shorter run.
  const int baselineFrame = static_cast<int>(std::min<long long>(2000, frames / 2));
  std::mt19937 input(static_cast<uint32_t>(seed));
  int holdFor = 0;
  Failures failures;
  int nonFiniteFrames = 0, belowStageFrames = 0;  // per-frame checks that failed
  float lowest = 0;  // the stage's lowest point, known once it has loaded
  bool haveStage = false;
  // The heap keeps what a frame frees and hands the rest back once a second, and the driver
  // allocates and frees megabytes within a frame, so the size read after any one frame swings
  // by megabytes; the lowest over a window of many hand-backs is the size in use.
  const int window = static_cast<int>(std::min<long long>(1000, frames / 4));
  constexpr long long kUnset = std::numeric_limits<long long>::max();
  long long baseHeap = kUnset, baseResident = kUnset, endHeap = kUnset, endResident = kUnset;
  std::vector<int32_t> models;  // every model and image handle the game held
  int32_t shadowImage = -1;

  mirage::ScriptHooks hooks;
  hooks.beforePump = [&](int frame) {
    if (frame > frames) {
      mirage::scriptRequestQuit();
      return;
    }
    if (holdFor-- > 0) return;
    holdFor = static_cast<int>(input() % 90);
    uint32_t mask = input() & (PadDown | PadLeft | PadRight | PadUp | PadJump);
    if (input() % 6 == 0) mask |= PadCamera;
    mirage::scriptSetPad(mask);
    mirage::scriptSetKey(KeyLeftShift, input() % 8 == 0);
  };
  hooks.afterPresent = [&](int frame) {
    if (frame == 1) {
      const mirage::ModelInstance* stage = mirage::modelFromHandle(gGame.stageModel);
      if (stage && stage->collision && !stage->collision->empty) {
        haveStage = true;
        lowest = static_cast<float>(stage->collision->boundsLo.y);
      }
      models = {gGame.actorModel, gGame.stageModel, gGame.player.model};
      for (const Wanderer& w : gGame.wanderers) models.push_back(w.actor.model);
      shadowImage = gGame.shadowImage;
    }
    const Actor* actors[1 + WandererCount] = {&gGame.player};
    for (int i = 0; i < WandererCount; ++i) actors[1 + i] = &gGame.wanderers[i].actor;
    for (int i = 0; i <= WandererCount; ++i) {
      const std::string who = i == 0 ? "the player" : "wanderer " + std::to_string(i - 1);
      if (!actorSound(*actors[i])) {
        ++nonFiniteFrames;
        failures.add("frame " + std::to_string(frame) + ": " + who + " has a NaN or infinite value");
      } else if (haveStage && actors[i]->pos.y < lowest - 1.0f) {
        ++belowStageFrames;
        failures.add("frame " + std::to_string(frame) + ": " + who + " is at y " +
                     std::to_string(actors[i]->pos.y) + ", below the stage's lowest point " +
                     std::to_string(lowest));
      }
    }
    if (!finite(gGame.camEye) || !finite(gGame.camTarget) || !std::isfinite(gGame.camYaw) ||
        !std::isfinite(gGame.camPitch)) {
      ++nonFiniteFrames;
      failures.add("frame " + std::to_string(frame) + ": the camera has a NaN or infinite value");
    }
    // Each figure is the lowest seen over a window: from the baseline frame, and at the end.
    if (frame >= baselineFrame && frame < baselineFrame + window) {
      baseHeap = std::min(baseHeap, mirage::heapBytesInUse());
      baseResident = std::min(baseResident, mirage::residentBytes());
    }
    if (frame > frames - window) {
      endHeap = std::min(endHeap, mirage::heapBytesInUse());
      endResident = std::min(endResident, mirage::residentBytes());
    }
    if (memoryEvery > 0 && frame % memoryEvery == 0) {
      std::printf("  frame %d: heap in use %.0f KB, resident %.0f KB\n", frame,
                  static_cast<double>(mirage::heapBytesInUse()) / 1024.0,
                  static_cast<double>(mirage::residentBytes()) / 1024.0);
      std::fflush(stdout);
    }
  };

  const auto start = std::chrono::steady_clock::now();
  mirage::randomSeedOverride(static_cast<uint32_t>(seed));
  mirage::scriptDeviceEnable(hooks);
  const int result = GameMain();
  mirage::scriptDeviceDisable();
  mirage::randomClearSeedOverride();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  const int shown = mirage::scriptCounts().presents;
  const bool ranThrough = result == 0 && shown == frames;
  if (result != 0) failures.add("the game ended with " + std::to_string(result));
  if (shown != frames) {
    failures.add("the game showed " + std::to_string(shown) + " frames, not " +
                 std::to_string(frames));
  }
  if (!haveStage) failures.add("the stage did not load (see Log.txt)");
  int stillOpen = 0;
  for (int32_t h : models) {
    if (h != -1 && mirage::modelFromHandle(h)) {
      ++stillOpen;
      failures.add("model " + std::to_string(h) + " is still open after shutdown");
    }
  }
  if (shadowImage != -1 && mirage::imageFromHandle(shadowImage)) {
    ++stillOpen;
    failures.add("the shadow image is still open after shutdown");
  }

  // Memory: whatever the first frames set up (caches, driver state) is in the baseline; after
  // it the loop must not keep allocating. Present waits for the frame before, so the driver
  // holds at most two frames' work however busy the machine is, and 1 MB is far below what
  // a kilobyte kept per frame adds up to over a long run. The sanitizers keep freed memory in
  // quarantine, so there only their leak checker at exit speaks.
  // Both also count the GL driver's own memory, which a busy machine makes it hold more of: a
  // run that shares its machine with others may allow more.
  const long long heapLimit = heapAllowanceKb * 1024;
  const long long residentLimit = residentAllowanceKb * 1024;
  const long long heapGrowth = endHeap - baseHeap;
  const long long residentGrowth = endResident - baseResident;
#ifndef MIRAGE_SOAK_SANITIZED
  const bool checkMemory = true;
  if (heapGrowth >= heapLimit) {
    failures.add("the heap in use grew by " + std::to_string(heapGrowth) +
                 " bytes between frame " + std::to_string(baselineFrame) + " and the end");
  }
  if (residentGrowth >= residentLimit) {
    failures.add("the resident size grew by " + std::to_string(residentGrowth) +
                 " bytes between frame " + std::to_string(baselineFrame) + " and the end");
  }
#else
  const bool checkMemory = false;
#endif

  std::printf("mirage-soak: %lld frames of random input (seed %lld) in %.1f s, %.3f ms a frame\n",
              frames, seed, seconds, 1000.0 * seconds / frames);
  report("every frame, no position, direction, speed, animation time or camera value NaN or "
         "infinite",
         haveStage && nonFiniteFrames == 0);
  report("every frame, nobody more than 1 below the stage's lowest point (y " +
             std::to_string(static_cast<int>(lowest)) + ")",
         haveStage && belowStageFrames == 0);
  report("the game showed all " + std::to_string(frames) + " frames and ended normally",
         ranThrough);
  report("after shutdown, none of the game's " + std::to_string(models.size()) +
             " models and its shadow image still open",
         stillOpen == 0);
  const std::string span = "growth from frames " + std::to_string(baselineFrame) + "-" +
                           std::to_string(baselineFrame + window - 1) + " to the last " +
                           std::to_string(window) + " (lowest of each)";
  if (checkMemory) {
    report("heap in use, " + span + ": " + kilobytes(heapGrowth) + " (allowed: less than " +
               std::to_string(heapAllowanceKb) + " KB)",
           heapGrowth < heapLimit);
    report("resident size, the same growth: " + kilobytes(residentGrowth) +
               " (allowed: less than " + std::to_string(residentAllowanceKb) + " KB)",
           residentGrowth < residentLimit);
  } else {
    std::printf("  memory growth: not measured under the sanitizers (their leak checker runs "
                "at exit)\n");
  }
  std::printf("mirage-soak: %s\n", failures.count == 0 ? "every check held" : "FAILED");
  return failures.count == 0 ? 0 : 1;
}
