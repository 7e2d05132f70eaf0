// Ranked play in the browser against the real service, whose verifiers replay with the native
// game: a Classic game played in Chromium takes a ticket, is sent, verified and ranked; its
// replay also verifies natively (`ovivolley --headless --replay F --verify`). Log In names the
// player (a short name is refused in the dialog, and a name another device holds by the
// service); the leaderboard button shows the entry, and offline the device's records. Watch
// plays the entry back in its recorded frame; and a native recording verifies in the
// WebAssembly build with the native verdict.
import { execFile } from "node:child_process";
import { randomUUID } from "node:crypto";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { Game, STEP_TIMEOUT_MS, buttonHolding, findNode, openWithBonusClosed, same, showing } from "./browser-support.mjs";

const VERIFY_TIMEOUT_MS = 180_000;

// The native verifier's exit status and its one JSON line.
export function verifyNatively(ovivolley, file) {
  return new Promise((resolve) => {
    execFile(ovivolley, ["--headless", "--replay", file, "--verify"], { timeout: VERIFY_TIMEOUT_MS },
             (error, stdout, stderr) => {
               let verdict = null;
               try {
                 verdict = JSON.parse(stdout.trim());
               } catch {
                 verdict = null;
               }
               resolve({ status: error ? error.code ?? -1 : 0, verdict, stderr });
             });
  });
}

// A native Classic game at Hard on a fixed seed: shots straight up until the grid is lost,
// then left alone to its result. Resolves with the recording's path.
export function recordNatively(ovivolley, work) {
  const script = ["wait 2"];
  for (let i = 0; i < 30; i += 1) script.push("tap 160 251", "wait 0.4");
  script.push("wait 45");
  writeFileSync(join(work, "native.txt"), script.join("\n") + "\n");
  const file = join(work, "native.replay");
  return new Promise((resolve, reject) => {
    execFile(ovivolley, ["--headless", "--no-service", "--data-dir", join(work, "native-data"), "--start", "classic:3",
                         "--seed", "11", "--screen", "720x1280", "--script", join(work, "native.txt"), "--record", file],
             { timeout: VERIFY_TIMEOUT_MS }, (error, _stdout, stderr) => (error ? reject(new Error(`the native game failed: ${stderr}`)) : resolve(file)));
  });
}

const games = (page) => page.evaluate(() => window.ovivolleyGames);
const shown = (page, id) => page.evaluate((which) => !document.getElementById(which).hidden, id);
const textOf = (page, id) => page.evaluate((which) => document.getElementById(which).textContent, id);

async function waitForPage(page, what, test, arg) {
  try {
    return await page.waitForFunction(test, { timeout: STEP_TIMEOUT_MS, polling: 200 }, arg);
  } catch {
    throw new Error(`timed out waiting for ${what}`);
  }
}

// The replays of the outbox as IndexedDB holds them, read beside the game.
const outboxInIndexedDb = (page) => page.evaluate(() => new Promise((resolve, reject) => {
  const open = indexedDB.open("/saves");
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const read = open.result.transaction(["FILE_DATA"], "readonly").objectStore("FILE_DATA").getAllKeys();
    read.onsuccess = () => {
      open.result.close();
      resolve(read.result.filter((path) => /^\/saves\/outbox\/.*\.replay$/.test(path)));
    };
  };
}));

// The menu once the service has answered its daily-bonus request (the bonus was had already).
const bonusAnswered = (game) =>
  game.waitFor("the menu", (d) => same(d.scenes, ["MenuScene"]) && d.globals.lastCheckDailyBonus > 0);

// From the menu (its bonus closed) into a Classic game at Hard, shooting straight up until it
// is lost, then to its result. A new device's first game opens with its guide.
async function playClassicToItsResult(game, page, firstGame = true) {
  await game.tap(await game.settled("CLASSIC", (tree) => buttonHolding(tree, "CLASSIC")));
  await game.tap(await game.settled("the mode choice", (tree) => showing(tree, "HARD")));
  await game.tap(await game.settled("PLAY GAME", (tree) => buttonHolding(tree, "PLAY GAME")));
  const dump = await game.waitFor("the game", (d) => same(d.scenes, ["EndlessScene"]) && (!firstGame || d.popups.includes("HowToPlayLayer")));
  await new Promise((r) => setTimeout(r, 1200));
  if (firstGame) await game.tap(await game.settled("the guide's close button", (tree) => showing(tree, "btn_guide_close.png")));
  let play = (await game.waitFor("a Classic game", (d) => same(d.popups, []) && d.play?.touchEnabled)).play;
  const launch = play.launchPoint;
  const deadline = Date.now() + 3 * STEP_TIMEOUT_MS;
  while (!play.isGameOver && Date.now() < deadline) {
    await game.tapDesign(launch.x ?? launch[0], (launch.y ?? launch[1]) + 200);
    await new Promise((r) => setTimeout(r, 400));
    play = (await game.dump()).play;
    if (!play) break;
  }
  await game.screenshot("game-over");
  void dump;
  await game.waitFor("the result", (d) => same(d.scenes, ["EndlessResultScene"]));
  await new Promise((r) => setTimeout(r, 2000));  // the result comes with its fade
  return game.dump(true);
}

