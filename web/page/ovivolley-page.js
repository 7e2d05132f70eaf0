// The page around the browser edition: checks what the browser can do, shows the download's
// progress, keeps the saves' folder in IndexedDB, then starts ovivolley.js.
(function () {
  "use strict";

  var SAVES = "/saves";
  var canvas = document.getElementById("canvas");
  var loading = document.getElementById("loading");
  var progress = document.getElementById("progress");
  var statusLine = document.getElementById("status");

  function unsupported(reason) {
    loading.hidden = true;
    canvas.hidden = true;
    document.getElementById("reason").textContent = reason;
    document.getElementById("unsupported").hidden = false;
  }

  function hasWebGl() {
    try {
      var probe = document.createElement("canvas");
      return !!(probe.getContext("webgl") || probe.getContext("experimental-webgl"));
    } catch (e) {
      return false;
    }
  }

  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
    unsupported("This browser cannot run WebAssembly, which the game needs. A current browser can.");
    return;
  }
  if (!hasWebGl()) {
    unsupported("This browser has WebGL turned off or missing, which the game needs to draw. " +
                "Turning on hardware acceleration in the browser's settings may help.");
    return;
  }


  // Saves written since the last look go to IndexedDB once a second, and at once when the page
  // is hidden, as a phone's application is when its player leaves.
  var syncing = false;
  var wantSync = false;
  function persist() {
    if (!window.Module.saveFolderReady) return;
    if (syncing) {
      wantSync = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.warn("saves: cannot write to IndexedDB: " + error);
      if (wantSync) {
        wantSync = false;
        persist();
      }
    });
  }

  var Module = {
    canvas: canvas,
    arguments: [],
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) {
      // "Downloading data... (loaded/total)" while the resource pack comes in.
      var parts = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
      if (parts) progress.style.width = Math.min(100, (100 * parts[1]) / parts[2]) + "%";
      if (text) statusLine.textContent = text.replace(/\s*\(.*\)$/, "").replace(/[.…]*$/, "…");
    },
    monitorRunDependencies: function (left) {
      if (left === 0) statusLine.textContent = "Starting…";
    },
    preRun: [function () {
      FS.mkdir(SAVES);
      FS.mount(IDBFS, {}, SAVES);
      addRunDependency("saves");
      FS.syncfs(true, function (error) {
        if (error) console.warn("saves: cannot read IndexedDB, starting without them: " + error);
        window.Module.saveFolderReady = true;
        removeRunDependency("saves");
      });
    }],
    onRuntimeInitialized: function () {
      loading.hidden = true;
      canvas.focus();
      setInterval(persist, 1000);
    },
    onAbort: function (what) {
      unsupported("The game stopped: " + what + ". Reloading the page starts it again.");
    },
  };
  window.Module = Module;

  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") persist();
  });
  window.addEventListener("pagehide", persist);

  var script = document.createElement("script");
  script.src = "ovivolley.js";
  script.onerror = function () { unsupported("The game could not be downloaded. Check the connection and reload."); };
  document.body.appendChild(script);
})();
