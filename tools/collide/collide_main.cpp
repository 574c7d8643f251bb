// mirage-collide MODEL [--grid X Y Z]: loads the model, builds its collision data over an
// X x Y x Z grid (32 8 32, as the game does, unless given) and answers one query per line of
// standard input (see collide_queries.h). A malformed line is reported on stderr as
// "error: line N: reason" and the tool goes on with the next line, then exits with 1. Bad
// arguments exit with 2, a model that does not load with 1.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/output_files.h"
#include "collide_queries.h"
#include "platform/platform_tools.h"
#include "tools/common/printable.h"

namespace {

const char kUsage[] =
    "usage: mirage-collide [--grid X Y Z] [--] MODEL < QUERIES\n"
    "  builds the collision data of the .x or .mqo MODEL as the game does and answers one query\n"
    "  per line of standard input:\n"
    "    sphere CX CY CZ R             the polygons the sphere touches: 'COUNT P0 P1 ...'\n"
    "    capsule AX AY AZ BX BY BZ R   the same for the capsule from A to B with radius R\n"
    "    list                          one line per polygon: number, three corners, normal\n"
    "  Polygon numbers are ascending; blank lines give no answer. A malformed line is reported\n"
    "  on stderr as 'error: line N: reason', the tool goes on and exits with 1.\n"
    "  --grid X Y Z   cells of the grid along x, y and z (1 to 4096 each, at most 67108864 in\n"
    "                 all; default 32 8 32, as the game uses)\n"
    "Exit 1 when the model does not load, 2 for a bad command line.\n";

}  // namespace

int main(int argc, char** argv) {
  toolcli::CommandLine app{"mirage-collide"};
  std::string file;
  std::vector<int> grid = {32, 8, 32};
  app.option("MODEL", file).required();
  app.option("--grid", grid).expected(3).check(toolcli::wholeNumber(1, 4096));
  if (const int exit = toolcli::parse(app, kUsage, argc, argv); exit >= 0) return exit;
  const long long cells = 1LL * grid[0] * grid[1] * grid[2];
  if (cells > mirage::kMaxCollisionCells) {
    return toolcli::refuse(app, kUsage,
                           "--grid " + std::to_string(grid[0]) + " " + std::to_string(grid[1]) +
                               " " + std::to_string(grid[2]) + " is " + std::to_string(cells) +
                               " cells, more than the " +
                               std::to_string(mirage::kMaxCollisionCells) +
                               " a collision grid holds");
  }

  // The loader explains a failure on stderr itself (file and reason).
  const int model = loadModel(file.c_str());
  if (model < 0) {
    toolcli::printError("mirage-collide", "cannot load " + file);
    return 1;
  }
  if (setupCollision(model, -1, grid[0], grid[1], grid[2]) < 0) {
    toolcli::printError("mirage-collide", "cannot build collision data for " + file);
    return 1;
  }

  std::string line, out, reason;
  bool badLine = false;
  for (long lineNo = 1; std::getline(std::cin, line); ++lineNo) {
    if (!mirage::answerQueryLine(model, line, &out, &reason)) {
      std::fflush(stdout);
      std::fprintf(stderr, "error: line %ld: %s\n", lineNo, toolcli::printable(reason).c_str());
      badLine = true;
      continue;
    }
    std::fputs(out.c_str(), stdout);
    if (std::fflush(stdout) != 0) break;  // the answers cannot be written: said below
  }
  deleteModel(model);
  if (!toolcli::standardOutputWritten("mirage-collide")) return 1;
  return badLine ? 1 : 0;
}
