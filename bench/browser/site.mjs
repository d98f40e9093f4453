// Figures of the browser build, against the goals of the phone's browser:
//   - the download of the site without the quest's pictures, gzipped (goal: under 3 MB): the
//     site's files and the quest's pack (written by zandor web) without the files under pictures/,
//     the fonts among them;
//   - the first frame after opening the page on loopback (goal: under 2 s);
//   - the page's animation frames while the intro animates, from one to the next (the busiest
//     screen's drawing against the native build's is bench/browser/camera.mjs's).
// Run from tests/browser (for its puppeteer-core): node ../../bench/browser/site.mjs [QUEST_DIR]
import { execFileSync } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { gzipSync } from "node:zlib";
import path from "node:path";
import { serve, launch, openGame, waitForLog, root, zandorExe } from "../../tests/browser/harness.mjs";

const quest = process.argv[2] || path.join(root, "demo");
const gz = (bytes) => gzipSync(bytes, { level: 9 }).length;
const out = mkdtempSync(path.join(tmpdir(), "zq-site-"));
try {
  execFileSync(zandorExe, ["web", quest, out], { stdio: "ignore" });
  let total = 0;
  for (const f of readdirSync(out).filter((f) => f !== "quest.zpk")) {
    const n = gz(readFileSync(path.join(out, f)));
    total += n;
    console.log(`download  ${f.padEnd(20)} ${n} bytes gzipped`);
  }
  // The pack's entries: path (u32 length), size (u64), bytes, after an 8-byte header.
  const pack = readFileSync(path.join(out, "quest.zpk"));
  const kept = [pack.subarray(0, 8)], fonts = [];
  for (let at = 8; at < pack.length;) {
    const n = pack.readUInt32LE(at), name = pack.subarray(at + 4, at + 4 + n).toString();
    const size = Number(pack.readBigUInt64LE(at + 4 + n)), end = at + 12 + n + size;
    if (!name.startsWith("quest/pictures/")) kept.push(pack.subarray(at, end));
    if (name.startsWith("fonts/")) fonts.push(pack.subarray(at, end));
    at = end;
  }
  const packed = gz(Buffer.concat(kept)), fontBytes = gz(Buffer.concat(fonts));
  total += packed;
  console.log(`download  ${"quest.zpk".padEnd(20)} ${packed} bytes gzipped without the pictures (fonts ${fontBytes})`);
  console.log(`download  site without the quest's pictures: ${(total / 1e6).toFixed(2)} MB gzipped (goal < 3 MB)`);
} finally {
  rmSync(out, { recursive: true, force: true });
}

const server = await serve(quest);
const { browser, close } = await launch();
try {
  const runs = [];
  for (let i = 0; i < 3; ++i) {
    const page = await browser.newPage();
    await page.goto(server.url);
    await page.waitForFunction(() => window.zandor && window.zandor.firstFrameAt !== null, { timeout: 60000 });
    // From the start of navigation to the first frame on the canvas, as the page measures it.
    runs.push(await page.evaluate(() => window.zandor.firstFrameAt));
    if (i === 2) {
      await waitForLog(page, "camera focus mode continuous auto");
      const f0 = await page.evaluate(() => [window.zandor.frames, performance.now()]);
      await new Promise((r) => setTimeout(r, 3000));
      const f1 = await page.evaluate(() => [window.zandor.frames, performance.now()]);
      console.log(`frames    ${((f1[1] - f0[1]) / (f1[0] - f0[0])).toFixed(1)} ms from one animation frame to the next on the intro (animated)`);
    }
    await page.close();
  }
  runs.sort((a, b) => a - b);
  console.log(`first     frame after ${runs.map((r) => r.toFixed(0)).join(", ")} ms (median ${runs[1].toFixed(0)}; goal < 2000)`);
} finally {
  await close();
  server.stop();
}