async function submissionState(url, id) {
  const response = await fetch(`${url}/leaderboard/submissions/${id}`);
  const body = await response.json();
  return body.data;
}

async function verifiedByTheService(url, id) {
  const deadline = Date.now() + VERIFY_TIMEOUT_MS;
  for (;;) {
    const data = await submissionState(url, id);
    if (data.state !== "queued" || Date.now() > deadline) return data;
    await new Promise((r) => setTimeout(r, 500));
  }
}

async function signIn(page, name) {
  await page.evaluate(() => { document.getElementById("player-name").value = ""; });
  await page.type("#player-name", name);
  await page.click("#sign-in-ok");
}

// The boards' rows as the view shows them.
const boardRows = (page) => page.evaluate(() => Array.from(document.querySelectorAll("#boards-list .board")).map((board) => ({
  title: board.querySelector("h2").textContent,
  rows: Array.from(board.querySelectorAll(".entry")).map((row) => row.textContent),
  you: board.querySelector(".you")?.textContent || "",
  watch: board.querySelector(".watch a")?.getAttribute("href") || null,
})));

// openPage(context, problems) opens a phone's page; `ovivolley` is the native game.
// The boards offline, and the service's plain page, which has no icon (404), fail on purpose.
export const rankedGameInTheBrowser = (...args) =>
  keepingProblems(rankedGame, /net::ERR_INTERNET_DISCONNECTED|status of 404 \(Not Found\)$/, ...args);
// The replay asked for and missing (404) and the name taken (409) are refused on purpose.
export const nativeReplayInTheBrowser = (...args) =>
  keepingProblems(nativeReplay, /status of (404 \(Not Found\)|409 \(Conflict\))$|net::ERR_INTERNET_DISCONNECTED/, ...args);

// A step that throws ends the run, with what was found wrong before it.
// `expected`: the console errors of requests the run makes fail on purpose.
async function keepingProblems(run, expected, ...args) {
  const problems = [];
  try {
    await run(problems, ...args);
  } catch (error) {
    problems.push(error.message);
  }
  return problems.filter((p) => !(p.startsWith("console: ") && expected.test(p)));
}

