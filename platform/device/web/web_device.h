// The web device: the game in a web page. Its canvas (the page's element "#canvas") carries a
// WebGL 2 context of 640x480, the keyboard is read by the DOM's key codes, the mouse dragged
// with its right button, the pads through the Gamepad API and the page's touch controls
// (Module.mirageTouch) as pad 1; while the page is hidden, the canvas is not focused, the
// WebGL context is lost (Module.mirageContextLost) or the player has paused (P, Start, the
// first Escape: only Escape pressed in that pause reaches the game), pumpMessages waits;
// present hands the frame to the browser and waits for its next animation frame, at most 60
// steps a second whatever the display's rate. The game's blocking loop runs as written: the
// build's ASYNCIFY lets those waits return to the browser and resume where they left.
//
// The page sees its progress through `Module.mirageFrames` (frames shown),
// `Module.mirageFirstFrameMs` (time from navigation to the first frame shown) and
// `Module.mirageWorkMs` (the wasm's own time of each frame, from the end of one wait to the
// start of the next); Log.txt's lines reach `Module.onLogLine` as they are written, a pause
// `Module.onPause(paused, byEscape)`, the game's end `Module.onGameEnded`.
#pragma once

namespace mirage {

// Called after each frame is shown, with its number (1 for the first).
void webDeviceOnPresent(void (*hook)(int frame));

}  // namespace mirage
