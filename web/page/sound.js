// The Mute button and the Volume slider: the button does what M does (the game's mute) and
// shows which way the sound is; the slider sets the game's volume, which the game keeps in the
// page's settings. Pressing the button, or letting go of the slider, leaves the keyboard with
// the picture; a slider chosen by the keyboard keeps it (arrow keys, Page Up/Down, Home, End)
// until Enter or Escape hands it back. The sound itself starts with the player's first click,
// tap or key (the game's Web Audio waits for one, as browsers require).
(function () {
  'use strict';
  var page = (window.miragePage = window.miragePage || {});
  var button = document.getElementById('sound-button');
  var volume = document.getElementById('volume');
  var canvas = document.getElementById('canvas');

  button.addEventListener('mousedown', function (e) { e.preventDefault(); });
  button.addEventListener('click', function () {
    if (window.Module && typeof Module._mirageToggleMute === 'function') Module._mirageToggleMute();
    canvas.focus({ preventScroll: true });
  });

  function sayVolume(percent) {
    volume.setAttribute('aria-valuetext', percent + ' %');
  }

  var byPointer = false;
  volume.addEventListener('pointerdown', function () { byPointer = true; });
  volume.addEventListener('input', function () {
    var percent = Number(volume.value);
    sayVolume(percent);
    if (window.Module && typeof Module._mirageSetVolume === 'function') Module._mirageSetVolume(percent);
  });
  volume.addEventListener('change', function () {
    if (byPointer) canvas.focus({ preventScroll: true });
    byPointer = false;
  });
  volume.addEventListener('keydown', function (e) {
    if (e.key !== 'Enter' && e.key !== 'Escape') return;
    e.preventDefault();
    canvas.focus({ preventScroll: true });
  });

  // The game says so at start-up and at every switch.
  page.showMuted = function (muted) {
    button.disabled = false;
    button.textContent = muted ? 'Unmute' : 'Mute';
    button.setAttribute('aria-pressed', muted ? 'true' : 'false');
  };
  // The game says its volume at start-up (the kept one, or 100).
  page.showVolume = function (percent) {
    volume.disabled = false;
    volume.value = String(percent);
    sayVolume(percent);
  };
})();
