// The page around the browser edition: checks what the browser can do, makes sure it is the one
// tab playing (ovivolley-tab.js), downloads and checks the game's parts with their progress
// shown (ovivolley-pack.js: the code and the splash's files first, the menu's and the play
// scenes' behind them while the game runs), keeps the saves' folder in IndexedDB (ovivolley-saves.js), then
// starts ovivolley.js, with ranked play (ovivolley-ranked.js), Log In (ovivolley-player.js) and
// the leaderboards (ovivolley-boards.js) beside it. `?seed=N` plays every game on seed N,
// unranked; `?replay=/replays/ID` watches that game (ovivolley-watch.js) instead.
(function () {
  "use strict";

  var TAKE_OVER_AT_START = "ovivolley-take-over";  // in sessionStorage: "Play here" reloaded the page
  var NO_ANSWER_MS = 10000;
  var PART_NAMES = {
    "ovivolley.js": "The game's code",
    "ovivolley.wasm": "The game's code",
    "ovivolley-splash.pack": "The splash's pictures",
    "ovivolley-menu.pack": "The menu's pictures and sounds",
    "ovivolley-play.pack": "The game's pictures and sounds",
  };
  // What the game needs before it starts; the resource parts after it, by the name the game
  // waits for (its scenes' parts), in the order they are fetched.
  var FIRST_PARTS = ["ovivolley.js", "ovivolley.wasm", "ovivolley-splash.pack"];
  var LATER_PARTS = [{ part: "ovivolley-menu.pack", scene: "menu" }, { part: "ovivolley-play.pack", scene: "play" }];

  var canvas = document.getElementById("canvas");
  var loading = document.getElementById("loading");
  var progress = document.getElementById("progress");
  var statusLine = document.getElementById("status");
  var panel = document.getElementById("panel");
  var notice = document.getElementById("notice");

  // A message in place of the game, with a button when there is something to do about it.
  function showPanel(reason, buttonLabel, onClick) {
    loading.hidden = true;
    canvas.hidden = true;
    document.getElementById("reason").textContent = reason;
    var action = document.getElementById("action");
    action.hidden = !buttonLabel;
    action.disabled = false;
    action.textContent = buttonLabel || "";
    action.onclick = onClick || null;
    panel.hidden = false;
  }

  function showLoading(text) {
    panel.hidden = true;
    loading.hidden = false;
    statusLine.textContent = text;
  }

  function hasWebGl() {
    try {
      var probe = document.createElement("canvas");
      return !!(probe.getContext("webgl") || probe.getContext("experimental-webgl"));
    } catch (e) {
      return false;
    }
  }

  // The parts' sizes and digests, which scripts/web.sh writes into the page.
  function packParts() {
    try {
      var parts = JSON.parse(document.getElementById("pack-parts").textContent);
      var complete = Object.keys(PART_NAMES).every(function (name) {
        var part = parts[name];
        return part && typeof part.file === "string" && part.size > 0 && /^[0-9a-f]{64}$/.test(part.sha256);
      });
      return complete ? parts : null;
    } catch (e) {
      return null;
    }
  }

  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
    showPanel("This browser cannot run WebAssembly, which the game needs. A current browser can.");
    return;
  }
  if (!hasWebGl()) {
    showPanel("This browser has WebGL turned off or missing, which the game needs to draw. " +
              "Turning on hardware acceleration in the browser's settings may help.");
    return;
  }
  var parts = packParts();
  if (!parts) {
    showPanel("This copy of the game's page lacks the list of its parts (scripts/web.sh writes it), " +
              "so what it downloads cannot be checked.");
    return;
  }

  // `?seed=N`: a whole number below 2^31, as the game's seeds are.
  function fixedSeed(search) {
    var text = new URLSearchParams(search).get("seed");
    if (text === null) return null;
    if (!/^\d{1,10}$/.test(text) || Number(text) >= 2147483648) return NaN;
    return Number(text);
  }

  var seed = fixedSeed(location.search);
  if (Number.isNaN(seed)) {
    showPanel("The address asks for a seed the game cannot play (?seed= takes a whole number from 0 to 2147483647).",
              "Play without it", function () { location.href = location.pathname; });
    return;
  }
  var watching = window.OvivolleyWatch.requested(location.search);
  if (watching instanceof window.OvivolleyWatch.WatchError) {
    showPanel(watching.message, "Play a game", function () { location.href = location.pathname; });
    return;
  }
  var watched = null;  // the replay being watched, once downloaded and checked

  var game = { running: false, stopped: false };
  // A phone held sideways: the upright cover, with the game in the background behind it.
  var upright = window.OvivolleyUpright.create(document.getElementById("upright"), function (sideways) {
    if (game.running && !game.stopped) window.Module._ovivolley_cover(sideways ? 1 : 0);
  });
  var awaitingHandOver = false;  // "Play here" was pressed and the other tab has not let go yet
  var saves;

  function savesFailed(error) {
    console.warn("saves: IndexedDB failed: " + error);
    notice.textContent = "This browser does not keep the game's progress right now (its storage refused): " +
                         "what changes from here on is lost when the tab closes.";
    notice.hidden = false;
  }

  // Stops for good: no frame runs, no sound plays and nothing more is saved.
  function stopGame() {
    game.stopped = true;
    if (game.running) window.Module._ovivolley_stop();
    return saves ? saves.close() : Promise.resolve();
  }

  function takenOver() {
    notice.hidden = true;
    showPanel("The game was taken over by another tab, where it goes on with everything saved here.",
              "Play here", function () {
                sessionStorage.setItem(TAKE_OVER_AT_START, "1");
                location.reload();
              });
  }

  var tab = window.OvivolleyTab.create(stopGame, takenOver);
  if (!tab.guarded) console.warn("tabs: this browser has no Web Locks; two tabs of the game would overwrite each other's saves");

  function askToHandOver() {
    awaitingHandOver = true;
    document.getElementById("action").disabled = true;
    document.getElementById("reason").textContent = "Waiting for the other tab to save and stop…";
    if (!tab.askToHandOver()) {
      document.getElementById("reason").textContent = "This browser cannot ask the other tab: closing it starts the game here.";
      return;
    }
    setTimeout(function () {
      if (!awaitingHandOver) return;
      document.getElementById("reason").textContent =
        "The other tab does not answer (it may be busy or asleep). Closing it starts the game here.";
      document.getElementById("action").disabled = false;
    }, NO_ANSWER_MS);
  }

  var have = {};  // the parts downloaded and checked so far

  // The resource parts behind the splash: written into the game's files as they arrive, and told
  // to the game once it has asked which are still to come (before that it finds them there).
  var later = {
    written: {},    // scene part name → true once its files are in /resources
    failed: {},     // scene part name → the PackError of its last attempt
    wanted: {},     // a scene waits for it
    asked: false,   // the game has asked which parts are still to come
    fetching: null, // OvivolleyPack.fetchInOrder's handle
    trouble: null,  // the scene part whose failure the panel shows
  };

  function laterPart(scene) {
    return LATER_PARTS.filter(function (entry) { return entry.scene === scene; })[0];
  }

  function tellGame(what, scene, extra) {
    if (!later.asked || !window.Module || game.stopped) return;
    if (what === "arrived") window.Module.cwrap("ovivolley_part_arrived", null, ["string"])(scene);
    else if (what === "progress") window.Module.cwrap("ovivolley_part_progress", null, ["string", "number"])(scene, extra);
    else window.Module.cwrap("ovivolley_part_failed", null, ["string", "string"])(scene, extra);
  }

  function writeResources(name, buffer) {
    writeFiles(window.OvivolleyPack.unpack(name, buffer));
  }

  function writeFiles(files) {
    var FS = window.Module.FS;
    files.forEach(function (file) {
      var slash = file.path.lastIndexOf("/");
      if (slash > 0) FS.mkdirTree("/resources/" + file.path.slice(0, slash));
      FS.writeFile("/resources/" + file.path, file.bytes);
    });
  }

  // The files of the later parts that came before the game's file system was up.
  var fsReady = false;
  var arrivedEarly = [];

  // Throws a PackError for a part that is not one, which is then downloaded again.
  function laterArrived(entry, buffer) {
    var files = window.OvivolleyPack.unpack(entry.part, buffer);
    if (!fsReady) {
      arrivedEarly.push({ entry: entry, files: files });
      return;
    }
    storeLater(entry, files);
  }

  function storeLater(entry, files) {
    writeFiles(files);
    later.written[entry.scene] = true;
    delete later.failed[entry.scene];
    if (later.trouble === entry.scene) hideTrouble();
    tellGame("arrived", entry.scene);
  }

  function laterFailed(entry, error) {
    later.failed[entry.scene] = error;
    console.warn("pack: " + entry.part + " " + error.message + "; trying again shortly");
    tellGame("failed", entry.scene, PART_NAMES[entry.part] + " " + error.message);
    if (later.wanted[entry.scene]) showTrouble(entry.scene);
  }

  // A scene waits for a part that failed: the player sees why, and may try at once.
  function showTrouble(scene) {
    var entry = laterPart(scene);
    var error = later.failed[scene];
    if (!entry || !error || game.stopped) return;
    later.trouble = scene;
    showPanel(PART_NAMES[entry.part] + " (" + entry.part + ") " + error.message +
              ". The game tries again on its own; check the connection, or try now.", "Try again", function () {
                hideTrouble();
                retryLater(scene);
              });
  }

  function hideTrouble() {
    later.trouble = null;
    panel.hidden = true;
    canvas.hidden = false;
  }

  function retryLater(scene) {
    var entry = laterPart(scene);
    if (entry && later.fetching) later.fetching.retryNow(entry.part);
  }

  function fetchLater() {
    var entries = LATER_PARTS.filter(function (entry) { return !have[entry.part] && !later.written[entry.scene]; });
    later.fetching = window.OvivolleyPack.fetchInOrder(parts, entries.map(function (entry) { return entry.part; }), {
      progress: function (name, fraction) { tellGame("progress", laterPartOf(name).scene, fraction); },
      arrived: function (name, buffer) { laterArrived(laterPartOf(name), buffer); },
      failed: function (name, error) { laterFailed(laterPartOf(name), error); },
    });
  }

  function laterPartOf(file) {
    return LATER_PARTS.filter(function (entry) { return entry.part === file; })[0];
  }

  // The parts fetched before the game starts: the code and the splash's files, or everything
  // for a game watched, which plays at once.
  function firstParts() {
    var names = watching ? Object.keys(PART_NAMES) : FIRST_PARTS;
    var first = {};
    names.forEach(function (name) { first[name] = parts[name]; });
    return first;
  }

  function packFailed(part, why, retry) {
    showPanel(PART_NAMES[part] + " (" + part + ") " + why + ". Check the connection and try again.", "Try again", retry);
  }

  // The splash's part comes first and on its own, so that its picture shows (ovivolley-splash.js)
  // while the code comes behind it.
  var SPLASH_PART = "ovivolley-splash.pack";

  function showProgress(fraction) {
    progress.style.width = Math.min(100, 100 * fraction) + "%";
  }

  function fetchSplashFirst(fresh) {
    var first = firstParts();
    if (have[SPLASH_PART] || !first[SPLASH_PART]) return Promise.resolve(null);
    var share = first[SPLASH_PART].size / Object.keys(first).reduce(function (sum, name) { return sum + first[name].size; }, 0);
    var splash = {};
    splash[SPLASH_PART] = first[SPLASH_PART];
    return window.OvivolleyPack.fetchMissing(splash, have, fresh, function (fraction) {
      showProgress(share * fraction);
    }).then(function (failure) {
      if (failure) return failure;
      try {
        window.OvivolleySplash.show(window.OvivolleyPack.unpack(SPLASH_PART, have[SPLASH_PART]), loading);
      } catch (error) {
        have[SPLASH_PART] = null;  // not a part: downloaded again below
      }
      return null;
    });
  }

  function download(fresh) {
    if (game.stopped) return;
    showLoading("Downloading…");
    fetchSplashFirst(fresh).then(function (failure) {
      if (failure || game.stopped) return failure;
      return window.OvivolleyPack.fetchMissing(firstParts(), have, fresh, showProgress);
    }).then(function (failure) {
      if (game.stopped) return;
      if (failure) packFailed(failure.part, failure.message, function () { download(true); });
      else if (watching && !watched) loadWatched();
      else startGame();
    });
  }

  // The game to watch, downloaded after the game's parts (which a failed replay does not waste:
  // "Play a game" starts from them).
  function loadWatched() {
    showLoading("Downloading the game to watch…");
    window.OvivolleyWatch.load(watching).then(function (replay) {
      if (game.stopped) return;
      watched = replay;
      startGame();
    }, function (error) {
      if (game.stopped) return;
      var message = error instanceof window.OvivolleyWatch.WatchError ? error.message : "The game to watch cannot be read: " + error;
      showPanel(message, "Play a game", function () {
        watching = null;
        history.replaceState(null, "", location.pathname);
        startGame();
      });
    });
  }

  // The script, just downloaded and checked, comes from the browser's cache, and the browser
  // checks it against its digest too.
  function startGame() {
    showLoading("Starting…");
    var script = document.createElement("script");
    script.src = parts["ovivolley.js"].file;
    script.integrity = window.OvivolleyPack.integrity(parts["ovivolley.js"].sha256);
    script.onerror = function () {
      script.remove();
      packFailed("ovivolley.js", "could not be downloaded or arrived damaged", function () {
        have["ovivolley.js"] = null;
        download(true);
      });
    };
    window.Module = makeModule();
    if (watched) {
      var fitted = window.OvivolleyWatch.fit(watched.header.screen, window.innerWidth, window.innerHeight);
      window.Module.watch = { frame: fitted.frame, css: fitted.css, replay: watched.text,
                              verify: new URLSearchParams(location.search).has("verify") };
      canvas.classList.add("watching");
      canvas.style.width = fitted.css[0] + "px";
      canvas.style.height = fitted.css[1] + "px";
    }
    // The game lays itself out for the screen it starts on: upright, then.
    upright.whenUpright(function () { document.body.appendChild(script); });
    if (!later.fetching) fetchLater();
  }

  function watchedSays(verdict) {
    if (verdict.verdict === "accepted") {
      var result = "score" in verdict ? verdict.score + " points" : window.OvivolleyBoards.formatScore(1, verdict.milliseconds);
      return "End of the replay: " + result + " in " + verdict.frames + " frames, as the game claims.";
    }
    return "This replay does not play here as it claims (" + verdict.verdict + (verdict.detail ? ": " + verdict.detail : "") + ").";
  }

  function makeModule() {
    var Module = {
      canvas: canvas,
      arguments: [],
      // From the bytes already here and checked, which are then let go.
      instantiateWasm: function (imports, receive) {
        var bytes = have["ovivolley.wasm"];
        have["ovivolley.wasm"] = null;
        WebAssembly.instantiate(bytes, imports).then(function (result) {
          receive(result.instance, result.module);
        }, function (error) {
          showPanel("This browser cannot run the game's code: " + error + ".", "Reload", function () { location.reload(); });
        });
        return {};
      },
      // The resource parts the game is to wait for: those not in its files when it asks.
      pendingParts: function () {
        later.asked = true;
        return LATER_PARTS.filter(function (entry) { return !later.written[entry.scene]; })
          .map(function (entry) { return entry.scene; }).join(",");
      },
      partWanted: function (scene) {
        later.wanted[scene] = true;
        if (later.failed[scene]) showTrouble(scene);
      },
      retryPart: retryLater,
      locateFile: function (path) { return path; },
      print: function (text) { console.log(text); },
      printErr: function (text) { console.warn(text); },
      setStatus: function () {},
      // The game asks before each frame.
      holdFrames: function () { return game.stopped || saves.holdsFrames(); },
      fixedSeed: seed,
      preRun: [function () {
        // The splash's files (all of them for a game watched) before main runs; the parts that
        // came meanwhile with them.
        Object.keys(have).forEach(function (name) {
          if (!/\.pack$/.test(name) || !have[name]) return;
          writeResources(name, have[name]);
          var entry = laterPartOf(name);
          if (entry) later.written[entry.scene] = true;
          have[name] = null;
        });
        fsReady = true;
        arrivedEarly.splice(0).forEach(function (early) { storeLater(early.entry, early.files); });
        if (Module.watch) {
          // A game watched is nobody's progress: its folder stays in memory, and the player's
          // own saves are left as they are.
          Module.FS.mkdir("/saves");
          saves = { holdsFrames: function () { return false; }, close: function () { return Promise.resolve(); } };
        } else {
          saves = window.OvivolleySaves.create(Module, savesFailed, function () { notice.hidden = true; });
          saves.mount();
          if (game.stopped) saves.close();  // handed over while the script came in
        }
        var device = null;
        Module.player = window.OvivolleyPlayer.create(Module, function () {
          if (Module.ranked) Module.ranked.renewTickets();
        });
        // A game watched takes no ticket and sends nothing.
        if (!Module.watch) Module.ranked = window.OvivolleyRanked.create(Module, { outbox: "/saves/outbox", token: Module.player.token });
        Module.boards = window.OvivolleyBoards.create(function () { return device; });
        // The verifier's verdict line: whether the game watched came out as its file claims.
        Module.watchEnded = function (verdict) {
          window.ovivolleyWatched = verdict;
          notice.classList.add("info");
          notice.textContent = watchedSays(verdict);
          notice.hidden = false;
        };
        Module.hostReady = function (deviceId) {
          device = deviceId;
          Module.player.start(deviceId);
          if (Module.ranked) Module.ranked.start(deviceId);
        };
      }],
      onRuntimeInitialized: function () {
        window.OvivolleySplash.hideOnceDrawn(loading, Module);
        canvas.focus();
      },
      postRun: [function () {
        game.running = true;
        if (game.stopped) Module._ovivolley_stop();  // handed over while it started
        else if (upright.sideways()) Module._ovivolley_cover(1);  // turned while it started
      }],
      onAbort: function (what) {
        showPanel("The game stopped: " + what + ". Reloading the page starts it again.", "Reload",
                  function () { location.reload(); });
      },
    };
    return Module;
  }

  // Installable and offline: the service worker (ovivolley-sw.js) keeps this build's files for
  // the next start. It is registered once the first frame is up and every part has come, so that
  // it never competes with the start or the menu on a slow network (it then finds them all in the
  // browser's cache), and then renews its copy of this page in the background.
  var FIRST_FRAME_POLL_MS = 200;
  function everyPartHere() {
    return LATER_PARTS.every(function (entry) { return later.written[entry.scene]; });
  }
  function keepForNextStart() {
    if (!("serviceWorker" in navigator)) return;  // not offered outside secure pages
    var poll = setInterval(function () {
      if (game.stopped) return clearInterval(poll);
      if (!game.running || !(window.Module._ovivolley_frames_shown() > 0) || !everyPartHere()) return;
      clearInterval(poll);
      navigator.serviceWorker.register("ovivolley-sw.js").then(function () {
        if (navigator.serviceWorker.controller) navigator.serviceWorker.controller.postMessage("started");
      }, function (error) {
        console.warn("offline: the browser refused the service worker: " + error);
      });
    }, FIRST_FRAME_POLL_MS);
  }
  keepForNextStart();

  // Watching touches no saves: it needs no turn with the tab playing.
  if (watching) {
    download(false);
    return;
  }
  var takeOverAtStart = sessionStorage.getItem(TAKE_OVER_AT_START) === "1";
  sessionStorage.removeItem(TAKE_OVER_AT_START);
  tab.claim(function () {
    awaitingHandOver = false;
    download(false);
  }).then(function (held) {
    if (held) {
      download(false);
      return;
    }
    showPanel("The game is open in another tab.", "Play here", askToHandOver);
    if (takeOverAtStart) askToHandOver();
  });
})();
