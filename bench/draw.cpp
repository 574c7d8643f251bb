// Cost of drawing one game frame (the camouflage picture and the stage, five camouflaged
// characters, five blob shadows, the present), with the generated assets, on the script device
// (headless GL; Mesa llvmpipe here): the frame as it was drawn before against the frame as it
// is drawn now, in one run. The modes:
//
//   before            every renderer saving off (the skinning shader for the stage, the
//                     highlight computed for matte materials, every texture unit bound, the
//                     bone palette sent per mesh part, the whole camouflage picture drawn),
//                     glibc's own heap settings (the top of the heap handed back and faulted
//                     in again every frame), and present not waiting for the frame (the
//                     offscreen swap's own way)
//   before-finish     the same, but each frame finished before the next (glFinish), as this
//                     benchmark measured the frame before
//   after-glibc-heap  the renderer's savings and present's wait, with glibc's own heap
//                     settings: what the heap's keeping (below) adds
//   after             as the game draws now: present waits for the frame shown before, and
//                     the heap keeps what a frame frees, handing the rest back once a second
//   after-finish      the same, but present waits for the frame it shows (glFinish)
//
// Each benchmark runs in a process of its own (this program, started by itself): glibc's heap
// settings cannot be put back once changed, and what one mode leaves in the heap and the
// driver would change the figures of the next.
//
// Frame/<mode>: the whole frame's drawing as the loop runs it (GameDraw), wall time per
// frame over a run that ends with everything drawn. FrameParts/<mode>: the same frame with the
// driver made to finish after each part, so that each part's time is its own (the parts then
// do not overlap, so they add up to more than a frame). Per-frame counters: draws, triangles,
// texture binds, program switches, bytes uploaded, bone palettes sent, page faults (the whole
// process, the driver's threads included), allocations through operator new (our own C++
// code's), and the vertex and pixel shader runs where the driver counts them, of one frame in
// Frame/<mode> (vs_runs, ps_runs) and of each part in FrameParts/<mode> (camo_ps_runs, ...).
// Each is reported with the frame time as its time; at the end, on standard error, a table of
// after / before for every figure (medians of the repetitions).
//
// FrameParts/after-single: the parts of Frame/after's frame drawn without multisampling, as
// the game draws at 640 x 480 on a software renderer. Each part also has its processor time
// (camo_cpu_ms, ...: the whole process, the rasteriser's threads included), which a shared
// machine's waits for a core do not swell as they swell the wall time, and the drawing
// thread's share of it (camo_main_cpu_ms, ...: vertex shading, clipping, triangle setup and
// binning; the rest is the rasteriser's threads covering, depth testing and shading pixels).
// FrameParts/after-single-sky: the same, the camera looking up past the walls so that about
// half of both pictures is sky; -sky-full-light draws the sky through the full light, as
// before the glowing materials' shader.
//
// FrameAtSize/<W>x<H>: the frame of Frame/after drawn at 640 x 480, 1280 x 960 and 1920 x 1440
// (the back buffer and every screen at that scale, multisampled as the game draws them), and
// FrameAtSize/640x480-single without multisampling, with the table of each one's figures
// against 640 x 480's.
//
// Run it once with the driver's default threads and once with LP_NUM_THREADS=2.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <spawn.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "game/actor/actor.h"
#include "game/control/wanderers.h"
#include "game/draw/frame.h"
#include "game/game.h"
#include "platform/platform_tools.h"

namespace {

std::atomic<uint64_t> gNewCalls{0};

}  // namespace

// Counting replacements of the global allocation functions, over malloc and free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size) {
  gNewCalls.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

enum class Mode { Before, BeforeFinish, AfterGlibcHeap, After, AfterFinish };

const char* ModeName(Mode mode) {
  switch (mode) {
    case Mode::Before: return "before";
    case Mode::BeforeFinish: return "before-finish";
    case Mode::AfterGlibcHeap: return "after-glibc-heap";
    case Mode::After: return "after";
    case Mode::AfterFinish: return "after-finish";
  }
  return "?";
}

