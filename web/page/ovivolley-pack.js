// The game's parts (its script, its WebAssembly and its resource pack in parts), downloaded by the
// page itself and checked against the size and SHA-256 that the build wrote into the page: a part
// cut short or damaged on the way is caught before the game uses it, not seen as missing pictures.
// The splash's resources come with the code; the later scenes' come behind, one after another,
// while the game runs, and a part that fails is tried again after a growing pause.
window.OvivolleyPack = (function () {
  "use strict";

  // A part that did not arrive whole; `why` completes "… could not be downloaded" or the like.
  function PackError(part, why) {
    this.part = part;
    this.message = why;
  }

  function hex(buffer) {
    return Array.prototype.map.call(new Uint8Array(buffer), function (byte) {
      return (byte < 16 ? "0" : "") + byte.toString(16);
    }).join("");
  }

  // The digest in the form a script's integrity attribute takes.
  function integrity(sha256Hex) {
    var bytes = "";
    for (var i = 0; i < sha256Hex.length; i += 2) bytes += String.fromCharCode(parseInt(sha256Hex.substr(i, 2), 16));
    return "sha256-" + btoa(bytes);
  }

  function checkDigest(name, part, bytes) {
    // crypto.subtle exists only on secure pages (HTTPS, or this computer): elsewhere the size
    // is all that is checked.
    if (!window.crypto || !crypto.subtle) {
      console.warn("pack: " + name + " checked by its size only, as this page is not served securely");
      return Promise.resolve(bytes.buffer);
    }
    return crypto.subtle.digest("SHA-256", bytes).then(function (digest) {
      if (hex(digest) !== part.sha256) throw new PackError(name, "arrived damaged");
      return bytes.buffer;
    });
  }

  // One part into a buffer of the size it must have; onBytes(count) as they arrive. `name` is the
  // part's own name, `part.file` the name the build gave its file.
  function download(name, part, fresh, onBytes) {
    // A file's name stands for its bytes, so a copy kept (by the browser or the service worker)
    // is taken as it is; a retry downloads it again, in case the copy kept is the damaged one.
    return fetch(part.file, { credentials: "same-origin", cache: fresh ? "reload" : "default" })
      .catch(function () { throw new PackError(name, "could not be downloaded: no connection to the service"); })
      .then(function (response) {
        if (!response.ok) throw new PackError(name, "could not be downloaded: the service answered " + response.status);
        var bytes = new Uint8Array(part.size);
        var received = 0;
        var reader = response.body.getReader();
        function next() {
          return reader.read().then(function (chunk) {
            if (chunk.done) return;
            if (received + chunk.value.length > part.size) throw new PackError(name, "arrived damaged (too long)");
            bytes.set(chunk.value, received);
            received += chunk.value.length;
            onBytes(chunk.value.length);
            return next();
          }, function () {
            throw new PackError(name, "was cut off: the connection broke after " + received + " of " + part.size + " bytes");
          });
        }
        return next().then(function () {
          if (received < part.size) throw new PackError(name, "arrived incomplete: " + received + " of " + part.size + " bytes");
          return checkDigest(name, part, bytes);
        });
      });
  }

  // Downloads each part of `parts` (the build's list) not yet in `have` into it, all at once;
  // resolves with the first PackError once every download has ended, or null when all are there.
  // onProgress(fraction) of the whole.
  function fetchMissing(parts, have, fresh, onProgress) {
    var names = Object.keys(parts);
    var total = 0;
    var done = 0;
    names.forEach(function (name) {
      total += parts[name].size;
      if (have[name]) done += parts[name].size;
    });
    var failure = null;
    return Promise.all(names.filter(function (name) { return !have[name]; }).map(function (name) {
      return download(name, parts[name], fresh, function (count) {
        done += count;
        onProgress(done / total);
      }).then(function (buffer) {
        have[name] = buffer;
      }, function (error) {
        if (!failure) failure = error instanceof PackError ? error : new PackError(name, "could not be read: " + error);
      });
    })).then(function () { return failure; });
  }

  // The files of a resource part (tools/web/pack_parts.py writes them: "OVPK", version 1, the
  // count, then per file its path's length, the path, offset and size, all little-endian 32-bit,
  // then the bytes), as [{path, bytes}] viewing `buffer`.
  function unpack(name, buffer) {
    var damaged = new PackError(name, "arrived damaged (not a resource part)");
    var view = new DataView(buffer);
    if (buffer.byteLength < 12 || view.getUint32(0, false) !== 0x4f56504b || view.getUint32(4, true) !== 1) throw damaged;
    var count = view.getUint32(8, true);
    var at = 12;
    var files = [];
    var decoder = new TextDecoder();
    for (var i = 0; i < count; i++) {
      if (at + 4 > buffer.byteLength) throw damaged;
      var length = view.getUint32(at, true);
      if (at + 4 + length + 8 > buffer.byteLength) throw damaged;
      var path = decoder.decode(new Uint8Array(buffer, at + 4, length));
      var offset = view.getUint32(at + 4 + length, true);
      var size = view.getUint32(at + 8 + length, true);
      // Only plain relative paths: a part never writes outside the resources' folder.
      if (offset + size > buffer.byteLength || !/^[^/]/.test(path) || path.split("/").indexOf("..") >= 0) throw damaged;
      files.push({ path: path, bytes: new Uint8Array(buffer, offset, size) });
      at += 12 + length;
    }
    return files;
  }

  var FIRST_RETRY_MS = 2000;
  var LONGEST_RETRY_MS = 30000;

  // Downloads the parts named in `names`, in that order, one at a time, each into on.arrived(name,
  // buffer), which may throw to refuse it; on.progress(name, fraction) as its bytes come; on.failed(name, error) when an attempt
  // fails, after which it is tried again, 2 s later, then twice as long each time up to 30 s.
  // retryNow(name) ends the pause of a failed part.
  function fetchInOrder(parts, names, on) {
    var queue = names.slice();
    var pause = {};
    var waiting = null;  // {name, timer} while a failed part pauses

    function attempt(fresh) {
      if (!queue.length) return;
      var name = queue[0];
      var received = 0;
      on.progress(name, 0);
      download(name, parts[name], fresh, function (count) {
        received += count;
        on.progress(name, received / parts[name].size);
      }).then(function (buffer) {
        on.arrived(name, buffer);  // a part it cannot take fails like a damaged download
      }).then(function () {
        queue.shift();
        attempt(false);
      }, function (error) {
        if (!(error instanceof PackError)) error = new PackError(name, "could not be read: " + error);
        pause[name] = Math.min(LONGEST_RETRY_MS, pause[name] ? 2 * pause[name] : FIRST_RETRY_MS);
        on.failed(name, error);
        waiting = { name: name, timer: setTimeout(function () { waiting = null; attempt(true); }, pause[name]) };
      });
    }

    attempt(false);
    return {
      retryNow: function (name) {
        if (!waiting || waiting.name !== name) return;
        clearTimeout(waiting.timer);
        waiting = null;
        attempt(true);
      },
    };
  }

  return { fetchMissing: fetchMissing, fetchInOrder: fetchInOrder, unpack: unpack, PackError: PackError,
           integrity: integrity };
})();
