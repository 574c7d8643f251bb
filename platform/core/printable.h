// Text from the user or from a file made safe to print: a message (a Log.txt line, a tool's
// error) never sends raw control bytes (an escape sequence, a bell, a carriage return) to the
// terminal.
#pragma once

#include <string>
#include <string_view>

namespace mirage {

// The text with every byte that is not printable shown as \xHH: control characters (tab and
// newline too), DEL, and bytes that are not part of a well-formed UTF-8 character or encode one
// of the C1 controls. Printable ASCII and well-formed UTF-8 letters pass unchanged.
std::string printable(std::string_view text);

}  // namespace mirage
