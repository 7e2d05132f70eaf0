// The game's splash, drawn by the page from the splash's own part while the game's code is still
// on its way: on a slow network the code takes seconds more than the splash's pictures, and the
// player sees the game's face from the first second. The picture stands where the game draws it
// (the design frame, fitted to the screen), with the bands in its own edge colours as the game
// continues them, and the page's bar where the game's bar will be; the game's first frame then
// covers it exactly.
window.OvivolleySplash = (function () {
  "use strict";

  var PICTURE = "background/loading.png";

  function mediaType(bytes) {
    if (bytes.length > 12 && String.fromCharCode(bytes[8], bytes[9], bytes[10], bytes[11]) === "WEBP") return "image/webp";
    return "image/png";
  }

  // The colour of a picture's row `y`, averaged, as CSS.
  function rowColour(image, y) {
    var probe = document.createElement("canvas");
    probe.width = image.naturalWidth;
    probe.height = 1;
    var context = probe.getContext("2d");
    context.drawImage(image, 0, y, image.naturalWidth, 1, 0, 0, image.naturalWidth, 1);
    var pixels = context.getImageData(0, 0, image.naturalWidth, 1).data;
    var sum = [0, 0, 0];
    for (var i = 0; i < pixels.length; i += 4) {
      for (var c = 0; c < 3; c++) sum[c] += pixels[i + c];
    }
    var count = pixels.length / 4;
    return "rgb(" + sum.map(function (s) { return Math.round(s / count); }).join(",") + ")";
  }

  // Shows the splash picture of `files` (a part's files) on `element`; false when it has none.
  function show(files, element) {
    var picture = files.filter(function (file) { return file.path === PICTURE; })[0];
    if (!picture) return false;
    var url = URL.createObjectURL(new Blob([picture.bytes], { type: mediaType(picture.bytes) }));
    var image = new Image();
    image.onload = function () {
      // A few rows in, as the game reads its edges: the outermost row is often an outline.
      var inset = Math.min(3, image.naturalHeight - 1);
      element.style.setProperty("--splash-top", rowColour(image, inset));
      element.style.setProperty("--splash-bottom", rowColour(image, image.naturalHeight - 1 - inset));
      element.style.setProperty("--splash-ratio", String(image.naturalWidth / image.naturalHeight));
      element.style.setProperty("--splash-picture", "url(" + url + ")");
      element.classList.add("splash");
    };
    image.src = url;
    return true;
  }

  // Leaves the splash on until the game has drawn its own first frame, then hides `element`.
  function hideOnceDrawn(element, Module) {
    if (!element.classList.contains("splash")) {
      element.hidden = true;
      return;
    }
    (function wait() {
      if (Module._ovivolley_frames_shown() > 0) element.hidden = true;
      else requestAnimationFrame(wait);
    })();
  }

  return { show: show, hideOnceDrawn: hideOnceDrawn };
})();
