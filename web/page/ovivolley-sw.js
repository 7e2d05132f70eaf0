// The browser edition's service worker: it keeps one build's files (the page, its scripts, the
// game's parts, the icons), so that the next start asks the network for nothing before the
// game runs, and the game starts with no network at all. The build (scripts/web.sh) writes in
// its identity and its file list, so a new build is a new worker: it installs in the background
// and is taken when no page of the old one is left, never in the middle of a game (no
// skipWaiting, no clients.claim). The service's own requests (the daily bonus, tickets,
// players, leaderboards, replays) are never answered from here: offline they fail as they do
// without a network.
"use strict";

var BUILD = "@BUILD_ID@";
var FILES = @BUILD_FILES@;
var CACHE = "ovivolley-" + BUILD;
var PAGE = new URL("./", self.registration.scope).href;
var PAGE_PATHS = [new URL(PAGE).pathname, new URL("index.html", PAGE).pathname];
var KEPT = Object.create(null);  // the paths of this build's files, the page aside
FILES.forEach(function (file) {
  var url = new URL(file, PAGE);
  if (url.href !== PAGE) KEPT[url.pathname] = url.href;
});

// A page of another build must not be kept with this build's files, which it does not name.
function isThisBuildsPage(text) {
  return text.indexOf('<meta name="ovivolley-build" content="' + BUILD + '">') >= 0;
}

function checkedPage(response) {
  if (!response.ok) throw new Error("the page answered " + response.status);
  return response.clone().text().then(function (text) {
    if (!isThisBuildsPage(text)) throw new Error("the page is of another build");
    return response;
  });
}

// The hashed files come from the HTTP cache where the page has just downloaded them: the
// first visit does not download the game twice.
self.addEventListener("install", function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    var files = Object.keys(KEPT).map(function (path) { return KEPT[path]; });
    return cache.addAll(files).then(function () {
      return fetch(PAGE, { cache: "no-cache" });
    }).then(checkedPage).then(function (page) {
      return cache.put(PAGE, page);
    });
  }).catch(function (error) {
    // Installing again at the next visit costs less than a cache naming files it lacks.
    return caches.delete(CACHE).then(function () { throw error; });
  }));
});

// Once no page of an older build is left, its files go.
self.addEventListener("activate", function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf("ovivolley-") === 0 && name !== CACHE;
    }).map(function (name) { return caches.delete(name); }));
  }));
});

function fromCache(request, url) {
  return caches.open(CACHE).then(function (cache) {
    return cache.match(url, { ignoreVary: true }).then(function (kept) {
      return kept || fetch(request);
    });
  });
}

// The page's retry after a damaged part asks past every cache: the network's copy replaces ours.
function replaceFromNetwork(request, url) {
  return fetch(request).then(function (response) {
    if (!response.ok) return response;
    var kept = response.clone();
    return caches.open(CACHE).then(function (cache) { return cache.put(url, kept); }).then(function () {
      return response;
    }, function () { return response; });
  });
}

// The page as kept, at once; the network only when there is none yet (the first visit, or a
// cache the browser cleared).
function page(request) {
  return caches.open(CACHE).then(function (cache) {
    return cache.match(PAGE).then(function (kept) { return kept || fetch(request); });
  });
}

// Asked for by the page once its first frame is up, so that it costs the start nothing: the
// page kept is renewed for the next start, and a page of a newer build has its worker fetched.
function refreshPage() {
  return fetch(PAGE, { cache: "no-cache" }).then(function (response) {
    return checkedPage(response).then(function (checked) {
      return caches.open(CACHE).then(function (cache) { return cache.put(PAGE, checked); });
    }, function () {
      return self.registration.update();
    });
  }).catch(function () {
    // Offline: the page kept stays, which is the point.
  });
}

self.addEventListener("fetch", function (event) {
  var request = event.request;
  if (request.method !== "GET") return;
  var url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  if (request.mode === "navigate" && PAGE_PATHS.indexOf(url.pathname) >= 0) {
    event.respondWith(page(request));
  } else if (url.pathname in KEPT && !url.search) {
    event.respondWith(request.cache === "reload" ? replaceFromNetwork(request, KEPT[url.pathname])
                                                 : fromCache(request, KEPT[url.pathname]));
  }
});

self.addEventListener("message", function (event) {
  if (event.data === "started") event.waitUntil(refreshPage());
});
