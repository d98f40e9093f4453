// The organiser's upload from the page to a real WordPress site on this machine, cross-origin
// through fetch: the page on `zandor serve`'s loopback origin, the site at its own. Skipped when no
// such site has been set up (its credentials file: WP_PEER_ENV_FILE, or the peer's default place).
//
// The site's plain-HTTP localhost origin is used: it takes application passwords as a local
// environment, and needs no certificate exception in the browser (the page and the site are both
// on this machine, which the game allows plain http to).
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { cpSync, mkdtempSync, readFileSync, writeFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { serve, launch, openGame, waitForLog, logOf, root } from "./harness.mjs";

function peerSettings() {
  const file = process.env.WP_PEER_ENV_FILE ||
    path.join(process.env.WP_PEER_STATE_DIR || "/var/lib/wp-peer", "credentials.env");
  let text;
  try {
    text = readFileSync(file, "utf8");
  } catch (e) {
    return null;
  }
  const out = {};
  for (const line of text.split("\n")) {
    const m = line.match(/^([A-Z_]+)=(.*)$/);
    if (m) out[m[1]] = m[2].replace(/^(["'])(.*)\1$/, "$2");
  }
  return out.WP_PEER_LOCAL_HTTP_URL && out.WP_PEER_USER ? out : null;
}

const peer = peerSettings();
let why = peer ? null : "no WordPress peer set up on this machine";
if (peer) {
  try {
    const r = await fetch(`${peer.WP_PEER_LOCAL_HTTP_URL}/wp-json/`);
    if (!r.ok) why = `the WordPress peer answers ${r.status}`;
  } catch (e) {
    why = "the WordPress peer does not answer: " + e.message;
  }
}

let site, chromium, questDir;
before(async () => {
  if (why) return;
  // The demo, its website the peer and its credentials the uploader's (a copy only this test reads).
  questDir = mkdtempSync(path.join(tmpdir(), "zq-upload-"));
  cpSync(`${root}/demo`, questDir, { recursive: true });
  const quest = JSON.parse(readFileSync(`${questDir}/quest.json`, "utf8"));
  quest.settings.websiteBase = `${peer.WP_PEER_LOCAL_HTTP_URL}/`;
  writeFileSync(`${questDir}/quest.json`, JSON.stringify(quest));
  const scenePath = `${questDir}/scenes/Quest.json`;
  const scene = JSON.parse(readFileSync(scenePath, "utf8"));
  const sender = scene.objects.find((o) => o.name === "MapCanvas").components
    .find((c) => c.type === "iQuestDataSendController");
  Object.assign(sender.fields, { ck_key: peer.WP_PEER_USER, cs_key: peer.WP_PEER_APP_PASSWORD,
    loadImg: "pictures/panel_background.png" });
  writeFileSync(scenePath, JSON.stringify(scene));
  site = await serve(questDir);
  chromium = await launch();
});
after(async () => {
  await chromium?.close();
  site?.stop();
  if (questDir) rmSync(questDir, { recursive: true, force: true });
});

test("F3 on the page uploads the picture to the site: 201, and the media item is there", { skip: why || false }, async () => {
  const pageOrigin = new URL(site.url).origin;
  // What the browser asks first, since the request carries credentials and its own type: the
  // site allows this page those headers (WordPress answers any origin so).
  const preflight = await fetch(`${peer.WP_PEER_LOCAL_HTTP_URL}/wp-json/wp/v2/media`, { method: "OPTIONS", headers: {
    Origin: pageOrigin, "Access-Control-Request-Method": "POST",
    "Access-Control-Request-Headers": "authorization,content-type,content-disposition" } });
  assert.equal(preflight.headers.get("access-control-allow-origin"), pageOrigin);
  assert.match(preflight.headers.get("access-control-allow-headers"), /Authorization.*Content-Disposition.*Content-Type/);

  const page = await openGame(chromium.browser, site.url);
  const answers = [];
  page.on("response", (r) => {
    if (r.url().endsWith("/wp-json/wp/v2/media") && r.request().method() === "POST") answers.push(r);
  });
  await waitForLog(page, "camera focus mode continuous auto");
  const from = (await logOf(page)).length;
  await page.keyboard.press("F3");
  await waitForLog(page, "Form upload complete!", from);

  assert.equal(answers.length, 1);
  const answer = answers[0];
  assert.equal(answer.status(), 201);
  assert.equal(answer.headers()["access-control-allow-origin"], pageOrigin, "the site lets the page read it");
  const item = await answer.json();

  // The item, as the site gives it to anyone.
  const r = await fetch(`${peer.WP_PEER_LOCAL_HTTP_URL}/wp-json/wp/v2/media/${item.id}`);
  assert.equal(r.status, 200);
  const media = await r.json();
  assert.equal(media.mime_type, "image/png");
  assert.match(media.source_url, /imageFromKestro.*\.png$/);
  const png = Buffer.from(await (await fetch(media.source_url)).arrayBuffer());
  assert.equal(png.toString("latin1", 1, 4), "PNG");

  // The credentials reach no line of the log, in either form.
  const secret = peer.WP_PEER_APP_PASSWORD;
  const basic = Buffer.from(`${peer.WP_PEER_USER}:${secret}`).toString("base64");
  const log = await logOf(page);
  assert.ok(!log.some((l) => l.includes(secret) || l.includes(basic) || l.includes(secret.replace(/ /g, "%20"))));
  await page.close();

  // Tidy: the test's item goes again.
  const auth = "Basic " + Buffer.from(`${peer.WP_PEER_USER}:${secret}`).toString("base64");
  await fetch(`${peer.WP_PEER_LOCAL_HTTP_URL}/wp-json/wp/v2/media/${item.id}?force=true`,
    { method: "DELETE", headers: { Authorization: auth } }).catch(() => {});
});
