// Keeps every file of the site, so that after one visit the game starts and plays with
// no network. The list and the version are filled in when the site is laid out; a new
// build is a new version, kept in a cache of its own.
//
// Updates: the install fetches every file past the browser's HTTP cache (cache:
// "reload"), so a host that lets the browser keep files (ETag + Last-Modified, max-age)
// cannot slip the old velmora.js into the new version. A new version then waits while a
// page of the old one is open: the old worker keeps serving the old files, so a page
// never mixes two versions. It is taken when no page of the old one is left (the next
// start), or when the page asks for it ("take-update": the player's restart at the
// update notice, on the home screen or the map, never mid-level). Progress lives in
// IndexedDB, which no version change touches.
"use strict";

const VERSION = "@VERSION@";
const FILES = @FILES@;
const CACHE = "velmora-" + VERSION;

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: "reload" }))))
      // The first version has no page to wait for.
      .then(() => (self.registration.active ? undefined : self.skipWaiting())));
});

self.addEventListener("message", (event) => {
  if (event.data === "take-update") self.skipWaiting();
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith("velmora-") && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

// The copy first (it is the same build), the network for anything else.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(request, { ignoreSearch: true }).then((hit) => hit || fetch(request))));
});
