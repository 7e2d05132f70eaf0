// A phone held sideways shows "Turn your phone upright" over the game, which waits behind it in
// the background (as in a hidden tab) until the phone is upright again: the game is laid out for
// a portrait screen, and sideways its buttons would be off the screen.
//
// A phone is known by its pointer: a touch screen without hover (pointer: coarse, hover: none)
// is a phone's or a tablet's. A computer's window, however wide, has a mouse or a touchpad as
// its main pointer (pointer: fine, hover: hover), even on a laptop with a touch screen, and the
// game plays in it as it is, with bands beside the design.
window.OvivolleyUpright = (function () {
  "use strict";

  var SIDEWAYS = "(orientation: landscape) and (pointer: coarse) and (hover: none)";

  // `cover` shows while the phone is sideways; `turned(sideways)` is told at each turn.
  function create(cover, turned) {
    var query = window.matchMedia(SIDEWAYS);
    var waiting = [];

    function update() {
      cover.hidden = !query.matches;
      turned(query.matches);
      if (query.matches) return;
      var start = waiting;
      waiting = [];
      start.forEach(function (run) { run(); });
    }

    if (query.addEventListener) query.addEventListener("change", update);
    else query.addListener(update);  // older Safari
    cover.hidden = !query.matches;

    return {
      sideways: function () { return query.matches; },
      // Runs `start` now when upright, otherwise once the phone is turned upright: the game
      // fixes its layout from the screen's shape when it starts.
      whenUpright: function (start) {
        if (query.matches) waiting.push(start);
        else start();
      },
    };
  }

  return { create: create, SIDEWAYS: SIDEWAYS };
})();
