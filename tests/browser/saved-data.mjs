// Saved progress as a player who got that far has it: the game's own data folder, written by the
// native build playing a play script up to the step, put into the page's IndexedDB (where the page
// keeps its data folder, in emscripten's IDBFS layout) before the game opens.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync, writeFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { root, zandorExe } from "./harness.mjs";

// The data folder's files (name: base64) after playing script up to the line that expects step
// to be the saved one.
export function savedDataAt(script, step) {
  const lines = readFileSync(script, "utf8").split("\n");
  const end = lines.findIndex((l) => l.trim() === `expect pref Savedquest "${step}"`);
  if (end < 0) throw new Error(`${script} never saves ${step}`);
  const folder = mkdtempSync(path.join(tmpdir(), "zq-saved-"));
  try {
    writeFileSync(path.join(folder, "to.zqs"), lines.slice(0, end + 1).join("\n") + "\n");
    execFileSync(zandorExe, ["run", path.join(root, "demo"), "--script", path.join(folder, "to.zqs"),
      "--data-dir", path.join(folder, "data")], { stdio: "ignore" });
    const files = {};
    for (const f of readdirSync(path.join(folder, "data")).filter((f) => !f.endsWith(".lock")))
      files[f] = readFileSync(path.join(folder, "data", f)).toString("base64");
    return files;
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// Writes files into the page's data folder in IndexedDB, from a page of the site's origin that
// does not run the game (which would write its own folder over them).
export async function putSavedData(browser, siteUrl, files) {
  const page = await browser.newPage();
  await page.goto(new URL("page.js", siteUrl).href);
  await page.evaluate(async (files) => {
    const db = await new Promise((resolve, reject) => {
      const r = indexedDB.open("/data", 21);
      r.onupgradeneeded = () => r.result.createObjectStore("FILE_DATA").createIndex("timestamp", "timestamp", { unique: false });
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });
    const t = db.transaction(["FILE_DATA"], "readwrite");
    const store = t.objectStore("FILE_DATA");
    for (const [name, b64] of Object.entries(files))
      store.put({ timestamp: new Date(), mode: 0o100644, contents: Uint8Array.from(atob(b64), (c) => c.charCodeAt(0)) },
        "/data/" + name);
    await new Promise((resolve, reject) => { t.oncomplete = resolve; t.onerror = () => reject(t.error); });
    db.close();
  }, files);
  await page.close();
}

// The text of a file of the page's data folder in IndexedDB, as the page last saved it (null when
// it has none).
export function savedFile(page, name) {
  return page.evaluate(async (name) => {
    const db = await new Promise((resolve, reject) => {
      const r = indexedDB.open("/data", 21);
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });
    const entry = await new Promise((resolve, reject) => {
      const r = db.transaction(["FILE_DATA"]).objectStore("FILE_DATA").get("/data/" + name);
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });
    db.close();
    return entry && entry.contents ? new TextDecoder().decode(entry.contents) : null;
  }, name);
}

// Waits until the page has saved step as the one to resume (the demo's preferences file).
export async function waitForSavedStep(page, step, timeout = 20000) {
  const deadline = Date.now() + timeout;
  let saved = null;
  for (;;) {
    const text = await savedFile(page, "zandor-demo.prefs");
    saved = text ? JSON.parse(text).values?.Savedquest?.value : null;
    if (saved === step) return;
    if (Date.now() > deadline) throw new Error(`the saved step is ${saved}, not ${step}`);
    await new Promise((r) => setTimeout(r, 250));
  }
}
