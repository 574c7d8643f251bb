// The page's messages: one status line, a progress bar while the game's files load, and any
// failure as one plain sentence with what the player can do. The technical text goes to the
// console. Once a failure is shown, the status line stays with it: nothing later says
// "Running." under a message that the game stopped.
(function () {
  'use strict';
  var page = (window.miragePage = window.miragePage || {});
  var statusLine = document.getElementById('status');
  var problem = document.getElementById('problem');
  var loading = document.getElementById('loading');
  var bar = document.getElementById('progress');
  var barText = document.getElementById('progress-text');
  var failed = false;
  var notes = [];

  page.failed = function () { return failed; };

  page.setStatus = function (text) {
    if (!failed) statusLine.textContent = text;
  };

  function megabytes(bytes) { return (bytes / 1048576).toFixed(1); }

  // Bytes loaded of the total (0 when the total is not known).
  page.progress = function (loaded, total) {
    if (failed) return;
    loading.hidden = false;
    if (total > 0) {
      var share = Math.min(1, loaded / total);
      bar.value = share;
      barText.textContent = megabytes(loaded) + ' of ' + megabytes(total) + ' MB (' +
                            Math.floor(share * 100) + ' %)';
    } else {
      bar.removeAttribute('value');
      barText.textContent = megabytes(loaded) + ' MB';
    }
  };
  page.loaded = function () { loading.hidden = true; };

  // The game cannot go on: `sentence` says so to the player, `technical` goes to the console,
  // `status` (default: it could not start) replaces the status line for good. Only the first
  // failure is shown; what follows from it adds nothing the player can act on.
  page.fail = function (sentence, technical, status) {
    if (technical) console.error('mirage: ' + technical);
    if (failed) return;
    failed = true;
    loading.hidden = true;
    statusLine.textContent = status || 'The game could not start.';
    problem.textContent = sentence;
    problem.hidden = false;
    if (page.onFail) page.onFail();
  };

  // Something went wrong that the game survives (a damaged file it does without).
  page.note = function (sentence) {
    if (failed || notes.indexOf(sentence) >= 0) return;
    notes.push(sentence);
    problem.textContent = notes.join('\n');
    problem.hidden = false;
  };

  // A button under the message (reload, for one).
  page.offer = function (label, action) {
    var button = document.createElement('button');
    button.type = 'button';
    button.textContent = label;
    button.addEventListener('click', action);
    problem.appendChild(button);
  };
})();
