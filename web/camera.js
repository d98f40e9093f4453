// The phone's camera for the game (platform/backends/webcam): the rear camera's stream through
// getUserMedia, its latest frame as RGBA pixels, the torch and focus through the video track's
// constraints, and the feature recogniser in a Web Worker (recogniser-worker.js), to which the
// game hands frames without waiting for the answers.
"use strict";

window.zqCamera = (function () {
  // Frames wider or taller than this are scaled down: the recogniser's cost grows with the pixels.
  const MAX_SIDE = 640;
  const STOP_GRACE_MS = 1000;
  // Also what the page shows under the game's canvas, which leaves the camera's picture see-through.
  const video = document.createElement("video");
  video.muted = true;
  video.playsInline = true;
  video.setAttribute("playsinline", "");
  const grabCanvas = document.createElement("canvas");
  let grabCtx = null;

  let stream = null, opening = false, wanted = false;
  let track = null;
  let torchWish = false, torchKnown = null; // null until a track has told whether it has one
  let focusWish = null;
  let serial = 0, fresh = false, lastTime = -1, pixels = null;
  // Set when the stream ended since the last frame the recogniser got: it must not follow points
  // from a frame before the gap.
  let gap = false;

  const cam = {
    video,
    width: 0,
    height: 0,
    // What the worker did: frames sent and answered, and [ms, full detections] of the last ones.
    // and the main thread's ms for taking each frame from the video.
    stats: { sent: 0, answered: 0, ms: [], captureMs: [], busy: false, failed: null },
  };

  function note(text) {
    const z = window.zandor;
    if (z && z.log) z.log.push(text);
    console.log(text);
  }

  function applyWishes() {
    if (!track) return;
    const caps = track.getCapabilities ? track.getCapabilities() : {};
    torchKnown = !!caps.torch;
    const advanced = [];
    if (caps.torch) advanced.push({ torch: torchWish });
    if (focusWish && caps.focusMode && caps.focusMode.includes(focusWish)) advanced.push({ focusMode: focusWish });
    if (advanced.length)
      track.applyConstraints({ advanced }).catch((e) => note("camera: the track refused " + JSON.stringify(advanced) + ": " + e));
  }

  function watchFrames() {
    if (!video.requestVideoFrameCallback) return;
    const again = () => { fresh = true; if (stream) video.requestVideoFrameCallback(again); };
    video.requestVideoFrameCallback(again);
  }

  // Asks for the stream; 1 when asked (it comes later), 0 when the page has no camera at all.
  cam.open = function () {
    wanted = true;
    if (ending !== null) {
      // Started again within the grace: the stream goes on.
      clearTimeout(ending);
      ending = null;
      return 1;
    }
    if (stream || opening) return 1;
    if (!navigator.mediaDevices || !navigator.mediaDevices.getUserMedia) {
      note("camera: this page has no camera (getUserMedia needs https or localhost)");
      return 0;
    }
    opening = true;
    navigator.mediaDevices.getUserMedia({
      audio: false,
      video: { facingMode: { ideal: "environment" }, width: { ideal: 640 }, height: { ideal: 480 } },
    }).then((s) => {
      opening = false;
      if (!wanted) { s.getTracks().forEach((t) => t.stop()); return; }
      stream = s;
      track = s.getVideoTracks()[0] || null;
      video.srcObject = s;
      video.play().catch((e) => note("camera: the video does not play: " + e));
      watchFrames();
      applyWishes();
      const set = track && track.getSettings ? track.getSettings() : {};
      note(`camera: stream ${set.width || "?"}x${set.height || "?"} ${set.facingMode || ""}`.trim());
      setPermission(1);
      // The player may take the camera away in the browser's settings while it runs.
      if (track) track.addEventListener("ended", () => {
        if (stream !== s) return;
        note("camera: the stream ended");
        stream = null;
        track = null;
        video.srcObject = null;
        gap = true;
      });
    }, (e) => {
      opening = false;
      const askAgain = wanted;
      wanted = false;
      note("camera: no stream: " + e.name + (e.message ? ": " + e.message : ""));
      if (e.name === "NotAllowedError" || e.name === "SecurityError") {
        setPermission(2);
        // Asked for again once the player allows it (in the browser's settings for this page).
        wantedAfterGrant = askAgain;
      }
    });
    return 1;
  };

  // The camera permission as the game sees it: 0 not known yet, 1 granted, 2 refused. A refusal
  // is told to the player on the page; a later grant takes it away, and the camera runs again.
  cam.permission = 0;
  let wantedAfterGrant = false, refusedNote = null;
  function setPermission(p) {
    if (p === cam.permission) return;
    cam.permission = p;
    if (p === 2) {
      if (!refusedNote) {
        refusedNote = document.createElement("div");
        refusedNote.id = "camera-refused";
        refusedNote.setAttribute("role", "alert");
        refusedNote.style.cssText = "position:fixed;left:0;right:0;bottom:0;padding:14px 16px;background:#400;" +
          "color:#fff;font:16px sans-serif;text-align:center;z-index:10";
        refusedNote.textContent = "Нет доступа к камере: без неё знаки не найти. " +
          "Разрешите камеру для этой страницы в настройках браузера, и игра пойдёт дальше.";
      }
      if (!refusedNote.isConnected) document.body.appendChild(refusedNote);
    } else if (refusedNote) {
      refusedNote.remove();
    }
    if (p === 1 && wantedAfterGrant) {
      wantedAfterGrant = false;
      cam.open();
    }
  }
  if (navigator.permissions && navigator.permissions.query) {
    navigator.permissions.query({ name: "camera" }).then((status) => {
      const apply = () => {
        if (status.state === "granted") setPermission(1);
        else if (status.state === "denied" && cam.permission !== 0) setPermission(2);
      };
      status.onchange = apply;
      if (status.state === "granted") setPermission(1);
    }).catch(() => {});
  }

  // Ends the stream, so that the phone's camera (and its light) goes off while the game stops it;
  // a second later, since the game often stops and starts it again at once (a new panel), and a
  // new stream takes a phone a moment and darkens the picture meanwhile. The game takes no frames
  // from a stopped camera either way.
  let ending = null;
  cam.close = function () {
    wanted = false;
    wantedAfterGrant = false;
    if (ending !== null) return;
    ending = setTimeout(() => {
      ending = null;
      if (stream) stream.getTracks().forEach((t) => t.stop());
      stream = null;
      track = null;
      video.srcObject = null;
      pixels = null;
      lastTime = -1;
      gap = true;
    }, STOP_GRACE_MS);
  };

  // 1 when the torch is switched (or will be, once the stream comes), 0 when the phone has none.
  cam.torch = function (on) {
    if (torchKnown === false) return 0;
    torchWish = on;
    applyWishes();
    return torchKnown === false ? 0 : 1;
  };

  cam.focus = function (continuous) {
    focusWish = continuous ? "continuous" : "single-shot";
    if (!track) return 1;
    const caps = track.getCapabilities ? track.getCapabilities() : {};
    if (!caps.focusMode || !caps.focusMode.includes(focusWish)) return 0;
    applyWishes();
    return 1;
  };

  // Takes the video's newest frame when it has one; returns the frame's number (0: none yet).
  cam.capture = function () {
    if (!stream || video.readyState < 2 || !video.videoWidth) return pixels ? serial : 0;
    const changed = video.requestVideoFrameCallback ? fresh : video.currentTime !== lastTime;
    if (!changed && pixels) return serial;
    fresh = false;
    lastTime = video.currentTime;
    const start = performance.now();
    const k = Math.min(1, MAX_SIDE / Math.max(video.videoWidth, video.videoHeight));
    const w = Math.round(video.videoWidth * k), h = Math.round(video.videoHeight * k);
    if (grabCanvas.width !== w || grabCanvas.height !== h || !grabCtx) {
      grabCanvas.width = w;
      grabCanvas.height = h;
      grabCtx = grabCanvas.getContext("2d", { willReadFrequently: true });
    }
    grabCtx.drawImage(video, 0, 0, w, h);
    pixels = grabCtx.getImageData(0, 0, w, h).data;
    cam.width = w;
    cam.height = h;
    cam.stats.captureMs.push(performance.now() - start);
    if (cam.stats.captureMs.length > 1000) cam.stats.captureMs.shift();
    return ++serial;
  };

  cam.streaming = () => !!stream || opening;

  cam.copyFrame = function (heap, at) {
    if (pixels) heap.set(pixels, at);
  };

  // --- the recogniser's worker ---
  let worker = null, ready = false, busy = false, sentSerial = 0, answer = null;
  const queued = [];
  function post(message, transfer) {
    if (ready) worker.postMessage(message, transfer || []);
    else queued.push([message, transfer]);
  }
  function startWorker() {
    if (worker || typeof Worker === "undefined") return;
    worker = new Worker("recogniser-worker.js");
    worker.onmessage = (e) => {
      const m = e.data;
      if (m.kind === "ready") {
        ready = true;
        note("recogniser: loaded");
        for (const [message, transfer] of queued.splice(0)) worker.postMessage(message, transfer || []);
      } else if (m.kind === "answer") {
        busy = false;
        cam.stats.busy = false;
        answer = { ids: m.ids, values: m.values };
        cam.stats.answered++;
        cam.stats.ms.push([m.ms, m.detections]);
        if (cam.stats.ms.length > 1000) cam.stats.ms.shift();
        cam.stats.lastMs = m.ms;
      } else if (m.kind === "failed") {
        busy = false;
        cam.stats.busy = false;
        cam.stats.failed = m.text;
        note("recogniser: " + m.text);
      }
    };
    worker.onerror = (e) => {
      cam.stats.failed = e.message || "the worker failed";
      note("recogniser: could not be loaded: " + cam.stats.failed);
    };
  }
  startWorker();

  cam.recogniserReady = () => ready;
  cam.target = (id, name, w, h, rgba, widthMetres) =>
    post({ kind: "target", id, name, width: w, height: h, pixels: rgba.buffer, widthMetres }, [rgba.buffer]);
  cam.forget = (id) => post({ kind: "forget", id });
  // Hands the latest frame to the worker when it is free and the frame is new to it.
  cam.recognise = function (ids, time) {
    if (!ready || busy || !pixels || sentSerial === serial) return false;
    busy = true;
    cam.stats.busy = true;
    sentSerial = serial;
    cam.stats.sent++;
    const copy = new Uint8Array(pixels);
    worker.postMessage({ kind: "frame", width: cam.width, height: cam.height, time, ids, gap, pixels: copy.buffer },
      [copy.buffer]);
    gap = false;
    return true;
  };
  cam.takeAnswer = function () {
    const a = answer;
    answer = null;
    return a;
  };
  cam.recogniserBusy = () => busy;
  return cam;
})();
