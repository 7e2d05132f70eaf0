// Upright and full screen, and the keyboard. A phone turned sideways shows "Turn your phone
// upright" and the game stops behind it (no logic frame runs), then plays on once it is upright
// again, its layout as it was; a phone that opens the page sideways starts the game only once
// upright. A computer's wide window is no phone: it plays, upright in the window's middle, and its
// keys do what they do on the desktop (Escape closes a pop-up and the mode choice), while the keys the browser owns (F11,
// F5, Ctrl chords) are left to the browser.
import { Game, STEP_TIMEOUT_MS, buttonHolding, same, showing } from "./browser-support.mjs";

const UPRIGHT = { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };
const SIDEWAYS = { ...UPRIGHT, width: 915, height: 412, isLandscape: true };
const COMPUTER = { width: 1280, height: 800, deviceScaleFactor: 1 };

const gameRuns = (page) => page.waitForFunction(() => window.Module && Module.calledRun, { timeout: STEP_TIMEOUT_MS });
const coverShown = (page) => page.evaluate(() => {
  const cover = document.getElementById("upright");
  return cover && !cover.hidden && getComputedStyle(cover).display !== "none";
});
const waitForCover = (page, shown) =>
  page.waitForFunction((want) => {
    const cover = document.getElementById("upright");
    return !!cover && (!cover.hidden && getComputedStyle(cover).display !== "none") === want;
  }, { timeout: STEP_TIMEOUT_MS }, shown);
const pause = (ms) => new Promise((r) => setTimeout(r, ms));

// Logic frames run in a second of real time.
async function framesInASecond(game) {
  const before = (await game.dump()).frame;
  await pause(1000);
  return (await game.dump()).frame - before;
}

// The cover as a player sees it: its words and its face.
async function coverLooksRight(page, problems) {
  const cover = await page.evaluate(async () => {
    await document.fonts.ready;
    const box = document.getElementById("upright");
    const words = box.querySelector("p");
    return { text: words.textContent, font: getComputedStyle(words).fontFamily,
             loaded: document.fonts.check('bold 16px "Ovivolley Title"'),
             background: getComputedStyle(box).backgroundImage };
  });
  if (cover.text !== "Turn your phone upright") problems.push(`the cover says ${JSON.stringify(cover.text)}`);
  if (!cover.font.startsWith('"Ovivolley Title"')) problems.push(`the cover's font: ${cover.font}`);
  if (!cover.loaded) problems.push("the cover's title font did not load");
  if (!cover.background.includes("gradient")) problems.push(`the cover's backdrop: ${cover.background}`);
}

async function phoneTurnedSideways(context, url, openPage, shots, problems) {
  const page = await openPage(context, UPRIGHT, problems);
  const game = new Game(page, shots);
  await page.goto(url, { waitUntil: "load" });
  await gameRuns(page);
  const menu = await game.waitFor("the menu", (d) => same(d.scenes, ["MenuScene"]));
  await pause(1500);  // the menu's fade
  await game.screenshot("upright-menu");

  await page.setViewport(SIDEWAYS);
  await waitForCover(page, true);
  await coverLooksRight(page, problems);
  await game.screenshot("sideways");
  const behind = await framesInASecond(game);
  if (behind !== 0) problems.push(`${behind} logic frames ran in a second behind the upright cover`);

  await page.setViewport(UPRIGHT);
  await waitForCover(page, false);
  const after = await framesInASecond(game);
  if (after < 20) problems.push(`only ${after} logic frames ran in the second after turning upright`);
  const back = await game.dump(true);
  if (!same(back.globals.designResolution, menu.globals.designResolution)) {
    problems.push(`the layout moved: ${JSON.stringify(back.globals.designResolution)}, was ${JSON.stringify(menu.globals.designResolution)}`);
  }
  if (!buttonHolding(back.tree, "CLASSIC")) problems.push("the menu's CLASSIC is gone after turning upright");
  await game.screenshot("upright-again");
  await page.close();
}

