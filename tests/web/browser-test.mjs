// The browser edition end to end: the web service serves the page from a build's web root, a
// headless Chromium plays it at phone viewports with touch, and the game's own state dump
// (the driver's JSON, exported to the page) says what happened. Then what the page guards
// (page-guards.mjs): a damaged resource pack, and two tabs of one device; and ranked play
// (ranked-play.mjs), whose replays the native game PATH verifies. Screenshots of every step go
// to the artefact folder.
//
// Usage: node browser-test.mjs --service PATH --web-root DIR --ovivolley PATH --out DIR [--chromium PATH]
import { mkdtempSync, mkdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { Game, STEP_TIMEOUT_MS, buttonHolding, findChromium, gridEggs, launchBrowser, option, same, showing,
         startService } from "./browser-support.mjs";
import { firstVisit } from "./first-visit.mjs";
import { comingBackToTheTab } from "./coming-back.mjs";
import { damagedPackThenTwoTabs } from "./page-guards.mjs";
import { nativeReplayInTheBrowser, rankedGameInTheBrowser } from "./ranked-play.mjs";
import { installableAndOffline } from "./installable.mjs";
import { uprightAndKeyboard } from "./upright.mjs";

const VIEWPORTS = [
  { width: 360, height: 640, deviceScaleFactor: 2 },
  { width: 412, height: 915, deviceScaleFactor: 2.625 },
];

// A phone's page in `context`, whose console errors and page errors go to `problems`.
async function openPage(context, viewport, problems) {
  const page = await context.newPage();
  page.on("console", (message) => {
    // The test lets Chromium resolve no name but 127.0.0.1: the game's promoted-apps icons,
    // which live on another host, fail to load here and nowhere else.
    if (message.type() === "error" && !message.text().includes("net::ERR_NAME_NOT_RESOLVED")) {
      problems.push(`console: ${message.text()}`);
    }
  });
  page.on("pageerror", (error) => problems.push(`page: ${error.message}`));
  await page.emulate({
    viewport: { ...viewport, isMobile: true, hasTouch: true },
    userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36",
  });
  return page;
}

const gameRuns = (page) => page.waitForFunction(() => window.Module && Module.calledRun, { timeout: STEP_TIMEOUT_MS });
// The menu once the service has answered its daily-bonus request, granted or not.
const bonusAnswered = (game, what) =>
  game.waitFor(what, (d) => same(d.scenes, ["MenuScene"]) && d.globals.lastCheckDailyBonus > 0, true);

// With `reloadAtCredit` the page is reloaded the moment the bonus is credited, before anything
// else happens; otherwise the bonus is seen and closed.
async function playThrough(context, url, viewport, shots, reloadAtCredit) {
  const problems = [];
  const page = await openPage(context, viewport, problems);
  const game = new Game(page, shots);
  const started = Date.now();
  await page.goto(url, { waitUntil: "load" });
  await gameRuns(page);
  await game.screenshot("splash");

  let dump = await game.waitFor("the menu", (d) => same(d.scenes, ["MenuScene"]), true);
  console.log(`  ${viewport.width}x${viewport.height}: menu after ${Date.now() - started} ms`);
  // A new device's first visit of the day: the service grants the daily bonus.
  if (reloadAtCredit) {
    await page.waitForFunction(() => JSON.parse(Module.UTF8ToString(Module._ovivolley_state_dump(0))).globals.totalGem > 10,
                               { polling: "raf", timeout: STEP_TIMEOUT_MS });
    const gems = (await game.dump()).globals.totalGem;
    await page.reload({ waitUntil: "load" });
    await gameRuns(page);
    dump = await bonusAnswered(game, "the menu after a reload at the bonus");
    await game.screenshot("reloaded-at-bonus");
    if (dump.globals.totalGem !== gems) problems.push(`gems after a reload at the bonus: ${dump.globals.totalGem}, credited: ${gems}`);
    if (showing(dump.tree, "Daily Bonus")) problems.push("the daily bonus was granted again after a reload at the bonus");
  } else {
    const ok = await game.settled("the daily bonus", (tree) => showing(tree, "Daily Bonus") && buttonHolding(tree, "OK"));
    await game.screenshot("daily-bonus");
    await game.tap(ok);
    dump = await game.waitFor("the bonus closed", (d) => same(d.popups, []), true);
  }
  const gems = (await game.dump()).globals.totalGem;

  await game.tap(await game.settled("CLASSIC", (tree) => buttonHolding(tree, "CLASSIC")));
  await game.tap(await game.settled("the mode choice", (tree) => showing(tree, "EASY")));
  await game.screenshot("mode-choice");
  await game.tap(await game.settled("PLAY GAME", (tree) => buttonHolding(tree, "PLAY GAME")));
  // A new device's first Classic game opens with its guide; its close button starts the game.
  await game.waitFor("the first-game guide", (d) => same(d.scenes, ["EndlessScene"]) && d.popups.includes("HowToPlayLayer"));
  await new Promise((r) => setTimeout(r, 1200));  // the guide comes with the scene's 1 s fade
  await game.screenshot("first-game-guide");
  await game.tap(await game.settled("the guide's close button", (tree) => showing(tree, "btn_guide_close.png")));
  dump = await game.waitFor("a Classic game", (d) => same(d.popups, []) && d.play?.touchEnabled);
  await game.screenshot("in-play");

  // A shot straight up from the launcher flies and lands: the grid is no longer what it was.
  const before = gridEggs(dump);
  const launch = dump.play.launchPoint;
  await game.tapDesign(launch.x ?? launch[0], (launch.y ?? launch[1]) + 200);
  dump = await game.waitFor("the shot to land", (d) => !d.play.isFlying && gridEggs(d) !== before);
  await game.screenshot("shot-landed");

  // A reload finds the same balance and no second bonus.
  await page.reload({ waitUntil: "load" });
  await gameRuns(page);
  dump = await bonusAnswered(game, "the menu after a reload");
  await game.screenshot("after-reload");
  if (dump.globals.totalGem !== gems) problems.push(`gems after a reload: ${dump.globals.totalGem}, before: ${gems}`);
  if (showing(dump.tree, "Daily Bonus")) problems.push("the daily bonus was granted twice");
  await page.close();
  return problems;
}

async function main() {
  const service = option("--service");
  const webRoot = option("--web-root");
  const ovivolley = option("--ovivolley");
  const out = option("--out");
  mkdirSync(out, { recursive: true });
  const work = mkdtempSync(join(tmpdir(), "ovivolley-browser-"));
  const { child, url } = await startService(service, webRoot, work, ovivolley);
  let browser;
  const failures = [];
  try {
    browser = await launchBrowser(findChromium(), join(work, "profile"));
    // Each run is a new device: a browser context of its own has its own IndexedDB.
    const runs = VIEWPORTS.map((viewport, index) => ({
      name: `${viewport.width}x${viewport.height}`,
      run: (context, shots) => playThrough(context, url + "/", viewport, shots, index === 0),
    }));
    runs.push({
      name: "page-guards",
      run: (context, shots) => damagedPackThenTwoTabs(context, url + "/", webRoot, (c, problems) => openPage(c, VIEWPORTS[0], problems), shots),
    });
    // A first visit on a slow network: the bytes before the menu, then a Classic game.
    runs.push({ name: "first-visit", run: (context, shots) => firstVisit(context, url + "/", (c, problems) => openPage(c, VIEWPORTS[1], problems), shots) });
    const ranked = { ovivolley, work, name: "Web Player" };
    const phone = (c, problems) => openPage(c, VIEWPORTS[1], problems);
    runs.push({ name: "ranked", run: (context, shots) => rankedGameInTheBrowser(context, url, phone, shots, ranked) });
    runs.push({ name: "native-replay", run: (context, shots) => nativeReplayInTheBrowser(context, url, phone, shots, ranked) });
    runs.push({ name: "installable", run: (context, shots) => installableAndOffline(context, url + "/", phone, shots, { service, webRoot }) });
    runs.push({ name: "upright", run: (context, shots) => uprightAndKeyboard(context, url + "/", openPage, shots) });
    // Back to a hidden tab: the pause screen.
    runs.push({ name: "coming-back", run: (context, shots) => comingBackToTheTab(context, url, phone, shots) });
    const only = option("--only", "");
    for (const { name, run } of runs.filter((r) => !only || only.split(",").includes(r.name))) {
      const shots = join(out, name);
      mkdirSync(shots, { recursive: true });
      const context = await browser.createBrowserContext();
      try {
        failures.push(...(await run(context, shots)).map((p) => `${name}: ${p}`));
      } catch (error) {
        failures.push(`${name}: ${error.message}`);
      } finally {
        await context.close();
      }
    }
  } finally {
    if (browser) await browser.close();
    child.kill("SIGTERM");
    rmSync(work, { recursive: true, force: true });
  }
  writeFileSync(join(out, "result.txt"), failures.length ? failures.join("\n") + "\n" : "passed\n");
  if (failures.length) {
    console.error(failures.join("\n"));
    process.exit(1);
  }
  console.log(`browser edition: every step passed at ${VIEWPORTS.map((v) => `${v.width}x${v.height}`).join(" and ")}, the page's guards and ranked play`);
}

main().catch((error) => {
  console.error(error.stack || String(error));
  process.exit(1);
});
