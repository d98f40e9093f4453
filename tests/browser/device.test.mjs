// The phone's services that the page gives the game: the share sheet (the Web Share API, else a
// download), the sound (Web Audio, started by the first tap), the screen's orientation lock and
// its wake lock. The demo, with a share button of the test's own over its screen.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { cpSync, mkdtempSync, readdirSync, readFileSync, writeFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { serve, launch, tapGame, waitForLog, root } from "./harness.mjs";

// Buttons in game pixels from the top left: the test's share button (in the lower left corner),
// the demo's «Далее» of its intro screens and the close button of a step's start panel.
const SHARE = [220, 1920 - 120];
const NEXT = [818, 1800];
const CLOSE_START_PANEL = [540, 1620];
const SOUND = [300, 205];
const pause = (ms) => new Promise((r) => setTimeout(r, ms));

let site, chromium, questDir, downloads;
before(async () => {
  questDir = mkdtempSync(path.join(tmpdir(), "zq-device-"));
  cpSync(`${root}/demo`, questDir, { recursive: true });
  const scenePath = `${questDir}/scenes/Quest.json`;
  const scene = JSON.parse(readFileSync(scenePath, "utf8"));
  const canvas = scene.objects.find((o) => o.name === "MainCanvas");
  canvas.children.push({
    name: "ShareButton",
    components: [
      { type: "RectTransform", fields: { anchorMin: [0, 0], anchorMax: [0, 0], anchoredPosition: [220, 120], sizeDelta: [400, 160] } },
      { type: "Image", fields: { sprite: "pictures/panel_background.png" } },
      { type: "Button", fields: { onClick: [{ target: "/MainCanvas/ShareButton", component: "ScreenShotShare", method: "Share" }] } },
      { type: "ScreenShotShare", fields: { Subject: "Квест", ShareMessage: "Мы здесь", ScreenshotName: "ZandorScreenshot.png" } },
    ],
  });
  writeFileSync(scenePath, JSON.stringify(scene));
  site = await serve(questDir);
  // A camera for the page, which a test refuses it first.
  chromium = await launch(["--use-fake-device-for-media-stream"]);
  downloads = mkdtempSync(path.join(tmpdir(), "zq-downloads-"));
  const cdp = await chromium.browser.target().createCDPSession();
  await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
});
after(async () => {
  await chromium?.close();
  site?.stop();
  for (const d of [questDir, downloads]) if (d) rmSync(d, { recursive: true, force: true });
});

// Opens the game with stubs of the page's own put in before its scripts run, in a browser
// context of its own unless given one (so that no test finds another's saved progress).
async function openWith(stubs, context) {
  context ??= await chromium.browser.createBrowserContext();
  const page = await context.newPage();
  page.on("pageerror", (e) => console.error("page error:", e.message));
  await page.evaluateOnNewDocument(stubs);
  await page.goto(site.url);
  await page.waitForFunction(() => window.zandor && (window.zandor.shown > 0 || window.zandor.problem), { timeout: 60000 });
  await waitForLog(page, "camera focus mode continuous auto");
  return page;
}

async function pastIntro(page) {
  await pause(1000);
  for (let screen = 0; screen < 3; ++screen) {
    await tapGame(page, ...NEXT);
    await pause(1200);
  }
}

// A phone's autoplay rule, which headless Chromium does not keep: an audio context starts
// suspended and resumes only while the player's tap is active.
function phoneAutoplay() {
  const Real = window.AudioContext;
  window.resumes = [];
  window.AudioContext = class extends Real {
    constructor(...a) {
      super(...a);
      super.suspend();
    }
    resume() {
      const active = navigator.userActivation.isActive;
      window.resumes.push(active);
      return active ? super.resume() : Promise.reject(new DOMException("no activation", "NotAllowedError"));
    }
  };
}

// Width, height and colour type of a PNG file's header; throws unless it is one.
function pngHeader(bytes) {
  const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  assert.ok(bytes.subarray(0, 8).equals(signature), "a PNG signature");
  assert.equal(bytes.toString("latin1", 12, 16), "IHDR");
  assert.equal(bytes.toString("latin1", bytes.length - 8, bytes.length - 4), "IEND", "the file is whole");
  return { width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20), colourType: bytes[25] };
}

