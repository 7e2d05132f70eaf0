// The browser edition's costs: what a first visit downloads, how soon the page shows its first
// frame and the menu in headless Chromium, and logic and drawn frames a second and CPU per drawn
// frame in play at 360 × 640. Prints a Markdown table.
//
// Usage: tests/web/run.sh bench/web/bench.mjs --service PATH --web-root DIR [--chromium PATH] [--repeat N]
import { mkdtempSync, readdirSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { Game, buttonHolding, findChromium, launchBrowser, option, same, showing, startService } from "./browser-support.mjs";

const VIEWPORT = { width: 360, height: 640, deviceScaleFactor: 2 };
const PLAY_SECONDS = 10;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const mib = (bytes) => (bytes / (1 << 20)).toFixed(2);

function sizes(webRoot) {
  const rows = [];
  const parts = ["ovivolley.wasm", "ovivolley-splash.pack", "ovivolley-menu.pack", "ovivolley-play.pack", "ovivolley.js"];
  for (const name of parts) {
    const raw = statSync(join(webRoot, name)).size;
    let gz = raw;
    try {
      gz = statSync(join(webRoot, name + ".gz")).size;
    } catch {
      // sent as it is
    }
    rows.push({ name, raw, gz });
  }
  const others = readdirSync(webRoot).filter((n) => !parts.includes(n) && !n.startsWith("ovivolley.") && !n.endsWith(".gz") && !n.endsWith(".br"));
  const rest = others.reduce((sum, n) => sum + statSync(join(webRoot, n)).size, 0);
  rows.push({ name: `page (${others.join(", ")})`, raw: rest, gz: rest });
  return rows;
}

// One visit in a fresh profile: navigation to the first frame shown and to the menu, then a
// Classic game left alone for PLAY_SECONDS (the grid sinking), measured by Chromium's own counters.
async function visit(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulate({ viewport: { ...VIEWPORT, isMobile: true, hasTouch: true }, userAgent: "Mozilla/5.0 (Linux; Android 14) Mobile" });
  const game = new Game(page, tmpdir());
  const started = Date.now();
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction(() => window.Module && Module.calledRun && Module._ovivolley_frames_shown() > 0,
                             { polling: 10, timeout: 60_000 });
  const firstFrame = Date.now() - started;
  await game.waitFor("the menu", (d) => same(d.scenes, ["MenuScene"]));
  const menu = Date.now() - started;

  const ok = await game.settled("the daily bonus", (tree) => showing(tree, "Daily Bonus") && buttonHolding(tree, "OK"));
  await game.tap(ok);
  await game.waitFor("the bonus closed", (d) => same(d.popups, []));
  await game.tap(await game.settled("CLASSIC", (tree) => buttonHolding(tree, "CLASSIC")));
  await game.tap(await game.settled("PLAY GAME", (tree) => buttonHolding(tree, "PLAY GAME")));
  await game.waitFor("a Classic game", (d) => same(d.scenes, ["EndlessScene"]) && d.play?.touchEnabled);
  await new Promise((r) => setTimeout(r, 1000));

  const client = await page.createCDPSession();
  await client.send("Performance.enable");
  const metric = async () => {
    const { metrics } = await client.send("Performance.getMetrics");
    const value = (name) => metrics.find((m) => m.name === name)?.value ?? 0;
    const shown = await page.evaluate(() => Module._ovivolley_frames_shown());
    return { task: value("TaskDuration"), frames: shown, logic: (await game.dump()).frame };
  };
  const before = await metric();
  const t0 = Date.now();
  await new Promise((r) => setTimeout(r, PLAY_SECONDS * 1000));
  const after = await metric();
  const seconds = (Date.now() - t0) / 1000;
  const frames = after.frames - before.frames;
  await context.close();
  return { firstFrame, menu, fps: frames / seconds, logicFps: (after.logic - before.logic) / seconds, cpuPerFrameMs: (1000 * (after.task - before.task)) / Math.max(1, frames),
           cpuShare: (after.task - before.task) / seconds };
}

async function main() {
  const webRoot = option("--web-root");
  const repeat = Number(option("--repeat", "3"));
  const work = mkdtempSync(join(tmpdir(), "ovivolley-browser-bench-"));
  const { child, url } = await startService(option("--service"), webRoot, work);
  const runs = [];
  let browser;
  try {
    browser = await launchBrowser(findChromium(), join(work, "profile"));
    for (let i = 0; i < repeat; ++i) {
      runs.push(await visit(browser, url + "/"));
      console.error(`visit ${i + 1}/${repeat}: ${JSON.stringify(runs.at(-1))}`);
    }
  } finally {
    if (browser) await browser.close();
    child.kill("SIGTERM");
    rmSync(work, { recursive: true, force: true });
  }
  console.log(`Browser edition, headless Chromium (SwiftShader WebGL), ${VIEWPORT.width} × ${VIEWPORT.height} at ${VIEWPORT.deviceScaleFactor}×, medians of ${repeat} first visits.\n`);
  console.log("| file | raw MiB | gzip MiB |\n|---|---:|---:|");
  for (const row of sizes(webRoot)) console.log(`| ${row.name} | ${mib(row.raw)} | ${mib(row.gz)} |`);
  const pick = (key) => median(runs.map((r) => r[key]));
  console.log("\n| measure | value |\n|---|---:|");
  console.log(`| navigation to the first frame shown | ${pick("firstFrame")} ms |`);
  console.log(`| navigation to the menu | ${pick("menu")} ms |`);
  console.log(`| logic frames a second in Classic play (60 when it keeps up) | ${pick("logicFps").toFixed(1)} |`);
  console.log(`| frames drawn and shown a second (only those that change the screen) | ${pick("fps").toFixed(1)} |`);
  console.log(`| renderer CPU a frame in play (Chromium's task time) | ${pick("cpuPerFrameMs").toFixed(2)} ms |`);
  console.log(`| renderer CPU in play | ${(100 * pick("cpuShare")).toFixed(1)} % of a core |`);
}

main().catch((error) => {
  console.error(error.stack || String(error));
  process.exit(1);
});
