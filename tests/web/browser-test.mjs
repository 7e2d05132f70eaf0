// The browser edition end to end: the web service serves the page from a build's web root, a
// headless Chromium plays it at phone viewports with touch, and the game's own state dump
// (the driver's JSON, exported to the page) says what happened. Screenshots of every step go to
// the artefact folder.
//
// Usage: node browser-test.mjs --service PATH --web-root DIR --out DIR [--chromium PATH]
import { spawn, execFileSync } from "node:child_process";
import { mkdtempSync, mkdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import puppeteer from "puppeteer-core";

const VIEWPORTS = [
  { width: 360, height: 640, deviceScaleFactor: 2 },
  { width: 412, height: 915, deviceScaleFactor: 2.625 },
];
const STEP_TIMEOUT_MS = 60_000;

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  if (at > 0 && at + 1 < process.argv.length) return process.argv[at + 1];
  if (fallback !== undefined) return fallback;
  throw new Error(`${name} is required`);
}

function findChromium() {
  const given = option("--chromium", process.env.CHROMIUM || "");
  if (given) return given;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("which", [name], { encoding: "utf8" }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error("no Chromium on PATH (apt-get install chromium, or --chromium PATH)");
}

// The service on a free loopback port; resolves with its address once it listens.
function startService(binary, webRoot, dataDir) {
  const child = spawn(binary, ["--plain-http", "--bind", "127.0.0.1", "--port", "0", "--web-root", webRoot,
                               "--db", join(dataDir, "service.db"), "--log-level", "info"],
                      { stdio: ["ignore", "ignore", "pipe"] });
  return new Promise((resolve, reject) => {
    let seen = "";
    const timer = setTimeout(() => reject(new Error(`the service did not start:\n${seen}`)), 20_000);
    child.on("exit", (code) => reject(new Error(`the service ended (${code}):\n${seen}`)));
    child.stderr.on("data", (chunk) => {
      seen += chunk;
      const url = /"url"\s*:\s*"(http:\/\/[^"]+)"/.exec(seen);
      if (url) {
        clearTimeout(timer);
        resolve({ child, url: url[1] });
      }
    });
  });
}

async function launchBrowser(executablePath, profile) {
  const args = [
    "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--autoplay-policy=no-user-gesture-required",
    // Nothing but the machine itself is looked up.
    "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
  ];
  if (process.getuid?.() === 0) args.push("--no-sandbox");  // Chromium refuses to start as root otherwise
  return puppeteer.launch({ executablePath, headless: true, userDataDir: profile, args });
}

// Everything a step asks of the running game, through the functions the web shell exports.
class Game {
  constructor(page, shots) {
    this.page = page;
    this.shots = shots;
    this.step = 0;
  }

  dump(withTree = false) {
    return this.page.evaluate((tree) => JSON.parse(Module.UTF8ToString(Module._ovivolley_state_dump(tree ? 1 : 0))),
                              withTree);
  }

  async waitFor(what, test, withTree = false) {
    const deadline = Date.now() + STEP_TIMEOUT_MS;
    let last;
    while (Date.now() < deadline) {
      last = await this.dump(withTree);
      if (test(last)) return last;
      await new Promise((r) => setTimeout(r, 250));
    }
    throw new Error(`timed out waiting for ${what}; last dump: ${JSON.stringify({ ...last, tree: undefined })}`);
  }

  // The node `find` picks, once it stands still (a pop-up grows in, a panel slides).
  async settled(what, find) {
    let before = null;
    const dump = await this.waitFor(what, (d) => {
      const node = find(d.tree);
      const box = node && JSON.stringify(node.worldBox);
      const still = box && box === before;
      before = box;
      return still;
    }, true);
    return find(dump.tree);
  }

  async screenshot(name) {
    this.step += 1;
    await this.page.screenshot({ path: join(this.shots, `${String(this.step).padStart(2, "0")}-${name}.png`) });
  }

  // Touches the centre of a node of the dump's tree, as a finger would.
  async tap(node) {
    const box = node.worldBox;
    const [x, y] = await this.page.evaluate((dx, dy) => {
      const at = Module._ovivolley_design_to_page(dx, dy) / 8;
      return [Module.HEAPF64[at], Module.HEAPF64[at + 1]];
    }, box[0] + box[2] / 2, box[1] + box[3] / 2);
    await this.page.touchscreen.tap(x, y);
  }

  async tapDesign(dx, dy) {
    await this.tap({ worldBox: [dx, dy, 0, 0] });
  }
}

function findNode(tree, test) {
  if (!tree) return null;
  if (test(tree)) return tree;
  for (const child of tree.children || []) {
    const found = findNode(child, test);
    if (found) return found;
  }
  return null;
}
const showing = (tree, what) => findNode(tree, (n) => n.visible !== false && (n.text === what || n.picture === what));
const buttonHolding = (tree, what) => findNode(tree, (n) => n.class === "Button" && showing(n, what));
const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);
const gridEggs = (dump) => (dump.play?.eggs || []).filter((e) => !e.inQueue && e.visible).length;

function required(node, what) {
  if (!node) throw new Error(`${what} is not on the screen`);
  return node;
}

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
  dump = await game.waitFor("a Classic game", (d) => same(d.scenes, ["EndlessScene"]) && d.play?.touchEnabled);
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