// The modes whose process leaves glibc's heap settings as they are.
bool GlibcHeap(Mode mode) {
  return mode == Mode::Before || mode == Mode::BeforeFinish || mode == Mode::AfterGlibcHeap;
}

void SetMode(Mode mode) {
  const bool now = mode != Mode::Before && mode != Mode::BeforeFinish;
  mirage::DrawSavings& savings = mirage::drawSavings();
  savings.staticVertexShader = now;
  savings.sampledUnitsOnly = now;
  savings.palettePerModel = now;
  savings.matteWithoutHighlight = now;
  savings.nearestFirst = now;
  savings.piecesInViewOnly = now;
  savings.trianglesWithinReach = now;
  savings.glowingWithoutLight = now;
  savings.modelsWithinArea = now;
  mirage::FrameWait wait = mirage::FrameWait::PreviousFrame;
  if (mode == Mode::Before) wait = mirage::FrameWait::Never;
  if (mode == Mode::BeforeFinish || mode == Mode::AfterFinish) wait = mirage::FrameWait::ThisFrame;
  mirage::scriptSetFrameWait(wait);
}

// The size the frames are drawn at (FrameAtSize), set before the game opens.
int gDrawWidth = 640, gDrawHeight = 480;

bool OpenGame() {
  if (chdir(MIRAGE_BINARY_DIR "/assets") != 0) {
    std::fprintf(stderr, "no assets folder in %s\n", MIRAGE_BINARY_DIR);
    return false;
  }
  mirage::scriptDeviceEnable();
  mirage::scriptSetDrawableSize(gDrawWidth, gDrawHeight);
  if (GameStartup() < 0) return false;
  if (gGame.stageModel < 0 || gGame.actorModel < 0 || gGame.shadowImage < 0 ||
      gGame.camoPixelShader < 0) {
    std::fprintf(stderr, "the generated assets did not load (see assets/Log.txt)\n");
    return false;
  }
  // All five characters in view, close to the player, on the floor around the origin.
  const Vec3 around[WandererCount] = {{-250, 0, 150}, {250, 0, 150}, {-150, 0, 400}, {150, 0, 400}};
  for (int i = 0; i < WandererCount; ++i) {
    gGame.wanderers[i].actor.pos = around[i];
    setModelPosition(gGame.wanderers[i].actor.model, around[i]);
    ActorAnimStep(&gGame.wanderers[i].actor);
  }
  setModelPosition(gGame.player.model, gGame.player.pos);
  ActorAnimStep(&gGame.player);
  gGame.camTarget = Vec3{0, 200, 0};
  gGame.camEye = Vec3{0, 500, -1200};
  return true;
}

long long PageFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt + usage.ru_majflt;
}

using Figures = std::map<std::string, std::vector<std::map<std::string, double>>>;

// Per-frame figures by benchmark: in a child, of its runs; in the report, what the children
// sent back.
Figures& Results() {
  static Figures results;
  return results;
}
// The report's own: every repetition of every benchmark, for the table at the end.
Figures& Kept() {
  static Figures kept;
  return kept;
}

// Processor time of the whole process (the driver's rasterising threads included), in ms: on
// a shared machine it tells the work done apart from the time spent waiting for a core.
double ProcessorMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// Processor time of the calling thread alone, in ms: in a part, the driver's work on the
// drawing thread (vertex shading, clipping, triangle setup and binning), against the whole
// process's, which adds the rasteriser's threads (covering, depth, pixel shading).
double ThreadProcessorMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Totals {
  mirage::DrawCounts draw;
  double processorMs = 0;
  long long faults = 0;
  uint64_t news = 0;
  std::chrono::steady_clock::time_point time;
};

Totals Now() {
  return Totals{mirage::drawCounts(), ProcessorMs(), PageFaults(), gNewCalls.load(),
                std::chrono::steady_clock::now()};
}