async function rankedGame(problems, context, url, openPage, shots, { ovivolley, work, name }) {
  const page = await openPage(context, problems);
  const game = new Game(page, shots);
  await openWithBonusClosed(page, game, url + "/");
  // The game can take its ticket the moment it starts.
  await waitForPage(page, "a ticket for Classic at Hard", () => Module.ranked.hasTicket(0, 3));

  let dump = await playClassicToItsResult(game, page);
  await game.screenshot("result");
  const played = await games(page);
  const last = played.last;
  if (!last || !last.ticket) throw new Error(`the game was not ranked: ${JSON.stringify(played)}`);
  if (!dump.tree || !findNode(dump.tree, (n) => n.text === "Log In")) problems.push("the result shows no Log In");
  const header = JSON.parse(last.replay.slice(0, last.replay.indexOf("\n")));
  if (header.ticket !== last.ticket || header.client !== "web" || header.seed !== last.seed) {
    problems.push(`the replay's header does not say what the game played on: ${JSON.stringify(header)}`);
  }
  const file = join(work, "browser.replay");
  writeFileSync(file, last.replay);
  writeFileSync(join(shots, "browser.replay"), last.replay);

  // The same file verifies in the native build with the same result.
  const native = await verifyNatively(ovivolley, file);
  if (native.status !== 0 || native.verdict?.verdict !== "accepted" || native.verdict.score !== last.claimed) {
    problems.push(`the browser's game does not verify natively: ${native.status} ${JSON.stringify(native.verdict)} ${native.stderr.slice(-400)}`);
  }

  // Sent at once, and then verified by the service's own verifier.
  await waitForPage(page, "the submission's answer", () => window.ovivolleyGames.last.submission);
  const submission = (await games(page)).last.submission;
  if (submission.state !== "queued" && submission.state !== "accepted") problems.push(`the service took the game as ${JSON.stringify(submission)}`);
  const outbox = await page.evaluate(() => { try { return Module.FS.readdir("/saves/outbox").filter((f) => f !== "." && f !== ".."); } catch { return null; } });
  if (outbox && outbox.length) problems.push(`the outbox still holds ${outbox.join(", ")} after the service took it`);
  const verified = await verifiedByTheService(url, submission.id);
  if (verified.state !== "accepted") problems.push(`the service did not accept the browser's game: ${JSON.stringify(verified)}`);

  // Log In: a short name is refused in the dialog, a good one signs the device in.
  await game.tap(await game.settled("Log In", (tree) => buttonHolding(tree, "Log In")));
  await waitForPage(page, "the sign-in dialog", () => !document.getElementById("sign-in").hidden);
  await signIn(page, "ab");
  if (!/at least 3/.test(await textOf(page, "sign-in-says"))) problems.push(`a 2-letter name: ${await textOf(page, "sign-in-says")}`);
  await game.screenshot("sign-in-refused");
  await signIn(page, name);
  await waitForPage(page, "the dialog to close", () => document.getElementById("sign-in").hidden)
    .catch(async (error) => { throw new Error(`${error.message}: the dialog says ${await textOf(page, "sign-in-says")}`); });
  dump = await game.waitFor("the game told of the sign-in", (d) => d.globals.isAuthenticatePlayer === true, true);
  await game.screenshot("signed-in");
  const logIn = findNode(dump.tree, (n) => n.class === "Button" && findNode(n, (c) => c.text === "Log In"));
  if (logIn && logIn.visible !== false) problems.push("Log In still shows after signing in");

  // The leaderboards: the game just verified, under the name, at Hard, and the player's rank.
  await game.tap(await game.settled("MENU", (tree) => buttonHolding(tree, "MENU")));
  await game.waitFor("the menu", (d) => same(d.scenes, ["MenuScene"]) && same(d.popups, []));
  await new Promise((r) => setTimeout(r, 1500));  // the menu comes with its fade
  const boardsButton = await game.settled("the leaderboard button", (tree) => findNode(tree, (n) => n.class === "Button" && showing(n, "btn_highscore.png")));
  await game.tap(boardsButton);
  await waitForPage(page, "the boards", () => document.querySelectorAll("#boards-list .board").length === 2);
  let boards = await boardRows(page);
  await game.screenshot("leaderboards");
  const classic = boards.find((b) => b.title === "Classic");
  const entry = classic && classic.rows.find((row) => row.includes(name));
  if (!entry || !entry.includes("Hard") || !entry.includes(String(last.claimed))) problems.push(`the Classic board: ${JSON.stringify(boards)}`);
  if (!classic || !/^You: rank \d+, best \d+\.$/.test(classic.you)) problems.push(`the player's rank: ${classic && classic.you}`);
  const watchLink = classic && classic.watch;
  if (!watchLink || !/^\/\?replay=\/replays\/\d+$/.test(watchLink)) problems.push(`the entry's Watch link: ${watchLink}`);
  await page.click("#boards-close");

  // Offline: the device's own records, with a line that says so.
  await page.setRequestInterception(true);
  const offline = (req) => (new URL(req.url()).pathname === "/leaderboard" ? req.abort("internetdisconnected") : req.continue());
  page.on("request", offline);
  await game.tap(boardsButton);
  await waitForPage(page, "the offline boards", () => /^Offline/.test(document.getElementById("boards-says").textContent));
  boards = await boardRows(page);
  await game.screenshot("leaderboards-offline");
  const localClassic = boards.find((b) => b.title === "Classic");
  if (!localClassic || !localClassic.rows.some((row) => row.endsWith(String(last.claimed)))) problems.push(`the offline boards: ${JSON.stringify(boards)}`);
  page.off("request", offline);
  await page.setRequestInterception(false);
  await page.click("#boards-close");
  await page.close();

  // The service's own page lists it too, with its Watch link.
  const watcher = await openPage(context, problems);
  const watching = new Game(watcher, shots);
  await watcher.goto(url + "/leaderboard.html", { waitUntil: "load" });
  const listed = await watcher.evaluate((link) => ({ text: document.body.textContent, watch: !!document.querySelector(`a[href="${link}"]`) }), watchLink);
  if (!listed.text.includes(name) || !listed.watch) problems.push(`/leaderboard.html: ${listed.text.slice(0, 300)}`);
  await watching.screenshot("leaderboard-html");

  // Watch: the entry plays back in the frame it was recorded in, to the same result.
  await watcher.goto(url + watchLink, { waitUntil: "load" });
  await watcher.waitForFunction(() => window.Module && Module.calledRun, { timeout: STEP_TIMEOUT_MS });
  await watching.waitFor("the game watched", (d) => same(d.scenes, ["EndlessScene"]));
  const frame = await watcher.evaluate(() => Module.watch.frame);
  if (!same(frame, header.screen)) problems.push(`watched in the frame ${JSON.stringify(frame)}, recorded in ${JSON.stringify(header.screen)}`);
  await new Promise((r) => setTimeout(r, 3000));
  await watching.screenshot("watching");
  await waitForPage(watcher, "the watched game's end", () => window.ovivolleyWatched);
  const watched = await watcher.evaluate(() => window.ovivolleyWatched);
  if (watched.verdict !== "accepted" || watched.score !== last.claimed) problems.push(`the game watched ended as ${JSON.stringify(watched)}`);
  await watching.screenshot("watched-to-its-end");
  await watcher.close();

}

