// The service worker: keeps the page's files so that the game starts from them, without waiting
// for the network at all. The browser looks for a new sw.js in the background at each start; a
// new build has a new one, which keeps the new files in a cache of its own and takes over, so the
// next start plays it (the page says so in one line). Nothing else is asked of the network first:
// a stalled network costs a start nothing. The clock check's HEAD requests are left to the
// network: a kept copy's Date would say nothing about the time.
var CACHE = 'quorvel-@BUILD_ID@';
var FILES = ['./', 'quorvel.js', 'quorvel.wasm', 'manifest.webmanifest', 'icon.svg'];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    // Asked past the HTTP cache: the new build's files, not copies of the old ones.
    return cache.addAll(FILES.map(function (file) { return new Request(file, { cache: 'reload' }); }));
  }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name !== CACHE;
    }).map(function (name) {
      return caches.delete(name);
    }));
  }).then(function () {
    return self.clients.claim();
  }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    // The page is kept as './': a replay's query string still finds it.
    return cache.match(request, { ignoreSearch: true });
  }).then(function (kept) {
    return kept || fetch(request);
  }));
});
