#include "icon.h"

#include <cstdio>

namespace assetgen {

namespace {

// One square of the yard's checker, drawn in perspective toward a horizon at y = 36: rows get
// flatter and narrower as they go back.
std::string floorTile(int column, int row) {
  const double horizon = 36, bottom = 58;
  const auto depth = [&](int r) { return horizon + (bottom - horizon) * (r / 4.0) * (r / 4.0); };
  const auto across = [&](int c, double y) {
    const double spread = (y - horizon) / (bottom - horizon);
    const double x = 32 + (c - 3) * 16 * (0.35 + 0.65 * spread);
    return x < 4 ? 4 : x > 60 ? 60 : x;  // inside the icon's rounded frame
  };
  const double y0 = depth(row), y1 = depth(row + 1);
  char path[256];
  std::snprintf(path, sizeof path,
                "<path d=\"M%.2f %.2fL%.2f %.2fL%.2f %.2fL%.2f %.2fZ\" fill=\"%s\"/>\n",
                across(column, y0), y0, across(column + 1, y0), y0, across(column + 1, y1), y1,
                across(column, y1), y1, (column + row) % 2 ? "#c8c2b0" : "#5a6470");
  return path;
}

}  // namespace

std::string buildIconSvg() {
  std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" "
      "viewBox=\"0 0 64 64\">\n"
      "<rect width=\"64\" height=\"64\" rx=\"10\" fill=\"#1c2a3c\"/>\n"
      "<rect x=\"4\" y=\"24\" width=\"56\" height=\"12\" fill=\"#38506e\"/>\n";
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 6; ++column) svg += floorTile(column, row);
  // The character: head, body and legs, filled faintly and outlined, as the camouflage bends
  // the yard seen through it.
  svg +=
      "<g fill=\"#9fe8ff\" fill-opacity=\"0.25\" stroke=\"#d8f6ff\" stroke-width=\"1.5\" "
      "stroke-linejoin=\"round\">\n"
      "<circle cx=\"32\" cy=\"15\" r=\"5.5\"/>\n"
      "<path d=\"M25 22h14l3 16h-6l-1 16h-4l-1-12-1 12h-4l-1-16h-6z\"/>\n"
      "</g>\n"
      "<ellipse cx=\"32\" cy=\"55\" rx=\"9\" ry=\"2.5\" fill=\"#000\" fill-opacity=\"0.35\"/>\n"
      "</svg>\n";
  return svg;
}

}  // namespace assetgen
