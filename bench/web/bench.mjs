// The browser edition as a phone player meets it: a first visit and a repeat visit at two phone
// sizes on a slow phone network (1.6 Mbit/s down, 150 ms round trips) with the CPU slowed 4×,
// timed to the game's own marks (its first frame drawn, the menu), with the bytes received before
// the menu and the requests sent before the first frame; then logic and drawn frames a second in
// play. Several builds are measured in turn, visit by visit, so that a slower moment of the machine
// falls on all of them alike. Prints Markdown tables.
//
// Usage: tests/web/run.sh bench/web/bench.mjs --build NAME=SERVICE,WEB_ROOT [--build ...]
//          [--repeat N] [--plain-http] [--chromium PATH]
//        (--service PATH --web-root DIR measures one build, named "this build")
// Over HTTPS by default, with the certificate the first service makes trusted by its key, as a
// phone reaches the service (Chromium offers brotli only there); --plain-http serves loopback HTTP.
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { Game, buttonHolding, findChromium, launchBrowser, option, same, showing, startService } from "./browser-support.mjs";

const PHONES = [
  { width: 360, height: 640, deviceScaleFactor: 2 },
  { width: 412, height: 915, deviceScaleFactor: 2.625 },
];
const SLOW_4G = { offline: false, latency: 150, downloadThroughput: 1_600_000 / 8, uploadThroughput: 750_000 / 8 };
const CPU_SLOWDOWN = 4;
const PLAY_SECONDS = 10;
const HOUR_SECONDS = 3600;
const WORKER_WAIT_MS = 60_000;
const USER_AGENT = "Mozilla/5.0 (Linux; Android 14; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36";

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kb = (bytes) => Math.round(bytes / 1000).toLocaleString("en");
const seconds = (ms) => (ms / 1000).toFixed(1);

function builds() {
  const named = process.argv.flatMap((arg, i) => (arg === "--build" ? [process.argv[i + 1]] : []));
  if (!named.length) return [{ name: "this build", service: option("--service"), webRoot: option("--web-root") }];
  return named.map((text) => {
    const match = /^([^=]+)=([^,]+),(.+)$/.exec(text || "");
    if (!match) throw new Error(`--build wants NAME=SERVICE,WEB_ROOT, not ${text}`);
    return { name: match[1], service: match[2], webRoot: match[3] };
  });
}

// The parts the page lists (name → file and size), and the other files of the web root.
function sizes(webRoot) {
  const page = readFileSync(join(webRoot, "index.html"), "utf8");
  const parts = JSON.parse(/<script id="pack-parts" type="application\/json">([^<]*)<\/script>/.exec(page)[1]);
  const packed = (file, suffix) => (existsSync(join(webRoot, file + suffix)) ? statSync(join(webRoot, file + suffix)).size : null);
  return Object.entries(parts).map(([name, part]) => {
    const file = part.file || name;
    return { name, raw: statSync(join(webRoot, file)).size, gz: packed(file, ".gz"), br: packed(file, ".br") };
  });
}

// The page's and its service worker's traffic: bytes as they came over the wire, and each
// response's origin (the network, the browser's cache, the service worker) with its caching rule.
class Traffic {
  constructor() {
    this.bytes = 0;
    this.responses = [];
  }

  async watch(session) {
    session.on("Network.loadingFinished", (event) => { this.bytes += event.encodedDataLength; });
    session.on("Network.responseReceived", (event) => this.responses.push({ at: Date.now(), url: event.response.url, response: event.response }));
    await session.send("Network.enable");
    await session.send("Network.emulateNetworkConditions", SLOW_4G);
  }

