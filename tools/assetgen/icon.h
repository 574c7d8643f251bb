// The game's icon: the checkered yard under a night sky and a character drawn as the camouflage
// shows it, a see-through outline. One list of shapes, written two ways: as a scalable picture
// for desktops, and as bitmaps drawn by our own code at each size shown: the game's window,
// the Windows icon and the page's icons (those two only packed from our bitmaps, so that every
// place shows the same picture).
#pragma once

#include <string>

#include "tga_writer.h"

namespace assetgen {

constexpr int kIconSize = 64;  // the drawing's side in its own units

std::string buildIconSvg();
// The same shapes as a bitmap of size x size pixels, each pixel the mean of several samples.
Picture buildIconPicture(int size = kIconSize);

// The sides the icon is drawn at for Windows (256 for large views down to 16 for the title
// bar) and for the page (192 and 512, as browsers ask for installed pages).
constexpr int kIconBitmapSides[] = {16, 24, 32, 48, 64, 192, 256, 512};

}  // namespace assetgen
