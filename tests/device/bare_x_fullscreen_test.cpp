// Full screen on an X server with no window manager (Xvfb alone), and under an older manager
// that ignores SDL's full-screen request (twm): the window really covers the display, the
// picture is drawn at the window's size as the X server has it (not the mode SDL asked for),
// and leaving full screen puts the window back at its place and size. The device sees which of
// the two it is on.
#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>

#include "platform/core/platform_options.h"
#include "platform/device/sdl/x11_window.h"
#include "platform/gfx/gfx.h"
#include "platform/image/image.h"
#include "platform/platform.h"
#include "work_folder.h"

extern char** environ;

namespace {

class BareX : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* xvfb = "/usr/bin/Xvfb";
    if (!std::filesystem::exists(xvfb)) GTEST_SKIP() << "no Xvfb";
    // A display number of this process's own, so that suites side by side never share one.
    display_ = 200 + static_cast<int>(getpid() % 500);
    const std::string name = ":" + std::to_string(display_);
    char* args[] = {const_cast<char*>(xvfb), const_cast<char*>(name.c_str()),
                    const_cast<char*>("-screen"), const_cast<char*>("0"),
                    const_cast<char*>("1024x768x24"), const_cast<char*>("-nolisten"),
                    const_cast<char*>("tcp"), nullptr};
    ASSERT_EQ(posix_spawn(&server_, xvfb, nullptr, nullptr, args, environ), 0);
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(display_);
    for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i) usleep(50000);
    ASSERT_TRUE(std::filesystem::exists(socket)) << "Xvfb did not start";
    previousDisplay_ = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    previousDriver_ = std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
    setenv("DISPLAY", name.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // The machine's own settings (a window kept full screen, a place) are not this test's.
    useSettings(0);
  }
  void TearDown() override {
    libEnd();
    mirage::platformOptions() = {};
    if (server_ > 0) {
      kill(server_, SIGTERM);
      waitpid(server_, nullptr, 0);
    }
    setenv("DISPLAY", previousDisplay_.c_str(), 1);
    setenv("SDL_VIDEODRIVER", previousDriver_.c_str(), 1);
  }
  // F11 as the player presses it, then frames until the size drawn settles.
  void pressF11() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = SDL_SCANCODE_F11;
    SDL_PushEvent(&e);
    frames(10);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      pumpMessages();
      clearTarget(nullptr);
      present();
      usleep(20000);
    }
  }
  // The window's size as the X server has it.
  static std::pair<int, int> window() {
    int w = 0, h = 0;
    EXPECT_TRUE(mirage::x11WindowSize(SDL_GL_GetCurrentWindow(), &w, &h));
    return {w, h};
  }
  // The window's place and size as the X server has it (with no manager, its parent is the
  // root window, so x and y are on the display).
  static std::tuple<int, int, int, int> place() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    XWindowAttributes a{};
    if (!SDL_GetWindowWMInfo(SDL_GL_GetCurrentWindow(), &info) ||
        !XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a))
      ADD_FAILURE() << "no X window";
    return {a.x, a.y, a.width, a.height};
  }
  static std::pair<int, int> drawn() {
    int w = 0, h = 0;
    mirage::gfxDrawSize(&w, &h);
    return {w, h};
  }
  WorkFolder folder_;
  pid_t server_ = 0;
  int display_ = 0;
  std::string previousDisplay_, previousDriver_;
};

// The same X server with twm managing its windows (framed: a title bar above, borders).
class UnderTwm : public BareX {
 protected:
  void SetUp() override {
    BareX::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    const char* twm = "/usr/bin/twm";
    if (!std::filesystem::exists(twm)) GTEST_SKIP() << "no twm";
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    char* args[] = {const_cast<char*>(twm), nullptr};
    const int spawned = posix_spawn(&manager_, twm, &quiet, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&quiet);
    ASSERT_EQ(spawned, 0);
    // Running once it holds the root window's redirect (at most 10 s on a loaded machine).
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    bool managing = false;
    for (int i = 0; i < 200 && !managing; ++i) {
      XWindowAttributes root{};
      XGetWindowAttributes(display, DefaultRootWindow(display), &root);
      managing = (root.all_event_masks & SubstructureRedirectMask) != 0;
      if (!managing) usleep(50000);
    }
    XCloseDisplay(display);
    ASSERT_TRUE(managing) << "twm did not start";
  }
  void TearDown() override {
    libEnd();
    if (manager_ > 0) {
      kill(manager_, SIGTERM);
      waitpid(manager_, nullptr, 0);
    }
    BareX::TearDown();
  }
  // The window's drawing area on the display.
  static std::tuple<int, int, int, int> area() {
    SDL_Rect a{};
    EXPECT_TRUE(mirage::x11WindowArea(SDL_GL_GetCurrentWindow(), &a));
    return {a.x, a.y, a.w, a.h};
  }
  pid_t manager_ = 0;
};

TEST_F(BareX, FullScreenCoversTheDisplayAndComesBack) {
  ASSERT_EQ(setResolution("native"), 0);
  ASSERT_EQ(setWindowed(1), 0);
  ASSERT_EQ(libInit(), 0) << folder_.read("Log.txt");
  EXPECT_FALSE(mirage::x11HasWindowManager(SDL_GL_GetCurrentWindow()));
  frames(3);
  EXPECT_EQ(drawn(), std::make_pair(640, 480));
  pressF11();
  EXPECT_EQ(window(), std::make_pair(1024, 768));
  EXPECT_EQ(drawn(), std::make_pair(1024, 768)) << folder_.read("Log.txt");
  pressF11();
  EXPECT_EQ(window(), std::make_pair(640, 480));
  EXPECT_EQ(drawn(), std::make_pair(640, 480));
  libEnd();
}

