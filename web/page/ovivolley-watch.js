// Watch: `/?replay=/replays/ID` opens the game playing that replay instead of a game of one's
// own. The replay comes from the service that served the page (only its /replays/ paths), is
// read with a cap on its size, and its header is checked before the game starts: the frame it
// was recorded in (`screen`) is the frame it plays in, fitted into the window.
window.OvivolleyWatch = (function () {
  "use strict";

  var MAX_BYTES = 1 << 20;
  var PATH = /^\/replays\/[A-Za-z0-9_-]{1,128}$/;
  var MIN_SIDE = 200;
  var MAX_SIDE = 8192;

  function WatchError(message) {
    this.message = message;
  }

  // The replay's path the page was opened with: null for none, a WatchError for one it refuses.
  function requested(search) {
    var path = new URLSearchParams(search).get("replay");
    if (path === null) return null;
    if (!PATH.test(path)) return new WatchError("The game to watch is named by an address this page does not open (" +
                                                path.slice(0, 80) + "): only this service's /replays/ are watched.");
    return path;
  }

  function readCapped(response) {
    var declared = Number(response.headers.get("Content-Length"));
    if (declared > MAX_BYTES) return Promise.reject(new WatchError("The game to watch is larger than a replay can be."));
    var reader = response.body.getReader();
    var chunks = [];
    var received = 0;
    function next() {
      return reader.read().then(function (chunk) {
        if (chunk.done) return;
        received += chunk.value.length;
        if (received > MAX_BYTES) {
          reader.cancel();
          throw new WatchError("The game to watch is larger than a replay can be.");
        }
        chunks.push(chunk.value);
        return next();
      }, function () {
        throw new WatchError("The game to watch was cut off on its way. Try again.");
      });
    }
    return next().then(function () {
      var bytes = new Uint8Array(received);
      var at = 0;
      chunks.forEach(function (chunk) {
        bytes.set(chunk, at);
        at += chunk.length;
      });
      return bytes;
    });
  }

  // The header, or a WatchError saying what is wrong with it.
  function readHeader(text) {
    var end = text.indexOf("\n");
    var header;
    try {
      header = JSON.parse(end < 0 ? text : text.slice(0, end));
    } catch (e) {
      header = null;
    }
    var notReplay = new WatchError("The game to watch is not a replay this page can play.");
    if (!header || typeof header !== "object" || header.format !== "ovivolley-replay") throw notReplay;
    if (header.version !== 1) throw new WatchError("The game to watch was recorded in a newer format than this page plays.");
    var screen = header.screen;
    var sideOk = function (side) { return Number.isInteger(side) && side >= MIN_SIDE && side <= MAX_SIDE; };
    if (!Array.isArray(screen) || screen.length !== 2 || !sideOk(screen[0]) || !sideOk(screen[1])) {
      throw new WatchError("The game to watch was recorded in a frame this page cannot show.");
    }
    return header;
  }

  // The replay's text and header; rejects with a WatchError.
  function load(path) {
    return fetch(path, { credentials: "same-origin", cache: "no-store" }).catch(function () {
      throw new WatchError("The game to watch could not be downloaded: no connection to the service.");
    }).then(function (response) {
      if (response.status === 404) throw new WatchError("There is no such game to watch.");
      if (!response.ok) throw new WatchError("The game to watch could not be downloaded: the service answered " + response.status + ".");
      return readCapped(response);
    }).then(function (bytes) {
      var text;
      try {
        text = new TextDecoder("utf-8", { fatal: true }).decode(bytes);
      } catch (e) {
        throw new WatchError("The game to watch is not a replay this page can play.");
      }
      return { text: text, header: readHeader(text) };
    });
  }

  // The recorded frame (its pixels) and the CSS size it takes, as large as fits in the window.
  function fit(screen, windowWidth, windowHeight) {
    var scale = Math.min(windowWidth / screen[0], windowHeight / screen[1]);
    return { frame: [screen[0], screen[1]], css: [Math.max(1, Math.floor(screen[0] * scale)), Math.max(1, Math.floor(screen[1] * scale))] };
  }

  return { requested: requested, load: load, fit: fit, WatchError: WatchError };
})();
