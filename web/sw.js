// The game's offline copy. tools/web/offline_files.py writes the list of this build's files and
// a version named after their content into the copy of this file that dist/ serves, so a
// new build is a new worker and a new cache.
"use strict";
const VERSION = "@VERSION@";
const FILES = @FILES@;
const PREFIX = "onestroke-";

// A new version fetches every file of its build in the background and waits. Each fetch
// asks the server whether the browser's copy is current ("no-cache"): no older copy slips
// in, and a file the page has just downloaded is not downloaded again. Then it waits: the page that runs now keeps what it has loaded,
// and tells the new version to take over once the game has started (see index.html).
self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(VERSION).then((cache) =>
    cache.addAll(FILES.map((name) => new Request(name, { cache: "no-cache" })))));
});

// Older versions' files go. The player's data lives in IndexedDB, which no cache
// operation touches.
self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith(PREFIX) && name !== VERSION)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener("message", (event) => {
  if (event.data === "take-over")
    self.skipWaiting();
});

// The build's own files come from the cache; the page's address (with or without
// index.html, with any query) is the page. Anything else goes to the network as usual.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET")
    return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname))
    return;
  let name = url.pathname.slice(scope.pathname.length);
  if (request.mode === "navigate" || name === "")
    name = "index.html";
  if (!FILES.includes(name))
    return;
  event.respondWith(caches.open(VERSION)
    .then((cache) => cache.match(name))
    .then((cached) => cached || fetch(request)));
});
