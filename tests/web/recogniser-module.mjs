// The browser build's recogniser module (web/recogniser) under Node: the demo's sign 01 pasted on
// the demo's street picture is found in a few 640 x 480 frames with a pose in front of the camera,
// then lost when the frames show the street alone: tracked, extended tracked, no pose, as the
// native recogniser reports. Usage: node recogniser-module.mjs SITE_DIR SOURCE_DIR
import { execFileSync } from "node:child_process";
import { createRequire } from "node:module";
import assert from "node:assert/strict";
import path from "node:path";

const [site, source] = process.argv.slice(2).map((p) => path.resolve(p));
const createRecogniser = createRequire(import.meta.url)(path.join(site, "recogniser.js"));

function rgba(args, w, h) {
  const out = execFileSync("ffmpeg", ["-loglevel", "error", ...args, "-frames:v", "1", "-f", "rawvideo",
    "-pix_fmt", "rgba", "-s", `${w}x${h}`, "-"], { maxBuffer: 64 << 20 });
  assert.equal(out.length, w * h * 4);
  return out;
}
const signPng = path.join(source, "demo/pictures/signs/sign_01.png");
const street = path.join(source, "demo/pictures/camera/street_view.png");
const sign = rgba(["-i", signPng], 512, 512);
const withSign = rgba(["-i", street, "-i", signPng, "-filter_complex",
  "[0]scale=640:480[s];[1]scale=260:260,rotate=0.2:c=none:ow=rotw(0.2):oh=roth(0.2)[k];[s][k]overlay=190:100"], 640, 480);
const streetOnly = rgba(["-i", street, "-vf", "scale=640:480"], 640, 480);

const rec = await createRecogniser();
const put = (bytes) => { const p = rec._malloc(bytes.length); rec.HEAPU8.set(bytes, p); return p; };
const name = put(Buffer.from("sign_01\0"));
const signAt = put(sign);
rec._rw_target(7, name, 512, 512, signAt, 0.15);
const ids = rec._malloc(4);
rec.HEAP32[ids >> 2] = 7;

function frame(bytes, time) {
  const p = put(bytes);
  const out = rec._rw_recognise(p, 640, 480, time, 0, ids, 1) >> 2;
  rec._free(p);
  return Array.from(rec.HEAPF32.subarray(out, out + 9));
}

const seen = [];
for (let i = 0; i < 4; ++i) seen.push(frame(withSign, i * 0.1));
const found = seen[seen.length - 1];
assert.equal(found[0], 3, `tracked after a few frames: ${JSON.stringify(seen)}`);
assert.ok(found[1] >= 10, "with agreeing matches");
assert.ok(found[4] > 0 && found.slice(2).every(Number.isFinite), `a pose in front of the camera: ${found}`);
assert.equal(seen[0][0], 0, "one frame is not enough to be found");

const later = [];
for (let i = 0; i < 25; ++i) later.push(frame(streetOnly, 0.4 + i * 0.1)[0]);
assert.ok(later.includes(4), `extended tracked once lost: ${later}`);
assert.equal(later[later.length - 1], 0, `no pose after a while: ${later}`);
assert.ok(rec._rw_last_ms() > 0);

// A frame naming a target the module does not know gets no pose, not a crash.
rec.HEAP32[ids >> 2] = 99;
assert.equal(frame(withSign, 3)[0], 0);
console.log("recogniser module: found, extended tracked, lost, as native");
