// The page around the game: loads the quest's pack and the saved data, runs a frame on every
// animation frame, hands the canvas's touches, the typed text and the page's visibility to the
// game, and keeps the saved data in IndexedDB.
"use strict";

(async function () {
  const canvas = document.getElementById("screen");
  const field = document.getElementById("field");
  const status = document.getElementById("status");
  const log = [];
  window.zandor = { log, frames: 0, shown: 0, firstFrameAt: null, ready: false };

  function fail(text) {
    status.textContent = text;
    status.style.display = "block";
    window.zandor.problem = text;
  }

  let zq;
  try {
    const packing = fetch("quest.zpk").then((r) => {
      if (!r.ok) throw new Error("quest.zpk: " + r.status);
      return r.arrayBuffer();
    });
    zq = await createZandor({
      print: (t) => { log.push(t); console.log(t); },
      printErr: (t) => { log.push(t); console.warn(t); },
    });
    zq.FS.writeFile("/quest.zpk", new Uint8Array(await packing));
    zq.FS.mkdir("/data");
    zq.FS.mount(zq.FS.filesystems.IDBFS, {}, "/data");
    await new Promise((done) => zq.FS.syncfs(true, (err) => { if (err) console.warn(err); done(); }));
  } catch (e) {
    fail("Не удалось загрузить квест: " + e);
    return;
  }
  if (zq._zq_start() !== 0) {
    fail(zq.UTF8ToString(zq._zq_problem()));
    return;
  }
  status.style.display = "none";
  const w = zq._zq_width(), h = zq._zq_height();
  const frame = document.createElement("canvas");
  frame.width = w;
  frame.height = h;
  const frameCtx = frame.getContext("2d");
  const image = frameCtx.createImageData(w, h);
  const ctx = canvas.getContext("2d");
  // The camera's video under the canvas, filling it and cropping its longer side as the game's
  // camera view does (the game draws only what goes over it).
  const video = window.zqCamera.video;
  video.id = "camera";
  document.body.insertBefore(video, canvas);

  // The canvas fills the viewport in the game's portrait proportions, its pixels at the
  // device's pixel ratio.
  let scale = 1;
  function layout() {
    const vw = window.innerWidth, vh = window.innerHeight;
    scale = Math.min(vw / w, vh / h);
    const cw = Math.round(w * scale), ch = Math.round(h * scale);
    const dpr = window.devicePixelRatio || 1;
    canvas.style.width = cw + "px";
    canvas.style.height = ch + "px";
    canvas.width = Math.round(cw * dpr);
    canvas.height = Math.round(ch * dpr);
    video.style.width = cw + "px";
    video.style.height = ch + "px";
    video.style.left = Math.round((vw - cw) / 2) + "px";
    video.style.top = Math.round((vh - ch) / 2) + "px";
    dirty = true;
  }
  let dirty = true;
  window.addEventListener("resize", layout);
  layout();

  // Saved data: copied to IndexedDB after every commit, one sync at a time.
  let syncing = false, syncAgain = false;
  function saveData() {
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    zq.FS.syncfs(false, (err) => {
      syncing = false;
      if (err) console.warn("saving failed", err);
      window.zandor.saved = (window.zandor.saved || 0) + 1;
      if (syncAgain) { syncAgain = false; saveData(); }
    });
  }

  // Shows the frame's rows top..bottom (all of them after a layout) on the canvas. Only the
  // canvas rows that show them change, each drawn from the same neighbourhood of the frame as a
  // whole drawing would use, so that no seam shows where the band ends.
  function present(top, bottom) {
    ctx.imageSmoothingEnabled = true;
    ctx.imageSmoothingQuality = "high";
    if (dirty) {
      top = 0;
      bottom = h;
    }
    const k = canvas.height / h;
    const dy0 = Math.max(0, Math.floor(top * k) - 1), dy1 = Math.min(canvas.height, Math.ceil(bottom * k) + 1);
    const sy0 = Math.max(0, Math.floor(dy0 / k) - 4), sy1 = Math.min(h, Math.ceil(dy1 / k) + 4);
    ctx.save();
    ctx.beginPath();
    ctx.rect(0, dy0, canvas.width, dy1 - dy0);
    ctx.clip();
    ctx.clearRect(0, dy0, canvas.width, dy1 - dy0);
    ctx.drawImage(frame, 0, sy0, w, sy1 - sy0, 0, sy0 * k, canvas.width, (sy1 - sy0) * k);
    ctx.restore();
    dirty = false;
  }

  let stopped = false;
  function tick() {
    if (stopped) return;
    const r = zq._zq_frame();
    window.zandor.frames++;
    if (r === 1) {
      // Only the rows the game drew again: a sign's content moving over the camera's picture.
      const top = zq._zq_changed_top(), bottom = zq._zq_changed_bottom();
      if (bottom > top) {
        const p = zq._zq_pixels();
        image.data.set(zq.HEAPU8.subarray(p + top * w * 4, p + bottom * w * 4), top * w * 4);
        frameCtx.putImageData(image, 0, 0, 0, top, w, bottom - top);
        present(top, bottom);
        if (bottom - top < h) window.zandor.partialFrames = (window.zandor.partialFrames || 0) + 1;
      }
      window.zandor.shown++;
      if (window.zandor.firstFrameAt === null) window.zandor.firstFrameAt = performance.now();
    }
    if (dirty) present(0, h);
    if (zq._zq_prefs_changed()) saveData();
    updateField();
    if (r === 2) {
      stopped = true;
      saveData();
      return;
    }
    requestAnimationFrame(tick);
  }

  // Touches and the mouse: one finger, in framebuffer pixels from the top left.
  let activePointer = null;
  function at(e) {
    const r = canvas.getBoundingClientRect();
    return [((e.clientX - r.left) / r.width) * w, ((e.clientY - r.top) / r.height) * h];
  }
  canvas.addEventListener("pointerdown", (e) => {
    if (activePointer !== null) return;
    activePointer = e.pointerId;
    canvas.setPointerCapture(e.pointerId);
    zq._zq_pointer(0, ...at(e));
    // A press on an input field focuses it at once: the page's text box takes the focus within
    // the touch's own handler, the only place a phone's browser opens its keyboard for.
    updateField("pointerdown");
    e.preventDefault();
  });
  canvas.addEventListener("pointermove", (e) => {
    if (e.pointerId === activePointer) zq._zq_pointer(1, ...at(e));
  });
  const up = (e) => {
    if (e.pointerId !== activePointer) return;
    activePointer = null;
    zq._zq_pointer(2, ...at(e));
    updateField("pointerup");
  };
  canvas.addEventListener("pointerup", up);
  canvas.addEventListener("pointercancel", up);

  // An input field of the game that has the focus gets the page's text box (and so the phone's
  // keyboard); what is typed goes to the game as it is typed, Enter submits.
  let fieldShown = false;
  function updateField(during) {
    const t = zq._zq_field_text();
    if (t && !fieldShown) {
      fieldShown = true;
      field.value = zq.UTF8ToString(t);
      field.style.display = "block";
      field.focus();
      window.zandor.fieldFocusedIn = during || "frame";
    } else if (!t && fieldShown) {
      fieldShown = false;
      field.style.display = "none";
      field.blur();
    }
  }
  function withString(text, fn) {
    const n = text.length * 4 + 1, p = zq._malloc(n);
    zq.stringToUTF8 ? zq.stringToUTF8(text, p, n) : writeUtf8(text, p, n);
    // Emptied before it is freed: it may be a password.
    try { fn(p); } finally { zq.HEAPU8.fill(0, p, p + n); zq._free(p); }
  }
  function writeUtf8(text, p, n) {
    const bytes = new TextEncoder().encode(text);
    zq.HEAPU8.set(bytes.subarray(0, n - 1), p);
    zq.HEAPU8[p + Math.min(bytes.length, n - 1)] = 0;
  }
  field.addEventListener("input", () => withString(field.value, (p) => zq._zq_type(p)));
  field.addEventListener("keydown", (e) => {
    if (e.key === "Enter") {
      withString(field.value, (p) => zq._zq_type(p));
      zq._zq_submit();
      e.preventDefault();
    }
  });

  // The phone's Back button and the debug keys on a desktop browser.
  const keys = { F1: 0, F2: 1, F3: 2, F4: 3, F5: 4, F6: 5, F7: 6, F8: 7, F9: 8, F10: 9, F11: 10, F12: 11,
                 Escape: 12, Enter: 14, " ": 15 };
  window.addEventListener("keydown", (e) => {
    if (e.target === field || (credentials && credentials.contains(e.target))) return;
    if (e.key in keys) {
      zq._zq_key(keys[e.key]);
      e.preventDefault();
    }
  });

  // A hidden page (the phone locked, another app in front) is time away from the game.
  document.addEventListener("visibilitychange", () => {
    zq._zq_hidden(document.visibilityState === "hidden" ? 1 : 0);
    if (document.visibilityState === "hidden" && zq._zq_prefs_changed()) saveData();
  });
  window.addEventListener("pagehide", () => {
    zq._zq_hidden(1);
    if (zq._zq_prefs_changed()) saveData();
  });

  // The website's credentials, asked for when an upload is about to go out without them: the
  // site's copy of the quest carries none. What the organiser types goes to the game's memory
  // only (never to the saved data or the log), and the form is emptied as it closes.
  let credentials = null;
  window.zandor.askCredentials = (site) => {
    if (credentials) return;
    // Over the whole game, which takes no touches while it is open.
    credentials = document.createElement("div");
    credentials.id = "credentials";
    credentials.style.cssText = "position:fixed;inset:0;background:rgba(0,0,0,.6);display:flex;" +
      "align-items:center;justify-content:center;z-index:20";
    const form = document.createElement("form");
    form.setAttribute("role", "dialog");
    form.setAttribute("aria-modal", "true");
    form.setAttribute("aria-labelledby", "credentials-title");
    form.autocomplete = "off";
    form.style.cssText = "width:min(88vw,360px);box-sizing:border-box;padding:18px 16px;background:#222;" +
      "color:#fff;font:16px sans-serif;border-radius:8px";
    credentials.appendChild(form);
    const title = document.createElement("div");
    title.id = "credentials-title";
    title.style.cssText = "font-weight:bold;margin-bottom:6px";
    title.textContent = "Вход на сайт квеста";
    const where = document.createElement("div");
    where.style.cssText = "color:#bbb;font-size:14px;margin-bottom:12px;overflow-wrap:anywhere";
    let host = site;
    try { host = new URL(site).host; } catch (e) {}
    where.textContent = "Чтобы отправить снимки на " + host + ", введите имя пользователя и пароль приложения.";
    const input = (name, label, type) => {
      const l = document.createElement("label");
      l.style.cssText = "display:block;margin-bottom:10px";
      l.textContent = label;
      const i = document.createElement("input");
      i.name = name;
      i.type = type;
      i.required = true;
      i.autocomplete = "off";
      i.autocapitalize = "none";
      i.spellcheck = false;
      i.style.cssText = "display:block;width:100%;box-sizing:border-box;margin-top:4px;padding:8px;font-size:16px";
      l.appendChild(i);
      form.appendChild(l);
      return i;
    };
    form.append(title, where);
    const user = input("user", "Имя пользователя", "text");
    const password = input("password", "Пароль приложения", "password");
    const buttons = document.createElement("div");
    buttons.style.cssText = "display:flex;gap:10px;justify-content:flex-end;margin-top:6px";
    const button = (text, type) => {
      const b = document.createElement("button");
      b.type = type;
      b.textContent = text;
      b.style.cssText = "font-size:16px;padding:8px 14px";
      buttons.appendChild(b);
      return b;
    };
    const cancel = button("Отмена", "button");
    button("Отправить", "submit");
    form.appendChild(buttons);
    const close = () => {
      user.value = "";
      password.value = "";
      credentials.remove();
      credentials = null;
    };
    form.addEventListener("submit", (e) => {
      e.preventDefault();
      const u = user.value, p = password.value;
      close();
      withString(u, (pu) => withString(p, (pp) => zq._zq_credentials(pu, pp)));
    });
    const refuse = () => {
      close();
      zq._zq_credentials(0, 0);
    };
    cancel.addEventListener("click", refuse);
    credentials.addEventListener("keydown", (e) => {
      if (e.key === "Escape") { e.preventDefault(); refuse(); }
    });
    document.body.appendChild(credentials);
    user.focus();
  };

  // What the browser tests read of the screen: the text of a label, by its object's path.
  window.zandor.labelText = (path) => {
    let out = null;
    withString(path, (p) => {
      const t = zq._zq_label_text(p);
      out = t ? zq.UTF8ToString(t) : null;
    });
    return out;
  };
  // Where a finger would press the object at path ({x, y} in game pixels, or {why}), the shown
  // puzzle board (or null), the last frame as a PNG, as the player sees it (the game's drawing
  // over the camera's video), and (for the benchmarks) the mean ms of drawing the screen n times.
  const json = (t) => (t ? JSON.parse(zq.UTF8ToString(t)) : null);
  window.zandor.aim = (path) => {
    let out = null;
    withString(path, (p) => { out = json(zq._zq_aim(p)); });
    return out;
  };
  window.zandor.puzzle = () => json(zq._zq_puzzle());
  window.zandor.framePng = () => {
    const shot = document.createElement("canvas");
    shot.width = w;
    shot.height = h;
    const c = shot.getContext("2d");
    c.fillStyle = "#000";
    c.fillRect(0, 0, w, h);
    const vw = video.videoWidth, vh = video.videoHeight;
    if (video.srcObject && vw && vh) {
      const k = Math.max(w / vw, h / vh);
      c.drawImage(video, (vw - w / k) / 2, (vh - h / k) / 2, w / k, h / k, 0, 0, w, h);
    }
    c.drawImage(frame, 0, 0);
    return shot.toDataURL("image/png");
  };
  window.zandor.drawMs = (n) => zq._zq_draw_ms(n);
  // How many pixels of the picture the page holds (put together from the rows each frame drew
  // again) differ from a whole drawing of the same state; the canvas keeps colours premultiplied,
  // so a see-through pixel's colour is compared as closely as its opacity allows.
  window.zandor.shownOff = () => {
    const shown = frameCtx.getImageData(0, 0, w, h).data;
    zq._zq_draw_ms(1);
    const p = zq._zq_pixels();
    const whole = zq.HEAPU8.subarray(p, p + w * h * 4);
    let off = 0, x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (let i = 0; i < whole.length; i += 4) {
      const a = whole[i + 3];
      const tol = a === 0 ? 255 : Math.ceil(255 / a) + 1;
      if (Math.abs(shown[i + 3] - a) > 1 || Math.abs(shown[i] - whole[i]) > tol ||
          Math.abs(shown[i + 1] - whole[i + 1]) > tol || Math.abs(shown[i + 2] - whole[i + 2]) > tol) {
        ++off;
        const x = (i >> 2) % w, y = Math.floor((i >> 2) / w);
        x0 = Math.min(x0, x), y0 = Math.min(y0, y), x1 = Math.max(x1, x), y1 = Math.max(y1, y);
      }
    }
    window.zandor.shownOffBox = off ? [x0, y0, x1 + 1, y1 + 1] : null;
    return off;
  };
  window.zandor.ready = true;
  window.zandor.size = [w, h];
  requestAnimationFrame(tick);
})();
