// What the browser tests share: the site served by `zandor serve` on loopback, and Debian's
// Chromium, headless, in a phone-sized touch viewport, driven by puppeteer-core.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync, existsSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

export const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");

// The zandor executable of the native build and the browser build's site.
export const zandorExe = process.env.ZQ_ZANDOR_EXE || path.join(root, "build/ci/zandor");

export function chromiumPath() {
  if (process.env.ZQ_CHROMIUM) return process.env.ZQ_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(":")) {
    for (const name of ["chromium", "chromium-browser"]) {
      const p = path.join(dir, name);
      if (existsSync(p)) return p;
    }
  }
  throw new Error("no chromium on the PATH (install Debian's chromium, or set ZQ_CHROMIUM)");
}

// Starts `zandor serve QUEST_DIR` and resolves with its address once it prints it.
export function serve(questDir, extra = []) {
  return new Promise((resolve, reject) => {
    const child = spawn(zandorExe, ["serve", questDir, ...extra], { stdio: ["ignore", "pipe", "pipe"] });
    let out = "", err = "";
    child.stdout.on("data", (d) => {
      out += d;
      const m = out.match(/(https?:\/\/[^\s]+\/)/);
      if (m) resolve({ url: m[1], stop: () => child.kill("SIGTERM"), output: () => out });
    });
    child.stderr.on("data", (d) => (err += d));
    child.on("exit", (code) => reject(new Error(`zandor serve ended (${code}): ${err}${out}`)));
  });
}

export const phone = { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };

export async function launch(extraArgs = []) {
  const profile = mkdtempSync(path.join(tmpdir(), "zq-chromium-"));
  const args = ["--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    `--user-data-dir=${profile}`, ...extraArgs];
  // Chromium's sandbox cannot start as root; for any other user it stays on.
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), args, defaultViewport: phone,
    protocolTimeout: 120000 });
  const close = async () => {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return { browser, close };
}

// Opens the page and waits until the game has shown its first frame; prepare(page), when given,
// runs before the page loads (an emulated position, say, that the page finds at its start).
export async function openGame(browser, url, prepare = null) {
  const page = await browser.newPage();
  page.on("pageerror", (e) => console.error("page error:", e.message));
  if (prepare) await prepare(page);
  await page.goto(url);
  await page.waitForFunction(() => window.zandor && (window.zandor.shown > 0 || window.zandor.problem),
    { timeout: 60000 });
  const problem = await page.evaluate(() => window.zandor.problem);
  if (problem) throw new Error("the game did not start: " + problem);
  return page;
}

// The debug log lines the game printed so far.
export function logOf(page) {
  return page.evaluate(() => window.zandor.log.slice());
}

// A finger's tap at a point of the game's screen, in its pixels from the top left (1080 x 1920
// for the demo), wherever the canvas lies on the page.
export async function tapGame(page, x, y) {
  const [w, h] = await page.evaluate(() => window.zandor.size);
  const box = await (await page.$("#screen")).boundingBox();
  await page.touchscreen.tap(box.x + (x / w) * box.width, box.y + (y / h) * box.height);
}

// Waits until a debug log line containing text appears after the first `from` lines.
export async function waitForLog(page, text, from = 0, timeout = 30000) {
  await page.waitForFunction((t, f) => window.zandor.log.slice(f).some((l) => l.includes(t)), { timeout }, text, from);
}

// Where the object at path is drawn (game pixels), once a finger could press it there and it has
// stopped moving (a panel slides in; a control on a tracked sign sways with the camera, so it
// counts as still when it moved less than 27 pixels in a quarter of a second).
export async function restingAim(page, path, timeout = 30000) {
  const handle = await page.waitForFunction((p) => {
    const a = window.zandor.aim(p), last = window.zqLastAim;
    window.zqLastAim = a;
    return a && "x" in a && last && "x" in last && Math.hypot(a.x - last.x, a.y - last.y) < 27 && a;
  }, { timeout, polling: 250 }, path);
  return handle.jsonValue();
}

// Taps the object at path where the game draws it, once it rests there; resolves with the point.
export async function tapObject(page, path, timeout = 30000) {
  const at = await restingAim(page, path, timeout);
  await tapGame(page, at.x, at.y);
  return at;
}
