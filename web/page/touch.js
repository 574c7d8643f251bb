// Touch controls over the picture. A thumb landing on the left half is a stick: dragged from
// where it landed, it runs the player as the pad's stick does. The jump button on the right
// jumps while held; a drag elsewhere on the right half turns the camera as the mouse does.
// Any number of fingers at once. The web device reads the result each step through
// Module.mirageTouch, into the same input bits as the keys and pads, so a game played by touch
// records and replays like any other. The controls hide when a key or a pad is used and come
// back with the next touch.
(function () {
  'use strict';
  var page = (window.miragePage = window.miragePage || {});
  var screenBox = document.getElementById('screen');
  var canvas = document.getElementById('canvas');
  var layer = document.getElementById('touch');
  var stick = document.getElementById('stick');
  var knob = document.getElementById('stick-knob');
  var jumpButton = document.getElementById('jump-button');
  var stickRadius = 50;  // CSS pixels of drag for a stick pushed all the way

  // What the device reads: stick axes -1..1 (y down, as the Gamepad API's), the jump button
  // held, a jump pressed and released since the last read, and the turning drag in CSS pixels
  // gathered since the last read.
  var input = { stickX: 0, stickY: 0, jumpHeld: false, jumpPressed: false, turnX: 0, turnY: 0 };
  page.touchInput = input;

  var fingers = {};  // by touch identifier: { role: 'stick' | 'jump' | 'turn', x, y, startX, startY }

  function show(on) {
    layer.hidden = !on;
  }
  page.showTouchControls = show;

  function local(touch) {
    var r = screenBox.getBoundingClientRect();
    return { x: touch.clientX - r.left, y: touch.clientY - r.top, width: r.width };
  }

  function inside(element, touch) {
    var r = element.getBoundingClientRect();
    return touch.clientX >= r.left && touch.clientX <= r.right && touch.clientY >= r.top &&
           touch.clientY <= r.bottom;
  }

  function placeStick(x, y, dx, dy) {
    stick.style.left = x + 'px';
    stick.style.top = y + 'px';
    knob.style.transform = 'translate(' + dx + 'px, ' + dy + 'px)';
  }

  function releaseStick() {
    input.stickX = input.stickY = 0;
    stick.style.left = stick.style.top = '';
    knob.style.transform = '';
  }

  function anyJumpFinger() {
    for (var id in fingers) if (fingers[id].role === 'jump') return true;
    return false;
  }

  function start(e) {
    if (e.target.closest && e.target.closest('#paused')) return;  // the overlay's own tap
    e.preventDefault();
    show(true);
    if (document.activeElement !== canvas) canvas.focus({ preventScroll: true });
    for (var i = 0; i < e.changedTouches.length; i++) {
      var t = e.changedTouches[i];
      var at = local(t);
      var finger = { x: at.x, y: at.y, startX: at.x, startY: at.y };
      var stickTaken = false;
      for (var id in fingers) if (fingers[id].role === 'stick') stickTaken = true;
      if (inside(jumpButton, t)) {
        finger.role = 'jump';
        input.jumpHeld = true;
        input.jumpPressed = true;
        jumpButton.classList.add('held');
      } else if (at.x < at.width / 2 && !stickTaken) {
        finger.role = 'stick';
        placeStick(at.x, at.y, 0, 0);
      } else {
        finger.role = 'turn';
      }
      fingers[t.identifier] = finger;
    }
  }

  function move(e) {
    e.preventDefault();
    for (var i = 0; i < e.changedTouches.length; i++) {
      var t = e.changedTouches[i];
      var finger = fingers[t.identifier];
      if (!finger) continue;
      var at = local(t);
      if (finger.role === 'stick') {
        var dx = at.x - finger.startX, dy = at.y - finger.startY;
        var length = Math.hypot(dx, dy);
        var scale = length > stickRadius ? stickRadius / length : 1;
        input.stickX = (dx * scale) / stickRadius;
        input.stickY = (dy * scale) / stickRadius;
        placeStick(finger.startX, finger.startY, dx * scale, dy * scale);
      } else if (finger.role === 'turn') {
        input.turnX += at.x - finger.x;
        input.turnY += at.y - finger.y;
      }
      finger.x = at.x;
      finger.y = at.y;
    }
  }

  function end(e) {
    for (var i = 0; i < e.changedTouches.length; i++) {
      var id = e.changedTouches[i].identifier;
      var finger = fingers[id];
      if (!finger) continue;
      delete fingers[id];
      if (finger.role === 'stick') releaseStick();
      if (finger.role === 'jump' && !anyJumpFinger()) {
        input.jumpHeld = false;
        jumpButton.classList.remove('held');
      }
    }
  }

  // Every finger up (the page lost the picture's focus, or a key took over).
  function releaseAll() {
    fingers = {};
    releaseStick();
    input.jumpHeld = false;
    input.turnX = input.turnY = 0;
    jumpButton.classList.remove('held');
  }

  screenBox.addEventListener('touchstart', start, { passive: false });
  screenBox.addEventListener('touchmove', move, { passive: false });
  screenBox.addEventListener('touchend', end);
  screenBox.addEventListener('touchcancel', end);
  canvas.addEventListener('blur', releaseAll);

  // A key or a pad in use: the controls step aside.
  document.addEventListener('keydown', function () {
    if (layer.hidden) return;
    releaseAll();
    show(false);
  }, true);
  function padInUse() {
    var pads = navigator.getGamepads ? navigator.getGamepads() : [];
    for (var i = 0; i < pads.length; i++) {
      var pad = pads[i];
      if (!pad) continue;
      for (var b = 0; b < pad.buttons.length; b++) if (pad.buttons[b].pressed) return true;
      for (var a = 0; a < pad.axes.length; a++) if (Math.abs(pad.axes[a]) > 0.5) return true;
    }
    return false;
  }
  setInterval(function () {
    if (!layer.hidden && padInUse()) {
      releaseAll();
      show(false);
    }
  }, 250);

  // A touch screen gets the controls from the start.
  show(window.matchMedia('(pointer: coarse)').matches);
})();
