// The page around the game (linked after the Emscripten runtime): starts the game once the wasm
// is ready and no other tab has the save, sizes the canvas, steps a frame per animation frame,
// hands pointer and key events to the game, closes it when the page is hidden or left, and
// registers the service worker that lets the game start without a network.
//
// Replay mode, for tests and bug reports: index.html?utc=SECONDS[&tz=MINUTES][&seed=N] starts the
// clock at that instant and moves it only with the frames that window.quorvel.frames(N) runs, as
// `quorvel run --utc SECONDS --tz MINUTES --seed N` does; no animation frame steps the game.
//
// window.quorvel: frames(N) (replay mode), locate(PATH) (where a finger presses the node at PATH,
// in page coordinates, or null), firstFrameMs (from navigation to the first frame on the canvas),
// frameTimes() (milliseconds of each recent frame's step, drawing and copy), memoryBytes() (the
// wasm memory's size).
(function () {
  var kDesignWidth = 720;
  var kDesignHeight = 1280;
  var kFrameTimesKept = 3600; // a minute of frames

  var canvas = document.getElementById('game');
  var params = new URLSearchParams(location.search);
  var replay = params.has('utc');
  var frameTimes = [];
  var positions = {}; // pointer id -> its last canvas position, for a cancelled pointer
  var api = {
    firstFrameMs: null,
    frames: function (count) {
      if (!replay) throw new Error('frames() steps the game in replay mode only');
      Module['_qv_frames'](count);
      shown();
    },
    locate: function (path) {
      var text = QV.string(path);
      var out = _malloc(8);
      var found = Module['_qv_locate'](text, out);
      var x = HEAPF32[out >> 2], y = HEAPF32[(out >> 2) + 1];
      _free(out);
      _free(text);
      if (!found) return null;
      var box = canvas.getBoundingClientRect();
      return { x: box.left + x * box.width / canvas.width, y: box.top + y * box.height / canvas.height };
    },
    frameTimes: function () { return frameTimes.slice(); },
    memoryBytes: function () { return HEAPU8.length; },
  };
  window.quorvel = api;

  // The canvas's pixels: the page's size in device pixels, but never finer than the design
  // canvas (720 x 1280 fitted whole): beyond that the browser scales the picture up.
  function fit() {
    var ratio = window.devicePixelRatio || 1;
    var width = Math.max(1, Math.round(canvas.clientWidth * ratio));
    var height = Math.max(1, Math.round(canvas.clientHeight * ratio));
    var scale = Math.min(width / kDesignWidth, height / kDesignHeight);
    if (scale > 1) {
      width = Math.round(width / scale);
      height = Math.round(height / scale);
    }
    if (width === canvas.width && height === canvas.height) return;
    canvas.width = width;
    canvas.height = height;
    Module['_qv_resize'](width, height);
    // In replay mode no animation frame comes to redraw it: drawn at once, once the game is up.
    if (replay && api.firstFrameMs !== null) Module['_qv_frames'](0);
  }

  function shown() {
    if (api.firstFrameMs !== null) return;
    api.firstFrameMs = performance.now();
    // Nothing sounds before the first touch: the clips are made once the first frame is up.
    setTimeout(function () { Module['_qv_make_sounds'](); }, 0);
    if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(function () {});
  }

  var last = 0;
  function tick(now) {
    var started = performance.now();
    Module['_qv_frame'](last ? (now - last) / 1000 : 0);
    frameTimes.push(performance.now() - started);
    if (frameTimes.length > kFrameTimesKept) frameTimes.shift();
    last = now;
    shown();
    requestAnimationFrame(tick);
  }

  function canvasPoint(event) {
    var box = canvas.getBoundingClientRect();
    return {
      x: (event.clientX - box.left) * canvas.width / box.width,
      y: (event.clientY - box.top) * canvas.height / box.height,
    };
  }

  // The mouse (its main button), a touch or a pen is the finger; the game takes one at a time.
  function pointer(down, event, at) {
    var mouse = event.pointerType === 'mouse';
    if (mouse && event.button !== 0 && event.button !== -1) return;
    Module['_qv_pointer'](down, mouse ? 0 : 1, event.pointerId, at.x, at.y);
  }

  function listen() {
    canvas.addEventListener('pointerdown', function (event) {
      QV.unlockAudio();
      event.preventDefault();
      canvas.setPointerCapture(event.pointerId);
      positions[event.pointerId] = canvasPoint(event);
      pointer(1, event, positions[event.pointerId]);
    });
    canvas.addEventListener('pointermove', function (event) {
      if (event.pointerId in positions) positions[event.pointerId] = canvasPoint(event);
    });
    canvas.addEventListener('pointerup', function (event) {
      QV.unlockAudio();
      delete positions[event.pointerId];
      pointer(0, event, canvasPoint(event));
    });
    canvas.addEventListener('pointercancel', function (event) {
      // The browser took the pointer over: it lets go where it last was.
      var at = positions[event.pointerId] || canvasPoint(event);
      delete positions[event.pointerId];
      pointer(0, event, at);
    });
    canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });

    var arrows = { ArrowUp: 2, ArrowDown: 3, ArrowLeft: 4, ArrowRight: 5 };
    window.addEventListener('keydown', function (event) {
      QV.unlockAudio();
      if (event.key in arrows) {  // they move on while held
        event.preventDefault();
        Module['_qv_key'](arrows[event.key], 1);
        return;
      }
      if (event.repeat) return;
      if (event.key === 'Enter') {
        Module['_qv_key'](6, 1);
        return;
      }
      if (event.key === ' ') {
        event.preventDefault();
        Module['_qv_key'](0, 1);
      } else if (event.key === 'Escape') {
        Module['_qv_key'](1, 1);
      }
    });
    window.addEventListener('keyup', function (event) {
      if (event.key === ' ') Module['_qv_key'](0, 0);
    });
    window.addEventListener('blur', function () { Module['_qv_release_held'](); });

    // Hidden (another tab, the home screen, the screen off) or left: the game closes as a player
    // closing it would. A page shown again plays on.
    document.addEventListener('visibilitychange', function () {
      var hidden = document.visibilityState === 'hidden';
      if (hidden) Module['_qv_hide']();
      QV.pauseAudio(hidden);
      if (!hidden) QV.updateWakeLock();
    });
    window.addEventListener('pagehide', function () { Module['_qv_hide'](); });
    window.addEventListener('resize', fit);
  }

  function start() {
    QV.context = canvas.getContext('2d', { alpha: false });
    var number = function (name, fallback) {
      var value = Number(params.get(name));
      return params.has(name) && isFinite(value) ? value : fallback;
    };
    Module['_qv_start'](replay ? 1 : 0, number('utc', 0), number('tz', 480), number('seed', 1));
    listen();
    fit();
    if (replay) {
      api.frames(1);
    } else {
      requestAnimationFrame(tick);
    }
  }

  // One game per save: the save's lock is held while the page lives. A second tab of the game
  // would play on the same storage and each overwrite the other's progress; it says so and starts
  // once the first tab is closed. Pages that are not a secure context have no locks: they start.
  var kSaveLock = 'quorvel-save';
  function holdSaveLock() {
    start();
    return new Promise(function () {});  // never settles: released when the page goes
  }
  Module['onRuntimeInitialized'] = function () {
    if (!navigator.locks) {
      start();
      return;
    }
    navigator.locks.request(kSaveLock, { ifAvailable: true }, function (lock) {
      if (lock) return holdSaveLock();
      var line = document.getElementById('other-tab');
      line.hidden = false;
      navigator.locks.request(kSaveLock, function () {
        line.hidden = true;
        return holdSaveLock();
      });
    });
  };

  Module['onAbort'] = function () {
    document.getElementById('failed').hidden = false;
  };
})();