async function phoneOpenedSideways(context, url, openPage, shots, problems) {
  const page = await openPage(context, SIDEWAYS, problems);
  const game = new Game(page, shots);
  await page.goto(url, { waitUntil: "load" });
  await waitForCover(page, true);
  await pause(3000);
  if (await page.evaluate(() => !!(window.Module && Module.calledRun))) problems.push("the game started while sideways");
  await page.setViewport(UPRIGHT);
  await gameRuns(page);
  const menu = await game.waitFor("the menu after turning upright", (d) => same(d.scenes, ["MenuScene"]));
  if (menu.globals.designResolution[1] !== 568) problems.push(`laid out for ${JSON.stringify(menu.globals.designResolution)}, not upright`);
  await pause(1500);
  await game.screenshot("opened-sideways-then-upright");
  await page.close();
}

async function clickDesign(page, dx, dy) {
  const [x, y] = await page.evaluate((px, py) => {
    const at = Module._ovivolley_design_to_page(px, py) / 8;
    return [Module.HEAPF64[at], Module.HEAPF64[at + 1]];
  }, dx, dy);
  await page.mouse.click(x, y);
}

// Whether the browser may still act on a key: no listener cancelled it.
const browserKeeps = (page, key, ctrlKey = false) => page.evaluate((k, ctrl) => {
  const event = new KeyboardEvent("keydown", { key: k, code: k, ctrlKey: ctrl, bubbles: true, cancelable: true });
  return document.body.dispatchEvent(event);
}, key, ctrlKey);

async function computerKeyboard(context, url, shots, problems) {
  const page = await context.newPage();
  page.on("pageerror", (error) => problems.push(`page: ${error.message}`));
  await page.setViewport(COMPUTER);
  const game = new Game(page, shots);
  await page.goto(url, { waitUntil: "load" });
  await gameRuns(page);
  const menu = await game.waitFor("the menu", (d) => same(d.scenes, ["MenuScene"]) && d.globals.lastCheckDailyBonus > 0);
  if (await coverShown(page)) problems.push("a computer's wide window shows the upright cover");
  // Laid out upright in the window's middle (a 3:4 frame of its height), not squeezed into 320 × 200.
  if (Math.abs(menu.globals.designResolution[1] - 426.667) > 0.01) {
    problems.push(`a 1280 × 800 window laid the game out in ${JSON.stringify(menu.globals.designResolution)}`);
  }
  await pause(1500);
  await game.screenshot("computer-menu");

  // A new device's daily bonus: Escape closes it, as the phone's back key does.
  const bonus = await game.dump(true);
  if (showing(bonus.tree, "Daily Bonus")) {
    await page.keyboard.press("Escape");
    await game.waitFor("Escape to close the daily bonus", (d) => same(d.popups, []));
  }
  const classic = await game.settled("CLASSIC", (tree) => buttonHolding(tree, "CLASSIC"));
  await clickDesign(page, classic.worldBox[0] + classic.worldBox[2] / 2, classic.worldBox[1] + classic.worldBox[3] / 2);
  await game.settled("the mode choice", (tree) => showing(tree, "EASY"));
  await game.screenshot("computer-mode-choice");
  await page.keyboard.press("Escape");
  try {
    await game.waitFor("Escape to close the mode choice", (d) => !showing(d.tree, "EASY"), true);
  } catch (error) {
    problems.push(`Escape in the menu did nothing: ${error.message.slice(0, 200)}`);
  }
  await game.screenshot("computer-escape-closed-it");

  for (const [key, ctrl] of [["F11", false], ["F5", false], ["l", true]]) {
    if (!(await browserKeeps(page, key, ctrl))) problems.push(`the game took ${ctrl ? "Ctrl+" : ""}${key} from the browser`);
  }
  if (await browserKeeps(page, "ArrowLeft")) problems.push("the game left an arrow key to scroll the page");
  await page.close();
}

export async function uprightAndKeyboard(context, url, openPage, shots) {
  const problems = [];
  await phoneTurnedSideways(context, url, openPage, shots, problems);
  await phoneOpenedSideways(context, url, openPage, shots, problems);
  await computerKeyboard(context, url, shots, problems);
  return problems;
}
