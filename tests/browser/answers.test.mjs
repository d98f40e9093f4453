// The answers that are not cards, in headless Chromium on a phone-sized touch screen: the bell's
// name typed on the page's keyboard, and the dial's sliding puzzle solved by taps on its tiles.
// The player resumes there from saved progress (the native build's data folder after playing the
// way to the step, in the page's IndexedDB), and the fake camera shows the step's sign, which the
// recogniser finds in its frames.
import { test, after } from "node:test";
import assert from "node:assert/strict";
import { rmSync } from "node:fs";
import { serve, launch, openGame, tapObject, waitForLog, logOf, root } from "./harness.mjs";
import { signWalk, fakeCamera } from "./camera-walk.mjs";
import { savedDataAt, putSavedData, waitForSavedStep } from "./saved-data.mjs";

const script = `${root}/tests/e2e/demo-answer-kinds.zqs`;
const cleanups = [];
after(async () => {
  for (const c of cleanups.reverse()) await c();
});

// A browser whose camera shows a street for 2 s, then holds up sign n for holdSeconds, looped (a
// stream starts at the street, so the sign comes once the start panel has gone: a find while it
// is up does not count). The page opened with the progress saved at step, resumed, and the step's
// start panel closed: the camera looks for the sign.
async function resumeAt(step, sign, holdSeconds) {
  const walk = signWalk([sign], holdSeconds * 10, 20, 10);
  cleanups.push(() => rmSync(walk.folder, { recursive: true, force: true }));
  const site = await serve(`${root}/demo`);
  cleanups.push(() => site.stop());
  const chromium = await launch(fakeCamera(walk.file));
  cleanups.push(() => chromium.close());
  await putSavedData(chromium.browser, site.url, savedDataAt(script, step));
  const page = await openGame(chromium.browser, site.url);
  await tapObject(page, "/MainCanvas/StartLoadPanel/StartFromSave", 60000);
  await waitForLog(page, "camera stopped");
  await tapObject(page, "/MainCanvas/StartQuestPanel/CloseButton");
  return page;
}

const signName = (n) => `sign_${String(n).padStart(2, "0")}`;

// Waits for the sign and closes the question's panel that its find brings.
async function findSign(page, n) {
  await waitForLog(page, `tracking ${signName(n)} (/${signName(n)}): NO_POSE -> TRACKED`, 0, 90000);
  await page.waitForFunction(() => window.zandor.aim("/MainCanvas/StartQuestPanel/CloseButton")?.x !== undefined,
    { timeout: 30000, polling: 250 });
  await tapObject(page, "/MainCanvas/StartQuestPanel/CloseButton");
}

async function explained(page, fn) {
  try {
    await fn();
  } catch (e) {
    console.error((await logOf(page)).slice(-80).join("\n"));
    throw e;
  }
}

test("the bell's name typed on the keyboard is right: «Верно!», and the next step is saved", { timeout: 300000 }, async () => {
  const page = await resumeAt("Q4_Bell", 11, 30);
  await explained(page, async () => {
    await findSign(page, 11);
    // The field lies over the sign; a tap on it gives the page's text box the focus.
    const field = "/sign_11/Q4_Bell(Clone)/Answer/AnswerField";
    await tapObject(page, field);
    await page.waitForFunction(() => document.activeElement?.id === "field", { timeout: 10000 });
    await page.keyboard.type("Благовест");
    await page.waitForFunction(() => document.getElementById("field").value === "Благовест", { timeout: 10000 });
    if (process.env.ZQ_SHOTS) await page.screenshot({ path: `${process.env.ZQ_SHOTS}/typed.png` });
    await tapObject(page, "/sign_11/Q4_Bell(Clone)/Answer/SendButton");
    await page.waitForFunction(() => /\nTyped answer: Благовест$/m.test(window.zandor.labelText("/MainCanvas/info")),
      { timeout: 10000 });
    // The reaction shows, in the right answer's words, and the right way's step is saved.
    assert.equal(await page.evaluate(() => window.zandor.labelText("/MainCanvas/AnswerFeedback/Text")), "Верно!");
    if (process.env.ZQ_SHOTS) await page.screenshot({ path: `${process.env.ZQ_SHOTS}/typed-right.png` });
    await page.waitForFunction(() => document.getElementById("field").style.display === "none", { timeout: 10000 });
    await waitForSavedStep(page, "Q5_Keyhole");
  });
  await page.close();
});
