// The phone's services for the game that the page gives (platform/backends/web): the share sheet
// (the Web Share API, else a download), the sound (Web Audio), the screen held in the game's
// orientation (the Screen Orientation API) and kept on while the game runs (a wake lock).
// Browsers give some of these only after the player touched the page: the first tap unlocks them.
"use strict";

window.zqDevice = (function () {
  const dev = {
    // What the page did, for the browser tests and for following a run on a phone.
    stats: { shares: [], wakeLocks: 0, wakeLockProblem: null, orientationLocks: [], orientationProblem: null },
  };

  function note(text) {
    const z = window.zandor;
    if (z && z.log) z.log.push(text);
    console.log(text);
  }

  // --- the player's first tap: what browsers allow only from then on ---
  const onTap = [];
  let tapped = false;
  function tap(e) {
    if (!e.isTrusted) return;
    // Not every one of these activates the page (a touch's pointerdown does not); where the
    // browser tells, its word counts.
    const ua = navigator.userActivation;
    const activating = ua ? ua.isActive : e.type !== "pointerdown" || e.pointerType === "mouse";
    if (tapped || !activating) return;
    tapped = true;
    for (const fn of onTap) fn();
    // Last: full screen takes the tap's activation, which the others may still need.
    fullScreenForOrientation();
  }
  for (const type of ["pointerdown", "pointerup", "touchend", "keydown", "click"])
    window.addEventListener(type, tap, { capture: true, passive: true });

  // --- the share sheet ---
  let pending = null;
  dev.shareBegin = (subject, text) => { pending = { subject, text, files: [] }; };
  dev.shareFile = (name, type, bytes) => { pending.files.push(new File([bytes], name, { type })); };
  dev.shareEnd = () => {
    const { subject, text, files } = pending;
    pending = null;
    const record = {
      files: files.map((f) => ({ name: f.name, type: f.type, size: f.size })),
      at: performance.now(),
      activation: navigator.userActivation ? navigator.userActivation.isActive : null,
      way: null,
    };
    dev.stats.shares.push(record);
    const data = { files, title: subject, text };
    let sheet = false;
    try { sheet = !!(navigator.share && navigator.canShare && navigator.canShare({ files })); } catch (e) {}
    if (!sheet) {
      record.way = "download";
      download(files);
      return;
    }
    record.way = "share";
    navigator.share(data).then(() => note("share: handed to the share sheet"), (e) => {
      if (e.name === "AbortError") {
        note("share: the player closed the share sheet");
        return;
      }
      // Refused (the tap too long ago, or files not allowed here): the picture is still the player's.
      note("share: the share sheet refused (" + e.name + "); downloading instead");
      record.way = "download";
      download(files);
    });
  };
  function download(files) {
    for (const f of files) {
      const url = URL.createObjectURL(f);
      const a = document.createElement("a");
      a.href = url;
      a.download = f.name;
      a.style.display = "none";
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(() => URL.revokeObjectURL(url), 60000);
      note("share: " + f.name + " downloaded");
    }
  }

  // --- the sound ---
  const audio = { ctx: null, master: null, buffers: new Map(), voices: [], waiting: [], paused: false };
  dev.audio = {
    init() {
      const Ctx = window.AudioContext || window.webkitAudioContext;
      if (!Ctx) {
        note("sound: this browser has no Web Audio; the game is silent");
        return false;
      }
      audio.ctx = new Ctx();
      audio.master = audio.ctx.createGain();
      audio.master.connect(audio.ctx.destination);
      onTap.push(() => {
        if (!audio.paused) audio.ctx.resume().then(startWaiting, (e) => note("sound: cannot start: " + e));
      });
      return true;
    },
    state: () => (audio.ctx ? audio.ctx.state : "none"),
    masterVolume: () => (audio.master ? audio.master.gain.value : null),
    voices: () => audio.voices.length,
    clip(id, channels, rate, samples) {
      if (!audio.ctx) return;
      const frames = samples.length / channels;
      let buffer;
      try {
        buffer = audio.ctx.createBuffer(channels, frames, rate);
      } catch (e) {
        note("sound: a clip at " + rate + " Hz cannot be played: " + e.message);
        return;
      }
      for (let c = 0; c < channels; c++) {
        const out = buffer.getChannelData(c);
        for (let i = 0; i < frames; i++) out[i] = samples[i * channels + c] / 32768;
      }
      audio.buffers.set(id, buffer);
    },
    play(source, id, volume, loop, oneShot) {
      if (!audio.ctx) return;
      if (!oneShot) dev.audio.stop(source, true);
      const buffer = audio.buffers.get(id);
      if (!buffer) return;
      const voice = { source, oneShot, buffer, volume, loop };
      // Before the first tap nothing sounds; a looping sound (music) waits for it, the rest is over.
      if (audio.ctx.state !== "running" && !tapped) {
        if (loop) audio.waiting.push(voice);
        return;
      }
      start(voice);
    },
    stop(source, loopsOnly) {
      const keep = (v) => v.source !== source || (loopsOnly && v.oneShot);
      for (const v of audio.voices) if (!keep(v)) { try { v.node.stop(); } catch (e) {} }
      audio.voices = audio.voices.filter(keep);
      audio.waiting = audio.waiting.filter(keep);
    },
    volume(v) {
      if (audio.master) audio.master.gain.value = v;
    },
    pause(paused) {
      audio.paused = paused;
      if (!audio.ctx) return;
      if (paused) audio.ctx.suspend().catch(() => {});
      else if (tapped) audio.ctx.resume().catch(() => {});
    },
  };
  function start(voice) {
    const node = audio.ctx.createBufferSource();
    node.buffer = voice.buffer;
    node.loop = voice.loop;
    const gain = audio.ctx.createGain();
    gain.gain.value = voice.volume;
    node.connect(gain);
    gain.connect(audio.master);
    voice.node = node;
    node.onended = () => { audio.voices = audio.voices.filter((v) => v !== voice); };
    audio.voices.push(voice);
    node.start();
  }
  function startWaiting() {
    note("sound: on");
    for (const v of audio.waiting.splice(0)) start(v);
  }

  // --- the screen: held in the game's orientation, kept on while the game runs ---
  // 0 portrait, 1 portrait upside down, 2 landscape left, 3 landscape right, 4 as the device turns.
  const lockTypes = ["portrait-primary", "portrait-secondary", "landscape-primary", "landscape-secondary", null];
  let wantedOrientation = null, lockRefused = false;
  function lockOrientation() {
    const o = screen.orientation;
    const type = lockTypes[wantedOrientation];
    if (!o || !o.lock) return Promise.resolve(false);
    if (type === null) {
      try { o.unlock(); } catch (e) {}
      return Promise.resolve(true);
    }
    dev.stats.orientationLocks.push(type);
    return o.lock(type).then(() => { lockRefused = false; dev.stats.orientationProblem = null; return true; }, (e) => {
      // A phone's browser holds the orientation only in full screen; a desktop's never does.
      lockRefused = true;
      dev.stats.orientationProblem = e.name;
      return false;
    });
  }
  dev.orientation = (kind) => {
    wantedOrientation = kind;
    lockOrientation();
  };
  // On a phone, full screen is what lets the orientation be held: asked for at the first tap,
  // when the lock was refused without it. Refusals are quiet: the game plays on either way.
  function fullScreenForOrientation() {
    if (!lockRefused || wantedOrientation === null || lockTypes[wantedOrientation] === null) return;
    if (!matchMedia("(pointer: coarse)").matches) return;
    const root = document.documentElement;
    if (document.fullscreenElement || !root.requestFullscreen) return;
    root.requestFullscreen({ navigationUI: "hide" }).then(lockOrientation, () => {});
  }

  let wantAwake = false, wakeLock = null;
  function requestWakeLock() {
    if (!wantAwake || wakeLock || document.visibilityState !== "visible") return;
    if (!navigator.wakeLock || !navigator.wakeLock.request) {
      dev.stats.wakeLockProblem = "no wake lock in this browser";
      return;
    }
    navigator.wakeLock.request("screen").then((lock) => {
      dev.stats.wakeLocks++;
      dev.stats.wakeLockProblem = null;
      if (!wantAwake) { lock.release(); return; }
      wakeLock = lock;
      // The browser lets it go when the page is hidden; it is asked for again when shown.
      lock.addEventListener("release", () => { if (wakeLock === lock) wakeLock = null; });
    }, (e) => { dev.stats.wakeLockProblem = e.name; });
  }
  dev.keepAwake = (on) => {
    wantAwake = on;
    if (on) requestWakeLock();
    else if (wakeLock) { const l = wakeLock; wakeLock = null; l.release().catch(() => {}); }
  };
  dev.awake = () => !!wakeLock;
  document.addEventListener("visibilitychange", requestWakeLock);
  // A lock asked for before the page could have one (no activation yet) is asked for again.
  onTap.push(requestWakeLock);

  return dev;
})();
