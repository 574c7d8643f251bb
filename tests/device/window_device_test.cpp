// The window device through the public operations: keys fed as SDL key events, pads as SDL
// virtual joysticks, focus and close as window events. Runs on the offscreen video driver.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/core/platform_options.h"
#include "platform/gfx/gfx.h"
#include "platform/platform.h"
#include "platform/sound/sound_output.h"
#include "support/portable.h"
#include "work_folder.h"

namespace {

class WindowDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    mirage::platformOptions().window = mirage::WindowOptions{false, true};
    ASSERT_EQ(setWindowed(1), 0);
    ASSERT_EQ(libInit(), 0);
    ASSERT_EQ(pumpMessages(), 0);
  }
  void TearDown() override {
    while (!attached_.empty()) unplug(attached_.front());
    libEnd();
  }

  // Detaches the virtual joystick (device indexes shift as others go, instance ids do not).
  void unplug(SDL_JoystickID instance) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == instance) SDL_JoystickDetachVirtual(i);
    std::erase(attached_, instance);
  }

  // A plain joystick: 2 axes, 24 buttons and a hat.
  SDL_Joystick* attachRawJoystick() {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 24, 1);
    return open(index);
  }

  // A joystick SDL recognises as a game controller (XInput layout).
  SDL_Joystick* attachController() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.name = "test controller";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_TRUE(SDL_IsGameController(index));
    return open(index);
  }

  SDL_Joystick* open(int index) {
    EXPECT_GE(index, 0) << SDL_GetError();
    // Our own handle, to drive the virtual device's state.
    SDL_Joystick* j = SDL_JoystickOpen(index);
    EXPECT_NE(j, nullptr) << SDL_GetError();
    attached_.push_back(SDL_JoystickInstanceID(j));
    EXPECT_EQ(pumpMessages(), 0);
    return j;
  }

  static void key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    SDL_PushEvent(&e);
  }

  static void windowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    SDL_PushEvent(&e);
  }

  // The pad's state after the events have been handled.
  static int padAfterPump(int which) {
    EXPECT_EQ(pumpMessages(), 0);
    return readPad(which);
  }

  WorkFolder folder_;
  std::vector<SDL_JoystickID> attached_;
};

TEST_F(WindowDevice, KeysFromEventsReachKeyDownAndTheMask) {
  EXPECT_EQ(keyDown(KeyEscape), 0);
  key(SDL_SCANCODE_ESCAPE, true);
  key(SDL_SCANCODE_LSHIFT, true);
  key(SDL_SCANCODE_LEFT, true);
  key(SDL_SCANCODE_RIGHT, true);
  EXPECT_EQ(padAfterPump(0x1001), 0x1000 | 0x02 | 0x04);
  EXPECT_EQ(keyDown(KeyEscape), 1);
  EXPECT_EQ(keyDown(KeyLeftShift), 1);
  key(SDL_SCANCODE_ESCAPE, false);
  key(SDL_SCANCODE_LEFT, false);
  EXPECT_EQ(padAfterPump(0x1001), 0x04);
  EXPECT_EQ(keyDown(KeyEscape), 0);
  EXPECT_EQ(keyDown(-1), 0);
  EXPECT_EQ(keyDown(0x100), 0);
}

TEST_F(WindowDevice, RawJoystickButtonsAxesAndHat) {
  SDL_Joystick* j = attachRawJoystick();
  EXPECT_EQ(padAfterPump(1), 0);
  for (int k = 1; k <= 24; ++k) {
    SDL_JoystickSetVirtualButton(j, k - 1, SDL_PRESSED);
    EXPECT_EQ(padAfterPump(1), 1 << (k + 3)) << "button " << k;
    SDL_JoystickSetVirtualButton(j, k - 1, SDL_RELEASED);
  }
  struct Stick {
    Sint16 x, y;
    int bits;
  } sticks[] = {
      {0, 0, 0},         {-11000, 11000, 0},  // inside the dead zone
      {-32768, 0, 0x02}, {32767, 0, 0x04},     {0, -20000, 0x08},
      {0, 20000, 0x01},  {20000, 20000, 0x05},
  };
  for (const Stick& s : sticks) {
    SDL_JoystickSetVirtualAxis(j, 0, s.x);
    SDL_JoystickSetVirtualAxis(j, 1, s.y);
    EXPECT_EQ(padAfterPump(1), s.bits) << s.x << "," << s.y;
  }
  SDL_JoystickSetVirtualAxis(j, 0, 0);
  SDL_JoystickSetVirtualAxis(j, 1, 0);
  SDL_JoystickSetVirtualHat(j, 0, SDL_HAT_LEFTUP);
  EXPECT_EQ(padAfterPump(1), 0);
  SDL_JoystickClose(j);
}

