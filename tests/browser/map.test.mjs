// The map screen in the browser: its fix from the Geolocation API (an override, the permission
// granted) and its picture fetched from a map server of the test's own on loopback.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { createServer } from "node:http";
import { cpSync, mkdtempSync, readFileSync, writeFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { serve, launch, openGame, waitForLog, logOf, root, phone } from "./harness.mjs";

const pause = (ms) => new Promise((r) => setTimeout(r, ms));
// A 1 x 1 PNG: the map service's picture.
const PNG = Buffer.from("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==", "base64");

let site, chromium, maps, questDir, requests = [];
let allowCrossOrigin = true;
before(async () => {
  maps = createServer((req, res) => {
    requests.push(req.url);
    const headers = { "Content-Type": "image/png" };
    if (allowCrossOrigin) headers["Access-Control-Allow-Origin"] = "*";
    res.writeHead(200, headers);
    res.end(PNG);
  });
  await new Promise((r) => maps.listen(0, "127.0.0.1", r));
  // The demo, its map service on the test's server.
  questDir = mkdtempSync(path.join(tmpdir(), "zq-map-"));
  cpSync(`${root}/demo`, questDir, { recursive: true });
  const quest = JSON.parse(readFileSync(`${questDir}/quest.json`, "utf8"));
  quest.settings.mapHost = `http://127.0.0.1:${maps.address().port}`;
  writeFileSync(`${questDir}/quest.json`, JSON.stringify(quest, null, 2));
  site = await serve(questDir);
  chromium = await launch();
});
after(async () => {
  await chromium?.close();
  site?.stop();
  maps?.close();
  if (questDir) rmSync(questDir, { recursive: true, force: true });
});

async function openMap() {
  const context = chromium.browser.defaultBrowserContext();
  await context.overridePermissions(new URL(site.url).origin, ["geolocation"]);
  const page = await openGame(chromium.browser, site.url,
    (p) => p.setGeolocation({ latitude: 55.75, longitude: 37.61, accuracy: 5 }));
  await waitForLog(page, "camera focus mode continuous auto");
  // A long press on the top left corner opens the organiser's map screen.
  const [w, h] = await page.evaluate(() => window.zandor.size);
  const box = await (await page.$("#screen")).boundingBox();
  await page.touchscreen.touchStart(box.x + (70 / w) * box.width, box.y + (70 / h) * box.height);
  await pause(1500);
  await page.touchscreen.touchEnd();
  return page;
}

test("the map screen gets a fix from the browser and its picture from the map server", async () => {
  requests = [];
  const page = await openMap();
  await waitForLog(page, "location: running");
  await waitForLog(page, "Locator 37.61 / 55.75");
  await waitForLog(page, "answered 200");
  assert.ok(requests.some((u) => u.startsWith("/maps/api/staticmap?center=55.75,37.61&zoom=15")),
    `the picture was asked for at the fix: ${requests.join(" ")}`);
  const log = await logOf(page);
  assert.ok(!log.some((l) => /map: .*(fail|no picture)|cross-origin/.test(l)), log.filter((l) => l.includes("map")).join("\n"));
  await page.close();
});

test("a picture the map server does not let the page read fails with the reason", async () => {
  allowCrossOrigin = false;
  requests = [];
  const page = await openMap();
  await waitForLog(page, "Locator 37.61 / 55.75");
  await waitForLog(page, "does not allow this page");
  assert.ok(requests.length > 0);
  await page.close();
  allowCrossOrigin = true;
});

test("with the quest's map proxy the page gets a picture the map server does not let it read", async () => {
  allowCrossOrigin = false;
  requests = [];
  // The proxy: the same path and query on to the map server, its answer with the page allowed.
  const proxied = [];
  const proxy = createServer(async (req, res) => {
    proxied.push(req.url);
    const r = await fetch(`http://127.0.0.1:${maps.address().port}${req.url}`);
    res.writeHead(r.status, { "Content-Type": r.headers.get("content-type"), "Access-Control-Allow-Origin": "*" });
    res.end(Buffer.from(await r.arrayBuffer()));
  });
  await new Promise((r) => proxy.listen(0, "127.0.0.1", r));
  const proxiedDir = mkdtempSync(path.join(tmpdir(), "zq-map-proxy-"));
  cpSync(questDir, proxiedDir, { recursive: true });
  const quest = JSON.parse(readFileSync(`${proxiedDir}/quest.json`, "utf8"));
  quest.settings.mapProxy = `http://127.0.0.1:${proxy.address().port}/`;
  writeFileSync(`${proxiedDir}/quest.json`, JSON.stringify(quest, null, 2));
  const proxiedSite = await serve(proxiedDir);
  const demoSite = site;
  site = proxiedSite; // what openMap opens
  try {
    const page = await openMap();
    await waitForLog(page, "Locator 37.61 / 55.75");
    await waitForLog(page, "answered 200");
    assert.ok(proxied.some((u) => u.startsWith("/maps/api/staticmap?center=55.75,37.61&zoom=15")), proxied.join(" "));
    assert.deepEqual(requests, proxied, "every picture request went through the proxy");
    const log = await logOf(page);
    assert.ok(!log.some((l) => /does not allow this page|map: .*(fail|no picture)/.test(l)), log.filter((l) => l.includes("map")).join("\n"));
    await page.close();
  } finally {
    site = demoSite;
    proxiedSite.stop();
    proxy.close();
    rmSync(proxiedDir, { recursive: true, force: true });
    allowCrossOrigin = true;
  }
});
