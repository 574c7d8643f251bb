// The tools' messages made printable: the platform's printable(), which Log.txt uses too.
#pragma once

#include "platform/platform_tools.h"

namespace toolcli {

using mirage::printable;

}  // namespace toolcli
