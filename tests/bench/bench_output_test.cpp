// The benchmark programs keep standard output for Google Benchmark's report alone, so that
// `--benchmark_format=json` can be read by a program; what they say about their set-up goes to
// standard error. (The collision benchmark builds million-triangle stages first, too slow for a
// debug build's suite; it writes its set-up lines to standard error the same way.)
#include <gtest/gtest.h>

#include <string>

#include "support/files.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"

namespace {

class BenchOutput : public testsupport::TempFolderTest {
 protected:
  BenchOutput() : TempFolderTest("mirage-bench-output") {}
};

TEST_F(BenchOutput, StandardOutputIsOnlyTheJsonReport) {
  const struct {
    std::string program, filter;
  } cases[] = {
      {"frame", "SimFrame"},
      {"load", "load/x/tiger"},
      // Each of its benchmarks starts the game afresh in a child process: one is enough here.
      {"draw", "Frame/after/"},
  };
  for (const auto& c : cases) {
    const std::string out = (dir_ / (c.program + ".json")).string();
    // Standard output to the file; run.output gets standard error alone.
    const testsupport::ToolRun run = testsupport::runTool(
        "{ " + std::string(MIRAGE_BINARY_DIR) + "/bench/mirage-bench-" + c.program +
        " --benchmark_format=json --benchmark_min_time=0.001 --benchmark_filter='" + c.filter +
        "' > " + out + "; }");
    ASSERT_EQ(run.exitCode, 0) << c.program << "\n" << run.output;
    const std::string json = testsupport::readFile(out);
    // One JSON object and nothing around it: its context, then the benchmarks that ran.
    ASSERT_FALSE(json.empty()) << c.program;
    EXPECT_EQ(json.front(), '{') << c.program << "\n" << json.substr(0, 200);
    EXPECT_EQ(json[json.find_last_not_of('\n')], '}') << c.program;
    EXPECT_NE(json.find("\"context\""), std::string::npos) << c.program;
    EXPECT_NE(json.find("\"benchmarks\": [\n    {"), std::string::npos) << c.program << "\n"
                                                                       << json;
  }
}

}  // namespace
