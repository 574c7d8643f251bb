// Entry point: WinMain on Windows, main elsewhere; both read the command line and run the game.
#include "game/command_line.h"

#ifdef _WIN32
#include <stdlib.h>
#include <windows.h>
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return GameCommandLine(__argc, __argv); }
#else
int main(int argc, char** argv) { return GameCommandLine(argc, argv); }
#endif
