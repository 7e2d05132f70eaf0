// The saves' folder, kept in IndexedDB. Every change the game makes in it (a balance, a record, a
// setting) is sent to IndexedDB the moment the game's write is complete, and the game's frames
// wait until it is committed: a reload or a closed tab at any moment loses nothing that the
// game went on from.
window.OvivolleySaves = (function () {
  "use strict";

  var FOLDER = "/saves";

  function inFolder(path) {
    return typeof path === "string" && path.indexOf(FOLDER + "/") === 0;
  }

  // onFailure(error) when IndexedDB cannot be read or written; onWritten() when it can again.
  function create(module, onFailure, onWritten) {
    var FS = module.FS;
    var IDBFS = module.IDBFS;
    var loaded = false;  // changes before that come from IndexedDB itself
    var closed = false;  // handed over to another tab: nothing more is written
    var touched = {};    // paths changed and not yet sent
    var touchedCount = 0;
    var pending = 0;     // transactions sent and not yet committed
    var settledWaiters = [];

    function settleIfDone() {
      if (touchedCount > 0 || pending > 0) return;
      var waiters = settledWaiters;
      settledWaiters = [];
      waiters.forEach(function (resolve) { resolve(); });
    }

    function finished(error) {
      pending -= 1;
      if (error) onFailure(error);
      else onWritten();
      settleIfDone();
    }

    // Each touched path as it is now: its entry where it exists, a deletion where it does not
    // (a save's temporary file, renamed away), in one transaction committed at once.
    function send() {
      var paths = Object.keys(touched);
      touched = {};
      touchedCount = 0;
      if (paths.length === 0) return;
      pending += 1;
      IDBFS.getDB(FOLDER, function (error, db) {  // at once: the mount opened it
        if (error) return finished(error);
        var transaction;
        try {
          transaction = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
          var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
          // Folders before what is in them.
          paths.sort().forEach(function (path) {
            IDBFS.loadLocalEntry(path, function (missing, entry) {
              if (missing) store.delete(path);
              else store.put(entry, path);
            });
          });
        } catch (e) {
          return finished(e);
        }
        transaction.oncomplete = function () { finished(null); };
        transaction.onabort = function () { finished(transaction.error || "the transaction was aborted"); };
        // Sent now rather than when this task ends, so that it is on its way before a reload.
        if (transaction.commit) transaction.commit();
      });
    }

    // A whole-folder pass, for what a path-by-path write cannot follow (a folder renamed).
    function syncAll() {
      pending += 1;
      FS.syncfs(false, finished);
    }

    function touch(path) {
      if (!loaded || closed || !inFolder(path)) return false;
      if (!touched[path]) {
        touched[path] = true;
        touchedCount += 1;
        if (touchedCount === 1) Promise.resolve().then(send);
      }
      return true;
    }

    // Every call that changes a file or folder goes through FS by name, these included. A rename
    // or a deletion completes a save: it is sent at once; other writes once the frame has run.
    function watch() {
      function after(name, onCall) {
        var original = FS[name];
        FS[name] = function () {
          var result = original.apply(FS, arguments);
          onCall.apply(null, arguments);
          return result;
        };
      }
      after("write", function (stream) { touch(stream && stream.path); });
      after("mknod", touch);
      after("chmod", touch);
      after("unlink", function (path) { if (touch(path)) send(); });
      after("rmdir", function (path) { if (touch(path)) send(); });
      after("rename", function (from, to) {
        var a = touch(from);
        var b = touch(to);
        if (!a && !b) return;
        if (b && FS.isDir(FS.stat(to).mode)) {
          touched = {};
          touchedCount = 0;
          syncAll();
          return;
        }
        send();
      });
    }

    return {
      // In preRun: the folder as IndexedDB holds it, before the game reads it.
      mount: function () {
        FS.mkdir(FOLDER);
        FS.mount(IDBFS, {}, FOLDER);
        watch();
        module.addRunDependency("saves");
        FS.syncfs(true, function (error) {
          if (error) onFailure(error);
          loaded = true;
          module.removeRunDependency("saves");
        });
      },
      // The game's frames wait while a change is not yet in IndexedDB.
      holdsFrames: function () { return touchedCount > 0 || pending > 0; },
      // Resolves once every change made so far is in IndexedDB; nothing after that is written.
      close: function () {
        send();
        return new Promise(function (resolve) {
          settledWaiters.push(resolve);
          settleIfDone();
        }).then(function () { closed = true; });
      },
    };
  }

  return { create: create };
})();
