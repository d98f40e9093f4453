// A camera for the browser tests and benchmarks: pictures of the demo's signs made by the native
// signset tool, turned into a y4m file with ffmpeg, which Chromium plays as its fake camera.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readdirSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { root } from "./harness.mjs";

export const signsetExe = process.env.ZQ_SIGNSET_EXE || path.join(root, "build/ci/tools/signset/signset");

// Writes FOLDER/walk.y4m: the pictures of `signset ARGS...` (they land in FOLDER/frames) at fps
// frames a second, size (WxH) when given.
export function y4mOf(folder, fps, size, ...args) {
  const frames = path.join(folder, "frames");
  execFileSync(signsetExe, [args[0], path.join(root, "demo/pictures/signs"), frames, ...args.slice(1)]);
  const first = readdirSync(frames).filter((f) => /\.(jpg|png)$/.test(f)).sort()[0];
  const pattern = first.replace(/\d+(?=\.\w+$)/, (d) => `%0${d.length}d`);
  const out = path.join(folder, "walk.y4m");
  execFileSync("ffmpeg", ["-loglevel", "error", "-y", "-framerate", String(fps), "-start_number",
    first.match(/(\d+)\.\w+$/)[1], "-i", path.join(frames, pattern),
    ...(size ? ["-vf", `scale=${size.replace("x", ":")}`] : []), "-pix_fmt", "yuv420p", out]);
  return out;
}

// A walk past the demo's signs, in the order given (1-based): a street, then the sign held up
// (320 x 240 frames, or size; drawn at frame, WxH, when given: a portrait frame is what a phone
// held upright sees, all of it on the screen).
export function signWalk(order, framesPerSign, gapFrames, fps, size = null, frame = null) {
  const folder = mkdtempSync(path.join(tmpdir(), "zq-walk-"));
  return { folder, file: y4mOf(folder, fps, size, "walk", order.join(","), String(framesPerSign), String(gapFrames),
    ...(frame ? [frame] : [])) };
}

// Chromium's fake camera playing file (looped), the permission granted without asking.
export function fakeCamera(file) {
  return ["--use-fake-device-for-media-stream", "--use-fake-ui-for-media-stream",
    `--use-file-for-fake-video-capture=${file}`];
}
