// The same replay gives the same trace bytes however the game was built and whichever code
// the C library picks: a fixed 3,000-frame replay of random input on the generated assets
// (every actor moving, the camera turning and pulling in) against its recorded checksum, run
// from the Debug (-O0) and the -O2 -march=native builds, each with glibc's FMA and AVX2 code
// paths on and off.
//
// The recorded checksum and per-frame column digests live in fixed_replay.digest. When the
// game's behaviour is meant to change (a new stage, new rules), record them again from an
// honest run:   MIRAGE_RECORD_REPLAY=1 build/dev/tests/test_determinism
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/portable.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"
#include "trace_digest.h"

namespace {

namespace fs = std::filesystem;
using determinism::TraceDigest;

constexpr int kFrames = 3000;
constexpr int kSeed = 11;
const fs::path kAssets = fs::path(MIRAGE_BINARY_DIR) / "assets";
const fs::path kRecorded = fs::path(MIRAGE_SOURCE_DIR) / "tests/determinism/fixed_replay.digest";
const std::string kReplay = std::string(MIRAGE_BINARY_DIR) + "/tools/replay/mirage-replay";
const std::string kReplayNative =
    std::string(MIRAGE_BINARY_DIR) + "/tools/replay/mirage-replay-native";
const std::string kProbe = std::string(MIRAGE_BINARY_DIR) + "/tests/mirage-libm-probe";
// glibc 2.36's names; the older *_Usable spellings are silently ignored.
const std::string kNoFma = "env GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA ";
// glibc's code paths exist only where glibc is the C library; on Windows the checks that
// switch them are skipped (the recorded trace itself is checked there too, from the Windows
// build, against the one recorded on Linux).
constexpr const char* kNoGlibc = "the C library here is not glibc";

// Random directions held for up to 2 s, with jumps; now and then the direction inputs turn the
// camera (its bit or left Shift) instead. std::mt19937 is the same on every standard library.
std::string fixedInput() {
  std::mt19937 bits(20261220);
  std::ostringstream out;
  for (int frames = 0; frames < kFrames;) {
    const int count = 1 + static_cast<int>(bits() % 120);
    uint32_t mask = bits() & 0x1F;
    const uint32_t kind = bits() % 8;
    if (kind == 0) mask |= 0x40;
    out << count << ' ' << std::hex << mask << std::dec << (kind == 1 ? " shift" : "") << '\n';
    frames += count;
  }
  return out.str();
}

class FixedReplay : public testsupport::TempFolderTest {
 protected:
  FixedReplay() : TempFolderTest("mirage-determinism") {}