TEST_F(BareX, StartedFullScreenItCoversTheDisplay) {
  ASSERT_EQ(setResolution("native"), 0);
  ASSERT_EQ(setWindowed(0), 0);
  ASSERT_EQ(libInit(), 0) << folder_.read("Log.txt");
  frames(5);
  EXPECT_EQ(window(), std::make_pair(1024, 768));
  EXPECT_EQ(drawn(), std::make_pair(1024, 768));
  pressF11();
  EXPECT_EQ(window(), std::make_pair(640, 480));
  EXPECT_EQ(drawn(), std::make_pair(640, 480));
  libEnd();
}

// twm frames the window and moves the frame where the window is asked to go: the device sees
// the manager, and still puts the drawing area itself over the whole display and back.
TEST_F(UnderTwm, FullScreenCoversTheDisplayAndComesBack) {
  ASSERT_EQ(setResolution("native"), 0);
  ASSERT_EQ(setWindowed(1), 0);
  ASSERT_EQ(libInit(), 0) << folder_.read("Log.txt");
  EXPECT_TRUE(mirage::x11HasWindowManager(SDL_GL_GetCurrentWindow()));
  EXPECT_FALSE(mirage::x11ManagerDoesFullScreen(SDL_GL_GetCurrentWindow()));
  frames(30);  // twm has framed and placed it
  const auto windowed = area();
  EXPECT_EQ(std::get<2>(windowed), 640);
  EXPECT_EQ(std::get<3>(windowed), 480);
  pressF11();
  EXPECT_EQ(area(), std::make_tuple(0, 0, 1024, 768)) << folder_.read("Log.txt");
  EXPECT_EQ(drawn(), std::make_pair(1024, 768));
  pressF11();
  EXPECT_EQ(area(), windowed);
  EXPECT_EQ(drawn(), std::make_pair(640, 480));
  libEnd();
  ASSERT_EQ(setResolution("auto"), 0);
}

// The settings keep the window full screen and its windowed place: the window opens over the
// display, and F11 puts it where and as large as the settings keep it.
TEST_F(BareX, FullScreenKeptBySettingsComesBackToTheKeptPlace) {
  const std::string previousConfig = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
  setenv("XDG_CONFIG_HOME", folder_.path().c_str(), 1);
  std::filesystem::create_directories(std::filesystem::path(folder_.path()) / "mirage");
  std::ofstream(std::filesystem::path(folder_.path()) / "mirage" / "settings.ini")
      << "window.x = 100\nwindow.y = 50\nwindow.width = 800\nwindow.height = 600\n"
         "window.fullscreen = 1\n";
  useSettings(1);
  ASSERT_EQ(setResolution("native"), 0);
  ASSERT_EQ(setWindowed(1), 0);
  ASSERT_EQ(libInit(), 0) << folder_.read("Log.txt");
  frames(5);
  EXPECT_EQ(place(), std::make_tuple(0, 0, 1024, 768)) << folder_.read("Log.txt");
  EXPECT_EQ(drawn(), std::make_pair(1024, 768));
  pressF11();
  EXPECT_EQ(place(), std::make_tuple(100, 50, 800, 600));
  EXPECT_EQ(drawn(), std::make_pair(800, 600));
  // And it stays there once the time a window manager is given to place a window has passed
  // (with none, nothing may move it again).
  frames(30);
  EXPECT_EQ(place(), std::make_tuple(100, 50, 800, 600)) << folder_.read("Log.txt");
  libEnd();
  setenv("XDG_CONFIG_HOME", previousConfig.c_str(), 1);
  if (previousConfig.empty()) unsetenv("XDG_CONFIG_HOME");
}

// The window carries the game's icon (the generator's bitmap) for the desktop to show: the X
// server holds it as the window's _NET_WM_ICON, pixel for pixel.
TEST_F(BareX, TheWindowCarriesTheGamesIcon) {
  const std::string icon = std::string(MIRAGE_BINARY_DIR) + "/assets/Icon.tga";
  std::filesystem::copy_file(icon, std::filesystem::path(folder_.path()) / "Icon.tga");
  std::string error;
  const auto picture = mirage::decodeImageFile(icon, &error);
  ASSERT_TRUE(picture) << error;
  ASSERT_EQ(setWindowed(1), 0);
  ASSERT_EQ(libInit(), 0) << folder_.read("Log.txt");
  frames(2);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  ASSERT_TRUE(SDL_GetWindowWMInfo(SDL_GL_GetCurrentWindow(), &info));
  Display* display = info.info.x11.display;
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  ASSERT_EQ(XGetWindowProperty(display, info.info.x11.window,
                               XInternAtom(display, "_NET_WM_ICON", False), 0, 1 << 20, False,
                               XA_CARDINAL, &type, &format, &items, &after, &data),
            Success);
  ASSERT_NE(data, nullptr) << "the window has no icon";
  // Width, height, then one ARGB pixel each (32-bit values held in longs).
  const auto* values = reinterpret_cast<const unsigned long*>(data);
  ASSERT_EQ(items, 2u + 64u * 64u);
  EXPECT_EQ(values[0], 64u);
  EXPECT_EQ(values[1], 64u);
  int differing = 0;
  for (int i = 0; i < 64 * 64; ++i) {
    const uint8_t* p = &picture->rgba[static_cast<size_t>(i) * 4];
    const unsigned long argb = (static_cast<unsigned long>(p[3]) << 24) | (p[0] << 16) | (p[1] << 8) | p[2];
    if ((values[2 + i] & 0xffffffffUL) != argb) ++differing;
  }
  EXPECT_EQ(differing, 0);
  XFree(data);
}

}  // namespace
