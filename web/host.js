// The page's side of the browser host (src/hosts/web/browser_bridge.hpp): the qv_js_* functions
// the game's wasm imports, over the canvas, WebAudio, localStorage, fetch and the device.
// Emscripten links this file as a JavaScript library; web/page.js starts and drives the game.
mergeInto(LibraryManager.library, {
  $QV: {
    context: null, // the canvas's 2D context, set by page.js
    // The frame in wasm memory as ImageData, remade when the frame moves or memory grows.
    image: null,
    // WebAudio, made at the player's first touch or key (browsers allow sound from then on).
    audio: null,
    clips: {}, // name -> {data: Float32Array, rate, buffer}
    music: '', // the clip the game plays as music ('' when it is stopped)
    musicSource: null,
    effects: [], // one-shots sounding, oldest first
    keepAwake: false,
    wakeLock: null,
    // Set by page.js: whether this tab may write the save now, and the back button's entry.
    maySave: function () { return true; },
    showBackEntry: function () {},

    // A string for the wasm side (allocateUTF8 is the runtime's), which frees it.
    string: function (text) {
      return allocateUTF8(text);
    },

    unlockAudio: function () {
      if (!QV.audio) {
        var AudioContext = window.AudioContext || window.webkitAudioContext;
        if (!AudioContext) return;
        var context = new AudioContext();
        // The desktop mixer's levels: music at 0.6, effects at 0.9.
        var music = context.createGain();
        music.gain.value = 0.6;
        music.connect(context.destination);
        var effects = context.createGain();
        effects.gain.value = 0.9;
        effects.connect(context.destination);
        QV.audio = { context: context, music: music, effects: effects };
        QV.startMusic();
      }
      if (QV.audio.context.state !== 'running' && document.visibilityState === 'visible') {
        QV.audio.context.resume();
      }
    },

    // The page hidden: nothing sounds; shown again: as before.
    pauseAudio: function (paused) {
      if (!QV.audio) return;
      if (paused) QV.audio.context.suspend();
      else QV.audio.context.resume();
    },

    bufferOf: function (clip) {
      if (!clip.buffer) {
        clip.buffer = QV.audio.context.createBuffer(1, clip.data.length, clip.rate);
        clip.buffer.copyToChannel(clip.data, 0);
      }
      return clip.buffer;
    },

    startMusic: function () {
      if (QV.musicSource) {
        QV.musicSource.stop();
        QV.musicSource = null;
      }
      var clip = QV.clips[QV.music];
      if (!QV.audio || !clip) return;
      var source = QV.audio.context.createBufferSource();
      source.buffer = QV.bufferOf(clip);
      source.loop = true;
      source.connect(QV.audio.music);
      source.start();
      QV.musicSource = source;
    },

    updateWakeLock: function () {
      if (QV.keepAwake && !QV.wakeLock && navigator.wakeLock &&
          document.visibilityState === 'visible') {
        QV.wakeLock = navigator.wakeLock.request('screen');
        QV.wakeLock.then(function (lock) {
          lock.addEventListener('release', function () { QV.wakeLock = null; });
          if (!QV.keepAwake) lock.release();
        }, function () { QV.wakeLock = null; });
      } else if (!QV.keepAwake && QV.wakeLock) {
        QV.wakeLock.then(function (lock) { lock.release(); }, function () {});
        QV.wakeLock = null;
      }
    },

    answer: function (id, ok, status, headers, error) {
      var headersText = QV.string(headers);
      var errorText = QV.string(error);
      Module['_qv_http_done'](id, ok, status, headersText, errorText);
      _free(headersText);
      _free(errorText);
    },
  },

  qv_js_present__deps: ['$QV'],
  qv_js_present: function (rgba, width, height, rects, count) {
    var image = QV.image;
    if (!image || image.data.buffer !== HEAPU8.buffer || image.data.byteOffset !== rgba ||
        image.width !== width || image.height !== height) {
      var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
      image = QV.image = new ImageData(pixels, width, height);
    }
    for (var i = 0; i < count; i++) {
      var r = (rects >> 2) + i * 4;
      var x0 = HEAP32[r], y0 = HEAP32[r + 1];
      QV.context.putImageData(image, 0, 0, x0, y0, HEAP32[r + 2] - x0, HEAP32[r + 3] - y0);
    }
  },

  qv_js_add_clip__deps: ['$QV'],
  qv_js_add_clip: function (name, samples, count, rate) {
    var pcm = HEAP16.subarray(samples >> 1, (samples >> 1) + count);
    var data = new Float32Array(count);
    for (var i = 0; i < count; i++) data[i] = pcm[i] / 32768;
    var clipName = UTF8ToString(name);
    QV.clips[clipName] = { data: data, rate: rate, buffer: null };
    if (clipName === QV.music) QV.startMusic();
  },

  qv_js_play_music__deps: ['$QV'],
  qv_js_play_music: function (name) {
    QV.music = UTF8ToString(name);
    QV.startMusic();
  },

  qv_js_play_effect__deps: ['$QV'],
  qv_js_play_effect: function (name) {
    var clip = QV.clips[UTF8ToString(name)];
    if (!QV.audio || QV.audio.context.state !== 'running' || !clip) return;
    var source = QV.audio.context.createBufferSource();
    source.buffer = QV.bufferOf(clip);
    source.connect(QV.audio.effects);
    source.onended = function () {
      var at = QV.effects.indexOf(source);
      if (at >= 0) QV.effects.splice(at, 1);
    };
    source.start();
    QV.effects.push(source);
    // As on the desktop, a ninth effect takes the place of the one that began first.
    if (QV.effects.length > 8) QV.effects.shift().stop();
  },

  // The clock check asks the page's own origin: a page may read only its own responses' Date.
  qv_js_fetch__deps: ['$QV'],
  qv_js_fetch: function (id, url) {
    var init = { method: 'HEAD', cache: 'no-store', credentials: 'same-origin' };
    fetch(UTF8ToString(url), init).then(function (response) {
      var headers = '';
      response.headers.forEach(function (value, name) { headers += name + '\t' + value + '\n'; });
      QV.answer(id, 1, response.status, headers, '');
    }, function (error) {
      QV.answer(id, 0, 0, '', String((error && error.message) || error));
    });
  },

  qv_js_page_url__deps: ['$QV'],
  qv_js_page_url: function () {
    return QV.string(location.href.split('#')[0]);
  },

  qv_js_online: function () {
    return navigator.onLine ? 1 : 0;
  },

  qv_js_open_window: function (url) {
    window.open(UTF8ToString(url), '_blank', 'noopener');
  },

  qv_js_keep_awake__deps: ['$QV'],
  qv_js_keep_awake: function (on) {
    QV.keepAwake = on !== 0;
    QV.updateWakeLock();
  },

  qv_js_show_back_entry__deps: ['$QV'],
  qv_js_show_back_entry: function (open) {
    QV.showBackEntry(open !== 0);
  },

  qv_js_now_ms: function () {
    return Date.now();
  },

  qv_js_timezone_offset: function () {
    return -new Date().getTimezoneOffset();
  },

  // localStorage may be missing or refuse every access (storage turned off): it then holds
  // nothing and takes nothing, and the game plays on in memory.
  qv_js_storage_count: function () {
    try {
      return localStorage.length;
    } catch (e) {
      return 0;
    }
  },

  qv_js_storage_key__deps: ['$QV'],
  qv_js_storage_key: function (index) {
    try {
      var key = localStorage.key(index);
      return key === null ? 0 : QV.string(key);
    } catch (e) {
      return 0;
    }
  },

  qv_js_storage_get__deps: ['$QV'],
  qv_js_storage_get: function (key) {
    try {
      var value = localStorage.getItem(UTF8ToString(key));
      return value === null ? 0 : QV.string(value);
    } catch (e) {
      return 0;
    }
  },

  qv_js_storage_set__deps: ['$QV'],
  qv_js_storage_set: function (key, value) {
    if (!QV.maySave()) return 0;  // another tab plays on the save now
    try {
      localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
      return 1;
    } catch (e) {
      return 0; // full (QuotaExceededError) or refused
    }
  },

  qv_js_storage_remove__deps: ['$QV'],
  qv_js_storage_remove: function (key) {
    if (!QV.maySave()) return;
    try {
      localStorage.removeItem(UTF8ToString(key));
    } catch (e) {
      // nothing to remove from a storage that cannot be reached
    }
  },

  qv_js_save_refused: function (refused) {
    document.getElementById('save-refused').hidden = refused === 0;
  },
});
