// What the page itself guards, on one new device: the splash's part of the resource pack (fetched
// with the code, before the game starts) that arrives cut short, fails or arrives damaged is named with a retry that works, and a second tab of the game asks to take
// over instead of playing beside the first, which stops and loses nothing.
import { mkdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { Game, STEP_TIMEOUT_MS, same, showing } from "./browser-support.mjs";

// Each try of the pack, in order, and what the page must say of it; the last one arrives whole.
const PACK_TRIES = [
  { what: "cut short", serve: (req, pack) => req.respond({ status: 200, contentType: "application/octet-stream", body: pack.subarray(0, pack.length >> 1) }),
    says: /splash's pictures \(ovivolley-splash\.pack\) arrived incomplete: \d+ of \d+ bytes/ },
  { what: "no answer", serve: (req) => req.abort("connectionreset"), says: /ovivolley-splash\.pack\) could not be downloaded/ },
  { what: "damaged", serve: (req, pack) => {
      const damaged = Buffer.from(pack);
      damaged[damaged.length >> 1] ^= 0x55;
      return req.respond({ status: 200, contentType: "application/octet-stream", body: damaged });
    }, says: /ovivolley-splash\.pack\) arrived damaged/ },
];

const panelSays = (page) => page.evaluate(() => {
  const panel = document.getElementById("panel");
  return panel && !panel.hidden ? document.getElementById("reason").textContent : null;
});

async function waitForPanel(page, what, pattern) {
  try {
    await page.waitForFunction((source) => {
      const panel = document.getElementById("panel");
      return panel && !panel.hidden && new RegExp(source).test(document.getElementById("reason").textContent);
    }, { timeout: STEP_TIMEOUT_MS, polling: 100 }, pattern.source);  // a tab in the background draws no frames
  } catch {
    throw new Error(`${what}: the page never said ${pattern}; it shows ${JSON.stringify(await panelSays(page))}`);
  }
}

const clickAction = (page) => page.evaluate(() => document.getElementById("action").click());
const gameRuns = (page) => page.evaluate(() => !!(window.Module && Module.calledRun));
const framesShown = (page) => page.evaluate(() => Module._ovivolley_frames_shown());

// The saves' file of the balance as IndexedDB holds it, read beside the game.
const storedBalance = (page) => page.evaluate(() => new Promise((resolve, reject) => {
  const open = indexedDB.open("/saves");
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const read = open.result.transaction(["FILE_DATA"], "readonly").objectStore("FILE_DATA").get("/saves/store/data.txt");
    read.onsuccess = () => {
      open.result.close();
      resolve(read.result ? new TextDecoder().decode(read.result.contents) : null);
    };
  };
}));

// The bonus has been asked for and answered (granted or not) since the game started.
const bonusAnswered = (game) => game.waitFor("the daily bonus's answer",
                                             (d) => same(d.scenes, ["MenuScene"]) && d.globals.lastCheckDailyBonus > 0, true);

// openPage(context, problems) opens a phone's page whose errors go to `problems`.
export async function damagedPackThenTwoTabs(context, url, webRoot, openPage, shots) {
  const problems = [];
  // The pack's file as the build named it (for its content), from the page's list of parts.
  const page = readFileSync(join(webRoot, "index.html"), "utf8");
  const packFile = JSON.parse(/<script id="pack-parts" type="application\/json">(.*?)<\/script>/s.exec(page)[1])["ovivolley-splash.pack"].file;
  const pack = readFileSync(join(webRoot, packFile));
  for (const tab of ["first-tab", "second-tab"]) mkdirSync(join(shots, tab), { recursive: true });
  const first = await openPage(context, problems);
  const firstGame = new Game(first, join(shots, "first-tab"));
  let packRequests = 0;
  await first.setRequestInterception(true);
  first.on("request", (req) => {
    if (!new URL(req.url()).pathname.endsWith("/" + packFile)) return req.continue();
    const attempt = PACK_TRIES[packRequests++];
    return attempt ? attempt.serve(req, pack) : req.continue();
  });
  await first.goto(url, { waitUntil: "load" });
  for (const [index, attempt] of PACK_TRIES.entries()) {
    await waitForPanel(first, `a pack ${attempt.what}`, attempt.says);
    if (index === 0) await firstGame.screenshot("pack-cut-short");
    if (await gameRuns(first)) problems.push(`the game started on a pack ${attempt.what}`);
    await clickAction(first);
  }
  // The last retry gets the whole pack: the game runs, and this new device is granted its bonus.
  await first.waitForFunction(() => window.Module && Module.calledRun, { timeout: STEP_TIMEOUT_MS });
  if (packRequests !== PACK_TRIES.length + 1) problems.push(`the pack was asked for ${packRequests} times`);
  await first.waitForFunction(() => JSON.parse(Module.UTF8ToString(Module._ovivolley_state_dump(0))).globals.totalGem > 10,
                              { polling: "raf", timeout: STEP_TIMEOUT_MS });
  const gems = (await firstGame.dump()).globals.totalGem;

  // A second tab opened at once, the first one's save just made: it asks to take over. The
  // first tab is in the background from here on, as it would be for its player.
  const second = await openPage(context, problems);
  const secondGame = new Game(second, join(shots, "second-tab"));
  await second.goto(url, { waitUntil: "load" });
  await waitForPanel(second, "a second tab", /^The game is open in another tab\.$/);
  await secondGame.screenshot("open-in-another-tab");
  if (await gameRuns(second)) problems.push("the second tab runs the game beside the first");
  await clickAction(second);

  await waitForPanel(first, "the first tab once taken over", /taken over by another tab/);
  const dump = await bonusAnswered(secondGame);
  await secondGame.screenshot("took-over");
  if (dump.globals.totalGem !== gems) problems.push(`gems in the tab that took over: ${dump.globals.totalGem}, in the first: ${gems}`);
  if (showing(dump.tree, "Daily Bonus")) problems.push("the tab that took over was granted the bonus again");

  // Back in front, the first tab draws nothing more, and what it would still write never
  // reaches the saves.
  await first.bringToFront();
  await firstGame.screenshot("taken-over");
  const stoppedAt = await framesShown(first);
  const stored = await storedBalance(second);
  await first.evaluate(() => Module.FS.writeFile("/saves/store/data.txt", "written by the tab taken over"));
  await new Promise((r) => setTimeout(r, 500));
  if ((await framesShown(first)) !== stoppedAt) problems.push("the first tab still draws after it was taken over");
  if ((await storedBalance(second)) !== stored) problems.push("the tab taken over still writes to the saves");

  await first.close();
  await second.close();
  // The pack's download refused on purpose is the one error expected.
  return problems.filter((p) => !p.includes("net::ERR_CONNECTION_RESET"));
}
