// Starting the game: the page first checks that this browser can run it at all, then downloads
// index.wasm and index.data itself (so their progress shows in bytes and a failure is said
// plainly), and only then loads index.js, which finds both already there. It also says what
// the game is doing (running, paused, ended, its picture lost) and offers Play again.
(function () {
  'use strict';
  var page = window.miragePage;
  var canvas = document.getElementById('canvas');
  var overlay = document.getElementById('paused');
  var overlayText = document.getElementById('paused-text');
  var overlayButton = document.getElementById('paused-button');
  var build = {};
  try {
    build = JSON.parse(document.getElementById('build-files').textContent) || {};
  } catch (e) {
    console.warn('mirage: the build\'s file list is unreadable: ' + e);
  }
  var files = build.files || {};

  // A file's address with its version, so that a new build is never taken from a cache.
  function address(name) {
    return files[name] ? name + '?v=' + files[name].version : name;
  }
  page.address = address;

  var sentences = {
    file: 'The game cannot run from a file on the disk: open this page through a web server, ' +
          'not as a file (scripts/web serves it).',
    wasm: 'This browser cannot run the game: it has no WebAssembly. Try another browser.',
    webgl: 'This browser cannot show the game: it has no WebGL 2, or WebGL is switched off. ' +
           'Switch on WebGL (hardware acceleration) in the browser\'s settings, or try another browser.',
    network: 'The game could not be downloaded: the connection failed. Check the network, then ' +
             'reload the page.',
    broken: 'The game stopped because of an error. Reload the page to play again; the browser ' +
            'console has the details.',
    start: 'The game could not start. Reload the page to try again; the browser console has ' +
           'the details.',
    lost: 'The browser took the game\'s picture away and has not given it back. Reload the ' +
          'page to play on.',
  };
  function missing(name, status) {
    if (!status)
      return 'The game\'s file ' + name + ' could not be loaded, so the game cannot start. ' +
             'Reload the page; if it stays so, the site was put up incomplete.';
    return status === 404
      ? 'The game\'s file ' + name + ' is missing on the server, so the game cannot start. ' +
        'Reload the page; if it stays so, the site was put up incomplete.'
      : 'The server would not send the game\'s file ' + name + ' (it answered ' + status + '). ' +
        'Reload the page in a while.';
  }
  page.onFail = function () { showOverlay(null); };

  // What the overlay over the picture says, and its button ('' for none).
  function showOverlay(text, button, action) {
    overlay.hidden = !text;
    overlayText.textContent = text || '';
    overlayButton.hidden = !button;
    overlayButton.textContent = button || '';
    overlayButton.onclick = action || null;
  }

  // The game's state as the page shows it: 'loading', 'running', 'paused' (P), 'escape' (the
  // first Escape), 'lost' (the picture's context), 'ended'. Paused or unfocused, the game says
  // so in its own picture (the last one dimmed, and what to do), so the overlay stays away and
  // the status line below says it for screen readers; the overlay is for what the picture
  // cannot say: a lost picture, and the game ended with its Play again.
  var state = 'loading';
  function showState() {
    if (page.failed()) return;
    var focused = document.activeElement === canvas;
    var touch = window.matchMedia('(pointer: coarse)').matches;
    if (state === 'running' && !focused) {
      showOverlay(null);
      page.setStatus(touch ? 'The game stands still: tap the picture to play.'
                           : 'The game stands still: click the picture to play.');
    } else if (state === 'running') {
      showOverlay(null);
      page.setStatus('Running.');
    } else if (state === 'paused') {
      showOverlay(null);
      page.setStatus('Paused: P (or the pad\'s Start) goes on.');
    } else if (state === 'escape') {
      showOverlay(null);
      page.setStatus('Paused: Escape again ends the game, P goes on.');
    } else if (state === 'lost') {
      showOverlay('The picture was lost (the browser took the graphics back). The game stands ' +
                  'still until it comes back.');
      page.setStatus('Waiting for the picture to come back.');
    } else if (state === 'ended') {
      showOverlay('The game has ended.', 'Play again', playAgain);
      page.setStatus('The game has ended.');
    }
  }
  page.state = function () { return state; };
  canvas.addEventListener('focus', showState);
  canvas.addEventListener('blur', showState);
  overlay.addEventListener('click', function (e) {
    if (e.target !== overlayButton) canvas.focus({ preventScroll: true });
  });

  function playAgain() {
    if (typeof Module.miragePlayAgain !== 'function') return;
    state = 'running';
    canvas.focus({ preventScroll: true });
    showState();
    Module.miragePlayAgain();
  }

  // Downloads `name`, reporting its bytes as they come; resolves to an ArrayBuffer.
  function download(name, report) {
    return fetch(address(name), { credentials: 'same-origin' }).then(function (response) {
      if (!response.ok) throw { sentence: missing(name, response.status),
                                technical: name + ': HTTP ' + response.status };
      // A compressed answer's Content-Length counts the compressed bytes, the reader the
      // unpacked ones: the build's own size is the right total when there is one.
      var total = files[name] ? files[name].size
                              : response.headers.get('Content-Encoding') ? 0
                              : Number(response.headers.get('Content-Length')) || 0;
      report(0, total);
      if (!response.body || !response.body.getReader)
        return response.arrayBuffer().then(function (b) { report(b.byteLength, total); return b; });
      var reader = response.body.getReader();
      var chunks = [];
      var loaded = 0;
      function next() {
        return reader.read().then(function (part) {
          if (part.done) {
            var bytes = new Uint8Array(loaded);
            var at = 0;
            chunks.forEach(function (c) { bytes.set(c, at); at += c.length; });
            return bytes.buffer;
          }
          chunks.push(part.value);
          loaded += part.value.length;
          report(loaded, total);
          return next();
        });
      }
      return next();
    }, function (e) {
      throw { sentence: sentences.network, technical: name + ': ' + e };
    });
  }

  function canRun() {
    if (location.protocol === 'file:') return page.fail(sentences.file, 'opened from ' + location.href);
    if (typeof WebAssembly !== 'object') return page.fail(sentences.wasm, 'no WebAssembly');
    var probe = document.createElement('canvas').getContext('webgl2');
    if (!probe) return page.fail(sentences.webgl, 'no WebGL 2 context for a test canvas');
    var lose = probe.getExtension('WEBGL_lose_context');
    if (lose) lose.loseContext();  // the test context goes at once, not with the collector
    return true;
  }

  function gameModule(wasm, data) {
    return {
      canvas: canvas,
      wasmBinary: wasm,
      // index.js asks for its data package: it is already here.
      getPreloadedPackage: function () { return data; },
      mirageTouch: page.touchInput,
      print: function (text) { console.log(text); },
      printErr: function (text) { console.warn(text); },
      // Every line of Log.txt goes to the console; a failure is said on the page as well.
      onLogLine: function (line, failure) {
        console.log('Log.txt: ' + line);
        if (!failure) return;
        if (/^WebGL 2 is not available/.test(line)) page.fail(sentences.webgl, line);
        else page.note('Part of the game could not be read, and it goes on without it (' + line +
                       '). Reloading the page may fetch it again.');
      },
      onRuntimeInitialized: function () {
        state = 'running';
        page.loaded();
        canvas.focus({ preventScroll: true });
        showState();
      },
      // paused: on or off; escape: the pause came from Escape (a second Escape ends).
      onPause: function (paused, escape) {
        state = paused ? (escape ? 'escape' : 'paused') : 'running';
        showState();
      },
      onMuteChanged: function (muted) { page.showMuted(muted); },
      onVolumeChanged: function (percent) { page.showVolume(percent); },
      onContextLost: function () { state = 'lost'; showState(); },
      onContextRestored: function () { state = 'running'; showState(); },
      onGameEnded: function () {
        state = 'ended';
        showState();
      },
      // Only a start that fails ends the program before its loop has waited once.
      onExit: function (code) {
        if (code !== 0) page.fail(sentences.start, 'the game exited with code ' + code);
      },
      onAbort: function (what) {
        page.fail(sentences.broken, 'aborted: ' + what, 'The game has stopped.');
      },
    };
  }

  // A picture's context lost for good (no restore within 10 s) cannot be played on.
  canvas.addEventListener('webglcontextlost', function () {
    var at = Module.mirageFrames;
    setTimeout(function () {
      if (state !== 'lost' || Module.mirageFrames !== at) return;
      page.fail(sentences.lost, 'the WebGL context was not restored within 10 s',
                'The game stands still.');
      page.offer('Reload the page', function () { location.reload(); });
    }, 10000);
  });

  window.addEventListener('error', function (e) {
    e.preventDefault();
    page.fail(sentences.broken, 'uncaught: ' + (e.error && e.error.stack || e.message),
              'The game has stopped.');
  });
  window.addEventListener('unhandledrejection', function (e) {
    e.preventDefault();
    page.fail(sentences.broken, 'unhandled rejection: ' + (e.reason && e.reason.stack || e.reason),
              'The game has stopped.');
  });

  function start() {
    if (canRun() !== true) return;
    var names = ['index.wasm', 'index.data'];
    var loaded = [0, 0];
    var totals = [0, 0];
    function report(i) {
      return function (bytes, total) {
        loaded[i] = bytes;
        totals[i] = total;
        var known = totals[0] > 0 && totals[1] > 0;
        page.progress(loaded[0] + loaded[1], known ? totals[0] + totals[1] : 0);
      };
    }
    page.setStatus('Loading the game...');
    Promise.all(names.map(function (name, i) { return download(name, report(i)); })).then(
      function (parts) {
        page.setStatus('Starting the game...');
        window.Module = gameModule(parts[0], parts[1]);
        var script = document.createElement('script');
        script.src = address('index.js');
        script.onerror = function () {
          page.fail(missing('index.js'), 'index.js did not load');
        };
        document.body.appendChild(script);
      },
      function (problem) {
        page.fail(problem.sentence || sentences.network, problem.technical || String(problem));
      });
  }

  start();
  if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.warn('mirage: no offline copy: ' + e);
    });
  }
})();
