// The browser edition kept as a phone game: Chromium finds it installable, a repeat visit asks the
// network for nothing before its first frame, and after one visit it starts and plays a Classic
// game offline. Then the game as an installed app's window (`--app=`) shows its menu.
import { cpSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { Game, STEP_TIMEOUT_MS, buttonHolding, findChromium, launchBrowser, same, showing,
         startService } from "./browser-support.mjs";

// The menu once the splash's 0.5 s fade into it is over: until then it takes no touch, and a
// start from the worker's cache is quick enough to tap it before.
const MENU_FADE_MS = 700;
async function menuShown(game, what) {
  const dump = await game.waitFor(what, (d) => same(d.scenes, ["MenuScene"]) && same(d.popups, []), true);
  await new Promise((r) => setTimeout(r, MENU_FADE_MS));
  return dump;
}

// The moment of the game's first frame, by the page's own clock turned to the wall clock.
const FIRST_FRAME_WATCH = () => {
  const watch = () => {
    if (window.Module && Module.calledRun && Module._ovivolley_frames_shown() > 0) {
      window.ovivolleyFirstFrameAt = performance.timeOrigin + performance.now();
    } else {
      requestAnimationFrame(watch);
    }
  };
  requestAnimationFrame(watch);
};

// Waits for `test` in the page, saying what was waited for when it never came.
async function pageShows(page, what, test) {
  try {
    await page.waitForFunction(test, { timeout: STEP_TIMEOUT_MS, polling: 250 });
  } catch (error) {
    throw new Error(`${what}: ${error.message}`);
  }
}

const workerActivated = (page) => pageShows(page, "the service worker active",
  () => navigator.serviceWorker.getRegistration().then((r) => r?.active?.state === "activated"));

// The worker's own session: what it fetches from the network, and its network cut off.
async function workerSession(context) {
  const target = await context.waitForTarget((t) => t.type() === "service_worker", { timeout: STEP_TIMEOUT_MS });
  const session = await target.createCDPSession();
  await session.send("Network.enable");
  return session;
}

async function setOffline(page, worker, offline) {
  const conditions = { offline, latency: 0, downloadThroughput: -1, uploadThroughput: -1 };
  await worker.send("Network.emulateNetworkConditions", conditions);
  await page.setOfflineMode(offline);
}

// A repeat visit: every request of the page until its first frame, and whether the worker served
// it. The files of the build count; the service's own requests (tickets, the push token...) are
// never kept, and go to the network whenever the game makes them.
async function repeatVisit(context, url, openPage, problems, worker, webRoot) {
  const files = new Set(readdirSync(webRoot));
  const isFile = (entry) => {
    const path = new URL(entry.url).pathname;
    return path === "/" || files.has(path.slice(1));
  };
  const page = await openPage(context, problems);
  await page.evaluateOnNewDocument(FIRST_FRAME_WATCH);
  // By when each was asked for; whether the worker answered it, once it has ended.
  const seen = new Map();
  page.on("request", (request) => seen.set(request, { at: Date.now(), url: request.url(), worker: false }));
  page.on("requestfinished", (request) => { if (seen.has(request)) seen.get(request).worker = !!request.response()?.fromServiceWorker(); });
  const fromWorker = [];
  const listen = (event) => fromWorker.push({ at: Date.now(), url: event.request.url });
  worker.on("Network.requestWillBeSent", listen);
  await page.goto(url, { waitUntil: "load" });
  await pageShows(page, "the first frame of a repeat visit", () => window.ovivolleyFirstFrameAt > 0);
  const firstFrameAt = await page.evaluate(() => window.ovivolleyFirstFrameAt);
  await new Promise((r) => setTimeout(r, 500));  // for what was asked for before it to end
  worker.off("Network.requestWillBeSent", listen);
  const before = (entry) => entry.at <= firstFrameAt && !/^(data|blob):/.test(entry.url) && isFile(entry);
  const asked = [...seen.values()];
  const network = asked.filter((entry) => before(entry) && !entry.worker).concat(fromWorker.filter(before));
  for (const entry of network) problems.push(`a repeat visit asked the network for ${entry.url} before the first frame`);
  const served = asked.filter((entry) => before(entry) && entry.worker).length;
  if (served === 0) problems.push("a repeat visit had nothing served by the service worker");
  console.log(`  repeat visit: ${served} requests served by the service worker, ${network.length} by the network before the first frame`);
  return page;
}

// A new device's menu, with its daily bonus (granted or refused) seen and closed.
async function menuOfANewDevice(game, what) {
  const dump = await game.waitFor(what, (d) => same(d.scenes, ["MenuScene"]) && d.globals.lastCheckDailyBonus > 0, true);
  if (showing(dump.tree, "Daily Bonus")) {
    await game.tap(await game.settled("the bonus's OK", (tree) => showing(tree, "Daily Bonus") && buttonHolding(tree, "OK")));
  }
  return menuShown(game, what);
}

async function playClassic(game) {
  await game.tap(await game.settled("CLASSIC", (tree) => buttonHolding(tree, "CLASSIC")));
  await game.tap(await game.settled("PLAY GAME", (tree) => buttonHolding(tree, "PLAY GAME")));
  await game.waitFor("the first-game guide", (d) => same(d.scenes, ["EndlessScene"]) && d.popups.includes("HowToPlayLayer"));
  await new Promise((r) => setTimeout(r, 1200));  // the guide comes with the scene's 1 s fade
  await game.tap(await game.settled("the guide's close button", (tree) => showing(tree, "btn_guide_close.png")));
  return game.waitFor("a Classic game", (d) => same(d.popups, []) && d.play?.touchEnabled);
}

// The game opened as an installed app's window, in a browser of its own.
async function appWindow(url, shots, problems) {
  const profile = mkdtempSync(join(tmpdir(), "ovivolley-app-"));
  const browser = await launchBrowser(findChromium(), profile, [`--app=${url}`, "--window-size=412,915"]);
  try {
    const target = await browser.waitForTarget((t) => t.type() === "page" && t.url().startsWith(url), { timeout: STEP_TIMEOUT_MS });
    const page = await target.page();
    await page.setViewport({ width: 412, height: 915, deviceScaleFactor: 1 });
    const game = new Game(page, shots);
    await game.waitFor("the app window's menu", (d) => same(d.scenes, ["MenuScene"]), true);
    await new Promise((r) => setTimeout(r, 1500));  // the menu's own entrance
    await page.screenshot({ path: join(shots, "app-window.png") });
  } catch (error) {
    problems.push(`the app window: ${error.message}`);
  } finally {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

// Chromium installs nothing from a private window, which every context but the browser's own is.
async function installabilityCheck(context, url, openPage, problems) {
  const page = await openPage(context.browser().defaultBrowserContext(), problems);
  try {
    await page.goto(url, { waitUntil: "load" });
    const cdp = await page.createCDPSession();
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    for (const error of installabilityErrors) {
      problems.push(`not installable: ${error.errorId} ${JSON.stringify(error.errorArguments)}`);
    }
  } finally {
    await page.close();
  }
}

const buildOf = (page) => page.evaluate(() => document.querySelector('meta[name="ovivolley-build"]').content);
const cacheNames = (page) => page.evaluate(() => caches.keys());

// A new build put in place while a game is played: its worker installs beside the old one and
// waits; the game goes on, untouched, until its page is gone; the next start is the new build,
// and only then are the old build's files let go. The new build is this one under another
// identity, in a web root of its own served by a service of its own.
async function newBuildAtTheNextStart(context, openPage, shots, problems, { service, webRoot }) {
  mkdirSync(shots, { recursive: true });
  const work = mkdtempSync(join(tmpdir(), "ovivolley-update-"));
  const root = join(work, "web-root");
  cpSync(webRoot, root, { recursive: true });
  const { child, url } = await startService(service, root, work);
  try {
    // A first visit's page is nobody's: the worker keeps the pages of the visits after it.
    const visit = await openPage(context, problems);
    await visit.goto(url + "/", { waitUntil: "load" });
    await menuOfANewDevice(new Game(visit, shots), "the menu of the old build");
    await workerActivated(visit);
    await visit.close();
    const page = await openPage(context, problems);
    const game = new Game(page, shots);
    await page.goto(url + "/", { waitUntil: "load" });
    await menuShown(game, "the menu of the old build again");
    if (!(await page.evaluate(() => !!navigator.serviceWorker.controller))) problems.push("a repeat visit is not the worker's");
    const oldBuild = await buildOf(page);
    await page.evaluate(() => { window.ovivolleyStillThisPage = true; });
    await playClassic(game);

    const newBuild = "b".repeat(16) === oldBuild ? "c".repeat(16) : "b".repeat(16);
    for (const file of ["index.html", "ovivolley-sw.js"]) {
      const path = join(root, file);
      writeFileSync(path, readFileSync(path, "utf8").replaceAll(oldBuild, newBuild));
    }
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    await pageShows(page, "the new build's worker waiting",
                    () => navigator.serviceWorker.getRegistration().then((r) => r?.waiting?.state === "installed"));
    const dump = await game.dump();
    if (!same(dump.scenes, ["EndlessScene"]) || !(await page.evaluate(() => window.ovivolleyStillThisPage))) {
      problems.push(`the new build broke into the game: scenes ${JSON.stringify(dump.scenes)}`);
    }
    await game.screenshot("game-on-while-a-new-build-waits");
    const during = await cacheNames(page);
    if (!during.includes(`ovivolley-${oldBuild}`) || !during.includes(`ovivolley-${newBuild}`)) {
      problems.push(`while the old page is open the caches are ${JSON.stringify(during)}`);
    }
    await page.close();
    await new Promise((r) => setTimeout(r, 1000));  // the waiting worker takes over once the page is gone

    const next = await openPage(context, problems);
    await next.goto(url + "/", { waitUntil: "load" });
    await menuShown(new Game(next, shots), "the menu of the next start");
    if ((await buildOf(next)) !== newBuild) problems.push(`the next start is build ${await buildOf(next)}, not the new ${newBuild}`);
    const after = await cacheNames(next);
    if (!same(after, [`ovivolley-${newBuild}`])) problems.push(`after the next start the caches are ${JSON.stringify(after)}`);
    await next.close();
  } finally {
    child.kill("SIGTERM");
    rmSync(work, { recursive: true, force: true });
  }
}

// openPage(context, problems) opens a phone's page whose errors go to `problems`; `build` is the
// service binary and the web root it serves, for a new build of the game.
export async function installableAndOffline(context, url, openPage, shots, build) {
  const problems = [];
  const first = await openPage(context, problems);
  const firstGame = new Game(first, shots);
  await first.goto(url, { waitUntil: "load" });
  await menuShown(firstGame, "the menu of a first visit");
  await workerActivated(first);
  await installabilityCheck(context, url, openPage, problems);
  const worker = await workerSession(context);
  await first.close();  // the one tab playing lets go of the saves

  const again = await repeatVisit(context, url, openPage, problems, worker, build.webRoot);
  await menuShown(new Game(again, shots), "the menu of a repeat visit");

  // Without any network: the page, the game's parts and its saves are all here.
  await setOffline(again, worker, true);
  const offline = [];
  again.on("requestfailed", (request) => offline.push(request.url()));
  await again.reload({ waitUntil: "load" });
  const game = new Game(again, shots);
  await game.waitFor("the game offline", (d) => same(d.scenes, ["MenuScene"]), true);
  await new Promise((r) => setTimeout(r, 1500));  // the menu's own entrance
  await game.screenshot("offline-start");
  await playClassic(game);
  await game.screenshot("offline-classic-game");
  // The service's own requests fail as without a network; no file of the game may.
  const served = new URL(url).origin;
  const pageFiles = offline.filter((failed) => failed.startsWith(served) &&
                                   !/\/(checkDailyBonus|updateRemoteToken|tickets|players|leaderboard)/.test(failed));
  if (pageFiles.length) problems.push(`offline, these failed: ${pageFiles.join(", ")}`);
  await setOffline(again, worker, false);
  await again.close();

  await appWindow(url, shots, problems);
  await newBuildAtTheNextStart(await context.browser().createBrowserContext(), openPage, join(shots, "new-build"), problems, build);
  // Offline, the service's requests fail as they do without a network: the one error expected.
  return problems.filter((p) => !p.includes("net::ERR_INTERNET_DISCONNECTED"));
}
