// One tab plays at a time: the tab playing holds a Web Lock for as long as it plays, since two
// tabs writing one set of saves would each overwrite what the other wrote. Another tab asks it,
// over a BroadcastChannel, to hand over; it stops, writes its saves and lets go of the lock, and
// the asking tab, waiting in the lock's queue, gets it next.
window.OvivolleyTab = (function () {
  "use strict";

  var LOCK = "ovivolley-game";
  var HAND_OVER = "hand-over";

  // handOver() stops the game and resolves once its saves are written; handedOver() then tells
  // the player.
  function create(handOver, handedOver) {
    var locks = navigator.locks;
    var channel = typeof BroadcastChannel === "function" ? new BroadcastChannel(LOCK) : null;
    var release = null;  // set while this tab holds the lock

    if (channel) {
      channel.onmessage = function (event) {
        if (event.data !== HAND_OVER || !release) return;
        var letGo = release;
        release = null;
        handOver().then(function () {
          letGo();
          handedOver();
        });
      };
    }

    // Resolves true once this tab holds the lock, false at once when another tab does and
    // `onlyIfFree`; otherwise waits in the queue.
    function request(onlyIfFree) {
      return new Promise(function (resolve) {
        locks.request(LOCK, { ifAvailable: onlyIfFree }, function (lock) {
          if (!lock) {
            resolve(false);
            return null;
          }
          resolve(true);
          return new Promise(function (letGo) { release = letGo; });
        }).catch(function (error) {
          // Locks refused outright (a page of no origin): every tab plays, as without them.
          console.warn("tabs: the game's lock is refused: " + error);
          resolve(true);
        });
      });
    }

    return {
      // Without Web Locks (an old browser, or a page not served securely) every tab plays.
      guarded: !!locks,
      // Resolves true when this tab may play now; false when another tab plays, and `whenFree`
      // is then called once it no longer does (closed, or handed over).
      claim: function (whenFree) {
        if (!locks) return Promise.resolve(true);
        return request(true).then(function (held) {
          if (!held) request(false).then(whenFree);
          return held;
        });
      },
      // Asks the tab playing to hand over; `whenFree` of claim follows.
      askToHandOver: function () {
        if (channel) channel.postMessage(HAND_OVER);
        return !!channel;
      },
    };
  }

  return { create: create };
})();
