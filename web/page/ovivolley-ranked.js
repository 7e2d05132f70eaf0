// Ranked play on the page's side: one fresh ticket per mode and skill, fetched from the service
// that served the page, so that a game takes one the moment it starts (the game cannot wait for
// the network); and the outbox, the replays of ranked games that the game wrote into the saves'
// folder (in IndexedDB before its next frame), sent to the service and removed once it has
// answered for them. What could not be sent stays for the next start, or the next time the
// browser is back online.
//
// For tests and curious players, window.ovivolleyGames holds the game playing (its seed, ticket
// or why it is unranked) and the last one finished, with its replay and what became of it.
window.OvivolleyRanked = (function () {
  "use strict";

  var MODES = [0, 1];
  var SKILLS = [1, 2, 3];
  // A ticket this close to its end is no longer given to a game, and is replaced.
  var MARGIN_MS = 60000;
  // Waits after a failed ticket request: the service may be down or limiting this device.
  var RETRY_MS = [5000, 20000, 60000, 300000];
  var MAX_REPLAY_BYTES = 1 << 20;
  var FINAL_STATES = { queued: true, accepted: true, rejected: true };

  // An envelope's data, or null with `why` for what was wrong.
  function readEnvelope(response) {
    return response.text().then(function (text) {
      var body = null;
      try {
        body = JSON.parse(text);
      } catch (e) {
        body = null;
      }
      var ok = response.ok && body && typeof body === "object" && body.data && typeof body.data === "object";
      var why = body && typeof body.message === "string" && body.message ? body.message : "the service answered " + response.status;
      return { ok: ok, status: response.status, data: ok ? body.data : null, why: why };
    });
  }

  // The ticket's life as the service counts it, measured from its own clock (the Date header)
  // where it gives one, so that a wrong clock here does not end a ticket early or keep it late.
  function localDeadline(response, expiresSeconds) {
    var serverNow = Date.parse(response.headers.get("Date") || "");
    if (!isFinite(serverNow)) serverNow = Date.now();
    return Date.now() + (expiresSeconds * 1000 - serverNow);
  }

  function isTicket(data) {
    return data && typeof data.ticket === "string" && data.ticket.length > 0 && data.ticket.length < 4096 &&
           Number.isInteger(data.seed) && data.seed >= 0 && data.seed < 2147483648 && typeof data.expires === "number";
  }

  // A form body as the service reads it: percent-encoded, "+" a plus sign and never a space
  // (which URLSearchParams would write as "+").
  function formBody(fields) {
    return Object.keys(fields).map(function (name) {
      return encodeURIComponent(name) + "=" + encodeURIComponent(fields[name]);
    }).join("&");
  }

  // module: the game's Module (its FS); options.token() the signed-in player's token or null.
  function create(module, options) {
    var outbox = options.outbox;
    var device = null;
    var tickets = {};   // "mode-skill" → {ticket, seed, deadline}
    var fetching = {};  // "mode-skill" → true while asked for
    var failures = 0;   // ticket requests failed in a row
    var retryTimer = null;
    var sending = {};   // outbox paths on their way
    var games = window.ovivolleyGames = { current: null, last: null, submissions: [] };

    function key(mode, skill) { return mode + "-" + skill; }

    function fetchTicket(mode, skill) {
      var k = key(mode, skill);
      if (!device || fetching[k]) return Promise.resolve(true);
      fetching[k] = true;
      var headers = { "Content-Type": "application/x-www-form-urlencoded" };
      var token = options.token();
      if (token) headers.Authorization = "Bearer " + token;
      return fetch("/leaderboard/ticket", {
        method: "POST",
        credentials: "same-origin",
        headers: headers,
        body: formBody({ device: device, mode: String(mode), skill: String(skill) }),
      }).then(function (response) {
        return readEnvelope(response).then(function (answer) {
          if (!answer.ok || !isTicket(answer.data)) throw new Error(answer.ok ? "an answer without a ticket" : answer.why);
          var ticket = { ticket: answer.data.ticket, seed: answer.data.seed, deadline: localDeadline(response, answer.data.expires) };
          if (ticket.deadline - Date.now() <= MARGIN_MS) throw new Error("a ticket that ends at once");
          tickets[k] = ticket;
          failures = 0;
          // Replaced before it ends, unless a game plays on it: a new ticket would void it.
          setTimeout(function () {
            if (tickets[k] === ticket && !ticket.inPlay) {
              delete tickets[k];
              fetchTicket(mode, skill);
            }
          }, ticket.deadline - Date.now() - MARGIN_MS);
          return true;
        });
      }).catch(function (error) {
        failures += 1;
        console.warn("ranked: no ticket for mode " + mode + ", skill " + skill + ": " + (error && error.message || error));
        scheduleRetry();
        return false;
      }).then(function (fetched) {
        fetching[k] = false;
        return fetched;
      });
    }

    // Every missing ticket, asked for one at a time so as not to trip the service's rate limit;
    // after a failure the rest wait for the retry. The service keeps one open ticket per mode
    // and skill, and a new one voids the one before: none is asked for while a game of that
    // mode and skill waits in the outbox, as it would then be refused.
    function fetchMissing() {
      var waiting = {};
      outboxFiles().forEach(function (path) {
        var played = /-(\d)-(\d)-\d+\.replay$/.exec(path);
        if (played) waiting[key(Number(played[1]), Number(played[2]))] = true;
      });
      var chain = Promise.resolve(true);
      MODES.forEach(function (mode) {
        SKILLS.forEach(function (skill) {
          chain = chain.then(function (going) {
            if (!going) return false;
            var k = key(mode, skill);
            return tickets[k] || waiting[k] ? true : fetchTicket(mode, skill);
          });
        });
      });
    }

    function scheduleRetry() {
      if (retryTimer) return;
      var wait = RETRY_MS[Math.min(failures, RETRY_MS.length) - 1] || RETRY_MS[0];
      retryTimer = setTimeout(function () {
        retryTimer = null;
        fetchMissing();
        sendOutbox();
      }, wait);
    }

    function outboxFiles() {
      try {
        return module.FS.readdir(outbox).filter(function (name) { return /\.replay$/.test(name); })
          .sort().map(function (name) { return outbox + "/" + name; });
      } catch (e) {
        return [];  // no outbox yet: no ranked game was finished here
      }
    }

    // What the service answered for good: the file goes (a refused one is kept aside, with why).
    function settle(path, answer) {
      var state = answer.data && answer.data.state;
      var reason = answer.data && answer.data.reason || answer.why || "";
      games.submissions.push({ path: path, id: answer.data && answer.data.id, state: state || "refused", reason: reason });
      if (games.last && games.last.path === path) games.last.submission = games.submissions[games.submissions.length - 1];
      if (state === "rejected" || !state) console.warn("ranked: the service refused " + path + ": " + reason);
      if (!path) return;
      try {
        if (state === "queued" || state === "accepted") {
          module.FS.unlink(path);
        } else {
          module.FS.writeFile(path.replace(/\.replay$/, ".reason"), reason + "\n");
          module.FS.rename(path, path.replace(/\.replay$/, ".rejected"));
        }
      } catch (e) {
        console.warn("ranked: " + path + " could not be cleared: " + e);
      }
    }

    // A request the service could not take now (down, busy, limiting) is tried again later;
    // one it answered for good is settled.
    function submit(path, replay) {
      if (path && sending[path]) return Promise.resolve();
      if (path) sending[path] = true;
      return fetch("/leaderboard/submit", {
        method: "POST",
        credentials: "same-origin",
        headers: { "Content-Type": "text/plain; charset=utf-8" },
        body: replay,
      }).then(readEnvelope).then(function (answer) {
        var state = answer.data && answer.data.state;
        if (answer.ok && FINAL_STATES[state]) return settle(path, answer);
        if (answer.status >= 500 || answer.status === 429 || answer.status === 408) throw new Error(answer.why);
        settle(path, answer);  // refused as it is: sending it again would not change that
      }).catch(function (error) {
        console.warn("ranked: " + (path || "a replay") + " not sent yet: " + (error && error.message || error));
        if (path) scheduleRetry();
      }).then(function () {
        if (path) delete sending[path];
        fetchMissing();  // the game's mode and skill may have a ticket again
      });
    }

    function sendOutbox() {
      outboxFiles().forEach(function (path) {
        var replay;
        try {
          var bytes = module.FS.readFile(path);
          if (bytes.length > MAX_REPLAY_BYTES) throw new Error("larger than a replay can be (" + bytes.length + " bytes)");
          replay = new TextDecoder().decode(bytes);
        } catch (e) {
          settle(path, { data: null, why: "unreadable: " + e.message });
          return;
        }
        submit(path, replay);
      });
    }

    window.addEventListener("online", function () {
      fetchMissing();
      sendOutbox();
    });

    return {
      // The host is up: the device is known, and the saves' folder read.
      start: function (deviceId) {
        device = deviceId;
        fetchMissing();
        sendOutbox();
      },
      // A fresh ticket for a game starting now, or null. It stays this mode's and skill's until
      // a game played on it is sent (a game left unfinished leaves it unused, for the next).
      takeTicket: function (mode, skill) {
        var k = key(mode, skill);
        var ticket = tickets[k];
        if (!ticket || ticket.deadline - Date.now() <= MARGIN_MS) {
          delete tickets[k];
          fetchTicket(mode, skill);
          return null;
        }
        ticket.inPlay = true;
        return { ticket: ticket.ticket, seed: ticket.seed };
      },
      hasTicket: function (mode, skill) { return !!tickets[key(mode, skill)]; },
      // A new player's token: tickets from now on carry it.
      renewTickets: function () {
        tickets = {};
        fetchMissing();
      },
      gameStarted: function (game) {
        games.current = game;
      },
      // `path`: where the game kept the replay of a ranked game ("" when unranked, or when it
      // could not keep it: then it is sent from here, once).
      gameRecorded: function (game, path) {
        games.last = { mode: game.mode, skill: game.skill, claimed: game.claimed, ticket: game.ticket,
                       seed: games.current && games.current.seed, unranked: games.current && games.current.unranked,
                       replay: game.replay, path: path || null, submission: null };
        games.current = null;
        if (!game.ticket) return;
        Object.keys(tickets).forEach(function (k) {
          if (tickets[k].ticket === game.ticket) delete tickets[k];
        });
        submit(path || null, game.replay);
      },
    };
  }

  return { create: create };
})();