TEST_F(WindowDevice, ControllerUsesXInputNumberingAndIgnoresTheDpad) {
  SDL_Joystick* j = attachController();
  const struct {
    SDL_GameControllerButton button;
    int bits;
  } buttons[] = {
      {SDL_CONTROLLER_BUTTON_A, 0x10},
      {SDL_CONTROLLER_BUTTON_B, 0x20},
      {SDL_CONTROLLER_BUTTON_X, 0x40},
      {SDL_CONTROLLER_BUTTON_Y, 0x80},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0x100},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0x200},
      {SDL_CONTROLLER_BUTTON_BACK, 0x400},
      {SDL_CONTROLLER_BUTTON_LEFTSTICK, 0x1000},
      {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 0x2000},
      {SDL_CONTROLLER_BUTTON_GUIDE, 0},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, 0},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0},
  };
  for (const auto& b : buttons) {
    SDL_JoystickSetVirtualButton(j, b.button, SDL_PRESSED);
    EXPECT_EQ(padAfterPump(1), b.bits) << SDL_GameControllerGetStringForButton(b.button);
    SDL_JoystickSetVirtualButton(j, b.button, SDL_RELEASED);
  }
  // Start pauses (the pump waits) until it is pressed again; it still sets button 8's bit.
  std::atomic<bool> resumed{false};
  SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
  std::thread other([&] {
    SDL_Delay(100);
    resumed = true;
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_START, SDL_RELEASED);
    // Press again only once the waiting pump has taken the release in: a release and a press
    // both between two of its looks would read as Start still held, and the pause would hold.
    for (int waited = 0; SDL_JoystickGetButton(j, SDL_CONTROLLER_BUTTON_START) && waited < 5000;
         waited += 5)
      SDL_Delay(5);
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
  });
  EXPECT_EQ(padAfterPump(1), 0x800);
  EXPECT_TRUE(resumed) << "pumpMessages returned while paused";
  other.join();
  SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_START, SDL_RELEASED);
  EXPECT_EQ(padAfterPump(1), 0);

  // The left stick moves; the right stick and the triggers do not.
  SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_RIGHTX, 32767);
  SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
  EXPECT_EQ(padAfterPump(1), 0);
  SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  EXPECT_EQ(padAfterPump(1), 0x02 | 0x08);
  SDL_JoystickClose(j);
}

TEST_F(WindowDevice, KeyboardOrPadAndTheSelection) {
  SDL_Joystick* j = attachRawJoystick();
  SDL_JoystickSetVirtualAxis(j, 0, 32767);          // stick right
  SDL_JoystickSetVirtualButton(j, 2, SDL_PRESSED);  // button 3
  key(SDL_SCANCODE_LEFT, true);
  key(SDL_SCANCODE_Z, true);
  EXPECT_EQ(padAfterPump(0x1001), 0x02 | 0x04 | 0x10 | 0x40);
  EXPECT_EQ(readPad(0x1000), 0x02 | 0x10);  // keyboard only
  EXPECT_EQ(readPad(1), 0x04 | 0x40);       // pad only
  EXPECT_EQ(readPad(0x1002), 0x02 | 0x10);  // there is no second pad
  SDL_JoystickClose(j);
}

TEST_F(WindowDevice, PadsPluggedAndUnpluggedWhileRunning) {
  EXPECT_EQ(padAfterPump(0x1001), 0);  // no pad: the keyboard alone
  SDL_Joystick* first = attachRawJoystick();
  SDL_Joystick* second = attachRawJoystick();
  SDL_JoystickSetVirtualButton(first, 0, SDL_PRESSED);
  SDL_JoystickSetVirtualButton(second, 1, SDL_PRESSED);
  EXPECT_EQ(padAfterPump(1), 0x10);
  EXPECT_EQ(readPad(2), 0x20);
  const SDL_JoystickID firstId = SDL_JoystickInstanceID(first);
  const SDL_JoystickID secondId = SDL_JoystickInstanceID(second);
  SDL_JoystickClose(first);
  unplug(firstId);
  EXPECT_EQ(padAfterPump(1), 0x20);  // the one still plugged in is pad 1 now
  EXPECT_EQ(readPad(2), 0);
  SDL_JoystickClose(second);
  unplug(secondId);
  EXPECT_EQ(padAfterPump(1), 0);
  SDL_Joystick* again = attachRawJoystick();
  SDL_JoystickSetVirtualButton(again, 3, SDL_PRESSED);
  EXPECT_EQ(padAfterPump(1), 0x80);
  SDL_JoystickClose(again);
}

