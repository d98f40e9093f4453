// The answers that are not cards, in headless Chromium on a phone-sized touch screen: the bell's
// name typed on the page's keyboard, and the dial's sliding puzzle solved by taps on its tiles.
// The player resumes there from saved progress (the native build's data folder after playing the
// way to the step, in the page's IndexedDB), and the fake camera shows the step's sign, which the
// recogniser finds in its frames.
import { test, after } from "node:test";
import assert from "node:assert/strict";
import { rmSync } from "node:fs";
import { serve, launch, openGame, tapGame, tapObject, waitForLog, logOf, root } from "./harness.mjs";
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
  const walk = signWalk([sign], holdSeconds * 10, 20, 10, null, "270x480");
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

// Does act, then waits for its effect; again when it did not come, up to five times.
async function untilItHolds(act, effect) {
  for (let tries = 1; ; ++tries) {
    await act();
    try {
      return await effect();
    } catch (e) {
      if (tries === 5) throw e;
    }
  }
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
    // The field lies over the sign; a tap on it gives the page's text box the focus (tapped again
    // when the keyboard does not come, as a player would: the sign sways under the finger).
    await untilItHolds(() => tapObject(page, "/sign_11/Q4_Bell(Clone)/Answer/AnswerField"),
      () => page.waitForFunction(() => document.activeElement?.id === "field", { timeout: 3000 }));
    assert.equal(await page.evaluate(() => window.zandor.fieldFocusedIn), "pointerdown",
      "the text box takes the focus within the touch's handler, where a phone opens its keyboard");
    await page.keyboard.type("Благовест");
    await page.waitForFunction(() => document.getElementById("field").value === "Благовест", { timeout: 10000 });
    if (process.env.ZQ_SHOTS) await page.screenshot({ path: `${process.env.ZQ_SHOTS}/typed.png` });
    await untilItHolds(() => tapObject(page, "/sign_11/Q4_Bell(Clone)/Answer/SendButton"),
      () => page.waitForFunction(() => /\nTyped answer: Благовест$/m.test(window.zandor.labelText("/MainCanvas/info")),
        { timeout: 5000 }));
    // The reaction shows, in the right answer's words, and the right way's step is saved.
    assert.equal(await page.evaluate(() => window.zandor.labelText("/MainCanvas/AnswerFeedback/Text")), "Верно!");
    if (process.env.ZQ_SHOTS) await page.screenshot({ path: `${process.env.ZQ_SHOTS}/typed-right.png` });
    await page.waitForFunction(() => document.getElementById("field").style.display === "none", { timeout: 10000 });
    await waitForSavedStep(page, "Q5_Keyhole");
  });
  await page.close();
});

// The fewest moves from the board's arrangement to the solved one (every tile in its home cell), a
// breadth-first search over the arrangements: each move slides the tile of a cell next to the
// empty cell into it. Returns the cells to tap, in order.
function solve(board) {
  const { columns, rows } = board;
  const key = (cells) => cells.join(";");
  const start = [];
  for (const c of board.cells) start[c.cell[0] * rows + c.cell[1]] = c.empty ? "e" : c.home.join(",");
  const goal = [];
  for (let col = 0; col < columns; ++col)
    for (let row = 0; row < rows; ++row) goal[col * rows + row] = start.includes(`${col},${row}`) ? `${col},${row}` : "e";
  const seen = new Map([[key(start), null]]);
  const queue = [start];
  while (queue.length) {
    const cells = queue.shift();
    if (key(cells) === key(goal)) {
      const taps = [];
      for (let k = key(cells); seen.get(k); k = seen.get(k).from) taps.unshift(seen.get(k).tap);
      return taps;
    }
    const e = cells.indexOf("e"), ec = Math.floor(e / rows), er = e % rows;
    for (const [dc, dr] of [[-1, 0], [1, 0], [0, -1], [0, 1]]) {
      const c = ec + dc, r = er + dr;
      if (c < 0 || r < 0 || c >= columns || r >= rows) continue;
      const next = cells.slice();
      [next[e], next[c * rows + r]] = [next[c * rows + r], next[e]];
      const k = key(next);
      if (seen.has(k)) continue;
      seen.set(k, { from: key(cells), tap: [c, r] });
      queue.push(next);
    }
  }
  throw new Error("the board cannot be solved: " + JSON.stringify(board));
}

test("the dial's sliding puzzle solved by taps on its tiles: «Puzzle Complete!», and on to the town hall", { timeout: 300000 }, async () => {
  const page = await resumeAt("Q6_Dial", 13, 90);
  await explained(page, async () => {
    await findSign(page, 13);
    const board = () => page.evaluate(() => window.zandor.puzzle());
    // The board shuffles itself first.
    await page.waitForFunction(() => window.zandor.puzzle()?.shuffling === false, { timeout: 30000, polling: 250 });
    if (process.env.ZQ_SHOTS) await page.screenshot({ path: `${process.env.ZQ_SHOTS}/puzzle.png` });
    // A move at a time, planned afresh from the board as it is: a tap that missed (the sign
    // swayed) is made again.
    let taps = 0;
    const solved = (b) => !b || b.complete || b.cells.every((c) => c.empty || (c.home[0] === c.cell[0] && c.home[1] === c.cell[1]));
    for (let b = await board(); !solved(b); b = await board()) {
      assert.ok(++taps < 80, "the puzzle does not come out: " + JSON.stringify(b));
      const [col, row] = solve(b)[0];
      const tile = b.cells.find((c) => c.cell[0] === col && c.cell[1] === row);
      if (tile.x === undefined) {
        await new Promise((r) => setTimeout(r, 250));
        continue;
      }
      await tapGame(page, tile.x, tile.y);
      // The tap moves the tile into the empty cell at once (it glides there after).
      await page.waitForFunction((col, row) => window.zandor.puzzle()?.cells.find((c) => c.cell[0] === col &&
        c.cell[1] === row)?.empty, { timeout: 3000, polling: 100 }, col, row).catch(() => {});
    }
    if (process.env.ZQ_SHOTS) await page.screenshot({ path: `${process.env.ZQ_SHOTS}/puzzle-solved.png` });
    await waitForLog(page, "Puzzle Complete!", 0, 20000);
    await waitForLog(page, "message: Start artefact F_TownHall(Clone)");
    await waitForSavedStep(page, "F_TownHall");
  });
  await page.close();
});
