// The page's service worker: keeps the page's files, so that once visited
// the calendar opens without the network, from the cache. The cache's name
// carries a digest of the files (written in at build time), so a new build
// installs a cache of its own and the old one is let go once it takes over.
'use strict';

const CACHE = 'veldrin-@VERSION@';
const FILES = [
  './', 'index.html', 'index.js', 'index.wasm', 'import.js', 'import.wasm', 'notes_choice.js',
  'replay.js', 'replay.wasm', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png',
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names
      .filter((name) => name.startsWith('veldrin-') && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The cache first, the network for anything it does not hold.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((kept) => kept || fetch(event.request)));
});
