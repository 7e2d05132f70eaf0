// A phone's first visit on a slow network: the menu waits only for the code, the splash's files
// and the menu's, so the bytes received before it shows stay within the budget. The play scenes'
// files come behind it; here their download keeps failing until PLAY GAME waits for them, which
// names the failure with a "Try again" that works, and a Classic game then plays.
import { join } from "node:path";
import { Game, STEP_TIMEOUT_MS, buttonHolding, gridEggs, same, showing } from "./browser-support.mjs";

const BYTES_BEFORE_MENU = 1_500_000;
// The play scenes' part, under the name the build gave it for its content.
const PLAY_PART = /\/ovivolley-play(\.[0-9a-f]{16})?\.pack$/;
// Chromium's "Slow 4G": 1.6 Mbit/s down, 750 kbit/s up, 150 ms round trips.
const SLOW_4G = { offline: false, latency: 150, downloadThroughput: 1_600_000 / 8, uploadThroughput: 750_000 / 8 };

// Bytes on the wire (bodies as sent, compressed, and their headers), per request, as Chromium
// counts them.
function countBytes(client) {
  const byRequest = new Map();
  const names = new Map();
  client.on("Network.requestWillBeSent", (e) => names.set(e.requestId, new URL(e.request.url).pathname));
  client.on("Network.dataReceived", (e) => byRequest.set(e.requestId, (byRequest.get(e.requestId) || 0) + e.encodedDataLength));
  client.on("Network.loadingFinished", (e) => byRequest.set(e.requestId, e.encodedDataLength));
  return {
    total: () => [...byRequest.values()].reduce((sum, n) => sum + n, 0),
    each: () => [...byRequest.entries()].map(([id, n]) => `${names.get(id) || id} ${n}`),
  };
}

export async function firstVisit(context, url, openPage, shots) {
  const problems = [];
  const page = await openPage(context, problems);
  const game = new Game(page, shots);
  const client = await page.createCDPSession();
  await client.send("Network.enable");
  await client.send("Network.emulateNetworkConditions", SLOW_4G);
  const bytes = countBytes(client);
  let playPartServed = false;
  let playPartRefused = 0;
  await page.setRequestInterception(true);
  page.on("request", (req) => {
    if (!PLAY_PART.test(new URL(req.url()).pathname) || playPartServed) return req.continue();
    playPartRefused += 1;
    return req.abort("connectionreset");
  });

  const started = Date.now();
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction(() => window.Module && Module.calledRun &&
                                   JSON.parse(Module.UTF8ToString(Module._ovivolley_state_dump(0))).scenes.join() === "MenuScene",
                             { polling: 50, timeout: 2 * STEP_TIMEOUT_MS });
  const beforeMenu = bytes.total();
  console.log(`  first visit at 412x915 on Slow 4G: menu after ${Date.now() - started} ms, ${beforeMenu} bytes received before it`);
  await new Promise((r) => setTimeout(r, 700));  // the splash's 0.5 s fade
  await game.screenshot("menu");
  if (beforeMenu > BYTES_BEFORE_MENU) {
    problems.push(`${beforeMenu} bytes before the menu, ${beforeMenu - BYTES_BEFORE_MENU} over the budget (${bytes.each().join(", ")})`);
  }

  const ok = await game.settled("the daily bonus", (tree) => showing(tree, "Daily Bonus") && buttonHolding(tree, "OK"));
  await game.tap(ok);
  await game.waitFor("the bonus closed", (d) => same(d.popups, []), true);
  await game.tap(await game.settled("CLASSIC", (tree) => buttonHolding(tree, "CLASSIC")));
  await game.tap(await game.settled("PLAY GAME", (tree) => buttonHolding(tree, "PLAY GAME")));
  // The play scenes' files have not come: the wait says why, with a retry.
  await game.waitFor("the wait for the play scenes' files", (d) => same(d.scenes, ["PartWaitLayer"]));
  try {
    await page.waitForFunction(() => !document.getElementById("panel").hidden &&
                                     /ovivolley-play\.pack\) could not be downloaded/.test(document.getElementById("reason").textContent) &&
                                     document.getElementById("action").textContent === "Try again",
                               { polling: 100, timeout: STEP_TIMEOUT_MS });
  } catch {
    throw new Error(`the wait for a failing play part never said why (${playPartRefused} downloads refused)`);
  }
  await game.screenshot("play-part-failed");
  playPartServed = true;
  await page.evaluate(() => document.getElementById("action").click());
  await new Promise((r) => setTimeout(r, 1500));
  if (same((await game.dump()).scenes, ["PartWaitLayer"])) await game.screenshot("waiting-for-play");
  await game.waitFor("the first-game guide", (d) => same(d.scenes, ["EndlessScene"]) && d.popups.includes("HowToPlayLayer"));
  await new Promise((r) => setTimeout(r, 1200));  // the guide comes with the scene's 1 s fade
  await game.tap(await game.settled("the guide's close button", (tree) => showing(tree, "btn_guide_close.png")));
  let dump = await game.waitFor("a Classic game", (d) => same(d.popups, []) && d.play?.touchEnabled);
  await game.screenshot("in-play");

  const before = gridEggs(dump);
  const launch = dump.play.launchPoint;
  await game.tapDesign(launch.x ?? launch[0], (launch.y ?? launch[1]) + 200);
  await game.waitFor("the shot to land", (d) => !d.play.isFlying && gridEggs(d) !== before);
  await game.screenshot("shot-landed");
  await page.close();
  // The play part's downloads refused on purpose are the errors expected.
  return problems.filter((p) => !p.includes("net::ERR_CONNECTION_RESET"));
}
