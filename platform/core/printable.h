// Text from the user or from a file made safe to print: a message (a Log.txt line, a tool's
// error) never sends raw control bytes (an escape sequence, a bell, a carriage return) to the
// terminal.
#pragma once

#include <string>
#include <string_view>

namespace mirage {

// The text with every byte that is not printable shown as \xHH: control characters (tab and
// newline too), DEL, and bytes that are not part of a well-formed UTF-8 character or encode one
// of the C1 controls, an invisible character or one that changes the text's direction (zero
// width spaces and joiners, the direction marks, embeddings, overrides and isolates, the line
// and paragraph separators, the byte order mark). Printable ASCII and well-formed UTF-8
// letters pass unchanged.
std::string printable(std::string_view text);

// A word from the input as a message quotes it: the first 60 bytes (not cutting a UTF-8
// character in two) and "...", so that a 10 MB word does not make a 10 MB line.
std::string shortened(std::string_view word);

}  // namespace mirage
