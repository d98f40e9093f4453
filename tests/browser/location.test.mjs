// The map screen when the browser gives no position: the page's location permission refused (the
// locator waits and says nothing, and goes on once it is granted), and the permission granted with
// no position to be had (the phone's location switched off). The fix itself is map.test.mjs's.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { serve, launch, openGame, waitForLog, logOf, root } from "./harness.mjs";

const FINE = "android.permission.ACCESS_FINE_LOCATION";
let site, chromium, cdp;
before(async () => {
  site = await serve(`${root}/demo`);
  chromium = await launch();
  cdp = await chromium.browser.target().createCDPSession();
});
after(async () => {
  await chromium?.close();
  site?.stop();
});

// The page's geolocation permission, as the player's answer or the phone's settings set it.
const permit = (setting) => cdp.send("Browser.setPermission",
  { origin: new URL(site.url).origin, permission: { name: "geolocation" }, setting });

// The game, its map screen opened by a long press on the top left corner (which starts a run of
// the locator); position is the page's emulated position (null: none to be had).
async function openMap(position) {
  const page = await openGame(chromium.browser, site.url,
    async (p) => (await p.createCDPSession()).send("Emulation.setGeolocationOverride", position || {}));
  await waitForLog(page, "camera focus mode continuous auto");
  const [w, h] = await page.evaluate(() => window.zandor.size);
  const box = await (await page.$("#screen")).boundingBox();
  await page.touchscreen.touchStart(box.x + (70 / w) * box.width, box.y + (70 / h) * box.height);
  await new Promise((r) => setTimeout(r, 1500)); // a long press

  await page.touchscreen.touchEnd();
  return page;
}

const messages = (page) => page.evaluate(() => window.zandor.labelText("/MainCanvas/info"));
const shown = (page, path) => page.evaluate((p) => !/not shown/.test(window.zandor.aim(p).why || ""), path);

test("refused: the locator asks, waits and says nothing; a later grant lets it go on", async () => {
  await permit("denied");
  const page = await openMap({ latitude: 55.75, longitude: 37.61, accuracy: 5 });
  await waitForLog(page, `permission: asks for ${FINE}`);
  await waitForLog(page, `permission: ${FINE} refused`);
  // However long it waits (here 4 s, against the locator's 20 for a service that does not come
  // up): no message, and no "no GPS" button.
  await new Promise((r) => setTimeout(r, 4000));
  assert.equal(await messages(page), "Журнал квеста");
  assert.equal(await shown(page, "/MapCanvas/GoogleMap/NoGPS"), false);
  // Granted in the browser's settings: the same run takes the fix.
  await permit("granted");
  await page.waitForFunction(() => /\nLocator 37.61 \/ 55.75$/m.test(window.zandor.labelText("/MainCanvas/info")),
    { timeout: 30000 });
  await page.waitForFunction(() => window.zandor.labelText("/MapCanvas/GoogleMap/GpsStatus") ===
    "GPS: 37.61 / 55.75 (долгота / широта)", { timeout: 10000 });
  await page.close();
});

test("switched off: granted, but the browser has no position: the map screen says location is off", async () => {
  await permit("granted");
  const page = await openMap(null);
  await page.waitForFunction(() => /\nlocation service disable$/m.test(window.zandor.labelText("/MainCanvas/info")),
    { timeout: 30000 });
  await page.waitForFunction(() => window.zandor.labelText("/MapCanvas/GoogleMap/GpsStatus") ===
    "Геолокация выключена: включите её в настройках телефона", { timeout: 10000 });
  assert.equal(await shown(page, "/MapCanvas/GoogleMap/NoGPS"), true);
  if (process.env.ZQ_SHOTS) await page.screenshot({ path: `${process.env.ZQ_SHOTS}/location-off.png` });
  const log = await logOf(page);
  assert.ok(!log.some((l) => l.includes("permission: asks for")), "no request while the permission is granted");
  await page.close();
});
