// Where the page's drawing of the busiest screen goes: Chromium's CPU profile of
// window.zandor.drawMs over the demo's first question's cards on the sign (the screen that
// bench/browser/camera.mjs times against the native build), as self time by function, and by the
// function with its callers. Function names need the WebAssembly's name section: link with
// --profiling-funcs (cmake -DCMAKE_EXE_LINKER_FLAGS=--profiling-funcs build/web, then
// scripts/web-build.sh); without it the functions are wasm-function[N].
// Run from tests/browser (for its puppeteer-core): node ../../bench/browser/draw-profile.mjs [DRAWS]
import { questionPage, findTheSign, closeTheQuestion } from "./question.mjs";

const draws = Number(process.argv[2] || 300);
const pause = (ms) => new Promise((r) => setTimeout(r, ms));
const { site, chromium, close } = await questionPage();
let profile, means = [];
try {
  const game = await chromium.browser.newPage();
  await game.goto(site.url);
  await findTheSign(game);
  await pause(8000); // the question's panel comes up
  await closeTheQuestion(game);
  await pause(2000); // and has gone
  for (let i = 0; i < 5; ++i) means.push(await game.evaluate(() => window.zandor.drawMs(20)));
  const cdp = await game.target().createCDPSession();
  await cdp.send("Profiler.enable");
  await cdp.send("Profiler.setSamplingInterval", { interval: 50 });
  await cdp.send("Profiler.start");
  await game.evaluate((n) => window.zandor.drawMs(n), draws);
  ({ profile } = await cdp.send("Profiler.stop"));
} finally {
  await close();
}

const nodes = new Map(profile.nodes.map((n) => [n.id, n]));
const parent = new Map();
for (const n of profile.nodes) for (const c of n.children || []) parent.set(c, n.id);
const name = (id) => (nodes.get(id).callFrame.functionName || "(anonymous)").replace(/(?<=.)\(.*$/, "");
const bySelf = new Map(), byChain = new Map();
let total = 0;
profile.samples.forEach((id, i) => {
  const dt = profile.timeDeltas[i] || 0;
  total += dt;
  const chain = [name(id)];
  for (let p = parent.get(id); p !== undefined && chain.length < 3; p = parent.get(p)) chain.push(name(p));
  bySelf.set(chain[0], (bySelf.get(chain[0]) || 0) + dt);
  byChain.set(chain.join(" < "), (byChain.get(chain.join(" < ")) || 0) + dt);
});
const top = (m, n) => [...m.entries()].sort((a, b) => b[1] - a[1]).slice(0, n)
  .map(([k, v]) => `  ${(100 * v / total).toFixed(1).padStart(5)}%  ${k}`).join("\n");
console.log(`drawing the busiest screen: ${means.map((m) => m.toFixed(2)).join(", ")} ms (means of 20 draws); ` +
  `profiled over ${draws} draws`);
console.log(`self time:\n${top(bySelf, 20)}`);
console.log(`with the callers:\n${top(byChain, 15)}`);
