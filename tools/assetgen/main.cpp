// mirage-assetgen OUTDIR: writes the game's assets (character, stage with its textures, blob
// shadow, player's ring, text font, camouflage shaders and sounds) into OUTDIR, creating it
// when needed.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "character.h"
#include "cli/command_line.h"
#include "font.h"
#include "icon.h"
#include "marker.h"
#include "mqo_writer.h"
#include "shaders.h"
#include "shadow.h"
#include "sounds.h"
#include "stage.h"
#include "textures.h"
#include "tga_writer.h"
#include "x_writer.h"

namespace {

// The sizes listed for N are typed out by hand and repeat kIconBitmapSides, so a change to that
// array needs the same change here.
const char kUsage[] =
    "usage: mirage-assetgen [--icon FILE.svg] [--icon-bitmaps DIR] [--] OUTDIR\n"
    "  writes the game's asset files into OUTDIR (created when missing): the character\n"
    "  DxChara.x, the stage ColTestStage.mqo with its textures, the blob shadow Shadow.tga, the\n"
    "  player's ring Marker.tga, the text font Font.tga, the window's icon Icon.tga, the\n"
    "  camouflage shader pair and the sounds Footstep.wav, Jump.wav, Landing.wav and Yard.wav.\n"
    "  Anything starting with '-' is an option; a folder whose name starts with '-' goes\n"
    "  after '--'.\n"
    "  --icon FILE.svg   also writes the game's desktop icon there\n"
    "  --icon-bitmaps DIR  also writes the icon as bitmaps mirage-N.tga into DIR (created\n"
    "                    when missing), N = 16, 24, 32, 48, 64, 192, 256 and 512 pixels a side\n";

// Replaces whatever the file held before. It does not create the folder, so createFolder has to
// run first for a new one. Binary mode keeps the bytes as they are, where Windows text mode would
// turn each LF into CRLF and spoil pictures and sounds.
bool writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing comes before the test because the last buffered bytes go out here, and a full disk may
  // show only now. A failed open is caught by the same test, since the stream stays in its failed
  // state through write and close.
  out.close();
  if (!out) {
    toolcli::printError("mirage-assetgen", "cannot write " + path.string());
    return false;
  }
  return true;
}

bool createFolder(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // The error code decides, not the return value of create_directories, which is also false when
  // the folder already exists.
  if (!ec) return true;
  toolcli::printError("mirage-assetgen", "cannot create " + dir.string() + ": " + ec.message());
  return false;
}

bool writeIconBitmaps(const std::filesystem::path& dir) {
  if (!createFolder(dir)) return false;
  bool ok = true;
  for (const int side : assetgen::kIconBitmapSides) {
    const std::string name = "mirage-" + std::to_string(side) + ".tga";
    // The write stands to the left of &&, so it runs even after an earlier failure: one bad file
    // does not stop the rest, yet ok stays false.
    ok = writeFile(dir / name, assetgen::formatTga(assetgen::buildIconPicture(side))) && ok;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  toolcli::CommandLine app{"mirage-assetgen"};
  std::string outdir;
  std::string icon;
  std::string iconBitmaps;
  app.option("OUTDIR", outdir).required();
  app.option("--icon", icon).check(toolcli::fileToWrite());
  app.option("--icon-bitmaps", iconBitmaps);
  // A negative result means carry on; zero or above is the exit code to end with at once.
  if (const int exit = toolcli::parse(app, kUsage, argc, argv); exit >= 0) return exit;
  const std::filesystem::path dir = outdir;
  // Without the folder no asset could be written, so this failure ends the run, while later ones
  // are only gathered in ok.
  if (!createFolder(dir)) return 1;
  using namespace assetgen;
  bool ok = writeFile(dir / "DxChara.x", formatXFile(buildCharacter()));
  ok = writeFile(dir / "ColTestStage.mqo", formatMqo(buildStage())) && ok;
  for (const StageTexture& t : buildStageTextures()) {
    ok = writeFile(dir / t.file, formatTga(t.picture)) && ok;
  }
  ok = writeFile(dir / "Shadow.tga", formatTga(buildShadow())) && ok;
  ok = writeFile(dir / "Font.tga", formatTga(buildFont())) && ok;
  ok = writeFile(dir / "Marker.tga", formatTga(buildMarker())) && ok;
  ok = writeFile(dir / "Icon.tga", formatTga(buildIconPicture())) && ok;
  // Both shader files hold plain GLSL text, whatever their extensions suggest.
  ok = writeFile(dir / "SkinMesh4_OpticalCamouflageVS.vso", camouflageVertexShader()) && ok;
  ok = writeFile(dir / "SkinMesh4_OpticalCamouflagePS.pso", camouflagePixelShader()) && ok;
  for (const SoundAsset& s : buildSounds()) ok = writeFile(dir / s.file, formatWav(s.rate, s.samples)) && ok;
  // This path is used as given, not taken relative to OUTDIR, and its folder must already exist.
  if (!icon.empty()) ok = writeFile(icon, buildIconSvg()) && ok;
  if (!iconBitmaps.empty()) ok = writeIconBitmaps(iconBitmaps) && ok;
  return ok ? 0 : 1;
}
