// The Web Worker of the feature recogniser (RecogniserWorker.cpp): targets' pictures come once,
// frames one at a time; each frame is answered with the observations of the targets it names.
"use strict";

importScripts("recogniser.js");

let rec = null;
const waiting = [];

createRecogniser().then((m) => {
  rec = m;
  postMessage({ kind: "ready" });
  for (const e of waiting.splice(0)) handle(e);
}, (e) => postMessage({ kind: "failed", text: "could not be loaded: " + e }));

function withBytes(buffer, fn) {
  const bytes = new Uint8Array(buffer);
  const p = rec._malloc(bytes.length);
  rec.HEAPU8.set(bytes, p);
  try { return fn(p); } finally { rec._free(p); }
}

function withString(text, fn) {
  const n = text.length * 4 + 1, p = rec._malloc(n);
  rec.stringToUTF8(text, p, n);
  try { return fn(p); } finally { rec._free(p); }
}

function handle(m) {
  if (m.kind === "target") {
    withString(m.name, (name) => withBytes(m.pixels, (px) => rec._rw_target(m.id, name, m.width, m.height, px, m.widthMetres)));
  } else if (m.kind === "forget") {
    rec._rw_forget(m.id);
  } else if (m.kind === "frame") {
    const ids = new Int32Array(m.ids);
    const idp = rec._malloc(ids.length * 4 + 4);
    rec.HEAP32.set(ids, idp >> 2);
    try {
      const values = withBytes(m.pixels, (px) => {
        const out = rec._rw_recognise(px, m.width, m.height, m.time, m.gap ? 1 : 0, idp, ids.length);
        return rec.HEAPF32.slice(out >> 2, (out >> 2) + ids.length * 9);
      });
      postMessage({ kind: "answer", ids: m.ids, values, ms: rec._rw_last_ms(), detections: rec._rw_last_detections() },
        [values.buffer]);
    } catch (e) {
      postMessage({ kind: "failed", text: "a frame failed: " + e });
    } finally {
      rec._free(idp);
    }
  }
}

onmessage = (e) => {
  if (rec) handle(e.data);
  else waiting.push(e.data);
};