TEST_F(WindowDevice, WaitsWhileInTheBackground) {
  std::atomic<bool> refocused{false};
  windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  std::thread other([&] {
    SDL_Delay(100);
    refocused = true;
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  });
  EXPECT_EQ(pumpMessages(), 0);
  EXPECT_TRUE(refocused) << "pumpMessages returned while the window was in the background";
  other.join();

  // A close while in the background ends the wait, and every later pump reports it.
  windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  windowEvent(SDL_WINDOWEVENT_CLOSE);
  EXPECT_EQ(pumpMessages(), -1);
  EXPECT_EQ(pumpMessages(), -1);
}

TEST_F(WindowDevice, AKeyTappedBetweenTwoFramesIsHeldForOne) {
  key(SDL_SCANCODE_ESCAPE, true);
  key(SDL_SCANCODE_ESCAPE, false);
  key(SDL_SCANCODE_Z, true);
  key(SDL_SCANCODE_Z, false);
  EXPECT_EQ(padAfterPump(0x1000), 0x1000 | 0x10);
  EXPECT_EQ(keyDown(KeyEscape), 1);
  EXPECT_EQ(padAfterPump(0x1000), 0);  // and released in the next
  EXPECT_EQ(keyDown(KeyEscape), 0);
  // Held over several frames, released between two: seen until the frame of the release.
  key(SDL_SCANCODE_LEFT, true);
  EXPECT_EQ(padAfterPump(0x1000), 0x02);
  EXPECT_EQ(padAfterPump(0x1000), 0x02);
  key(SDL_SCANCODE_LEFT, false);
  EXPECT_EQ(padAfterPump(0x1000), 0);
}

TEST_F(WindowDevice, MouseWithTheRightButtonAndTheRightStickTurnTheCamera) {
  const auto drag = [](int dx, int dy, Uint32 buttons) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.state = buttons;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    SDL_PushEvent(&e);
  };
  drag(40, 0, 0);  // no button: the mouse only moves
  EXPECT_EQ(pumpMessages(), 0);
  EXPECT_EQ(readCameraTurn(), 0);
  drag(8, -8, SDL_BUTTON_RMASK);
  EXPECT_EQ(pumpMessages(), 0);
  EXPECT_EQ(readCameraTurn(), 0x04 | 0x08);  // right and up
  EXPECT_EQ(pumpMessages(), 0);
  EXPECT_EQ(readCameraTurn(), 0);  // the rest is less than a step
  drag(0, 8, SDL_BUTTON_LMASK);
  EXPECT_EQ(pumpMessages(), 0);
  EXPECT_EQ(readCameraTurn(), 0);

  SDL_Joystick* j = attachController();
  SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_RIGHTX, -32768);
  SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_RIGHTY, 32767);
  EXPECT_EQ(padAfterPump(1), 0);  // the right stick moves nobody
  EXPECT_EQ(readCameraTurn(), 0x02 | 0x01);
  SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_RIGHTX, 5000);  // inside the dead zone
  SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_RIGHTY, 0);
  EXPECT_EQ(pumpMessages(), 0);
  EXPECT_EQ(readCameraTurn(), 0);
  SDL_JoystickClose(j);
}

TEST_F(WindowDevice, F11AndAltEnterSwitchFullScreen) {
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  ASSERT_NE(window, nullptr);
  const auto fullscreen = [&] { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0; };
  EXPECT_FALSE(fullscreen());
  EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE, 0u);
  key(SDL_SCANCODE_F11, true);
  EXPECT_EQ(pumpMessages(), 0);
  EXPECT_TRUE(fullscreen());
  EXPECT_EQ(keyDown(0x57), 0);  // the switch is not a key the game sees
  key(SDL_SCANCODE_F11, false);
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_RETURN;
  e.key.keysym.mod = KMOD_LALT;
  SDL_PushEvent(&e);
  EXPECT_EQ(pumpMessages(), 0);
  EXPECT_FALSE(fullscreen());
}

