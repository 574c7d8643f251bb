// mirage-bench-load: how long loading each model takes (read, parse, build meshes, decode
// textures): the test files written by other tools and, once generated, the game's own.
// Beside each load, its floor: the file read into memory and every number in it converted
// with std::from_chars, which no reader of the text can beat by much.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform_tools.h"

namespace {

namespace fs = std::filesystem;

void loadOne(benchmark::State& state, const std::string& path) {
  size_t triangles = 0;
  for (auto _ : state) {
    std::string error;
    auto model = mirage::loadModelData(path, &error);
    if (!model) {
      state.SkipWithError(error.c_str());
      return;
    }
    triangles = 0;
    for (const auto& mesh : model->meshes) triangles += mesh.indices.size() / 3;
    benchmark::DoNotOptimize(model);
  }
  state.counters["triangles"] = static_cast<double>(triangles);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(fs::file_size(path)));
}

// The floor of a load: the bytes read as the loader reads them, and each run of characters
// that can start a number converted where it stands.
void parseFloor(benchmark::State& state, const std::string& path) {
  size_t numbers = 0;
  for (auto _ : state) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
      state.SkipWithError("cannot open the file");
      return;
    }
    std::fseek(f, 0, SEEK_END);
    std::vector<char> bytes(static_cast<size_t>(std::ftell(f)));
    std::fseek(f, 0, SEEK_SET);
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    const char* p = bytes.data();
    const char* end = p + got;
    double sum = 0;
    numbers = 0;
    while (p < end) {
      const char c = *p;
      if ((c >= '0' && c <= '9') || c == '-' || c == '.') {
        double v;
        const auto r = std::from_chars(p, end, v);
        if (r.ec == std::errc()) {
          sum += v;
          ++numbers;
          p = r.ptr;
          continue;
        }
      }
      ++p;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["numbers"] = static_cast<double>(numbers);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(fs::file_size(path)));
}

std::vector<std::string> modelFiles() {
  std::vector<std::string> files;
  std::error_code ec;
  for (const char* sub : {"x", "mqo"}) {
    const fs::path dir = fs::path(MIRAGE_TESTDATA_DIR) / sub;
    if (!fs::is_directory(dir, ec)) continue;
    for (const auto& e : fs::directory_iterator(dir)) {
      std::string ext = e.path().extension().string();
      std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
      // The malformed test file is refused by design; it has no load time.
      if ((ext == ".x" || ext == ".mqo") &&
          e.path().filename().string().find("malformed") == std::string::npos)
        files.push_back(e.path().string());
    }
  }
  std::sort(files.begin(), files.end());
  // The game's own models, when the asset generator has written them.
  for (const char* name : {"DxChara.x", "ColTestStage.mqo"}) {
    const fs::path p = fs::path(MIRAGE_BINARY_DIR) / "assets" / name;
    if (fs::exists(p, ec)) files.push_back(p.string());
  }
  return files;
}

// Generated text .x files of about 3 MB: one mesh of 100,000 vertices followed by 60,000
// small children of one kind, each giving one vertex or face its value, against a file of the
// same size that is only vertices and faces. Loading should cost what the file holds, so the
// three kinds of children should load about as fast as the plain file.
std::string generatedMesh(const std::string& kind) {
  constexpr int kVertices = 100000, kChildren = 60000;
  const int vertices = kind == "plain" ? 3 * kVertices : kVertices;
  std::string x = "xof 0302txt 0064\nMesh {\n" + std::to_string(vertices) + ";\n";
  for (int i = 0; i < vertices; ++i) x += std::to_string(i % 97) + ";1;" + std::to_string(i % 89) + ";,";
  x.back() = ';';
  const int faces = vertices / 3;
  x += "\n" + std::to_string(faces) + ";\n";
  for (int f = 0; f < faces; ++f) {
    x += "3;" + std::to_string(3 * f) + "," + std::to_string(3 * f + 1) + "," +
         std::to_string(3 * f + 2) + ";" + (f + 1 < faces ? "," : ";");
  }
  x += "\n";
  for (int c = 0; c < kChildren && kind != "plain"; ++c) {
    const std::string at = std::to_string(c % kVertices);
    if (kind == "uv") x += "MeshTextureCoords{1;0.5;0.25;;}\n";
    if (kind == "colours") x += "MeshVertexColors{1;" + at + ";1;0;0;1;;}\n";
    if (kind == "materials") x += "MeshMaterialList{1;1;0;;Material{1;1;1;1;;5;0;0;0;;0;0;0;;}}\n";
  }
  return x + "}\n";
}

void loadGenerated(benchmark::State& state, const std::string& kind) {
  const std::string text = generatedMesh(kind);
  for (auto _ : state) {
    std::string error;
    auto model = mirage::parseModelMemory(reinterpret_cast<const uint8_t*>(text.data()),
                                          text.size(), "generated.x", &error);
    if (!model) {
      state.SkipWithError(error.c_str());
      return;
    }
    benchmark::DoNotOptimize(model);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
}

}  // namespace

int main(int argc, char** argv) {
  mirage::logOpen("/dev/null");  // missing test textures are expected here
  for (const std::string& file : modelFiles()) {
    const std::string label =
        fs::path(file).parent_path().filename().string() + "/" + fs::path(file).filename().string();
    benchmark::RegisterBenchmark(("load/" + label).c_str(), [file](benchmark::State& s) {
      loadOne(s, file);
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("floor/" + label).c_str(), [file](benchmark::State& s) {
      parseFloor(s, file);
    })->Unit(benchmark::kMicrosecond);
  }
  for (const char* kind : {"plain", "uv", "colours", "materials"}) {
    benchmark::RegisterBenchmark((std::string("children/") + kind).c_str(),
                                 [kind](benchmark::State& s) { loadGenerated(s, kind); })
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  mirage::logClose();
  return 0;
}
