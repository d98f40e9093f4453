// Figures of the browser build, against the goals of the phone's browser:
//   - the download of the site without the quest's pictures, gzipped (goal: under 3 MB);
//   - the first frame after opening the page on loopback (goal: under 2 s);
//   - the frame time of the game in the page while the intro animates (goal: within 2x of the
//     native build's frame, which bench/render measures).
// Run from tests/browser (for its puppeteer-core): node ../../bench/browser/site.mjs [QUEST_DIR]
import { readdirSync, readFileSync } from "node:fs";
import { gzipSync } from "node:zlib";
import path from "node:path";
import { serve, launch, openGame, waitForLog, root } from "../../tests/browser/harness.mjs";

const site = path.join(root, "build/web/web/site");
let total = 0;
for (const f of readdirSync(site)) {
  const gz = gzipSync(readFileSync(path.join(site, f)), { level: 9 }).length;
  total += gz;
  console.log(`download  ${f.padEnd(12)} ${gz} bytes gzipped`);
}
console.log(`download  site without the quest: ${(total / 1e6).toFixed(2)} MB gzipped (goal < 3 MB)`);

const quest = process.argv[2] || path.join(root, "demo");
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
      console.log(`frames    ${((f1[1] - f0[1]) / (f1[0] - f0[0])).toFixed(1)} ms a frame on the intro (animated)`);
    }
    await page.close();
  }
  runs.sort((a, b) => a - b);
  console.log(`first     frame after ${runs.map((r) => r.toFixed(0)).join(", ")} ms (median ${runs[1].toFixed(0)}; goal < 2000)`);
} finally {
  await close();
  server.stop();
}
