// The Mute button: it does what M does (the game's mute), and shows which way the sound is.
// Pressing it leaves the keyboard with the picture. The sound itself starts with the player's
// first click, tap or key (the game's Web Audio waits for one, as browsers require).
(function () {
  'use strict';
  var page = (window.miragePage = window.miragePage || {});
  var button = document.getElementById('sound-button');
  var canvas = document.getElementById('canvas');

  button.addEventListener('mousedown', function (e) { e.preventDefault(); });
  button.addEventListener('click', function () {
    if (window.Module && typeof Module._mirageToggleMute === 'function') Module._mirageToggleMute();
    canvas.focus({ preventScroll: true });
  });

  // The game says so at start-up and at every switch.
  page.showMuted = function (muted) {
    button.disabled = false;
    button.textContent = muted ? 'Unmute' : 'Mute';
    button.setAttribute('aria-pressed', muted ? 'true' : 'false');
  };
})();
