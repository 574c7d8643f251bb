// The tools' messages made printable: the platform's printable(), which Log.txt uses too.
#pragma once

#include "platform/core/printable.h"

namespace toolcli {

using mirage::printable;

}  // namespace toolcli
