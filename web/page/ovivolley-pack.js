// The game's parts (its script, its WebAssembly and its resource pack), downloaded by the page
// itself and checked against the size and SHA-256 that the build wrote into the page: a part cut
// short or damaged on the way is caught before the game starts, not seen as missing pictures.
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

  return { fetchMissing: fetchMissing, integrity: integrity };
})();