// Publishes the per-frame figures between two totals as counters and keeps them.
void Report(benchmark::State& state, const std::string& run, const Totals& from,
            const Totals& to, std::map<std::string, double> figures) {
  const double frames = static_cast<double>(state.iterations());
  figures["frame_ms"] = std::chrono::duration<double, std::milli>(to.time - from.time).count() / frames;
  figures["cpu_ms"] = (to.processorMs - from.processorMs) / frames;
  figures["draws"] = (to.draw.draws - from.draw.draws) / frames;
  figures["triangles"] = (to.draw.triangles - from.draw.triangles) / frames;
  figures["binds"] = (to.draw.textureBinds - from.draw.textureBinds) / frames;
  figures["programs"] = (to.draw.programSwitches - from.draw.programSwitches) / frames;
  figures["bytes_up"] = (to.draw.bytesUploaded - from.draw.bytesUploaded) / frames;
  figures["palettes"] = (to.draw.palettes - from.draw.palettes) / frames;
  figures["faults"] = (to.faults - from.faults) / frames;
  figures["news"] = (to.news - from.news) / frames;
  for (const auto& [name, value] : figures) state.counters[name] = value;
  // Google Benchmark calls a benchmark a few times to find its number of iterations; the
  // last call is the measured one.
  Results()[run] = {std::move(figures)};
}

bool Ready(benchmark::State& state) {
  static const bool ready = OpenGame();
  if (!ready) state.SkipWithError("the game could not be opened");
  return ready;
}

void WholeFrame() { GameDraw(); }

// The mode set, and, the first time in the process, 30 frames drawn in it so that the heap
// and the driver's caches reach their size before anything is measured.
void SettleInto(Mode mode) {
  static bool settled = false;
  SetMode(mode);
  if (!settled)
    for (int i = 0; i < 30; ++i) WholeFrame();
  settled = true;
  glFinish();
}

// Vertex and pixel shader runs of one draw (named NAME_vs_runs and NAME_ps_runs, or vs_runs
// and ps_runs), where the driver counts them (ARB_pipeline_statistics_query); none where it
// does not.
template <typename Draw>
void ShaderRuns(const std::string& name, Draw draw, std::map<std::string, double>* figures) {
  if (!epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query")) {
    draw();
    return;
  }
  GLuint queries[3];
  glGenQueries(3, queries);
  glBeginQuery(GL_VERTEX_SHADER_INVOCATIONS_ARB, queries[0]);
  glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, queries[1]);
  glBeginQuery(GL_SAMPLES_PASSED, queries[2]);
  draw();
  glEndQuery(GL_VERTEX_SHADER_INVOCATIONS_ARB);
  glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
  glEndQuery(GL_SAMPLES_PASSED);
  GLuint64 vertex = 0, pixel = 0, passed = 0;
  glGetQueryObjectui64v(queries[0], GL_QUERY_RESULT, &vertex);
  glGetQueryObjectui64v(queries[1], GL_QUERY_RESULT, &pixel);
  glGetQueryObjectui64v(queries[2], GL_QUERY_RESULT, &passed);
  glDeleteQueries(3, queries);
  const std::string prefix = name.empty() ? "" : name + "_";
  (*figures)[prefix + "vs_runs"] = static_cast<double>(vertex);
  // llvmpipe counts a pixel-shader run for every pixel a triangle covers, before the depth
  // test; the samples that pass the depth test are what the shading keeps.
  (*figures)[prefix + "ps_runs"] = static_cast<double>(pixel);
  (*figures)[prefix + "samples_passed"] = static_cast<double>(passed);
}

void BM_Frame(benchmark::State& state, Mode mode) {
  if (!Ready(state)) return;
  SettleInto(mode);
  const Totals from = Now();
  for (auto _ : state) WholeFrame();
  glFinish();  // every frame drawn, whatever present waited for
  const Totals to = Now();
  std::map<std::string, double> runs;
  ShaderRuns("", WholeFrame, &runs);
  Report(state, std::string("Frame/") + ModeName(mode), from, to, runs);
}

