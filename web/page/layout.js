// The page's layout: the picture as large as the window (or the display, in full screen) lets
// it be with 4:3 kept, the full-screen button and key (F), and the help behind its button. The
// canvas's size in CSS pixels is set here; whoever draws reads it back
// (clientWidth, clientHeight) when the window's 'resize' comes.
(function () {
  'use strict';
  var page = (window.miragePage = window.miragePage || {});
  var screenBox = document.getElementById('screen');
  var canvas = document.getElementById('canvas');
  var bar = document.getElementById('bar');
  var fullscreenButton = document.getElementById('fullscreen-button');
  var helpButton = document.getElementById('help-button');
  // Room kept under the picture for the status line, so the page opens with it in view; a
  // phone on its side gives the picture all it has (the status is a scroll away).
  function statusRoom() { return window.innerHeight < 500 ? 0 : 36; }

  function fullscreenElement() {
    return document.fullscreenElement || document.webkitFullscreenElement || null;
  }

  // The largest 4:3 box of whole CSS pixels inside width x height.
  function fourByThree(width, height) {
    var unit = Math.max(1, Math.floor(Math.min(width / 4, height / 3)));
    return { width: unit * 4, height: unit * 3 };
  }

  page.fit = function () {
    var full = fullscreenElement() === screenBox;
    var box;
    if (full) {
      box = fourByThree(screenBox.clientWidth, screenBox.clientHeight);
      screenBox.style.width = screenBox.style.height = '';
    } else {
      var width = document.documentElement.clientWidth;
      var height = Math.max(120, window.innerHeight - bar.offsetHeight - statusRoom());
      box = fourByThree(width, height);
      screenBox.style.width = box.width + 'px';
      screenBox.style.height = box.height + 'px';
    }
    canvas.style.width = box.width + 'px';
    canvas.style.height = box.height + 'px';
    fullscreenButton.textContent = full ? 'Leave full screen' : 'Full screen';
  };

  page.toggleFullscreen = function () {
    if (fullscreenElement()) {
      (document.exitFullscreen || document.webkitExitFullscreen).call(document);
    } else {
      var enter = screenBox.requestFullscreen || screenBox.webkitRequestFullscreen;
      var entered = enter.call(screenBox, { navigationUI: 'hide' });
      // Phones turn the picture sideways where the browser lets a page ask for it.
      if (entered && entered.then) {
        entered.then(function () {
          if (screen.orientation && screen.orientation.lock)
            screen.orientation.lock('landscape').catch(function () {});
        }, function (e) { console.warn('mirage: full screen refused: ' + e); });
      }
    }
    canvas.focus({ preventScroll: true });
  };

  if (!(document.fullscreenEnabled || document.webkitFullscreenEnabled)) fullscreenButton.hidden = true;
  fullscreenButton.addEventListener('click', page.toggleFullscreen);
  document.getElementById('leave-fullscreen').addEventListener('click', page.toggleFullscreen);
  document.addEventListener('keydown', function (e) {
    if (e.code !== 'KeyF' || e.repeat || e.ctrlKey || e.altKey || e.metaKey) return;
    if (fullscreenButton.hidden) return;
    e.preventDefault();
    page.toggleFullscreen();
  });

  function setHelp(open) {
    document.body.classList.toggle('help-open', open);
    helpButton.setAttribute('aria-expanded', open ? 'true' : 'false');
    if (!open) canvas.focus({ preventScroll: true });
  }
  helpButton.addEventListener('click', function () {
    setHelp(!document.body.classList.contains('help-open'));
  });
  document.getElementById('help-close').addEventListener('click', function () { setHelp(false); });

  window.addEventListener('resize', page.fit);
  document.addEventListener('fullscreenchange', page.fit);
  document.addEventListener('webkitfullscreenchange', page.fit);
  page.fit();
})();
