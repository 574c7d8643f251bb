// The game's desktop icon, as a scalable picture: the checkered yard under a night sky and a
// character drawn as the camouflage shows it, a see-through outline.
#pragma once

#include <string>

namespace assetgen {

std::string buildIconSvg();

}  // namespace assetgen
