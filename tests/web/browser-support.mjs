// What the browser test and the browser benchmark share: the web service on a free loopback
// port, a headless Chromium that resolves no name but 127.0.0.1, and the running game as its
// exported functions show it.
import { spawn, execFileSync } from "node:child_process";
import { join } from "node:path";
import puppeteer from "puppeteer-core";

export const STEP_TIMEOUT_MS = 60_000;

export function option(name, fallback) {
  const at = process.argv.indexOf(name);
  if (at > 0 && at + 1 < process.argv.length) return process.argv[at + 1];
  if (fallback !== undefined) return fallback;
  throw new Error(`${name} is required`);
}

export function findChromium() {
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
// `verifier`, when given, is the game program its verifiers replay submissions with. With `tls`
// it speaks HTTPS: its own certificate beside its database, or tls.cert and tls.key.
export function startService(binary, webRoot, dataDir, verifier, tls) {
  const extra = verifier ? ["--verifier", verifier] : [];
  if (!tls) extra.push("--plain-http");
  else if (tls.cert) extra.push("--cert", tls.cert, "--key", tls.key);
  const child = spawn(binary, ["--bind", "127.0.0.1", "--port", "0", "--web-root", webRoot,
                               "--db", join(dataDir, "service.db"), "--log-level", "info", ...extra],
                      { stdio: ["ignore", "ignore", "pipe"] });
  return new Promise((resolve, reject) => {
    let seen = "";
    const timer = setTimeout(() => reject(new Error(`the service did not start:\n${seen}`)), 20_000);
    child.on("exit", (code) => reject(new Error(`the service ended (${code}):\n${seen}`)));
    child.stderr.on("data", (chunk) => {
      seen += chunk;
      const url = /"url"\s*:\s*"(https?:\/\/[^"]+)"/.exec(seen);
      if (url) {
        clearTimeout(timer);
        resolve({ child, url: url[1] });
      }
    });
  });
}

// `extra`: more switches, as an installed app's window (`--app=URL`) or a trusted key takes.
export async function launchBrowser(executablePath, profile, extra = []) {
  const args = [
    "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--autoplay-policy=no-user-gesture-required",
    // Nothing but the machine itself is looked up.
    "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
  ];
  if (process.getuid?.() === 0) args.push("--no-sandbox");  // Chromium refuses to start as root otherwise
  args.push(...extra);
  return puppeteer.launch({ executablePath, headless: true, userDataDir: profile, args });
}

// Everything a step asks of the running game, through the functions the web shell exports.
export class Game {
  constructor(page, shots) {
    this.page = page;
    this.shots = shots;
    this.step = 0;
  }

  // Before the game runs, an empty screen.
  dump(withTree = false) {
    return this.page.evaluate((tree) => {
      if (!window.Module || !Module.calledRun) return { scenes: [], popups: [], globals: {} };
      return JSON.parse(Module.UTF8ToString(Module._ovivolley_state_dump(tree ? 1 : 0)));
    }, withTree);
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

// A new device's page at `url` up to its menu, with the daily bonus it is granted closed.
export async function openWithBonusClosed(page, game, url) {
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction(() => window.Module && Module.calledRun, { timeout: STEP_TIMEOUT_MS });
  const ok = await game.settled("the daily bonus", (tree) => showing(tree, "Daily Bonus") && buttonHolding(tree, "OK"));
  await game.tap(ok);
  return game.waitFor("the bonus closed", (d) => same(d.scenes, ["MenuScene"]) && same(d.popups, []));
}

export function findNode(tree, test) {
  if (!tree) return null;
  if (test(tree)) return tree;
  for (const child of tree.children || []) {
    const found = findNode(child, test);
    if (found) return found;
  }
  return null;
}
export const showing = (tree, what) => findNode(tree, (n) => n.visible !== false && (n.text === what || n.picture === what));
export const buttonHolding = (tree, what) => findNode(tree, (n) => n.class === "Button" && showing(n, what));
export const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);
export const gridEggs = (dump) => (dump.play?.eggs || []).filter((e) => !e.inQueue && e.visible).length;

export function required(node, what) {
  if (!node) throw new Error(`${what} is not on the screen`);
  return node;
}