TEST_F(WindowDevice, PausedByPUntilPressedAgainOrEscape) {
  struct Row {
    const char* what;
    SDL_Scancode resume;
    int escapeAfter;
  } rows[] = {{"P again", SDL_SCANCODE_P, 0}, {"Escape, which then quits", SDL_SCANCODE_ESCAPE, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // A step shown before the pause starts the beat, and a late one leaves the next undrawn.
    ASSERT_EQ(present(), 0);
    SDL_Delay(50);
    ASSERT_EQ(present(), 0);
    EXPECT_TRUE(mirage::gfxFrameUndrawn());
    std::atomic<bool> resumed{false};
    key(SDL_SCANCODE_P, true);
    key(SDL_SCANCODE_P, false);
    std::thread other([&] {
      SDL_Delay(100);
      resumed = true;
      key(row.resume, true);
    });
    EXPECT_EQ(pumpMessages(), 0);
    EXPECT_TRUE(resumed) << "pumpMessages returned while paused";
    other.join();
    // The paused time is not caught up: the step the game goes on with is shown, and so is
    // the next.
    EXPECT_FALSE(mirage::gfxFrameUndrawn()) << "the first step after a pause left undrawn";
    ASSERT_EQ(present(), 0);
    EXPECT_FALSE(mirage::gfxFrameUndrawn()) << "steps left undrawn to catch up a pause";
    EXPECT_EQ(keyDown(KeyEscape), row.escapeAfter);
    key(row.resume, false);
    EXPECT_EQ(pumpMessages(), 0);
  }
}

TEST_F(WindowDevice, MSwitchesTheSoundAndTheSettingsKeepIt) {
  for (const int muted : {1, 0}) {
    SCOPED_TRACE(muted);
    key(SDL_SCANCODE_M, true);
    EXPECT_EQ(pumpMessages(), 0);
    key(SDL_SCANCODE_M, false);
    EXPECT_EQ(soundMuted(), muted);
    EXPECT_EQ(keyDown(0x32), 0);  // the switch is not a key the game sees
    EXPECT_STREQ(getSetting("mute"), muted ? "1" : "0");
    EXPECT_NE(folder_.read("mirage/settings.ini").find(muted ? "mute = 1\n" : "mute = 0\n"),
              std::string::npos)
        << folder_.read("mirage/settings.ini");
  }
}

// The page's volume control (0 to 100, clamped) sets the volume now and keeps it in the settings.
TEST_F(WindowDevice, TheVolumeControlSetsTheVolumeAndTheSettingsKeepIt) {
  const struct {
    int asked;
    float volume;
    const char* kept;
  } rows[] = {{25, 0.25f, "25"}, {150, 1.0f, "100"}, {-5, 0.0f, "0"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.asked);
    mirage::soundKeepVolume(row.asked);
    EXPECT_FLOAT_EQ(mirage::soundMasterVolume(), row.volume);
    EXPECT_STREQ(getSetting("volume"), row.kept);
    EXPECT_NE(folder_.read("mirage/settings.ini").find(std::string("volume = ") + row.kept + "\n"),
              std::string::npos)
        << folder_.read("mirage/settings.ini");
  }
}

// Each start takes the volume and the mute from the player's settings, unless they were chosen
// before libInit (the command line's --volume and --mute), which holds for that run only.
TEST(WindowDeviceStart, VolumeAndMuteFromTheSettingsUnlessChosenBeforeTheStart) {
  struct Row {
    const char* file;
    float volumeBefore;  // < 0: not chosen
    int muteBefore;      // < 0: not chosen
    float volume;
    int muted;
  } rows[] = {
      {"", -1, -1, 1.0f, 0},
      {"volume = 40\nmute = 1\n", -1, -1, 0.4f, 1},
      {"volume = 40\nmute = 1\n", 0.9f, 0, 0.9f, 0},
      {"volume = 0\nmute = 0\n", -1, 1, 0.0f, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    WorkFolder folder;
    std::filesystem::create_directories(std::filesystem::path(folder.path()) / "mirage");
    std::ofstream(std::filesystem::path(folder.path()) / "mirage" / "settings.ini") << row.file;
    mirage::platformOptions().window = mirage::WindowOptions{false, true};
    if (row.volumeBefore >= 0) setMasterVolume(row.volumeBefore);
    if (row.muteBefore >= 0) setSoundMuted(row.muteBefore);
    ASSERT_EQ(libInit(), 0);
    EXPECT_FLOAT_EQ(mirage::soundMasterVolume(), row.volume);
    EXPECT_EQ(soundMuted(), row.muted);
    EXPECT_EQ(libEnd(), 0);
    // What was chosen for the run is not written over the player's own choice.
    EXPECT_NE(folder.read("mirage/settings.ini").find(row.file), std::string::npos)
        << folder.read("mirage/settings.ini");
  }
}

// The size drawn at: the settings' `resolution` at each start, unless --resolution
// (setResolution before libInit) chose one for that run; a damaged value is named and left out.
TEST(WindowDeviceStart, TheResolutionFromTheSettingsUnlessChosenBeforeTheStart) {
  struct Row {
    const char* file;
    const char* chosen;  // null: nothing chosen before libInit
    int width, height;
    const char* logged;  // a line Log.txt must hold
  } rows[] = {
      {"resolution = 50%\n", nullptr, 320, 240, "drawing at 320x240: resolution 50%"},
      {"resolution = 50%\n", "800x600", 800, 600, "drawing at 800x600: resolution 800x600"},
      // The command line's choice held for its run only.
      {"resolution = 50%\n", nullptr, 320, 240, "resolution 50%, as the settings keep it"},
      {"resolution = huge\n", nullptr, 640, 480,
       "settings.ini: line 1: resolution: 'huge' is not auto, native, WxH or N%"},
      {"", nullptr, 640, 480, "drawing at 640x480"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.file) + (row.chosen ? row.chosen : ""));
    WorkFolder folder;
    std::filesystem::create_directories(std::filesystem::path(folder.path()) / "mirage");
    std::ofstream(std::filesystem::path(folder.path()) / "mirage" / "settings.ini") << row.file;
    mirage::platformOptions().window = mirage::WindowOptions{false, true};
    if (row.chosen) {
      ASSERT_EQ(setResolution(row.chosen), 0);
    }
    ASSERT_EQ(libInit(), 0);
    int width = 0, height = 0;
    mirage::gfxDrawSize(&width, &height);
    EXPECT_EQ(width, row.width);
    EXPECT_EQ(height, row.height);
    EXPECT_EQ(libEnd(), 0);
    const std::string log = folder.read("Log.txt");
    EXPECT_NE(log.find(row.logged), std::string::npos) << log;
  }
}

TEST(WindowDeviceStart, RefusesADriverThatShowsNothing) {
  WorkFolder folder;
  mirage::platformOptions() = {};
  testsupport::setEnvironment("SDL_VIDEODRIVER", "offscreen");
  EXPECT_EQ(libInit(), -1);
  const std::string log = folder.read("Log.txt");
  EXPECT_NE(log.find("no display to open the window on"), std::string::npos) << log;
  EXPECT_EQ(SDL_WasInit(0), 0u);
}

TEST(WindowDeviceStart, FailureCleansUpAndAllowsAnotherStart) {
  WorkFolder folder;
  mirage::platformOptions().window = mirage::WindowOptions{false, true};
  // The driver the suite runs on (offscreen, or windows under Wine) comes back after.
  const char* suiteDriver = std::getenv("SDL_VIDEODRIVER");
  const std::string driver = suiteDriver ? suiteDriver : "";
  testsupport::setEnvironment("SDL_VIDEODRIVER", "no-such-driver");
  EXPECT_EQ(libInit(), -1);
  const std::string log = folder.read("Log.txt");
  EXPECT_NE(log.find("no-such-driver"), std::string::npos) << log;
  EXPECT_NE(log.find("start failed"), std::string::npos) << log;
  EXPECT_EQ(pumpMessages(), -1);
  EXPECT_EQ(present(), -1);
  EXPECT_EQ(SDL_WasInit(0), 0u);
  testsupport::setEnvironment("SDL_VIDEODRIVER", driver);
  ASSERT_EQ(libInit(), 0);
  EXPECT_EQ(pumpMessages(), 0);
  EXPECT_EQ(libEnd(), 0);
  EXPECT_EQ(SDL_WasInit(0), 0u);
  EXPECT_NE(folder.read("Log.txt").find("GL renderer: "), std::string::npos);
}

}  // namespace
