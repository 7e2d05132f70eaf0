// The browser edition end to end: the web service serves the page from a build's web root, a
// headless Chromium plays it at phone viewports with touch, and the game's own state dump
// (the driver's JSON, exported to the page) says what happened. Screenshots of every step go to
// the artefact folder.
//
// Usage: node browser-test.mjs --service PATH --web-root DIR --out DIR [--chromium PATH]
import { mkdtempSync, mkdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { Game, STEP_TIMEOUT_MS, buttonHolding, findChromium, gridEggs, launchBrowser, option, required, same,
         showing, startService } from "./browser-support.mjs";

const VIEWPORTS = [
  { width: 360, height: 640, deviceScaleFactor: 2 },
  { width: 412, height: 915, deviceScaleFactor: 2.625 },
];

async function playThrough(browser, url, viewport, shots) {
  const page = await browser.newPage();
  const problems = [];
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
  const game = new Game(page, shots);
  const started = Date.now();
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction(() => window.Module && Module.calledRun, { timeout: STEP_TIMEOUT_MS });
  await game.screenshot("splash");

  let dump = await game.waitFor("the menu", (d) => same(d.scenes, ["MenuScene"]), true);
  console.log(`  ${viewport.width}x${viewport.height}: menu after ${Date.now() - started} ms`);
  // A new device's first visit of the day: the service grants the daily bonus.
  const ok = await game.settled("the daily bonus", (tree) => showing(tree, "Daily Bonus") && buttonHolding(tree, "OK"));
  await game.screenshot("daily-bonus");
  const gems = (await game.dump()).globals.totalGem;
  await game.tap(ok);
  dump = await game.waitFor("the bonus closed", (d) => same(d.popups, []), true);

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

  // The saves reach IndexedDB, and a reload finds the same balance and no second bonus.
  await page.evaluate(() => new Promise((resolve) => FS.syncfs(false, resolve)));
  await page.reload({ waitUntil: "load" });
  await page.waitForFunction(() => window.Module && Module.calledRun, { timeout: STEP_TIMEOUT_MS });
  dump = await game.waitFor("the menu after a reload", (d) => same(d.scenes, ["MenuScene"]), true);
  await new Promise((r) => setTimeout(r, 3000));  // time for a (wrong) second bonus to show
  dump = await game.dump(true);
  await game.screenshot("after-reload");
  if (dump.globals.totalGem !== gems) problems.push(`gems after a reload: ${dump.globals.totalGem}, before: ${gems}`);
  if (showing(dump.tree, "Daily Bonus")) problems.push("the daily bonus was granted twice");
  await page.close();
  return problems;
}

async function main() {
  const service = option("--service");
  const webRoot = option("--web-root");
  const out = option("--out");
  mkdirSync(out, { recursive: true });
  const work = mkdtempSync(join(tmpdir(), "ovivolley-browser-"));
  const { child, url } = await startService(service, webRoot, work);
  let browser;
  const failures = [];
  try {
    browser = await launchBrowser(findChromium(), join(work, "profile"));
    for (const viewport of VIEWPORTS) {
      const shots = join(out, `${viewport.width}x${viewport.height}`);
      mkdirSync(shots, { recursive: true });
      // Each viewport is a new device: a browser context of its own has its own IndexedDB.
      const context = await browser.createBrowserContext();
      try {
        const problems = await playThrough(context, url + "/", viewport, shots);
        failures.push(...problems.map((p) => `${viewport.width}x${viewport.height}: ${p}`));
      } catch (error) {
        failures.push(`${viewport.width}x${viewport.height}: ${error.message}`);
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
  console.log(`browser edition: every step passed at ${VIEWPORTS.map((v) => `${v.width}x${v.height}`).join(" and ")}`);
}

main().catch((error) => {
  console.error(error.stack || String(error));
  process.exit(1);
});
