// The camera and the recogniser in the browser against the native build, in one run (after
// scripts/web-build.sh and the ci build of zandor, signset and the recogniser benchmark), from
// tests/browser for its puppeteer-core: node ../../bench/browser/camera.mjs
// Prints a 640 x 480 frame's full detection in the page's worker and natively (the benchmark
// binary's BM_FullDetection, on frames of the same generator), the page's main-thread time per
// animation frame while a detection runs in the worker (goal: none over 16 ms) and while none
// does, and the drawing of the demo's busiest screen, the first question's cards over its sign, in
// the page against the native build's (bench/render's BM_QuestionScreenFrame; goal: within 2x).
// (bench/browser/site.mjs gives the site's download, the recogniser included.)
import { execFileSync } from "node:child_process";
import path from "node:path";
import { root } from "../../tests/browser/harness.mjs";
import { questionPage, findTheSign, closeTheQuestion, cardShown } from "./question.mjs";

const seconds = Number(process.env.ZQ_BENCH_SECONDS || 20);
const nativeBench = process.env.ZQ_RECOGNISER_BENCH || path.join(root, "build/ci/bench/recogniser");
const pause = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (a) => { const s = [...a].sort((x, y) => x - y); return s.length ? s[s.length >> 1] : NaN; };
const pct = (a, p) => { const s = [...a].sort((x, y) => x - y); return s.length ? s[Math.min(s.length - 1, Math.floor(s.length * p))] : NaN; };

// --- native: the benchmark binary's full detection of a 640 x 480 frame ---
const nat = JSON.parse(execFileSync(nativeBench, ["--benchmark_filter=BM_FullDetection$", "--benchmark_format=json"],
  { encoding: "utf8" }));
const nativeMs = nat.benchmarks[0].real_time;
const nativeRender = process.env.ZQ_RENDER_BENCH || path.join(root, "build/ci/bench/render");
const nativeDrawMs = JSON.parse(execFileSync(nativeRender, ["--benchmark_filter=BM_QuestionScreenFrame$",
  "--benchmark_format=json"], { encoding: "utf8" })).benchmarks[0].real_time;

// --- the browser: the demo's first stop in front of a camera holding sign 01 ---
// (2 s of street first: a find while the start panel is still going away does not count.)
const { site, chromium, close } = await questionPage();
let ticks = [], worker = [], capture = [], drawMs = [];
try {
  const page = await chromium.browser.newPage();
  // Each animation frame's callback is timed, and marked when the worker was busy meanwhile.
  await page.evaluateOnNewDocument(() => {
    const raf = window.requestAnimationFrame.bind(window);
    window.zqTicks = [];
    window.requestAnimationFrame = (cb) => raf((t) => {
      const busy = !!(window.zqCamera && window.zqCamera.recogniserBusy());
      const s = performance.now();
      const shown = window.zandor ? window.zandor.shown : 0;
      cb(t);
      window.zqTicks.push([performance.now() - s, busy || !!(window.zqCamera && window.zqCamera.recogniserBusy()),
        !!window.zandor && window.zandor.shown !== shown]);
    });
  });
  const game = page;
  await game.goto(site.url);
  await findTheSign(game);
  await game.evaluate(() => { window.zqTicks.length = 0; window.zqCamera.stats.ms.length = 0;
    window.zqCamera.stats.captureMs.length = 0; });
  await pause(seconds * 1000);
  ticks = await game.evaluate(() => window.zqTicks.slice());
  worker = await game.evaluate(() => window.zqCamera.stats.ms.slice());
  capture = await game.evaluate(() => window.zqCamera.stats.captureMs.slice());
  // The question's panel closed: its cards over the sign, the busiest screen, timed while the
  // first card is drawn there (the walk's sign comes and goes).
  await closeTheQuestion(game);
  while (drawMs.length < 5) {
    await cardShown(game);
    drawMs.push(await game.evaluate(() => window.zandor.drawMs(20)));
  }
} finally {
  await close();
}

const full = worker.filter(([, d]) => d > 0).map(([ms]) => ms);
const flow = worker.filter(([, d]) => d === 0).map(([ms]) => ms);
const busyTicks = ticks.filter(([, b]) => b).map(([ms]) => ms);
const drawnTicks = ticks.filter(([, b, d]) => b && d).map(([ms]) => ms);
const keptTicks = ticks.filter(([, b, d]) => b && !d).map(([ms]) => ms);
const idleTicks = ticks.filter(([, b]) => !b).map(([ms]) => ms);
const browserMs = median(full);
console.log(`detection of a 640 x 480 frame, one sign:`);
console.log(`  browser (worker): median ${browserMs.toFixed(1)} ms over ${full.length} full detections; ` +
  `frames followed by flow ${median(flow).toFixed(1)} ms (${flow.length})`);
console.log(`  native:           ${nativeMs.toFixed(1)} ms (BM_FullDetection)`);
console.log(`  browser / native: ${(browserMs / nativeMs).toFixed(1)}x`);
console.log(`main thread per animation frame while the worker works on a frame (${busyTicks.length} frames of ${ticks.length}):`);
console.log(`  median ${median(busyTicks).toFixed(1)} ms, 99th percentile ${pct(busyTicks, 0.99).toFixed(1)} ms, ` +
  `longest ${Math.max(...busyTicks).toFixed(1)} ms; over 16 ms: ${busyTicks.filter((m) => m > 16).length} (goal: 0)`);
console.log(`  of them drawn (${drawnTicks.length}): median ${median(drawnTicks).toFixed(1)} ms, over 16 ms: ` +
  `${drawnTicks.filter((m) => m > 16).length}; not drawn (${keptTicks.length}): median ` +
  `${median(keptTicks).toFixed(1)} ms, over 16 ms: ${keptTicks.filter((m) => m > 16).length}`);
console.log(`  while it does not (${idleTicks.length} frames): median ${median(idleTicks).toFixed(1)} ms, ` +
  `99th percentile ${pct(idleTicks, 0.99).toFixed(1)} ms, longest ${Math.max(...idleTicks).toFixed(1)} ms; ` +
  `over 16 ms: ${idleTicks.filter((m) => m > 16).length}`);
console.log(`  of which taking a frame from the video: median ${median(capture).toFixed(1)} ms, longest ` +
  `${Math.max(...capture).toFixed(1)} ms (${capture.length} frames)`);
const browserDrawMs = median(drawMs);
console.log(`drawing the busiest screen (the first question's cards over the sign), 1080 x 1920:`);
console.log(`  browser: ${browserDrawMs.toFixed(1)} ms (median of ${drawMs.length} means of 20 draws); ` +
  `native: ${nativeDrawMs.toFixed(1)} ms (BM_QuestionScreenFrame); browser / native: ` +
  `${(browserDrawMs / nativeDrawMs).toFixed(2)}x (goal: within 2x)`);
