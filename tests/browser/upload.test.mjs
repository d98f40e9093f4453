// The organiser's upload from the page to a real WordPress site on this machine, cross-origin
// through fetch: the page on `zandor serve`'s loopback origin, the site at its own. Skipped when no
// such site has been set up (its credentials file: WP_PEER_ENV_FILE, or the peer's default place).
//
// The site's copy of the quest carries no credentials: the organiser types them into the page's
// form when the upload is about to go out. The scene copy here keeps them on purpose, to show that
// they do not reach the page.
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
  // The demo, its website the peer, and in its scene the uploader's credentials, which the site
  // must leave out (a copy only this test reads).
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

const secret = peer?.WP_PEER_APP_PASSWORD;
const basic = peer && Buffer.from(`${peer.WP_PEER_USER}:${secret}`).toString("base64");
const carries = (text) => text.includes(secret) || text.includes(basic) || text.includes(secret.replace(/ /g, "%20"));

test("the site's pack leaves out the credentials the scene carries, and says so", { skip: why || false }, async () => {
  const said = site.output();
  assert.match(said, /leaves out the website's upload credentials \(ck_key, cs_key in scenes\/Quest\.json\)/);
  assert.ok(!carries(said));
  const pack = Buffer.from(await (await fetch(new URL("quest.zpk", site.url))).arrayBuffer());
  assert.ok(pack.length > 100000);
  assert.equal(pack.indexOf(secret), -1);
  assert.equal(pack.indexOf(peer.WP_PEER_USER + '"'), -1, "the user name is left out too");
  assert.notEqual(pack.indexOf('"ck_key": ""'), -1, "the scene is still there, its fields blank");
});

// Everything the page keeps, as text: its storage and the IndexedDB behind the saved data (which
// holds nothing until the game commits its preferences), with the databases looked into.
async function storedOf(page) {
  return page.evaluate(async () => {
    const parts = [JSON.stringify({ ...localStorage }), JSON.stringify({ ...sessionStorage })];
    const databases = [];
    const text = (v) => v instanceof Uint8Array ? new TextDecoder("latin1").decode(v)
      : v && typeof v === "object" ? Object.values(v).map(text).join("\n") : String(v);
    for (const { name } of await indexedDB.databases()) {
      databases.push(name);
      const db = await new Promise((ok, no) => { const r = indexedDB.open(name); r.onsuccess = () => ok(r.result); r.onerror = no; });
      for (const store of db.objectStoreNames) {
        const all = await new Promise((ok, no) => {
          const r = db.transaction(store).objectStore(store).getAll();
          r.onsuccess = () => ok(r.result);
          r.onerror = no;
        });
        parts.push(all.map(text).join("\n"));
      }
      db.close();
    }
    return { databases, text: parts.join("\n") };
  });
}

test("F3 on the page asks for the credentials: cancel refuses, sent ones upload (201, the media item there)", { skip: why || false }, async () => {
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

  // Cancelled: the upload ends as refused, with the reason, and nothing is sent.
  let from = (await logOf(page)).length;
  await page.keyboard.press("F3");
  await page.waitForSelector("#credentials input[type=password]", { visible: true });
  await page.click("#credentials button[type=button]");
  await waitForLog(page, "upload refused: no credentials for", from);
  assert.equal(await page.$("#credentials"), null, "the form is gone");
  assert.equal(answers.length, 0);

  // Asked again at the next upload; what the organiser types goes out.
  from = (await logOf(page)).length;
  await page.keyboard.press("F3");
  await page.waitForSelector("#credentials", { visible: true });
  const form = await page.$eval("#credentials", (f) => f.innerText);
  assert.match(form, /Имя пользователя[\s\S]*Пароль приложения[\s\S]*Отмена[\s\S]*Отправить/);
  await page.type("#credentials input[name=user]", peer.WP_PEER_USER);
  await page.type("#credentials input[name=password]", secret);
  if (process.env.ZQ_SHOTS) await page.screenshot({ path: `${process.env.ZQ_SHOTS}/credentials.png` });
  await page.click("#credentials button[type=submit]");
  await waitForLog(page, "Form upload complete!", from);
  assert.equal(await page.$("#credentials"), null);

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

  // The credentials reach no line of the log, in either form, and nothing the page keeps.
  const log = await logOf(page);
  assert.ok(!log.some(carries));
  const stored = await storedOf(page);
  assert.ok(stored.databases.some((n) => n.endsWith("/data")), "the saved data's database: " + stored.databases);
  assert.ok(!carries(stored.text));
  await page.close();

  // Tidy: the test's item goes again.
  await fetch(`${peer.WP_PEER_LOCAL_HTTP_URL}/wp-json/wp/v2/media/${item.id}?force=true`,
    { method: "DELETE", headers: { Authorization: "Basic " + basic } }).catch(() => {});
});
