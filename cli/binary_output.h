// The tools' standard output and error byte for byte: on Windows the C library would turn
// every "\n" into "\r\n" (a trace or a query answer would differ from the Linux one); elsewhere
// there is nothing to do.
#pragma once

namespace toolcli {

// parse() calls it, before the tool prints anything.
void useBinaryStandardOutput();

}  // namespace toolcli
