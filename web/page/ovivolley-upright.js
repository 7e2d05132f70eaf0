// A phone held sideways shows "Turn your phone upright" over the game, which waits behind it in
// the background (as in a hidden tab) until the phone is upright again: the game is laid out for
// a portrait screen, and sideways its buttons would be off the screen.
//
// A phone is known by its pointer: a touch screen without hover (pointer: coarse, hover: none)
// is a phone's or a tablet's. A computer's window, however wide, has a mouse or a touchpad as
// its main pointer (pointer: fine, hover: hover), even on a laptop with a touch screen, and the
// game plays in it as it is. Sideways is the screen's orientation where the browser tells it: the
// page's own shape turns "landscape" on a small phone whose on-screen keyboard is up, which is no
// reason to cover the Log In the player is typing in.
window.OvivolleyUpright = (function () {
  "use strict";

  var PHONE = "(pointer: coarse) and (hover: none)";
  var LANDSCAPE = "(orientation: landscape)";

  // `cover` shows while the phone is sideways; `turned(sideways)` is told at each turn.
  function create(cover, turned) {
    var phone = window.matchMedia(PHONE);
    var landscape = window.matchMedia(LANDSCAPE);
    var orientation = window.screen && window.screen.orientation;
    var waiting = [];
    var sideways = false;

    function isSideways() {
      if (!phone.matches) return false;
      if (orientation && typeof orientation.type === "string") return orientation.type.indexOf("landscape") === 0;
      return landscape.matches;
    }

    function update() {
      var now = isSideways();
      cover.hidden = !now;
      if (now === sideways) return;
      sideways = now;
      turned(now);
      if (now) return;
      var start = waiting;
      waiting = [];
      start.forEach(function (run) { run(); });
    }

    function watch(target) {
      if (!target) return;
      if (target.addEventListener) target.addEventListener("change", update);
      else if (target.addListener) target.addListener(update);  // older Safari
    }
    watch(phone);
    watch(landscape);
    watch(orientation);
    sideways = isSideways();
    cover.hidden = !sideways;

    return {
      sideways: function () { return sideways; },
      // Runs `start` now when upright, otherwise once the phone is turned upright: the game
      // fixes its layout from the screen's shape when it starts.
      whenUpright: function (start) {
        if (sideways) waiting.push(start);
        else start();
      },
    };
  }

  return { create: create };
})();
