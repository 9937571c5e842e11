// Keeps this build's files for offline starts. scripts/web.sh writes the
// build's version and file list in; a new build is a new cache, filled whole
// before it takes over, and the older caches go when it does.
'use strict';
const version = '@VERSION@';
const files = @FILES@;
const cacheName = 'soothe-' + version;

self.addEventListener('install', (e) => {
  // From the server, not the browser's cache: the new cache must hold the new files.
  const fresh = files.map((f) => new Request(f, {cache: 'reload'}));
  e.waitUntil(caches.open(cacheName).then((c) => c.addAll(fresh)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('soothe-') && k !== cacheName).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (e) => {
  const url = new URL(e.request.url);
  if (e.request.method !== 'GET' || url.origin !== self.location.origin) return;
  // The page's address carries the host settings (?channel=...): the page is the same file.
  const ignoreSearch = e.request.mode === 'navigate';
  e.respondWith(caches.open(cacheName)
    .then((c) => c.match(e.request, {ignoreSearch}))
    .then((hit) => hit || fetch(e.request)));
});
