// The keyboard in a computer's browser: the game takes the keys it plays with, as on the
// desktop, and the browser keeps its own. SDL listens on the whole window and cancels what the
// browser would do with every function key and every Ctrl chord (F11's fullscreen, F5's reload,
// F12's tools, Ctrl+L, Ctrl+plus...); those keys are stopped here before it hears them, so the
// browser does what it always does. Key releases all go through: SDL ignores one it never saw
// pressed, and a key held while Ctrl went down must still be let go.
window.OvivolleyKeys = (function () {
  "use strict";

  function browserOwns(event) {
    return event.ctrlKey || event.altKey || event.metaKey || /^F\d{1,2}$/.test(event.key);
  }

  function keepFromGame(event) {
    if (browserOwns(event)) event.stopImmediatePropagation();
  }

  // The window's listeners run in the order they were added: these before the game's, which it
  // adds when it starts.
  window.addEventListener("keydown", keepFromGame);
  window.addEventListener("keypress", keepFromGame);

  return { browserOwns: browserOwns };
})();