std::string SizeName(int width, int height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

struct DrawnSize {
  int width, height;
  bool multisampled;
};

std::string SizeName(const DrawnSize& size) {
  return SizeName(size.width, size.height) + (size.multisampled ? "" : "-single");
}

void BM_FrameAtSize(benchmark::State& state, DrawnSize size) {
  const int width = size.width, height = size.height;
  gDrawWidth = width;
  gDrawHeight = height;
  mirage::platformOptions().multisampling = size.multisampled;
  if (!Ready(state)) return;
  SettleInto(Mode::After);
  int drawnWidth = 0, drawnHeight = 0;
  mirage::gfxDrawSize(&drawnWidth, &drawnHeight);
  if (drawnWidth != width || drawnHeight != height) {
    state.SkipWithError(("drawn at " + SizeName(drawnWidth, drawnHeight)).c_str());
    return;
  }
  const Totals from = Now();
  for (auto _ : state) WholeFrame();
  glFinish();
  const Totals to = Now();
  std::map<std::string, double> runs;
  ShaderRuns("", WholeFrame, &runs);
  Report(state, "FrameAtSize/" + SizeName(size), from, to, runs);
}

constexpr DrawnSize kSizes[] = {{640, 480, true}, {1280, 960, true}, {1920, 1440, true},
                                {640, 480, false}};

// The view of FrameParts: the yard's floor and walls, or up past the walls into the sky, with
// the sky's glowing shader or through the full light as before.
enum class View { Yard, Sky, SkyFullLight };

void BM_FrameParts(benchmark::State& state, Mode mode, bool multisampled, View view = View::Yard) {
  mirage::platformOptions().multisampling = multisampled;
  if (!Ready(state)) return;
  if (view != View::Yard) {
    gGame.camTarget = Vec3{0, 1400, 0};
    gGame.camEye = Vec3{0, 200, -1200};
  }
  SettleInto(mode);
  if (view == View::SkyFullLight) mirage::drawSavings().glowingWithoutLight = false;
  using Clock = std::chrono::steady_clock;
  double parts[5] = {0, 0, 0, 0, 0};
  double partsCpu[5] = {0, 0, 0, 0, 0};
  double partsMain[5] = {0, 0, 0, 0, 0};
  const Totals from = Now();
  for (auto _ : state) {
    Clock::time_point t[6];
    double cpu[6], main[6];
    auto mark = [&](int k) {
      t[k] = Clock::now();
      cpu[k] = ProcessorMs();
      main[k] = ThreadProcessorMs();
    };
    mark(0);
    clearTarget(nullptr);  // the frame loop's clear of the back buffer
    DrawCamoPicture();
    glFinish();
    mark(1);
    DrawStageOnScreen();
    glFinish();
    mark(2);
    DrawCharacters();
    glFinish();
    mark(3);
    DrawShadows();
    glFinish();
    mark(4);
    present();
    mark(5);
    for (int k = 0; k < 5; ++k) {
      parts[k] += std::chrono::duration<double, std::milli>(t[k + 1] - t[k]).count();
      partsCpu[k] += cpu[k + 1] - cpu[k];
      partsMain[k] += main[k + 1] - main[k];
    }
  }
  const double frames = static_cast<double>(state.iterations());
  const Totals to = Now();
  // Each part's wall time, its processor time (the rasteriser's threads included), which a
  // shared machine's waits for a core do not swell, and the drawing thread's share of that.
  std::map<std::string, double> figures;
  const char* names[5] = {"camo", "stage", "chars", "shadows", "present"};
  for (int k = 0; k < 5; ++k) {
    figures[std::string(names[k]) + "_ms"] = parts[k] / frames;
    figures[std::string(names[k]) + "_cpu_ms"] = partsCpu[k] / frames;
    figures[std::string(names[k]) + "_main_cpu_ms"] = partsMain[k] / frames;
  }
  // The shader runs of each part, in one more frame.
  ShaderRuns("camo", [] {
    clearTarget(nullptr);
    DrawCamoPicture();
  }, &figures);
  ShaderRuns("stage", DrawStageOnScreen, &figures);
  ShaderRuns("chars", DrawCharacters, &figures);
  ShaderRuns("shadows", DrawShadows, &figures);
  present();
  const char* viewName = view == View::Sky ? "-sky" : view == View::SkyFullLight ? "-sky-full-light" : "";
  Report(state, std::string("FrameParts/") + ModeName(mode) + (multisampled ? "" : "-single") + viewName,
         from, to, figures);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

double MedianOf(const std::string& run, const std::string& figure) {
  std::vector<double> values;
  for (const auto& figures : Results()[run]) {
    auto it = figures.find(figure);
    if (it != figures.end()) values.push_back(it->second);
  }
  return Median(values);
}

void PrintRatio(const std::string& before, const std::string& after) {
  std::fprintf(stderr, "%s against %s\n", after.c_str(), before.c_str());
  for (const auto& [figure, value] : Results()[before].front()) {
    const double b = MedianOf(before, figure), a = MedianOf(after, figure);
    if (b != 0)
      std::fprintf(stderr, "  %-11s %12.3f -> %12.3f  x%.3f\n", figure.c_str(), b, a, a / b);
    else
      std::fprintf(stderr, "  %-11s %12.3f -> %12.3f\n", figure.c_str(), b, a);
  }
}

// after / before of every figure, for each kind of run; each size against 640 x 480.
void PrintRatios() {
  const char* threads = std::getenv("LP_NUM_THREADS");
  std::fprintf(stderr, "\nafter / before (medians; LP_NUM_THREADS=%s)\n", threads ? threads : "default");
  for (const char* group : {"Frame", "FrameParts"}) {
    for (Mode from : {Mode::Before, Mode::BeforeFinish}) {
      const std::string before = std::string(group) + "/" + ModeName(from);
      if (Results()[before].empty()) continue;
      for (Mode mode : {Mode::AfterGlibcHeap, Mode::After, Mode::AfterFinish}) {
        const std::string after = std::string(group) + "/" + ModeName(mode);
        if (Results()[after].empty()) continue;
        PrintRatio(before, after);
      }
    }
  }
  const std::string smallest = "FrameAtSize/" + SizeName(kSizes[0]);
  if (Results()[smallest].empty()) return;
  for (const DrawnSize& size : kSizes) {
    const std::string run = "FrameAtSize/" + SizeName(size);
    if (run != smallest && !Results()[run].empty()) PrintRatio(smallest, run);
  }
}

// The child's figures go to a file the parent reads: a line "run figure value" each, and a
// line "end" closing each repetition.
void WriteResults(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return;
  for (const auto& [run, repetitions] : Results()) {
    for (const auto& figures : repetitions) {
      for (const auto& [figure, value] : figures) std::fprintf(f, "%s %s %.17g\n", run.c_str(), figure.c_str(), value);
      std::fprintf(f, "%s end 0\n", run.c_str());
    }
  }
  std::fclose(f);
}

void ReadResults(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "r");
  if (!f) return;
  char run[128], figure[64];
  double value = 0;
  std::map<std::string, std::map<std::string, double>> open;
  while (std::fscanf(f, "%127s %63s %lf", run, figure, &value) == 3) {
    if (std::string(figure) == "end") {
      Results()[run].push_back(std::move(open[run]));
      open.erase(run);
    } else {
      open[run][figure] = value;
    }
  }
  std::fclose(f);
}

// Runs this program again for one benchmark (group/mode) in a fresh process: what a mode
// leaves in the heap and in the driver (a queue of frames, a heap grown and never trimmed)
// would change the next mode's figures. Its report goes nowhere; its figures come back
// through a file. False when it failed.
bool RunChild(const std::string& benchmark, bool glibcHeap, const std::string& minTime,
              std::map<std::string, double>* figures) {
  char path[] = "/tmp/mirage-bench-draw-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return false;
  close(fd);
  std::vector<std::string> args{"mirage-bench-draw", std::string("--results=") + path,
                                minTime, "--benchmark_filter=^" + benchmark + "/"};
  if (glibcHeap) args.push_back("--glibc-heap");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  int status = 0;
  const bool ran = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), environ) == 0 &&
                   waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  posix_spawn_file_actions_destroy(&actions);
  Results().erase(benchmark);
  if (ran) ReadResults(path);
  unlink(path);
  auto& runs = Results()[benchmark];
  if (!ran || runs.empty()) return false;
  *figures = runs.back();
  runs.clear();
  return true;
}

