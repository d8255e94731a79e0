// The page around the game (linked after the Emscripten runtime): starts the game once the wasm
// is ready and this tab has the save, fits the canvas to the game area, steps frames at the pace
// the game asks for, hands pointer and key events and the back button to the game, stops when
// the page is hidden or left, and registers the service worker that lets the game start without
// a network. The loading screen before all that is index.html's.
//
// Replay mode, for tests and bug reports: index.html?utc=SECONDS[&tz=MINUTES][&seed=N] starts the
// clock at that instant and moves it only with the frames that window.quorvel.frames(N) runs, as
// `quorvel run --utc SECONDS --tz MINUTES --seed N` does; no animation frame steps the game.
//
// window.quorvel: frames(N) (replay mode), locate(PATH) (where a finger presses the node at PATH,
// in page coordinates, or null), firstFrameMs (from navigation to the first frame on the canvas),
// frameTimes() (milliseconds of each recent frame's step, drawing and copy), frameCount (frames
// stepped so far), memoryBytes() (the wasm memory's size).
(function () {
  var kDesignWidth = 720;
  var kDesignHeight = 1280;
  var kFrameTimesKept = 3600; // a minute of frames

  var canvas = document.getElementById('game');
  var stage = document.getElementById('stage');
  var params = new URLSearchParams(location.search);
  var replay = params.has('utc');
  var frameTimes = [];
  var positions = {}; // pointer id -> its last canvas position, for a cancelled pointer
  var started = false;
  var api = {
    firstFrameMs: null,
    frameCount: 0,
    frames: function (count) {
      if (!replay) throw new Error('frames() steps the game in replay mode only');
      if (!tab.playing()) return;
      Module['_qv_frames'](count);
      api.frameCount += count;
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

  // The canvas covers the game area only, the design's 720 x 1280 fitted whole into the stage,
  // and has its size in device pixels, but never finer than the design: beyond that the browser
  // scales the picture up.
  function fit() {
    if (!started) return;
    var box = stage.getBoundingClientRect();
    var fitted = Math.min(box.width / kDesignWidth, box.height / kDesignHeight);
    var cssWidth = kDesignWidth * fitted, cssHeight = kDesignHeight * fitted;
    canvas.style.width = cssWidth + 'px';
    canvas.style.height = cssHeight + 'px';
    canvas.style.left = (box.width - cssWidth) / 2 + 'px';
    canvas.style.top = (box.height - cssHeight) / 2 + 'px';
    var ratio = window.devicePixelRatio || 1;
    var width = Math.max(1, Math.round(cssWidth * ratio));
    var height = Math.max(1, Math.round(cssHeight * ratio));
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
    loop.wake();
  }

  function shown() {
    if (api.firstFrameMs !== null) return;
    api.firstFrameMs = performance.now();
    document.getElementById('loading').hidden = true;
    // Nothing sounds before the first touch: the clips are made once the first frame is up.
    setTimeout(function () { Module['_qv_make_sounds'](); }, 0);
    registerServiceWorker();
  }

  // A new build found by the service worker plays from the next start; said in one line.
  function registerServiceWorker() {
    if (!('serviceWorker' in navigator)) return;
    var hadController = !!navigator.serviceWorker.controller;
    navigator.serviceWorker.addEventListener('controllerchange', function () {
      if (!hadController) return;
      var line = document.getElementById('updated');
      line.hidden = false;
      setTimeout(function () { line.hidden = true; }, 8000);
    });
    navigator.serviceWorker.register('sw.js').catch(function () {});
  }

  // The frame loop: a frame per animation frame while something moves, else after the wait the
  // game asks for (web_host.hpp); each frame is stepped by the time that really passed. Input
  // brings the next frame at once. Nothing runs while the page is hidden.
  var loop = {
    running: false,
    animation: 0,
    timer: 0,
    last: 0,
    start: function () {
      if (replay || loop.running) return;
      loop.running = true;
      loop.animation = requestAnimationFrame(loop.tick);
    },
    stop: function () {
      loop.running = false;
      cancelAnimationFrame(loop.animation);
      clearTimeout(loop.timer);
      loop.animation = loop.timer = 0;
    },
    wake: function () {
      if (!loop.running || !loop.timer) return;
      clearTimeout(loop.timer);
      loop.timer = 0;
      loop.animation = requestAnimationFrame(loop.tick);
    },
    tick: function (now) {
      loop.animation = 0;
      loop.frame(now);
    },
    timed: function () {
      loop.timer = 0;
      loop.frame(performance.now());
    },
    frame: function (now) {
      if (!loop.running) return;
      var begun = performance.now();
      var wait = Module['_qv_frame'](loop.last ? (now - loop.last) / 1000 : 0);
      frameTimes.push(performance.now() - begun);
      if (frameTimes.length > kFrameTimesKept) frameTimes.shift();
      api.frameCount++;
      loop.last = now;
      shown();
      if (!loop.running) return;  // the frame itself stopped the loop
      if (wait > 0) loop.timer = setTimeout(loop.timed, wait * 1000);
      else loop.animation = requestAnimationFrame(loop.tick);
    },
  };

  // The back button does what Escape does while the game keeps a history entry (something is
  // open that Escape closes or leaves); on the main screen there is none, and back leaves.
  var back = {
    open: false,    // the game wants an entry
    pushed: false,  // the entry is there, the page on it
    ignored: 0,     // our own history.back() calls still to come as popstate
    show: function (open) {
      back.open = open;
      if (open && !back.pushed) {
        history.pushState({ quorvel: 'open' }, '');
        back.pushed = true;
      } else if (!open && back.pushed) {
        back.pushed = false;
        back.ignored++;
        history.back();
      }
    },
    pop: function (event) {
      if (back.ignored > 0) {
        back.ignored--;
        return;
      }
      if (event.state && event.state.quorvel) {
        // Forward, onto an entry of ours: kept while something is open.
        if (back.open) {
          back.pushed = true;
        } else {
          back.ignored++;
          history.back();
        }
        return;
      }
      if (!back.pushed || !tab.playing()) return;
      back.pushed = false;
      Module['_qv_back']();
      loop.wake();
    },
  };
  QV.showBackEntry = back.show;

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
    loop.wake();
  }

  function key(code, down) {
    Module['_qv_key'](code, down);
    loop.wake();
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
      if (!tab.playing()) return;
      QV.unlockAudio();
      if (event.key in arrows) {  // they move on while held
        event.preventDefault();
        key(arrows[event.key], 1);
        return;
      }
      if (event.repeat) return;
      if (event.key === 'Enter') {
        key(6, 1);
        return;
      }
      if (event.key === ' ') {
        event.preventDefault();
        key(0, 1);
      } else if (event.key === 'Escape') {
        key(1, 1);
      }
    });
    window.addEventListener('keyup', function (event) {
      if (event.key === ' ' && tab.playing()) key(0, 0);
    });
    window.addEventListener('blur', function () { Module['_qv_release_held'](); });
    window.addEventListener('popstate', back.pop);
    new ResizeObserver(fit).observe(stage);
  }

  // Hidden (another tab, the home screen, the screen off), frozen or left: the game closes as a
  // player closing it would, and nothing runs. A page shown again plays on, if it still has the
  // save.
  function hide() {
    loop.stop();
    Module['_qv_hide']();
  }
  document.addEventListener('visibilitychange', function () {
    var hidden = document.visibilityState === 'hidden';
    QV.pauseAudio(hidden);
    if (!started) return;
    if (hidden) {
      if (tab.playing()) hide();
      tab.mark('hidden');
    } else if (tab.resume()) {
      QV.updateWakeLock();
      loop.start();
    }
  });
  document.addEventListener('freeze', function () {
    if (!started) return;
    if (tab.playing()) hide();
    tab.mark('frozen');
  });
  document.addEventListener('resume', function () {
    if (started && document.visibilityState === 'visible' && tab.resume()) loop.start();
  });
  window.addEventListener('pagehide', function () {
    if (!started) return;
    if (tab.playing()) hide();
    tab.release();
  });
  // Back from the browser's page cache (the player went back to the page): it plays on only if
  // no other tab took the save meanwhile.
  window.addEventListener('pageshow', function (event) {
    if (started && event.persisted && tab.resume()) loop.start();
  });

  function start() {
    started = true;
    document.getElementById('other').hidden = true;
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
      loop.start();
    }
  }

  // One game per save. Two tabs on one storage would each overwrite the other's progress, so the
  // tab that plays holds a token in localStorage, {id, beat, state}: its id, the time of its last
  // heartbeat (every second, hidden too) and 'playing', 'hidden' or 'frozen'. Every write of
  // the save checks the token first (host.js), so a tab whose token was taken never writes again:
  // it stops, says so, and plays again only after a reload has read the save anew.
  //
  // A tab that finds the token held waits, saying so, and starts by itself once the holder is gone:
  // closed (it gives the token up), or, where Web Locks exist, whose lock the browser released
  // (the holder was killed), and elsewhere whose heartbeat stopped (killed, or frozen: a frozen
  // tab never writes again once its token is taken). A holder that is hidden or frozen, or has
  // not beaten for a while, may be taken over from: the waiting tab offers it, takes the token
  // (and the lock), tells the holder on a BroadcastChannel and gives it a moment to stop before
  // it starts.
  var tab = (function () {
    var kKey = 'quorvel#tab';
    var kLock = 'quorvel-save';
    var kTakeOverFlag = 'quorvel#take-over';  // sessionStorage: a stopped tab reloads to take over
    var kBeatMs = 1000;
    var kStaleMs = 5000;
    var kStopWaitMs = 300;
    var id = Date.now().toString(36) + Math.random().toString(36).slice(2);
    var channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel('quorvel-tab') : null;
    var locks = navigator.locks || null;
    var state = 'waiting';  // 'waiting', 'playing', 'paused' (hidden or frozen), 'stopped'
    var pausedAs = 'hidden';
    var beat = 0;
    var poll = 0;

    function read() {
      try {
        return JSON.parse(localStorage.getItem(kKey));
      } catch (e) {
        return null;
      }
    }
    function write(as) {
      try {
        localStorage.setItem(kKey, JSON.stringify({ id: id, beat: Date.now(), state: as }));
      } catch (e) {
        // no storage: no save either, and nothing to share
      }
    }
    // The token is this tab's (or nobody's: storage refused, or cleared by hand).
    function mine() {
      var token = read();
      return !token || token.id === id;
    }
    function stale(token) {
      return Date.now() - token.beat > kStaleMs;
    }

    function holdLock(options) {
      if (!locks) return Promise.resolve(true);
      return new Promise(function (resolve) {
        locks.request(kLock, options, function (lock) {
          resolve(!!lock);
          if (!lock) return undefined;
          return new Promise(function () {});  // held while the page lives
        }).catch(function () {
          // Stolen by a tab that took over.
          stop();
        });
      });
    }

    function play() {
      state = 'playing';
      write('playing');
      clearInterval(poll);
      // A hidden tab beats on (as often as the browser lets its timers run); a frozen one cannot.
      beat = setInterval(function () {
        if (state !== 'playing' && state !== 'paused') return;
        if (!mine()) return stop();
        write(state === 'playing' ? 'playing' : pausedAs);
      }, kBeatMs);
      if (!started) start();
    }

    // The token was taken: nothing is written from now on.
    function stop() {
      if (state === 'stopped') return;
      var was = state;
      state = 'stopped';
      clearInterval(beat);
      loop.stop();
      if (was === 'playing') Module['_qv_release_held']();
      if (channel) channel.postMessage({ stopped: id });
      showWaiting(true, '游戏已在另一个标签页中继续', '在这里继续玩');
    }

    function showWaiting(offer, text, label) {
      document.getElementById('loading').hidden = true;
      document.getElementById('other').hidden = false;
      if (text) document.getElementById('other-tab').textContent = text;
      var button = document.getElementById('take-over');
      if (label) button.textContent = label;
      button.hidden = !offer;
    }

    function takeOver() {
      if (state === 'stopped') {
        try {
          sessionStorage.setItem(kTakeOverFlag, '1');
        } catch (e) {
          // the reload then waits, and offers again
        }
        location.reload();
        return;
      }
      if (state !== 'waiting') return;
      state = 'taking';
      write('playing');
      var holder = null;
      var go = function () {
        if (state !== 'taking') return;
        if (channel) channel.removeEventListener('message', holder);
        play();
      };
      if (channel) {
        holder = function (event) { if (event.data && event.data.stopped) go(); };
        channel.addEventListener('message', holder);
        channel.postMessage({ taken: id });
      }
      setTimeout(go, kStopWaitMs);  // a frozen holder cannot answer; it can no longer write
      holdLock({ steal: true });
    }

    // Waiting: is the holder gone, or may it be taken over from? Where Web Locks exist the lock
    // says when it is gone (wait()); elsewhere its token does.
    function check() {
      if (state !== 'waiting') return;
      var token = read();
      var held = token && token.id !== id;
      if (!locks && (!held || stale(token))) return play();
      if (held) showWaiting(token.state !== 'playing' || stale(token));
    }

    function wait() {
      check();
      if (state !== 'waiting') return;
      poll = setInterval(check, kBeatMs);
      // The lock comes to this tab as soon as the holder's page is gone, closed or killed.
      if (locks) {
        locks.request(kLock, function () {
          if (state === 'waiting') play();
          return new Promise(function () {});
        }).catch(function () { stop(); });
      }
    }

    window.addEventListener('storage', function (event) {
      if (event.key !== kKey && event.key !== null) return;
      if (state === 'waiting') check();
      else if (state === 'playing' && !mine()) stop();
    });
    if (channel) {
      channel.addEventListener('message', function (event) {
        if (event.data && event.data.taken && event.data.taken !== id) {
          if (state === 'playing' || state === 'paused') stop();
        } else if (event.data && event.data.released && state === 'waiting') {
          check();
        }
      });
    }
    document.getElementById('take-over').addEventListener('click', takeOver);

    return {
      // Starts the game now or once this tab may have the save.
      begin: function () {
        var taking = false;
        try {
          taking = sessionStorage.getItem(kTakeOverFlag) === '1';
          sessionStorage.removeItem(kTakeOverFlag);
        } catch (e) {
          // no session storage: the tab waits as any other
        }
        if (taking) {
          state = 'waiting';
          takeOver();
        } else {
          wait();
        }
      },
      playing: function () { return state === 'playing'; },
      // May the save be written now? Checked before every write.
      maySave: function () {
        if (state !== 'playing' && state !== 'paused') return false;
        if (mine()) return true;
        stop();
        return false;
      },
      mark: function (as) {
        if (state !== 'playing' && state !== 'paused') return;
        if (!mine()) return stop();
        state = 'paused';
        pausedAs = as;
        write(as);
      },
      // Shown or thawed: true when this tab still has the save and plays on.
      resume: function () {
        if (state !== 'paused') return state === 'playing';
        if (!mine()) {
          stop();
          return false;
        }
        state = 'playing';
        write('playing');
        return true;
      },
      release: function () {
        if (state !== 'playing' && state !== 'paused') return;
        if (!mine()) return;
        state = 'paused';  // a page kept in the browser's cache checks again when it is shown
        try {
          localStorage.removeItem(kKey);
        } catch (e) {
          // nothing to give up
        }
        if (channel) channel.postMessage({ released: id });
      },
    };
  })();
  QV.maySave = tab.maySave;

  Module['onRuntimeInitialized'] = function () {
    tab.begin();
  };

  Module['onAbort'] = function () {
    if (api.firstFrameMs === null) Module.downloadFailed();
    else document.getElementById('failed').hidden = false;
  };
})();