  // Runs the replay tool (a command line, possibly with an environment in front) and digests
  // its trace.
  TraceDigest run(const std::string& tool, const std::string& name) {
    const fs::path input = write("input.txt", fixedInput());
    const fs::path trace = dir_ / (name + ".txt");
    const testsupport::ToolRun r =
        testsupport::runTool(tool + " --assets " + kAssets.string() + " --frames " +
                             std::to_string(kFrames) + " --seed " + std::to_string(kSeed) +
                             " --no-draw --input " + input.string() + " --trace " + trace.string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    trace_ = testsupport::readFile(trace);
    TraceDigest d;
    EXPECT_TRUE(determinism::digestTrace(trace_, &d)) << name << ": not a trace";
    EXPECT_EQ(d.frames.size(), static_cast<size_t>(kFrames)) << name;
    return d;
  }

  void expectRecorded(const TraceDigest& now, const std::string& what) {
    TraceDigest recorded;
    ASSERT_TRUE(determinism::readDigest(testsupport::readFile(kRecorded), &recorded))
        << kRecorded << " is missing or damaged";
    EXPECT_TRUE(now.checksum == recorded.checksum)
        << what << ": the trace's checksum is " << std::hex << now.checksum << ", recorded "
        << recorded.checksum
        << "; first difference: " << determinism::firstDifference(recorded, now);
  }

  std::string trace_;
};

TEST_F(FixedReplay, DebugBuildGivesTheRecordedTrace) {
  ASSERT_TRUE(fs::exists(kAssets / "ColTestStage.mqo")) << "the generated assets are missing";
  const TraceDigest now = run(kReplay, "debug");
  if (std::getenv("MIRAGE_RECORD_REPLAY")) {
    std::ofstream(kRecorded) << determinism::writeDigest(now);
    GTEST_SKIP() << "recorded " << kRecorded;
  }
  expectRecorded(now, "-O0");

  // The replay does what it is meant to try: every actor moves, the camera turns, and the
  // stage pulls the camera in.
  std::istringstream lines(trace_);
  std::string line;
  std::getline(lines, line);
  std::vector<std::string> names;
  {
    std::istringstream header(line);
    for (std::string w; header >> w;) names.push_back(w);
  }
  const auto at = [&](const std::vector<double>& row, const std::string& name) {
    return row[std::find(names.begin(), names.end(), name) - names.begin()];
  };
  std::vector<double> first, previous;
  double travel[5] = {}, shortestEye = 1e9, yawTurned = 0;
  const char* actors[5] = {"player", "w0", "w1", "w2", "w3"};
  while (std::getline(lines, line)) {
    std::istringstream in(line);
    std::vector<double> row;
    for (double v; in >> v;) row.push_back(v);
    if (!previous.empty()) {
      for (int a = 0; a < 5; ++a) {
        const std::string p = actors[a];
        travel[a] += std::hypot(at(row, p + ".x") - at(previous, p + ".x"),
                                at(row, p + ".z") - at(previous, p + ".z"));
      }
      yawTurned += std::fabs(at(row, "cam.yaw") - at(previous, "cam.yaw"));
    }
    shortestEye = std::min(shortestEye,
                           std::sqrt(std::pow(at(row, "cam.eye.x") - at(row, "cam.target.x"), 2) +
                                     std::pow(at(row, "cam.eye.y") - at(row, "cam.target.y"), 2) +
                                     std::pow(at(row, "cam.eye.z") - at(row, "cam.target.z"), 2)));
    previous = row;
  }
  for (int a = 0; a < 5; ++a) EXPECT_GT(travel[a], 10000.0) << actors[a] << " hardly moved";
  EXPECT_GT(yawTurned, 3.0) << "the camera hardly turned";
  EXPECT_LT(shortestEye, 1500.0) << "the camera was never pulled in";
}

TEST_F(FixedReplay, DebugBuildWithoutGlibcFmaAndAvx2PathsGivesTheRecordedTrace) {
  if (testsupport::kWindows) GTEST_SKIP() << kNoGlibc;
  expectRecorded(run(kNoFma + kReplay, "debug-nofma"), "-O0, glibc without FMA and AVX2");
}

TEST_F(FixedReplay, NativeBuildGivesTheRecordedTrace) {
  if (testsupport::kWindows) GTEST_SKIP() << kNoGlibc;
  if (!fs::exists(kReplayNative)) GTEST_SKIP() << "no -O2 -march=native build here";
  expectRecorded(run(kReplayNative, "native"), "-O2 -march=native");
  expectRecorded(run(kNoFma + kReplayNative, "native-nofma"),
                 "-O2 -march=native, glibc without FMA and AVX2");
}

// Without this the two glibc runs above could be the same code and prove nothing.
TEST(GlibcTunables, SwitchTheCLibrarysCodePath) {
  if (testsupport::kWindows) GTEST_SKIP() << kNoGlibc;
  const testsupport::ToolRun on = testsupport::runTool(kProbe);
  const testsupport::ToolRun off = testsupport::runTool(kNoFma + kProbe);
  ASSERT_EQ(on.exitCode, 0) << on.output;
  ASSERT_EQ(off.exitCode, 0) << off.output;
  if (on.output == off.output) {
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("fma")) GTEST_SKIP() << "this CPU has no FMA: one path only";
    FAIL() << "glibc gives the same results with its FMA and AVX2 paths switched off: the "
              "tunables were ignored";
  }
}

}  // namespace
