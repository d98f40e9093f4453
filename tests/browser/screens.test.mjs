// The same screens drawn by the browser build and by the native build: the intro and the first
// step's start panel, the page's own frame (the game's 1080 x 1920 pixels, before the canvas scales
// them) against `zandor run`'s shots of the screens that tests/data/golden/demo-screens.zqs shoots
// for the goldens.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, writeFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { serve, launch, openGame, tapObject, waitForLog, root, zandorExe } from "./harness.mjs";

let site, chromium, folder;
before(async () => {
  folder = mkdtempSync(path.join(tmpdir(), "zq-screens-"));
  // The golden script up to its second shot.
  const lines = readFileSync(`${root}/tests/data/golden/demo-screens.zqs`, "utf8").split("\n");
  writeFileSync(path.join(folder, "native.zqs"), lines.slice(0, lines.indexOf("shot start-panel.png") + 1).join("\n") + "\n");
  execFileSync(zandorExe, ["run", `${root}/demo`, "--script", "native.zqs"], { cwd: folder, stdio: "ignore" });
  site = await serve(`${root}/demo`);
  chromium = await launch();
});
after(async () => {
  await chromium?.close();
  site?.stop();
  if (folder) rmSync(folder, { recursive: true, force: true });
});

// A PNG's pixels as RGB bytes, through ffmpeg (which the camera walks use too).
function rgbOf(file) {
  return execFileSync("ffmpeg", ["-loglevel", "error", "-i", file, "-f", "rawvideo", "-pix_fmt", "rgb24", "-"],
    { maxBuffer: 64 << 20 });
}

// How two pictures of one size differ: the share of pixels with any channel off by more than 8,
// and the mean difference of a channel.
function difference(a, b) {
  assert.equal(a.length, b.length, "the pictures differ in size");
  let far = 0, sum = 0;
  for (let i = 0; i < a.length; i += 3) {
    let worst = 0;
    for (let c = 0; c < 3; ++c) {
      const d = Math.abs(a[i + c] - b[i + c]);
      sum += d;
      worst = Math.max(worst, d);
    }
    far += worst > 8;
  }
  return { farShare: far / (a.length / 3), mean: sum / a.length };
}

// The share of pixels with a channel off by more than 8 must stay under 0.5 %, and the mean
// difference of a channel under 1. The two builds draw with the same code and the same FreeType,
// and come out the same but for what moves with the clock, which in the page is the real one: the
// intro's pulsing hint (0.4 % of the screen) and the whole-quest countdown's digits.
const within = (d) => d.farShare < 0.005 && d.mean < 1;

// Shoots the game's frame until it matches the native build's shot name (a screen slides in
// first), or the time is up; resolves with the last difference.
async function shootUntilSame(page, name, timeout = 30000) {
  const deadline = Date.now() + timeout;
  const native = rgbOf(path.join(folder, name));
  for (;;) {
    const png = await page.evaluate(() => window.zandor.framePng());
    const file = path.join(folder, `browser-${name}`);
    writeFileSync(file, Buffer.from(png.split(",")[1], "base64"));
    const d = difference(rgbOf(file), native);
    if (within(d) || Date.now() > deadline) {
      if (process.env.ZQ_SHOTS) writeFileSync(path.join(process.env.ZQ_SHOTS, `browser-${name}`), readFileSync(file));
      console.log(`${name}: ${(d.farShare * 100).toFixed(3)} % of the pixels off by more than 8, mean ${d.mean.toFixed(3)}`);
      return d;
    }
    await new Promise((r) => setTimeout(r, 500));
  }
}

test("the intro and the first step's start panel look the same in the browser as natively", async () => {
  const page = await openGame(chromium.browser, site.url);
  await waitForLog(page, "camera focus mode continuous auto");
  // The first intro screen, once it has slid in.
  const intro = await shootUntilSame(page, "intro.png");
  assert.ok(within(intro), `the intro differs from the native build's: ${JSON.stringify(intro)}`);
  for (const screen of ["panel_Start Quest Screen", "panel_How To Play", "panel_Time And Goals"])
    await tapObject(page, `/MainCanvas/InfoScreens/${screen}/NextButton`);
  await waitForLog(page, "camera stopped");
  const panel = await shootUntilSame(page, "start-panel.png");
  assert.ok(within(panel), `the start panel differs from the native build's: ${JSON.stringify(panel)}`);
  await page.close();
});
