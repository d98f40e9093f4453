// The demo played in headless Chromium on a phone-sized touch screen, from the site that
// `zandor serve` serves.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { serve, launch, openGame, tapGame, waitForLog, logOf, root } from "./harness.mjs";

// The «Далее» button of the demo's three intro screens, in game pixels.
const NEXT = [818, 1800];
// «Продолжить» on the panel that offers to resume a saved quest.
const RESUME = [311, 1180];
const pause = (ms) => new Promise((r) => setTimeout(r, ms));

let site, chromium;
before(async () => {
  site = await serve(`${root}/demo`);
  chromium = await launch();
});
after(async () => {
  await chromium?.close();
  site?.stop();
});

test("the intro is drawn, «Далее» starts the first step and a reload resumes it", async () => {
  const page = await openGame(chromium.browser, site.url);
  // The loading screen hands over to the quest scene, whose intro waits for the player.
  await waitForLog(page, "camera focus mode continuous auto");
  await pause(1500);
  const before = await logOf(page);
  assert.ok(!before.some((l) => l.includes("camera stopped")), "nothing starts before the tap");

  for (let screen = 0; screen < 3; ++screen) {
    await tapGame(page, ...NEXT);
    await pause(1200); // the next screen slides in
  }
  // The first step shows its start panel and stops the camera; its progress is saved, and the
  // page copies it to IndexedDB.
  await waitForLog(page, "camera stopped", before.length);
  await page.waitForFunction(() => window.zandor.saved > 0, { timeout: 10000 });

  await page.reload();
  await page.waitForFunction(() => window.zandor && window.zandor.shown > 0, { timeout: 60000 });
  // The saved data came back from IndexedDB: the game offers to resume, and the saved step
  // comes back without the introduction.
  await pause(2000);
  const offered = await logOf(page);
  assert.ok(!offered.some((l) => l.includes("camera stopped")));
  await tapGame(page, ...RESUME);
  await waitForLog(page, "camera stopped", offered.length, 30000);
  await page.close();
});

test("a hidden page is time away: focus lost as it is hidden, regained when it is shown", async () => {
  const page = await openGame(chromium.browser, site.url);
  await waitForLog(page, "camera focus mode continuous auto");
  assert.equal(await page.evaluate(() => document.visibilityState), "visible");
  const info = () => page.evaluate(() => window.zandor.labelText("/MainCanvas/info"));
  const logBefore = await info();
  assert.ok(logBefore !== null && !logBefore.includes("focus"), logBefore);

  // Another tab in front hides this one, as a locked phone or another app would. The whole-quest
  // countdown writes the loss and the regain of focus, in whole seconds since the start, to the
  // message log; the seconds between them count against the quest.
  const other = await chromium.browser.newPage();
  await other.bringToFront();
  await page.waitForFunction(() => document.visibilityState === "hidden", { timeout: 10000 });
  await pause(2500);
  await page.bringToFront();
  await page.waitForFunction(() => document.visibilityState === "visible", { timeout: 10000 });
  await page.waitForFunction(() => /\nunfocus \d+/.test(window.zandor.labelText("/MainCanvas/info") || ""),
    { timeout: 10000 });
  const text = await info();
  const lost = Number(text.match(/\nfocus (\d+)/)[1]), regained = Number(text.match(/\nunfocus (\d+)/)[1]);
  assert.ok(regained - lost >= 2, text);
  await other.close();
  await page.close();
});
