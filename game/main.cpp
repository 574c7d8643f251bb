// Entry point: WinMain on Windows, main elsewhere; both run the game.
#include "game/game.h"

#ifdef _WIN32
#include <windows.h>
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return GameMain(); }
#else
int main() { return GameMain(); }
#endif