  // The game's files that would be asked of the network before `until` were the visit an hour
  // after the last: what was now, and what the browser's cache holds for less than an hour
  // without calling it immutable. The service's own requests (the daily bonus, tickets: paths
  // without an extension) are the game's business, not its files'.
  requestsBefore(until) {
    return this.responses.filter(({ at, url, response }) => {
      if (at > until || !url.startsWith("http") || response.fromServiceWorker) return false;
      const path = new URL(url).pathname;
      if (path !== "/" && !/\.[a-z0-9]+$/i.test(path)) return false;
      if (!response.fromDiskCache && !response.fromPrefetchCache) return true;
      const rule = Object.entries(response.headers).find(([key]) => key.toLowerCase() === "cache-control")?.[1] || "";
      const maxAge = Number(/max-age=(\d+)/.exec(rule)?.[1] || 0);
      return !/immutable/.test(rule) && maxAge <= HOUR_SECONDS;
    }).length;
  }
}

// Service workers' own fetches are throttled and counted as the page's are.
function watchWorkers(browser, traffic) {
  const seen = async (target) => {
    if (target.type() !== "service_worker" || !traffic.current) return;
    try {
      await traffic.current.watch(await target.createCDPSession());
    } catch {
      // the worker went before it could be watched
    }
  };
  browser.on("targetcreated", seen);
}

// One visit in `context` at `phone`: navigation to the first frame drawn and to the menu.
async function visit(context, url, phone, workers) {
  const page = await context.newPage();
  await page.emulate({ viewport: { ...phone, isMobile: true, hasTouch: true }, userAgent: USER_AGENT });
  const traffic = new Traffic();
  workers.current = traffic;
  const session = await page.createCDPSession();
  await traffic.watch(session);
  await session.send("Emulation.setCPUThrottlingRate", { rate: CPU_SLOWDOWN });
  const game = new Game(page, tmpdir());
  const started = Date.now();
  // The splash as the player first sees it: the page's copy while the code comes, or the game's.
  const splashShown = page.waitForFunction(() => document.getElementById("loading")?.classList.contains("splash") ||
                                                  (window.Module && Module.calledRun && Module._ovivolley_frames_shown() > 0),
                                           { polling: 50, timeout: 120_000 }).then(() => Date.now());
  await page.goto(url, { waitUntil: "domcontentloaded" });
  await page.waitForFunction(() => window.Module && Module.calledRun && Module._ovivolley_frames_shown() > 0,
                             { polling: 50, timeout: 120_000 });
  const firstFrame = Date.now();
  await page.waitForFunction(() => JSON.parse(Module.UTF8ToString(Module._ovivolley_state_dump(0))).scenes.join() === "MenuScene",
                             { polling: 100, timeout: 120_000 });
  const menu = Date.now();
  const result = { splash: (await splashShown) - started, firstFrame: firstFrame - started, menu: menu - started, bytes: traffic.bytes,
                   requests: traffic.requestsBefore(firstFrame) };
  // The menu's bonus answered and the rest of the game fetched, as a player reading the menu
  // lets it, so that the repeat visit finds what a first visit leaves.
  await game.waitFor("the daily bonus", (d) => d.globals.lastCheckDailyBonus > 0);
  // A build with a service worker registers it once every part has come, which on this network
  // is well after the menu: the player still reading the menu lets it.
  await new Promise((r) => setTimeout(r, 2000));
  await page.evaluate((wait) => fetch("ovivolley-sw.js", { method: "HEAD" }).then((answer) => answer.ok && navigator.serviceWorker &&
    Promise.race([navigator.serviceWorker.ready, new Promise((r) => setTimeout(r, wait))])), WORKER_WAIT_MS);
  await page.close();
  workers.current = null;
  return result;
}

