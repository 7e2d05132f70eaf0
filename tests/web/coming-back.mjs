// Back to the tab: a Classic game whose tab another tab hid comes back with its pause screen
// open, and RESUME gives it back; the menu comes back as it was. In headless Chromium a tab
// brought in front of the game's hides it (visibilitychange fires, as for a phone's tab switch).
import { Game, buttonHolding, openWithBonusClosed, same, showing } from "./browser-support.mjs";

const AWAY_MS = 1500;

const visibility = (page) => page.evaluate(() => document.visibilityState);

// Another tab in front of `page` for a while, then `page` in front again; `away` runs meanwhile.
async function hideTheTab(context, page, away) {
  const other = await context.newPage();
  await other.bringToFront();
  const hidden = await visibility(page);
  if (away) await away();
  await new Promise((r) => setTimeout(r, AWAY_MS));
  await page.bringToFront();
  await other.close();
  return hidden;
}

// openPage(context, problems) opens a phone's page whose errors go to `problems`.
export async function comingBackToTheTab(context, url, openPage, shots) {
  const problems = [];
  const page = await openPage(context, problems);
  const game = new Game(page, shots);
  await openWithBonusClosed(page, game, url + "/");

  await hideTheTab(context, page);
  await new Promise((r) => setTimeout(r, 500));
  let dump = await game.dump();
  if (!same(dump.scenes, ["MenuScene"]) || !same(dump.popups, [])) {
    problems.push(`the menu came back as ${JSON.stringify({ scenes: dump.scenes, popups: dump.popups })}`);
  }

  await game.tap(await game.settled("CLASSIC", (tree) => buttonHolding(tree, "CLASSIC")));
  await game.tap(await game.settled("the mode choice", (tree) => showing(tree, "EASY")));
  await game.tap(await game.settled("PLAY GAME", (tree) => buttonHolding(tree, "PLAY GAME")));
  // A new device's first Classic game opens with its guide, which comes with the scene's 1 s fade.
  await game.waitFor("the first-game guide", (d) => same(d.scenes, ["EndlessScene"]) && d.popups.includes("HowToPlayLayer"));
  await new Promise((r) => setTimeout(r, 1200));
  await game.tap(await game.settled("the guide's close button", (tree) => showing(tree, "btn_guide_close.png")));
  dump = await game.waitFor("a Classic game", (d) => same(d.scenes, ["EndlessScene"]) && same(d.popups, []) && d.play?.touchEnabled);
  await new Promise((r) => setTimeout(r, 1000));
  await game.screenshot("in-play");

  let stoodStill = null;
  const hidden = await hideTheTab(context, page, async () => {
    const before = await game.dump();
    await new Promise((r) => setTimeout(r, AWAY_MS));
    stoodStill = (await game.dump()).frame === before.frame;
  });
  if (hidden !== "hidden") problems.push(`another tab in front left the game's tab ${hidden}`);
  if (!stoodStill) problems.push("the game ran on in a hidden tab");
  dump = await game.waitFor("the pause screen", (d) => same(d.scenes, ["EndlessScene", "GameSettingScene"]), true);
  await new Promise((r) => setTimeout(r, 1200));  // it comes in with a 1 s fade, which takes no touch
  const resume = await game.settled("RESUME", (tree) => buttonHolding(tree, "RESUME"));
  await game.screenshot("back-to-the-tab");
  if (!showing(dump.tree, "GAME SETTINGS")) problems.push("the pause screen shows no GAME SETTINGS");

  await game.tap(resume);
  await game.waitFor("the game again", (d) => same(d.scenes, ["EndlessScene"]) && d.play?.touchEnabled);
  await new Promise((r) => setTimeout(r, 1200));  // the pause screen's fade out
  await game.screenshot("resumed");
  await page.close();
  return problems;
}