std::string gChildMinTime = "--benchmark_min_time=4";

// One benchmark of the report: the run of one child; its time is the child's frame time.
void BM_InChild(benchmark::State& state, const std::string& benchmark, bool glibcHeap) {
  std::map<std::string, double> figures;
  for (auto _ : state) {
    if (!RunChild(benchmark, glibcHeap, gChildMinTime, &figures)) {
      state.SkipWithError("the child process failed");
      return;
    }
    state.SetIterationTime(figures["frame_ms"] / 1000.0);
  }
  for (const auto& [name, value] : figures) state.counters[name] = value;
  Kept()[benchmark].push_back(figures);
}

}  // namespace

int main(int argc, char** argv) {
  // Started without --results, each benchmark of the report runs its frames in a child process
  // of its own (--results=FILE: where the child writes its figures; --glibc-heap: the heap
  // keeps glibc's own settings). --benchmark_min_time goes to the children (4 s unless given),
  // --benchmark_repetitions (3 unless given) is the number of children of each benchmark, and
  // every other flag is for the report.
  std::string results;
  bool glibcHeap = false;
  int repetitions = 3;  // of each benchmark of the report (--benchmark_repetitions)
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--results=", 0) == 0) results = arg.substr(arg.find('=') + 1);
    if (arg == "--glibc-heap") glibcHeap = true;
    if (arg.rfind("--benchmark_min_time=", 0) == 0) gChildMinTime = arg;
    if (arg.rfind("--benchmark_repetitions=", 0) == 0)
      repetitions = std::max(1, std::atoi(arg.c_str() + arg.find('=') + 1));
  }
  const Mode modes[] = {Mode::Before, Mode::BeforeFinish, Mode::AfterGlibcHeap, Mode::After,
                        Mode::AfterFinish};
  const bool child = !results.empty();
  if (child && glibcHeap) mirage::platformOptions().heapLeftToLibrary = true;
  std::vector<char*> args{argv[0]};
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  if (!child) args.push_back(interleave.data());
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--results=", 0) == 0 || arg == "--glibc-heap") continue;
    if (!child && arg.rfind("--benchmark_min_time=", 0) == 0) continue;
    args.push_back(argv[i]);
  }
  // In a child, a benchmark is its frames (wall time per frame); in the report, it is the
  // child process that runs them.
  auto add = [&](const std::string& name, bool glibcHeap, auto run) {
    if (child) {
      benchmark::RegisterBenchmark(name.c_str(), run)->Unit(benchmark::kMillisecond)->UseRealTime();
    } else {
      benchmark::RegisterBenchmark(name.c_str(), BM_InChild, name, glibcHeap)
          ->Unit(benchmark::kMillisecond)
          ->UseManualTime()
          ->Iterations(1)
          ->Repetitions(repetitions);
    }
  };
  for (Mode mode : modes)
    add(std::string("Frame/") + ModeName(mode), GlibcHeap(mode), [mode](benchmark::State& state) { BM_Frame(state, mode); });
  for (Mode mode : modes) {
    if (mode == Mode::AfterFinish) continue;
    add(std::string("FrameParts/") + ModeName(mode), GlibcHeap(mode),
        [mode](benchmark::State& state) { BM_FrameParts(state, mode, true); });
  }
  add(std::string("FrameParts/") + ModeName(Mode::After) + "-single", false,
      [](benchmark::State& state) { BM_FrameParts(state, Mode::After, false); });
  add(std::string("FrameParts/") + ModeName(Mode::After) + "-single-sky", false,
      [](benchmark::State& state) { BM_FrameParts(state, Mode::After, false, View::Sky); });
  add(std::string("FrameParts/") + ModeName(Mode::After) + "-single-sky-full-light", false,
      [](benchmark::State& state) { BM_FrameParts(state, Mode::After, false, View::SkyFullLight); });
  for (const DrawnSize& size : kSizes)
    add("FrameAtSize/" + SizeName(size), false, [size](benchmark::State& state) { BM_FrameAtSize(state, size); });
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (child) {
    WriteResults(results);
    GameShutdown();
  } else {
    Results() = Kept();
    PrintRatios();
  }
  return 0;
}