// A Classic game left alone for PLAY_SECONDS (the grid sinking) at 360 × 640, unthrottled
// network, the CPU slowed `slowdown` times, measured by Chromium's own counters.
async function play(browser, url, slowdown) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulate({ viewport: { ...PHONES[0], isMobile: true, hasTouch: true }, userAgent: USER_AGENT });
  const game = new Game(page, tmpdir());
  await page.goto(url, { waitUntil: "load" });
  await game.waitFor("the menu", (d) => same(d.scenes, ["MenuScene"]));
  const ok = await game.settled("the daily bonus", (tree) => showing(tree, "Daily Bonus") && buttonHolding(tree, "OK"));
  await game.tap(ok);
  await game.waitFor("the bonus closed", (d) => same(d.popups, []));
  await game.tap(await game.settled("CLASSIC", (tree) => buttonHolding(tree, "CLASSIC")));
  await game.tap(await game.settled("PLAY GAME", (tree) => buttonHolding(tree, "PLAY GAME")));
  // A new device's first Classic game opens with its guide, which comes with the scene's fade.
  await game.waitFor("the first-game guide", (d) => same(d.scenes, ["EndlessScene"]) && d.popups.includes("HowToPlayLayer"));
  await new Promise((r) => setTimeout(r, 1200));
  await game.tap(await game.settled("the guide's close button", (tree) => showing(tree, "btn_guide_close.png")));
  await game.waitFor("play", (d) => same(d.popups, []) && d.play?.touchEnabled);
  const client = await page.createCDPSession();
  await client.send("Emulation.setCPUThrottlingRate", { rate: slowdown });
  await new Promise((r) => setTimeout(r, 1000));
  await client.send("Performance.enable");
  const metric = async () => {
    const { metrics } = await client.send("Performance.getMetrics");
    const task = metrics.find((m) => m.name === "TaskDuration")?.value ?? 0;
    const shown = await page.evaluate(() => Module._ovivolley_frames_shown());
    return { task, frames: shown, logic: (await game.dump()).frame };
  };
  const before = await metric();
  const t0 = Date.now();
  await new Promise((r) => setTimeout(r, PLAY_SECONDS * 1000));
  const after = await metric();
  const elapsed = (Date.now() - t0) / 1000;
  const frames = after.frames - before.frames;
  await context.close();
  return { fps: frames / elapsed, logicFps: (after.logic - before.logic) / elapsed,
           cpuPerFrameMs: (1000 * (after.task - before.task)) / Math.max(1, frames) };
}

// The key's SPKI digest, which makes Chromium trust the self-signed certificate as a phone
// trusts a real one: brotli, service workers and installability as on a real site.
function spkiDigest(certificate) {
  const key = execFileSync("openssl", ["x509", "-in", certificate, "-noout", "-pubkey"]);
  const der = execFileSync("openssl", ["pkey", "-pubin", "-outform", "der"], { input: key });
  return execFileSync("openssl", ["dgst", "-sha256", "-binary"], { input: der }).toString("base64");
}

async function startAll(list, work, plain) {
  const started = [];
  for (const [index, build] of list.entries()) {
    const dir = join(work, `service-${index}`);
    mkdirSync(dir);
    // Every service shares the first one's certificate, so one trusted key covers them all.
    const tls = plain ? null : index === 0 ? {} : { cert: join(work, "service-0", "cert.pem"), key: join(work, "service-0", "key.pem") };
    started.push({ ...build, ...(await startService(build.service, build.webRoot, dir, undefined, tls)) });
  }
  return started;
}

