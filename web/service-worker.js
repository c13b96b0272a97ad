// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
'use strict';
// The page offline: its files, all of one release, kept under a cache named after the release
// and the files' contents. A worker serves only from its own cache, so a page never mixes two
// releases; a new release's worker takes over once no page of the old one is open, and drops
// the old cache. The build fills in the name and the files.
var cacheName = '@CLIMATE_CACHE_NAME@';
var pageFiles = [@CLIMATE_CACHED_FILES@];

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

self.addEventListener('fetch', function (event) {
  if (event.request.method !== 'GET') {
    return;
  }
  event.respondWith(caches.open(cacheName).then(function (cache) {
    return cache.match(event.request, { ignoreSearch: true }).then(function (kept) {
      return kept || fetch(event.request);
    });
  }));
});
