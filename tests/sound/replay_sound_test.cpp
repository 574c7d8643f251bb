// The game's sound as mirage-replay writes it (--audio): each cue lands on the step of the
// event the trace shows, and the file is the same bytes in every run, drawn or not.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sound/wav_header.h"
#include "support/files.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = fs::path(MIRAGE_BINARY_DIR) / "assets";
constexpr int kStepFrames = 800;

// A jump at frame 60, then a run from frame 121 on.
const char* const kInput = "59 0\n1 10\n60 0\n200 8\n";
constexpr int kFrames = 320;

struct Trace {
  std::map<std::string, size_t> column;
  std::vector<std::vector<std::string>> frames;  // frames[k] is frame k + 1
  int At(int frame, const std::string& name) const {
    return std::atoi(frames.at(frame - 1).at(column.at(name)).c_str());
  }
};

Trace readTrace(const fs::path& file) {
  Trace trace;
  std::ifstream in(file);
  std::string line, word;
  std::getline(in, line);
  std::istringstream header(line);
  for (size_t i = 0; header >> word; ++i) trace.column[word] = i;
  while (std::getline(in, line)) {
    std::istringstream row(line);
    std::vector<std::string> values;
    while (row >> word) values.push_back(word);
    trace.frames.push_back(values);
  }
  return trace;
}

// The samples of a 48 kHz 16-bit stereo WAV file as mirage-replay writes it (44-byte header).
std::vector<int16_t> readWav(const fs::path& file) {
  const std::string bytes = testsupport::readFile(file);
  std::vector<int16_t> samples;
  if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0) return samples;
  for (size_t i = 44; i + 1 < bytes.size(); i += 2)
    samples.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                           static_cast<uint8_t>(bytes[i + 1]) << 8));
  return samples;
}

// One mono frame at full scale: played as a cue, it marks the first frame of its step alone.
std::string click() {
  std::string s = mirage::wavHeader(1, 48000, 2);
  mirage::appendLe16(s, 32767);
  return s;
}

class ReplaySound : public testsupport::TempFolderTest {
 protected:
  ReplaySound() : TempFolderTest("mirage-replay-sound") {}

  // A copy of the generated assets without the four sounds; `clickAs` (when given) is a click.
  fs::path assets(const std::string& name, const char* clickAs) {
    const fs::path folder = dir_ / name;
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(kAssets)) {
      const std::string file = entry.path().filename().string();
      if (file == "Log.txt" || entry.path().extension() == ".wav") continue;
      fs::copy_file(entry.path(), folder / file);
    }
    if (clickAs) std::ofstream(folder / clickAs, std::ios::binary) << click();
    return folder;
  }

  // Runs the replay and returns its sound; the trace goes to `trace` when given.
  std::vector<int16_t> replay(const fs::path& folder, const std::string& name, bool draw,
                              const fs::path& trace = {}, int frames = kFrames) {
    const fs::path input = write("input.txt", kInput);
    const fs::path wav = dir_ / (name + ".wav");
    std::string command = std::string(MIRAGE_BINARY_DIR) + "/tools/replay/mirage-replay --assets " +
                          folder.string() + " --frames " + std::to_string(frames) +
                          " --seed 3 --input " + input.string() + " --audio " + wav.string();
    if (!draw) command += " --no-draw";
    if (!trace.empty()) command += " --trace " + trace.string();
    const testsupport::ToolRun run = testsupport::runTool(command);
    EXPECT_EQ(run.exitCode, 0) << command << "\n" << run.output;
    return readWav(wav);
  }
};

// The steps (frames, from 1) whose first sample is a click.
std::set<int> clickedSteps(const std::vector<int16_t>& samples) {
  std::set<int> steps;
  for (size_t step = 0; (step + 1) * kStepFrames * 2 <= samples.size(); ++step) {
    const int16_t* s = &samples[step * kStepFrames * 2];
    if (s[0] != 0 || s[1] != 0) steps.insert(static_cast<int>(step) + 1);
  }
  return steps;
}

TEST_F(ReplaySound, EachCueSoundsOnTheStepOfItsEvent) {
  const fs::path trace = dir_ / "trace.txt";
  replay(assets("plain", nullptr), "plain", false, trace);
  const Trace t = readTrace(trace);
  ASSERT_EQ(t.frames.size(), static_cast<size_t>(kFrames));

  // The run's feet meet the ground twice a cycle: the cycle's length from the character.
  const int model = loadModel((kAssets / "DxChara.x").string().c_str());
  const int run = attachAnim(model, 1, -1, 1);
  const int cycleSteps = static_cast<int>(getAnimTotalTime(model, run) / 250.0f);
  deleteModel(model);
  ASSERT_EQ(cycleSteps % 2, 0);
  const int half = cycleSteps / 2;

  // What the trace says happened, for every character, from frame 2 (the first the cues
  // compare with a step before).
  std::set<int> jumps, landings, footsteps;
  for (const std::string who : {"player", "w0", "w1", "w2", "w3"}) {
    // Who runs from the first step on started from standing (every character starts so).
    int runFrom = t.At(1, who + ".mode") == 1 ? 1 : 0;
    for (int f = 2; f <= kFrames; ++f) {
      const int mode = t.At(f, who + ".mode"), before = t.At(f - 1, who + ".mode");
      if (mode == 2 && before != 2 && t.At(f, who + ".anim") == 2) jumps.insert(f);
      if (before == 2 && mode != 2) landings.insert(f);
      if (mode == 1 && before != 1) runFrom = f;
      // The run's first step leaves its time at one step in; contacts are every half cycle.
      if (mode == 1 && before == 1 && (f - runFrom + 1) % half == 0) footsteps.insert(f);
    }
  }
  EXPECT_TRUE(jumps.count(60)) << "the player's jump";
  ASSERT_FALSE(footsteps.empty());
  ASSERT_FALSE(landings.empty());

  EXPECT_EQ(clickedSteps(replay(assets("jump", "Jump.wav"), "jump", false)), jumps);
  EXPECT_EQ(clickedSteps(replay(assets("landing", "Landing.wav"), "landing", false)), landings);
  EXPECT_EQ(clickedSteps(replay(assets("footstep", "Footstep.wav"), "footstep", false)), footsteps);
}

// Through the landing and into the run (drawing is slow on a software rasteriser).
TEST_F(ReplaySound, TheSameBytesInEveryRunDrawnOrNot) {
  const int frames = 150;
  const std::string noDraw = "no-draw", drawn = "drawn", again = "again";
  const std::vector<int16_t> first = replay(kAssets, noDraw, false, {}, frames);
  ASSERT_EQ(first.size(), static_cast<size_t>(frames) * kStepFrames * 2);
  int loud = 0;
  for (int16_t v : first) loud += v > 3000 || v < -3000;
  EXPECT_GT(loud, 1000) << "the replay's sound is nearly silent";
  replay(kAssets, drawn, true, {}, frames);
  replay(kAssets, again, false, {}, frames);
  const std::string bytes = testsupport::readFile(dir_ / (noDraw + ".wav"));
  EXPECT_EQ(bytes, testsupport::readFile(dir_ / (drawn + ".wav")));
  EXPECT_EQ(bytes, testsupport::readFile(dir_ / (again + ".wav")));
}

}  // namespace
