// The game's text font: a bitmap of 16 x 6 cells, printable ASCII from space to '~' row by row,
// and a replacement glyph in the last cell for everything else.
#pragma once

#include "tga_writer.h"

namespace assetgen {

// A cell is 6 x 10 pixels: the glyph in the top left 5 x 9 (capitals 7 high, descenders two
// more), one column and one row of space. White, with the ink in alpha.
constexpr int kFontCellWidth = 6;
constexpr int kFontCellHeight = 10;
constexpr int kFontColumns = 16;
constexpr int kFontRows = 6;

Picture buildFont();

}  // namespace assetgen
