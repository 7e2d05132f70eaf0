// The leaderboard button's view, over the game: both global boards of the service that served
// the page (the top 10 with each entry's skill and a Watch link, and this player's rank and
// best), or, when the service cannot be reached, this device's own records with a line that
// says so.
window.OvivolleyBoards = (function () {
  "use strict";

  var BOARDS = [{ board: 0, title: "Classic" }, { board: 1, title: "Time Trial" }];
  var SKILLS = { 1: "Easy", 2: "Normal", 3: "Hard" };
  var SHOWN = 10;

  function formatScore(board, score) {
    if (board !== 1) return String(score);
    var millis = Math.max(0, Math.round(score));
    var seconds = Math.floor(millis / 1000) % 60;
    return Math.floor(millis / 60000) + ":" + (seconds < 10 ? "0" : "") + seconds + "." + String(millis % 1000).padStart(3, "0");
  }

  function element(tag, className, text) {
    var node = document.createElement(tag);
    if (className) node.className = className;
    if (text !== undefined) node.textContent = text;
    return node;
  }

  function isBoard(data) {
    return data && Array.isArray(data.entries) && data.entries.every(function (entry) {
      return entry && Number.isInteger(entry.rank) && typeof entry.name === "string" && typeof entry.score === "number";
    });
  }

  function fetchBoard(board, device) {
    var query = new URLSearchParams({ board: String(board), limit: String(SHOWN) });
    if (device) query.set("device", device);
    return fetch("/leaderboard?" + query, { credentials: "same-origin", cache: "no-store" }).then(function (response) {
      if (!response.ok) throw new Error("the service answered " + response.status);
      return response.json();
    }).then(function (body) {
      if (!body || !isBoard(body.data)) throw new Error("the service's answer is not a board");
      return body.data;
    });
  }

  // deviceId() the device's id, for its own rank.
  function create(deviceId) {
    var view = document.getElementById("boards");
    var says = document.getElementById("boards-says");
    var list = document.getElementById("boards-list");
    var shownAt = 0;  // which request the view shows: a late answer to an earlier one is dropped

    function close() {
      view.hidden = true;
      shownAt += 1;
      var canvas = document.getElementById("canvas");
      if (canvas) canvas.focus();
    }

    function globalBoard(board, title, data) {
      var section = element("section", "board");
      section.appendChild(element("h2", "", title));
      if (data.entries.length === 0) section.appendChild(element("p", "empty", "No ranked games yet."));
      var table = element("ol", "entries");
      data.entries.slice(0, SHOWN).forEach(function (entry) {
        var row = element("li", "entry");
        row.appendChild(element("span", "rank", String(entry.rank)));
        row.appendChild(element("span", "name", entry.name));
        row.appendChild(element("span", "skill", SKILLS[entry.skill] || ""));
        row.appendChild(element("span", "score", formatScore(board, entry.score)));
        var watch = element("span", "watch");
        if (typeof entry.replay === "string" || Number.isInteger(entry.replay)) {
          var link = element("a", "", "Watch");
          link.href = "/?replay=/replays/" + encodeURIComponent(String(entry.replay));
          link.target = "_blank";
          link.rel = "noopener";
          watch.appendChild(link);
        }
        row.appendChild(watch);
        table.appendChild(row);
      });
      section.appendChild(table);
      var player = data.player;
      section.appendChild(element("p", "you", player && Number.isInteger(player.rank)
        ? "You: rank " + player.rank + ", best " + formatScore(board, player.best) + "."
        : "You have no ranked game here yet."));
      return section;
    }

    function localBoard(title, entries) {
      var section = element("section", "board");
      section.appendChild(element("h2", "", title));
      if (entries.length === 0) section.appendChild(element("p", "empty", "No games yet."));
      var table = element("ol", "entries");
      entries.slice(0, SHOWN).forEach(function (score, index) {
        var row = element("li", "entry");
        row.appendChild(element("span", "rank", String(index + 1)));
        row.appendChild(element("span", "score", score));
        table.appendChild(row);
      });
      section.appendChild(table);
      return section;
    }

    // The board asked for first.
    function ordered(board) {
      return BOARDS.slice().sort(function (a, b) { return (b.board === board) - (a.board === board); });
    }

    document.getElementById("boards-close").addEventListener("click", close);
    view.addEventListener("keydown", function (event) {
      if (event.key === "Escape") close();
      event.stopPropagation();
    });

    return {
      // local: [{title, entries: [formatted score…]}] per board, from the game's own records.
      show: function (board, local) {
        var request = ++shownAt;
        list.textContent = "";
        says.textContent = "Loading the leaderboards…";
        view.hidden = false;
        document.getElementById("boards-close").focus();
        Promise.all(BOARDS.map(function (b) { return fetchBoard(b.board, deviceId()); })).then(function (boards) {
          if (request !== shownAt) return;
          says.textContent = "";
          ordered(board).forEach(function (b) { list.appendChild(globalBoard(b.board, b.title, boards[b.board])); });
        }, function (error) {
          if (request !== shownAt) return;
          console.warn("boards: the global boards cannot be shown: " + (error && error.message || error));
          says.textContent = "Offline: the leaderboards cannot be reached, so these are this device's own records.";
          ordered(board).forEach(function (b) {
            var records = local && local[b.board] && Array.isArray(local[b.board].entries) ? local[b.board].entries : [];
            list.appendChild(localBoard(b.title, records));
          });
        });
      },
      isShown: function () { return !view.hidden; },
    };
  }

  return { create: create, formatScore: formatScore };
})();