// Another device: the name taken is refused; a fixed seed plays unranked; a native recording
// verifies in this build with the native verdict; a replay refused is named.
async function nativeReplay(problems, context, url, openPage, shots, { ovivolley, work, name }) {
  const recording = await recordNatively(ovivolley, work);
  const native = await verifyNatively(ovivolley, recording);
  if (native.status !== 0) problems.push(`the native recording does not verify natively: ${JSON.stringify(native.verdict)} ${native.stderr.slice(-400)}`);
  const { readFileSync } = await import("node:fs");
  const text = readFileSync(recording, "utf8");

  const page = await openPage(context, problems);
  const game = new Game(page, shots);
  const blocked = new Set();  // paths whose requests fail as with no connection
  await page.setRequestInterception(true);
  page.on("request", (req) => {
    const path = new URL(req.url()).pathname;
    if (blocked.has(path)) return req.abort("internetdisconnected");
    if (path === "/replays/native") return req.respond({ status: 200, contentType: "text/plain; charset=utf-8", body: text });
    if (path === "/replays/forged") return req.respond({ status: 200, contentType: "text/plain; charset=utf-8", body: text.replace(/"claimed":\d+/, '"claimed":999999') });
    return req.continue();
  });
  await page.goto(url + "/?replay=/replays/native&verify", { waitUntil: "load" });
  await waitForPage(page, "the browser's verdict", () => window.ovivolleyWatched);
  const browser = await page.evaluate(() => window.ovivolleyWatched);
  if (!same(browser, native.verdict)) problems.push(`native verdict ${JSON.stringify(native.verdict)}, in the browser ${JSON.stringify(browser)}`);
  await game.screenshot("native-verified");
  await page.goto(url + "/?replay=/replays/forged&verify", { waitUntil: "load" });
  await waitForPage(page, "the forged replay's verdict", () => window.ovivolleyWatched);
  const forged = await page.evaluate(() => window.ovivolleyWatched);
  if (forged.verdict !== "different result") problems.push(`a changed claim watched: ${JSON.stringify(forged)}`);
  await game.screenshot("forged-replay");
  // An address the page refuses to fetch, and a replay the service does not have.
  await page.goto(url + "/?replay=https://elsewhere.example/x", { waitUntil: "load" });
  await waitForPage(page, "a refused address", () => /only this service's \/replays\//.test(document.getElementById("reason").textContent));
  await page.goto(url + "/?replay=/replays/424242", { waitUntil: "load" });
  await waitForPage(page, "a missing replay", () => /no such game to watch/.test(document.getElementById("reason").textContent), undefined);
  await game.screenshot("missing-replay");

  // A fixed seed: the game says so and takes no ticket.
  await page.goto(url + "/?seed=77", { waitUntil: "load" });
  await page.waitForFunction(() => window.Module && Module.calledRun, { timeout: STEP_TIMEOUT_MS });
  await game.settled("the daily bonus", (tree) => showing(tree, "Daily Bonus") && buttonHolding(tree, "OK"));
  await game.tap(buttonHolding((await game.dump(true)).tree, "OK"));
  await game.waitFor("the bonus closed", (d) => same(d.popups, []));
  await game.tap(await game.settled("TIME TRIAL", (tree) => buttonHolding(tree, "TIME TRIAL")));
  await game.tap(await game.settled("the mode choice", (tree) => showing(tree, "EASY")));
  await game.tap(await game.settled("PLAY GAME", (tree) => buttonHolding(tree, "PLAY GAME")));
  await game.waitFor("a Time Trial game", (d) => same(d.scenes, ["TimeTrialScene"]));
  const current = (await games(page)).current;
  if (!current || current.seed !== 77 || current.ticket !== "" || current.unranked !== "fixed seed") problems.push(`?seed=77 played ${JSON.stringify(current)}`);

  // Offline: the game plays on a local seed, unranked, and says so.
  blocked.add("/leaderboard/ticket");
  await page.goto(url + "/", { waitUntil: "load" });
  await page.waitForFunction(() => window.Module && Module.calledRun, { timeout: STEP_TIMEOUT_MS });
  await bonusAnswered(game);
  await new Promise((r) => setTimeout(r, 1500));
  await playClassicToItsResult(game, page);
  const offline = (await games(page)).last;
  if (!offline || offline.ticket !== "" || offline.unranked !== "offline") problems.push(`a game without a ticket: ${JSON.stringify(offline && { ...offline, replay: undefined })}`);
  const said = (await game.dump(true)).tree;
  if (!findNode(said, (n) => n.visible !== false && /ranked/i.test(n.text || ""))) problems.push("the offline game's result does not say it was not ranked");
  await game.screenshot("offline-result");
  blocked.delete("/leaderboard/ticket");

  // A ranked game whose submission cannot be sent stays in the outbox, in IndexedDB, across a
  // reload, and is sent at the next start.
  blocked.add("/leaderboard/submit");
  await page.goto(url + "/", { waitUntil: "load" });
  await page.waitForFunction(() => window.Module && Module.calledRun, { timeout: STEP_TIMEOUT_MS });
  await bonusAnswered(game);
  await new Promise((r) => setTimeout(r, 1500));
  await waitForPage(page, "a ticket for Classic at Hard", () => Module.ranked.hasTicket(0, 3));
  await playClassicToItsResult(game, page, false);
  const kept = (await games(page)).last;
  const stored = await outboxInIndexedDb(page);
  if (!kept.ticket || stored.length !== 1) problems.push(`the unsent game in IndexedDB: ${JSON.stringify(stored)}`);
  blocked.delete("/leaderboard/submit");
  await page.reload({ waitUntil: "load" });
  await page.waitForFunction(() => window.Module && Module.calledRun, { timeout: STEP_TIMEOUT_MS });
  await waitForPage(page, "the outbox sent", () => window.ovivolleyGames.submissions.length > 0);
  const sent = (await games(page)).submissions[0];
  const verified = await verifiedByTheService(url, sent.id);
  if (verified.state !== "accepted" || verified.score !== kept.claimed) problems.push(`the game sent after the reload: ${JSON.stringify(verified)}`);
  await new Promise((r) => setTimeout(r, 500));
  const left = await outboxInIndexedDb(page);
  if (left.length !== 0) problems.push(`the outbox after its game was taken: ${JSON.stringify(left)}`);

  // A name another device holds is refused to this one (compared without case).
  const holder = await fetch(`${url}/players`, {
    method: "POST",
    headers: { "Content-Type": "application/x-www-form-urlencoded" },
    body: `device=${randomUUID()}&name=${encodeURIComponent(name)}%202`,
  });
  if (!holder.ok) problems.push(`another device could not take the name: ${holder.status}`);
  await page.evaluate(() => Module.player.logIn());
  await waitForPage(page, "the sign-in dialog", () => !document.getElementById("sign-in").hidden);
  await signIn(page, `${name.toUpperCase()} 2`);
  await waitForPage(page, "the refusal", () => /taken/.test(document.getElementById("sign-in-says").textContent));
  await game.screenshot("name-taken");
  if (!(await shown(page, "sign-in"))) problems.push("the dialog closed on a refused name");
  const told = (await game.dump()).globals.isAuthenticatePlayer;
  if (told) problems.push("the game was told of a sign-in the service refused");
  await page.close();

}
