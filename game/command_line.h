// The game's command line: --help, --version, --seed, --record, --trace, --fullscreen; then
// the game itself.
#pragma once

// Parses the arguments, sets the game up as they ask and runs it. Returns the exit code: 0
// after a game (or --help, --version), 1 when the game cannot start, 2 for a bad command line.
int GameCommandLine(int argc, char** argv);
