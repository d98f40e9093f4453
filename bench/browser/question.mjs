// What the browser benchmarks draw: the demo's first question, its cards over sign 01, in a page
// whose fake camera holds the sign up (a walk of 640 x 480 frames: 2 s of street, then the sign).
import { rmSync } from "node:fs";
import { serve, launch, tapGame, waitForLog, root } from "../../tests/browser/harness.mjs";
import { signWalk, fakeCamera } from "../../tests/browser/camera-walk.mjs";

// The served demo and Chromium with that camera; close() ends both.
export async function questionPage() {
  const walk = signWalk([1], 200, 60, 30, "640x480");
  const site = await serve(`${root}/demo`);
  const chromium = await launch(fakeCamera(walk.file));
  return {
    site, chromium, close: async () => {
      await chromium.close();
      site.stop();
      rmSync(walk.folder, { recursive: true, force: true });
    },
  };
}

const pause = (ms) => new Promise((r) => setTimeout(r, ms));

// From the opened page through the introduction and the first start panel, up to the camera's
// finding the sign (the question's panel comes up a few seconds later).
export async function findTheSign(game) {
  await game.waitForFunction(() => window.zandor && window.zandor.shown > 0, { timeout: 60000 });
  await waitForLog(game, "recogniser: loaded", 0, 60000);
  await pause(1000);
  for (let i = 0; i < 3; ++i) { await tapGame(game, 818, 1800); await pause(1200); }
  await waitForLog(game, "camera stopped");
  await tapGame(game, 540, 1620);
  await waitForLog(game, "tracking sign_01 (/sign_01): NO_POSE -> TRACKED", 0, 60000);
}

// Closes the question's panel, and resolves once the first card is drawn over the sign (the walk's
// sign comes and goes).
export async function closeTheQuestion(game) {
  await tapGame(game, 540, 1620);
  await cardShown(game);
}

export async function cardShown(game) {
  await game.waitForFunction(() => window.zandor.aim("/sign_01/Q1_Fountain(Clone)/Answer0/Title").x !== undefined,
    { timeout: 60000, polling: 100 });
}
