// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
'use strict';
// The page offline: its files, all of one release, kept under a cache named after the release
// and the files' contents. A worker serves only from its own cache, so a page never mixes two
// releases. A new release's worker waits while a page of the old one is open; when the page is
// opened or reloaded with no other page of the old release open, the old worker hands over
// and the page loads again, all of it from the new release, whose worker drops the old cache.
// The build fills in the name and the files.
var cacheName = '@CLIMATE_CACHE_NAME@';
var pageFiles = '@CLIMATE_CACHED_FILES@'.split(' ');

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(cacheName).then(function (cache) {
    // All or nothing: a release's files, fetched past the HTTP cache.
    return cache.addAll(pageFiles.map(function (file) {
      return new Request(file, { cache: 'reload' });
    }));
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name !== cacheName && name.indexOf('climate-map-') === 0;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('message', function (event) {
  if (event.data === 'take over') {
    self.skipWaiting();
  }
});

// A page opened while the next release waits, and no other page of this one is open: the
// next release takes over, and the page is loaded again under it. The page is answered at once
// with a stand-in that loads it again only when the next release is active, so that no
// navigation comes back here meanwhile: a stand-in reloaded at once (a Refresh) reaches this
// worker again and again while the hand-over waits for this worker to finish its events, and
// Chromium may then never settle clients.matchAll(), leaving the page unanswered.
var standIn = '<!DOCTYPE html><meta charset="utf-8"><title>climate-map</title><script>' +
  'navigator.serviceWorker.getRegistration().then(function (registration) {' +
  '  var next = registration && registration.waiting;' +
  '  if (!next) { location.reload(); return; }' +
  '  next.addEventListener("statechange", function () {' +
  '    if (next.state === "activated" || next.state === "redundant") { location.reload(); }' +
  '  });' +
  '  next.postMessage("take over");' +
  '});</script>';

function handOver(event) {
  var next = self.registration.waiting;
  if (event.request.mode !== 'navigate' || !next) {
    return null;
  }
  return self.clients.matchAll().then(function (open) {
    if (open.length > 1) {
      return null;
    }
    next.postMessage('take over');
    return new Response(standIn, {
      headers: { 'Content-Type': 'text/html; charset=utf-8', 'Cache-Control': 'no-store' },
    });
  });
}

self.addEventListener('fetch', function (event) {
  if (event.request.method !== 'GET') {
    return;
  }
  event.respondWith(Promise.resolve(handOver(event)).then(function (handedOver) {
    return handedOver || served(event);
  }));
});

// From this release's cache; what it does not hold, from the network. Looked up without
// opening it: opening would make the cache again once the next release has dropped it.
function served(event) {
  return caches.match(event.request, { cacheName: cacheName, ignoreSearch: true })
    .then(function (kept) {
      return kept || fetch(event.request);
    });
}