async function main() {
  const list = builds();
  const repeat = Number(option("--repeat", "3"));
  const plain = process.argv.includes("--plain-http");
  const work = mkdtempSync(join(tmpdir(), "ovivolley-browser-bench-"));
  const services = await startAll(list, work, plain);
  const extra = plain ? [] : [`--ignore-certificate-errors-spki-list=${spkiDigest(join(work, "service-0", "cert.pem"))}`];
  const runs = services.map(() => PHONES.map(() => ({ first: [], again: [] })));
  const plays = services.map(() => ({ full: [], slowed: [] }));
  let browser;
  try {
    browser = await launchBrowser(findChromium(), join(work, "profile"), extra);
    const workers = { current: null };
    watchWorkers(browser, workers);
    for (let i = 0; i < repeat; ++i) {
      for (const [b, build] of services.entries()) {
        for (const [p, phone] of PHONES.entries()) {
          // A fresh context is a new player's phone; its second page, the player coming back.
          const context = await browser.createBrowserContext();
          const first = await visit(context, build.url + "/", phone, workers);
          const again = await visit(context, build.url + "/", phone, workers);
          await context.close();
          runs[b][p].first.push(first);
          runs[b][p].again.push(again);
          console.error(`${i + 1}/${repeat} ${build.name} ${phone.width}x${phone.height}: first ${JSON.stringify(first)}, repeat ${JSON.stringify(again)}`);
        }
        plays[b].full.push(await play(browser, build.url + "/", 1));
        plays[b].slowed.push(await play(browser, build.url + "/", CPU_SLOWDOWN));
      }
    }
  } finally {
    if (browser) await browser.close();
    for (const { child } of services) child.kill("SIGTERM");
    rmSync(work, { recursive: true, force: true });
  }
  report(services, runs, plays, repeat, plain);
}

function report(services, runs, plays, repeat, plain) {
  const transport = plain ? "loopback HTTP (gzip)" : "HTTPS on loopback (brotli where the build has it)";
  console.log(`Headless Chromium (SwiftShader WebGL) over ${transport}, Slow 4G (1.6 Mbit/s down, 150 ms) and the CPU slowed ${CPU_SLOWDOWN}×; medians of ${repeat}, the builds taken in turn.\n`);
  const names = services.map((s) => s.name);
  console.log(`| what | phone | ${names.join(" | ")} |\n|---|---|${names.map(() => "---:").join("|")}|`);
  const row = (what, pick) => {
    for (const [p, phone] of PHONES.entries()) {
      console.log(`| ${what} | ${phone.width}×${phone.height} | ${services.map((_, b) => pick(runs[b][p])).join(" | ")} |`);
    }
  };
  const pick = (visits, key) => median(visits.map((v) => v[key]));
  row("bytes before the menu (kB)", (r) => kb(pick(r.first, "bytes")));
  row("the splash on screen (the page's copy, or the game's first frame)", (r) => `${seconds(pick(r.first, "splash"))} s`);
  row("first game frame (the splash)", (r) => `${seconds(pick(r.first, "firstFrame"))} s`);
  row("menu", (r) => `${seconds(pick(r.first, "menu"))} s`);
  row("repeat visit: first game frame", (r) => `${seconds(pick(r.again, "firstFrame"))} s`);
  row("repeat visit: menu", (r) => `${seconds(pick(r.again, "menu"))} s`);
  row("repeat visit an hour on: the game's files asked of the network before the first frame", (r) => pick(r.again, "requests"));
  const logic = (what, key) => console.log(`| ${what} | 360×640 | ${plays.map((p) => median(p[key].map((x) => x.logicFps)).toFixed(1)).join(" | ")} |`);
  logic("logic frames a second in Classic play", "full");
  logic(`logic frames a second in Classic play, CPU ${CPU_SLOWDOWN}× slower`, "slowed");
  console.log(`| frames drawn a second in play (those that change the screen) | 360×640 | ${plays.map((p) => median(p.full.map((x) => x.fps)).toFixed(1)).join(" | ")} |`);
  console.log(`| page CPU a drawn frame in play | 360×640 | ${plays.map((p) => `${median(p.full.map((x) => x.cpuPerFrameMs)).toFixed(2)} ms`).join(" | ")} |`);
  for (const service of services) {
    console.log(`\n${service.name}: the parts in ${service.webRoot}\n\n| part | raw kB | gzip kB | brotli kB |\n|---|---:|---:|---:|`);
    for (const part of sizes(service.webRoot)) {
      console.log(`| ${part.name} | ${kb(part.raw)} | ${part.gz === null ? "—" : kb(part.gz)} | ${part.br === null ? "—" : kb(part.br)} |`);
    }
  }
}

main().catch((error) => {
  console.error(error.stack || String(error));
  process.exit(1);
});
