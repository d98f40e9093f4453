// The demo's first two stops played in headless Chromium from its fake camera: a walk past the
// demo's sign 01 and sign 03 as a y4m file. Nothing scripts the recogniser: the native feature
// recogniser, in the page's Web Worker, finds the signs in the camera's frames.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { rmSync } from "node:fs";
import { serve, launch, openGame, tapGame, waitForLog, logOf, root } from "./harness.mjs";
import { signWalk, fakeCamera } from "./camera-walk.mjs";

// Buttons of the demo's screens, in game pixels (a 1080 x 1920 screen, from the top left).
const NEXT_SCREEN = [818, 1800];
const CLOSE_START_PANEL = [540, 1620];
const NEXT_ANSWER = [940, 1656];
const SELECT_ANSWER = [540, 1656];
const TORCH = [179, 62];
const pause = (ms) => new Promise((r) => setTimeout(r, ms));

let site, chromium, walk;
before(async () => {
  // 10 frames a second: a street for 2 s, sign 01 for 20 s, a street, sign 03 for 20 s, looped.
  walk = signWalk([1, 3], 200, 20, 10);
  site = await serve(`${root}/demo`);
  chromium = await launch(fakeCamera(walk.file));
});
after(async () => {
  await chromium?.close();
  site?.stop();
  if (walk) rmSync(walk.folder, { recursive: true, force: true });
});

test("the camera's stream finds the first stops' signs, the torch is refused without one", { timeout: 240000 }, async () => {
  const page = await openGame(chromium.browser, site.url);
  try {
    await play(page);
  } catch (e) {
    // What the game and the camera said, to tell where it stopped.
    console.error((await logOf(page)).join("\n"));
    throw e;
  }
  await page.close();
});

async function play(page) {
  await waitForLog(page, "recogniser: loaded", 0, 60000);
  await waitForLog(page, "camera: stream 320x240");
  await waitForLog(page, "camera focus mode continuous auto");
  await pause(1500);
  for (let screen = 0; screen < 3; ++screen) {
    await tapGame(page, ...NEXT_SCREEN);
    await pause(1200);
  }
  // Stop 1: its start panel stops the camera, and the stream ends (after a second's grace).
  await waitForLog(page, "camera stopped");
  await page.waitForFunction(() => !window.zqCamera.streaming(), { timeout: 5000 });
  const beforeClose = (await logOf(page)).length;
  await tapGame(page, ...CLOSE_START_PANEL);
  await waitForLog(page, "camera started", beforeClose);
  await waitForLog(page, "camera: stream 320x240", beforeClose);
  // The walk comes round to sign 01 within its loop of 16 s.
  await waitForLog(page, "tracking sign_01 (/sign_01): NO_POSE -> TRACKED", beforeClose, 60000);
  const stats = await page.evaluate(() => window.zqCamera.stats);
  assert.ok(stats.answered > 0 && !stats.failed, JSON.stringify(stats));

  // The question: its panel, then the answer cards over the sign; the third card is right.
  await pause(5000);
  if (process.env.ZQ_SHOTS) await page.screenshot({ path: `${process.env.ZQ_SHOTS}/question.png` });
  await tapGame(page, ...CLOSE_START_PANEL);
  await pause(1500);
  if (process.env.ZQ_SHOTS) await page.screenshot({ path: `${process.env.ZQ_SHOTS}/answers.png` });
  // The fake camera has no torch: the game's switch is refused, and says so.
  const beforeTorch = (await logOf(page)).length;
  await tapGame(page, ...TORCH);
  await waitForLog(page, "camera torch could not be switched on", beforeTorch);
  if (process.env.ZQ_SHOTS) await page.screenshot({ path: `${process.env.ZQ_SHOTS}/torch.png` });
  // (Each card turns over before the next tap, as a player waits for it.) The cards move with
  // the sign, and each frame draws again only the rows they cover: what the page shows is still
  // what a whole drawing shows.
  const shownOff = [];
  for (let i = 0; i < 3; ++i) {
    await tapGame(page, ...NEXT_ANSWER);
    await pause(1500);
    shownOff.push(await page.evaluate(() => [window.zandor.shownOff(), window.zandor.shownOffBox]));
  }
  assert.deepEqual(shownOff, [[0, null], [0, null], [0, null]], "pixels off a whole drawing (and where), after each card");
  const rows = await page.evaluate(() => window.zandor.partialFrames);
  assert.ok(rows > 0, "no frame drew only some rows");
  if (process.env.ZQ_SHOTS) await page.screenshot({ path: `${process.env.ZQ_SHOTS}/third.png` });
  await tapGame(page, ...SELECT_ANSWER);

  // Stop 2, the artefact behind sign 03: its start panel comes, and settles before the tap.
  await waitForLog(page, "message: Start artefact A1_Tower(Clone)");
  await pause(1500);
  const beforeArtefact = (await logOf(page)).length;
  await tapGame(page, ...CLOSE_START_PANEL);
  await waitForLog(page, "camera started", beforeArtefact);
  await waitForLog(page, "tracking sign_03 (/sign_03): NO_POSE -> TRACKED", beforeArtefact, 60000);
  const lines = await logOf(page);
  assert.ok(!lines.some((l) => l.includes("tracking sign_03") && l.includes("LIMITED")), lines.join("\n"));
}
