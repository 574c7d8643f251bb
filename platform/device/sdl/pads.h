// The connected pads in the order they were plugged in; pad 1 is the earliest still there.
// A pad SDL recognises as a game controller is read with XInput numbering (A 1, B 2, X 3, Y 4,
// shoulders 5/6, Back 7, Start 8, stick presses 9/10) and its left stick; any other joystick
// gives raw button k-1 as button k and axes 0/1. Hats and D-pads are not read. A controller's
// right stick turns the camera.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

namespace mirage {

class PadList {
 public:
  PadList() = default;
  PadList(const PadList&) = delete;
  PadList& operator=(const PadList&) = delete;
  ~PadList() { closeAll(); }

  // SDL_JOYDEVICEADDED / SDL_JOYDEVICEREMOVED.
  void added(int deviceIndex);
  void removed(SDL_JoystickID instance);
  void closeAll();

  // readPad bits of pad `pad` (from 1); 0 when there is no such pad.
  uint32_t bits(int pad) const;
  // Camera turn bits of pad `pad`'s right stick (game controllers only; a plain joystick's
  // further axes have no agreed meaning).
  uint32_t cameraTurnBits(int pad) const;
  int count() const { return static_cast<int>(pads_.size()); }

 private:
  struct Pad {
    SDL_JoystickID instance;
    SDL_GameController* controller;  // set for a recognised game controller
    SDL_Joystick* joystick;          // set otherwise
  };
  std::vector<Pad> pads_;
};

}  // namespace mirage
