// The saves' folder, kept in IndexedDB. Every change the game makes in it (a balance, a record, a
// setting) is written there before the game's next frame: the game holds its frames meanwhile,
// so a reload or a closed tab at any moment loses nothing that the game went on from.
window.OvivolleySaves = (function () {
  "use strict";

  var FOLDER = "/saves";

  function inFolder(path) {
    return typeof path === "string" && (path === FOLDER || path.indexOf(FOLDER + "/") === 0);
  }

  // onFailure(error) when IndexedDB cannot be read or written; onWritten() when it can again.
  function create(module, onFailure, onWritten) {
    var loaded = false;   // changes before that come from IndexedDB itself
    var closed = false;   // handed over to another tab: nothing more is written
    var dirty = false;
    var writing = false;
    var settledWaiters = [];

    function settle() {
      var waiters = settledWaiters;
      settledWaiters = [];
      waiters.forEach(function (resolve) { resolve(); });
    }

    function write() {
      if (writing || !dirty) return;
      dirty = false;
      writing = true;
      module.FS.syncfs(false, function (error) {
        writing = false;
        if (error) onFailure(error);
        else onWritten();
        if (dirty && !closed) write();
        else settle();
      });
    }

    // The game's writes of one frame are written together, once that frame has run.
    function changed(path) {
      if (!loaded || closed || !inFolder(path) || dirty) return;
      dirty = true;
      Promise.resolve().then(write);
    }

    // Every call that changes a file or folder goes through FS by name, these included.
    function watch(FS) {
      function after(name, pathOf) {
        var original = FS[name];
        FS[name] = function () {
          var result = original.apply(FS, arguments);
          changed(pathOf.apply(null, arguments));
          return result;
        };
      }
      var first = function (path) { return path; };
      after("write", function (stream) { return stream && stream.path; });
      after("mknod", first);
      after("unlink", first);
      after("rmdir", first);
      after("chmod", first);
      // A file renamed out of the folder is a change in it too.
      after("rename", function (from, to) { return inFolder(from) ? from : to; });
    }

    return {
      // In preRun: the folder as IndexedDB holds it, before the game reads it.
      mount: function () {
        var FS = module.FS;
        FS.mkdir(FOLDER);
        FS.mount(module.IDBFS, {}, FOLDER);
        watch(FS);
        module.addRunDependency("saves");
        FS.syncfs(true, function (error) {
          if (error) onFailure(error);
          loaded = true;
          module.removeRunDependency("saves");
        });
      },
      // The game's frames wait while a change is not yet in IndexedDB.
      holdsFrames: function () { return dirty || writing; },
      // Resolves once every change made so far is in IndexedDB; nothing after that is written.
      close: function () {
        return new Promise(function (resolve) {
          if (!dirty && !writing) resolve();
          else settledWaiters.push(resolve);
        }).then(function () { closed = true; });
      },
    };
  }

  return { create: create };
})();