async function waitForFile(dir, name, timeout = 30000) {
  const start = Date.now();
  for (;;) {
    if (readdirSync(dir).includes(name)) return readFileSync(path.join(dir, name));
    if (Date.now() - start > timeout) throw new Error(`${name} was not downloaded: ${readdirSync(dir).join(" ")}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

test("without a share sheet the tap downloads the screen as a PNG, and the tap starts the sound", async () => {
  // Headless Chromium on Linux has no share sheet; made sure of, whatever the build.
  // The downloads go where the test looks in the browser's first context.
  const page = await openWith(`(${phoneAutoplay})();
    delete Navigator.prototype.share;
    delete Navigator.prototype.canShare;`, chromium.browser.defaultBrowserContext());
  assert.equal(await page.evaluate(() => window.zqDevice.audio.state()), "suspended", "no sound before a tap");

  await tapGame(page, ...SHARE);
  const png = await waitForFile(downloads, "ZandorScreenshot.png");
  if (process.env.ZQ_SHOTS) writeFileSync(`${process.env.ZQ_SHOTS}/shared.png`, png);
  const [w, h] = await page.evaluate(() => window.zandor.size);
  assert.deepEqual(pngHeader(png), { width: w, height: h, colourType: 2 }, "the whole screen, RGB");
  const share = await page.evaluate(() => window.zqDevice.stats.shares[0]);
  assert.equal(share.way, "download");

  await page.waitForFunction(() => window.zqDevice.audio.state() === "running", { timeout: 10000 });
  assert.deepEqual(await page.evaluate(() => window.resumes), [true], "resumed once, within the tap");
  await page.close();
});

test("with a share sheet the tap hands it a PNG file while the tap's activation lasts", async () => {
  const page = await openWith(() => {
    window.shared = [];
    Navigator.prototype.canShare = function (data) { return !!data && Array.isArray(data.files); };
    Navigator.prototype.share = async function (data) {
      const f = data.files[0];
      const bytes = new Uint8Array(await f.arrayBuffer());
      window.shared.push({ name: f.name, type: f.type, size: f.size, title: data.title, text: data.text,
        activation: navigator.userActivation.isActive, head: Array.from(bytes.subarray(0, 8)) });
    };
  });
  await tapGame(page, ...SHARE);
  await page.waitForFunction(() => window.shared.length > 0, { timeout: 30000 });
  const [s] = await page.evaluate(() => window.shared);
  assert.deepEqual({ name: s.name, type: s.type, title: s.title, text: s.text, activation: s.activation },
    { name: "ZandorScreenshot.png", type: "image/png", title: "Квест", text: "Мы здесь", activation: true });
  assert.deepEqual(s.head, [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  assert.ok(s.size > 1000);
  await page.close();
});

test("the screen is locked in portrait and kept awake, and the wake lock is asked for again when the page is shown", async () => {
  const page = await openWith(() => {
    window.locks = [];
    window.wakeRequests = 0;
    ScreenOrientation.prototype.lock = function (type) { window.locks.push(type); return Promise.resolve(); };
    const sentinels = [];
    window.releaseWakeLocks = () => { for (const s of sentinels.splice(0)) s.dispatchEvent(new Event("release")); };
    Object.defineProperty(Navigator.prototype, "wakeLock", { configurable: true, get: () => ({
      request: (type) => {
        if (type !== "screen") return Promise.reject(new TypeError(type));
        window.wakeRequests++;
        const s = new EventTarget();
        s.release = () => Promise.resolve();
        sentinels.push(s);
        return Promise.resolve(s);
      },
    }) });
  });
  assert.deepEqual(await page.evaluate(() => window.locks), ["portrait-primary"], "the loading scene's portrait");
  await page.waitForFunction(() => window.wakeRequests === 1 && window.zqDevice.awake());

  // Hidden (the browser lets the lock go) and shown again.
  const setVisibility = (state) => page.evaluate((s) => {
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => s });
    Object.defineProperty(document, "hidden", { configurable: true, get: () => s === "hidden" });
    if (s === "hidden") window.releaseWakeLocks();
    document.dispatchEvent(new Event("visibilitychange"));
  }, state);
  await setVisibility("hidden");
  assert.equal(await page.evaluate(() => window.zqDevice.awake()), false);
  await setVisibility("visible");
  await page.waitForFunction(() => window.wakeRequests === 2 && window.zqDevice.awake(), { timeout: 5000 });
  await page.close();
});

test("a refused camera is told to the player and read as the camera permission refused; a grant lets the game go on", async () => {
  const origin = new URL(site.url).origin;
  const context = await chromium.browser.createBrowserContext();
  await context.overridePermissions(origin, []); // the player says no to the camera
  const page = await openWith("", context);
  await pastIntro(page);
  // The quest began and asked for the camera.
  await waitForLog(page, "camera: no stream: NotAllowedError");
  await waitForLog(page, "permission: android.permission.CAMERA refused");
  const note = await page.$eval("#camera-refused", (e) => e.textContent);
  assert.match(note, /Нет доступа к камере/);

  // Allowed in the browser's settings: the note goes, and the camera runs when the game starts it.
  await context.overridePermissions(origin, ["camera"]);
  await waitForLog(page, "permission: android.permission.CAMERA granted");
  assert.equal(await page.$("#camera-refused"), null);
  const from = (await page.evaluate(() => window.zandor.log.length));
  await tapGame(page, ...CLOSE_START_PANEL);
  await waitForLog(page, "camera: stream", from);
  await page.close();
});

test("the sound button mutes the page's sound through the mixer, and a second tap brings it back", async () => {
  const page = await openWith("");
  await pastIntro(page);
  await tapGame(page, ...CLOSE_START_PANEL);
  await pause(1500);
  const volume = () => page.evaluate(() => window.zqDevice.audio.masterVolume());
  assert.equal(await volume(), 1);
  await tapGame(page, ...SOUND);
  await waitForLog(page, "mixer: transition to 'Muted' over 1 s");
  await page.waitForFunction(() => window.zqDevice.audio.masterVolume() === 0, { timeout: 5000 });
  await tapGame(page, ...SOUND);
  await waitForLog(page, "mixer: transition to 'Normal' over 1 s");
  await page.waitForFunction(() => window.zqDevice.audio.masterVolume() === 1, { timeout: 5000 });
  await page.close();
});
