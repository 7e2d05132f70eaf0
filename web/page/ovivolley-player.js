// Log In: the page asks for the player's name in a dialog of its own, and the service that
// served the page binds that name to this device with a secret token (POST /players). The token
// stays in this browser's storage for the site, with the device it belongs to; once signed in,
// Log In answers at once. The game learns of it through ovivolley_signed_in(), as a phone's
// games service would tell it.
window.OvivolleyPlayer = (function () {
  "use strict";

  var STORE = "ovivolley-player";
  var NAME = /^[A-Za-z0-9 _.\-]{3,16}$/;

  // Why a name cannot be sent, or "" when it can; the service has the last word.
  function nameFault(name) {
    if (name.length < 3) return "A name has at least 3 characters.";
    if (name.length > 16) return "A name has at most 16 characters.";
    if (!NAME.test(name)) return "A name holds letters, digits, spaces and _ - . only.";
    return "";
  }

  // A form body as the service reads it: percent-encoded, "+" a plus sign and never a space
  // (which URLSearchParams would write as "+").
  function formBody(fields) {
    return Object.keys(fields).map(function (name) {
      return encodeURIComponent(name) + "=" + encodeURIComponent(fields[name]);
    }).join("&");
  }

  // onSignedIn(player) after the service has signed the device in.
  function create(module, onSignedIn) {
    var device = null;
    var form = document.getElementById("sign-in");
    var input = document.getElementById("player-name");
    var says = document.getElementById("sign-in-says");
    var ok = document.getElementById("sign-in-ok");
    var busy = false;

    function kept() {
      try {
        var player = JSON.parse(localStorage.getItem(STORE) || "null");
        if (player && player.device === device && typeof player.name === "string" && typeof player.token === "string" &&
            player.token.length > 0) return player;
      } catch (e) {
        console.warn("player: the kept sign-in cannot be read: " + e);
      }
      return null;
    }

    function keep(player) {
      try {
        localStorage.setItem(STORE, JSON.stringify(player));
        return true;
      } catch (e) {
        console.warn("player: the sign-in cannot be kept: " + e);
        return false;
      }
    }

    function tellGame() {
      if (module._ovivolley_signed_in) module._ovivolley_signed_in();
    }

    function close() {
      form.hidden = true;
      busy = false;
      var canvas = document.getElementById("canvas");
      if (canvas) canvas.focus();
    }

    function open() {
      says.textContent = "";
      ok.disabled = false;
      form.hidden = false;
      input.focus();
      input.select();
    }

    function send(name) {
      busy = true;
      ok.disabled = true;
      says.textContent = "Signing in…";
      fetch("/players", {
        method: "POST",
        credentials: "same-origin",
        headers: { "Content-Type": "application/x-www-form-urlencoded" },
        body: formBody({ device: device, name: name }),
      }).then(function (response) {
        return response.text().then(function (text) {
          var body = null;
          try { body = JSON.parse(text); } catch (e) { body = null; }
          var data = body && body.data;
          if (response.ok && data && typeof data.token === "string" && data.token && typeof data.name === "string") {
            var player = { device: device, name: data.name, token: data.token };
            if (!keep(player)) {
              says.textContent = "This browser does not let the page keep the sign-in (its storage refused): you are signed in until the tab closes.";
            }
            close();
            tellGame();
            onSignedIn(player);
            return;
          }
          throw new Error(body && body.message ? body.message : "The service answered " + response.status + ".");
        }, function () {
          throw new Error("The answer was cut off. Try again.");
        });
      }, function () {
        throw new Error("The service cannot be reached: signing in needs it. Try again later.");
      }).catch(function (error) {
        busy = false;
        ok.disabled = false;
        says.textContent = error.message;
        input.focus();
      });
    }

    form.addEventListener("submit", function (event) {
      event.preventDefault();
      if (busy) return;
      var name = input.value.trim();
      var fault = nameFault(name);
      if (fault) {
        says.textContent = fault;
        input.focus();
        return;
      }
      send(name);
    });
    document.getElementById("sign-in-cancel").addEventListener("click", close);
    // What is typed is the dialog's: the game, which listens on the whole window, never sees it.
    ["keydown", "keyup", "keypress"].forEach(function (type) {
      form.addEventListener(type, function (event) {
        if (event.key === "Escape" && type === "keydown") close();
        event.stopPropagation();
      });
    });

    return {
      start: function (deviceId) { device = deviceId; },
      // The game's Log In.
      logIn: function () {
        if (!device || !form.hidden) return;
        if (kept()) {
          tellGame();
          return;
        }
        open();
      },
      // The signed-in player's token, for the requests that name the player; null when none.
      token: function () {
        var player = kept();
        return player ? player.token : null;
      },
      name: function () {
        var player = kept();
        return player ? player.name : "";
      },
    };
  }

  return { create: create, nameFault: nameFault };
})();
