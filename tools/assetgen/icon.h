// The game's icon: the checkered yard under a night sky and a character drawn as the camouflage
// shows it, a see-through outline. One list of shapes, written two ways: as a scalable picture
// for desktops (and the Windows icon and the page's icons, which are rendered from it), and as
// a bitmap the game's window shows.
#pragma once

#include <string>

#include "tga_writer.h"

namespace assetgen {

constexpr int kIconSize = 64;  // the drawing's side in its own units

std::string buildIconSvg();
// The same shapes as a bitmap of size x size pixels, each pixel the mean of several samples.
Picture buildIconPicture(int size = kIconSize);

}  // namespace assetgen
