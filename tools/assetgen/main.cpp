// mirage-assetgen OUTDIR: writes the game's assets (character, stage with its textures, blob
// shadow and camouflage shaders) into OUTDIR, creating it when needed.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "character.h"
#include "mqo_writer.h"
#include "shaders.h"
#include "shadow.h"
#include "stage.h"
#include "textures.h"
#include "tga_writer.h"
#include "x_writer.h"

namespace {

bool writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "mirage-assetgen: cannot write %s\n", path.string().c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mirage-assetgen OUTDIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "mirage-assetgen: cannot create %s: %s\n", dir.string().c_str(),
                 ec.message().c_str());
    return 1;
  }
  using namespace assetgen;
  bool ok = writeFile(dir / "DxChara.x", formatXFile(buildCharacter()));
  ok = writeFile(dir / "ColTestStage.mqo", formatMqo(buildStage())) && ok;
  for (const StageTexture& t : buildStageTextures()) {
    ok = writeFile(dir / t.file, formatTga(t.picture)) && ok;
  }
  ok = writeFile(dir / "Shadow.tga", formatTga(buildShadow())) && ok;
  ok = writeFile(dir / "SkinMesh4_OpticalCamouflageVS.vso", camouflageVertexShader()) && ok;
  ok = writeFile(dir / "SkinMesh4_OpticalCamouflagePS.pso", camouflagePixelShader()) && ok;
  return ok ? 0 : 1;
}
