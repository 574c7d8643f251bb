// Placeholders for the system operations until the window and input land.
#include "platform/core/log.h"
#include "platform/platform.h"

int setWindowed(int) { return 0; }
int libInit() {
  mirage::logOpen();
  mirage::logLine("mirage: window and input are not built yet");
  return -1;
}
int libEnd() { return 0; }
int pumpMessages() { return -1; }
int keyDown(int) { return 0; }
int readPad(int) { return 0; }
int present() { return 0; }
