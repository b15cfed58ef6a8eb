// The page around the game: the loading bar, the service worker, and window.velmora,
// the small hook through which browser tests read the game's state.
"use strict";

(function () {
  const canvas = document.getElementById("canvas");
  const loading = document.getElementById("loading");
  const fill = loading.querySelector(".fill");
  const status = loading.querySelector(".status");

  // No context menu, selection or gesture from touches or clicks on the page.
  for (const type of ["contextmenu", "selectstart", "dragstart", "gesturestart"])
    document.addEventListener(type, (e) => e.preventDefault());
  // A double tap would zoom on some phones even with user-scalable=no.
  document.addEventListener("dblclick", (e) => e.preventDefault());

  const showProgress = (fraction, text) => {
    const percent = Math.round(Math.max(0, Math.min(1, fraction)) * 100);
    fill.style.width = percent + "%";
    loading.setAttribute("aria-valuenow", String(percent));
    if (text) status.textContent = text;
  };

  let firstFrame = null;
  const firstFrameWaiters = [];

  // Emscripten's module object: read by velmora.js when it loads.
  window.Module = {
    canvas: canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    // "Downloading data... (12345/67890)" while velmora.data comes in.
    setStatus: (text) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (m) showProgress(Number(m[1]) / Number(m[2]), "Loading…");
      else if (text) showProgress(0.95, "Starting…");
    },
    // The browser's storage cannot keep progress (missing, refused, failing): said once.
    onStorageProblem: (why) => {
      console.warn("velmora: " + why);
      showNotice("Progress can't be saved in this browser");
    },
    onFirstFrame: () => {
      firstFrame = performance.now();
      if (notice.classList.contains("shown")) noticeTimer = setTimeout(hideNotice, kNoticeMs);
      showProgress(1);
      loading.classList.add("done");
      firstFrameWaiters.splice(0).forEach((resolve) => resolve(firstFrame));
    },
  };

  // A notice over the game, once: gone after a while or at a touch.
  const notice = document.getElementById("notice");
  let noticeTimer = null;
  const hideNotice = () => {
    notice.classList.remove("shown");
    clearTimeout(noticeTimer);
  };
  // Up for 8 s of the game (counted from its first frame: the notice may come while it loads).
  const kNoticeMs = 8000;
  const showNotice = (text) => {
    notice.textContent = text;
    notice.classList.add("shown");
    clearTimeout(noticeTimer);
    if (firstFrame !== null) noticeTimer = setTimeout(hideNotice, kNoticeMs);
  };
  notice.addEventListener("pointerdown", hideNotice);

  // The logical 1280 x 720 picture, letterboxed in the canvas as the game draws it.
  const kWidth = 1280, kHeight = 720;
  const logicalToPage = (r) => {
    const box = canvas.getBoundingClientRect();
    const scale = Math.min(box.width / kWidth, box.height / kHeight);
    const left = box.left + (box.width - kWidth * scale) / 2;
    const top = box.top + (box.height - kHeight * scale) / 2;
    return { x: left + r.x * scale, y: top + r.y * scale, w: r.w * scale, h: r.h * scale };
  };
  // Calls one of the game's velmora_test_* functions; strings go in as C strings,
  // numbers as they are, and the JSON text that comes back is parsed.
  const call = (name, ...args) => {
    const M = window.Module;
    if (!M || !M["_" + name]) return null;
    const owned = [];
    const passed = args.map((a) => {
      if (typeof a !== "string") return a;
      const bytes = M.lengthBytesUTF8(a) + 1;
      const at = M._malloc(bytes);
      M.stringToUTF8(a, at, bytes);
      owned.push(at);
      return at;
    });
    try {
      return JSON.parse(M.UTF8ToString(M["_" + name](...passed)));
    } finally {
      owned.forEach((at) => M._free(at));
    }
  };

  window.velmora = {
    // Resolves with performance.now() of the first frame the game ran.
    firstFrame: () => (firstFrame !== null ? Promise.resolve(firstFrame) : new Promise((r) => firstFrameWaiters.push(r))),
    // The same JSON as --dump-state.
    state: () => call("velmora_test_state"),
    // The shown button on the object `name`: {logical, page} rectangles, or {error}.
    buttonRect: (name) => {
      const r = call("velmora_test_button", name);
      if (!r || r.error) return r || { error: "the game has not started" };
      return { logical: r, page: logicalToPage(r) };
    },
    // Where the object `name` is: {logical, page} points and its world position, or {error}.
    object: (name) => {
      const r = call("velmora_test_object", String(name));
      if (!r || r.error) return r || { error: "the game has not started" };
      const p = logicalToPage({ x: r.x, y: r.y, w: 0, h: 0 });
      return { logical: { x: r.x, y: r.y }, page: { x: p.x, y: p.y }, world: { x: r.worldX, y: r.worldY } };
    },
    // A world point on the page.
    worldToPage: (x, y) => {
      const r = call("velmora_test_world_to_screen", x, y);
      if (!r || r.error) return r || { error: "the game has not started" };
      const p = logicalToPage({ x: r.x, y: r.y, w: 0, h: 0 });
      return { x: p.x, y: p.y };
    },
    logicalToPage: logicalToPage,
    frameTimes: () => call("velmora_test_frame_times"),
    audio: () => call("velmora_test_audio"),
    turnNoticeShown: () => getComputedStyle(document.getElementById("turn")).display !== "none",
    // The storage notice's text while it is up, else null.
    notice: () => (notice.classList.contains("shown") ? notice.textContent : null),
    // Milliseconds from each change of a saved file to its write's completion.
    storageWrites: () => (window.Module.velmoraStorage ? window.Module.velmoraStorage.times.slice() : []),
    // The update notice's restart button on the page, or null while it is not up.
    updateButton: () => {
      if (!update.classList.contains("shown")) return null;
      const r = update.querySelector("button").getBoundingClientRect();
      return { x: r.left, y: r.top, w: r.width, h: r.height };
    },
  };

  // Offline play and home-screen install: the service worker keeps every file of the site.
  // A new version waits while this page runs the old one (see sw.js); it is taken at once
  // when it was already waiting as the page opened (the next start), else offered on the
  // home screen or the map, never mid-level.
  const update = document.getElementById("update");
  const kSafeScenes = [0, 1];  // home, level map
  let waiting = null;
  const take = (worker) => {
    navigator.serviceWorker.addEventListener("controllerchange", () => location.reload());
    worker.postMessage("take-update");
  };
  const offerAtASafeMoment = () => {
    const M = window.Module;
    const scene = M && M._velmora_active_scene ? M._velmora_active_scene() : -1;
    update.classList.toggle("shown", kSafeScenes.includes(scene));
  };
  update.querySelector("button").addEventListener("click", () => {
    update.classList.remove("shown");
    if (waiting) take(waiting);
  });
  if ("serviceWorker" in navigator && window.isSecureContext) window.addEventListener("load", () => {
    navigator.serviceWorker.register("sw.js").then((registration) => {
      const ready = (worker) => {
        if (!navigator.serviceWorker.controller) return;  // the first version: nothing to replace
        if (firstFrame === null) return take(worker);      // nothing played yet: the next start
        waiting = worker;
        offerAtASafeMoment();
        setInterval(offerAtASafeMoment, 500);
      };
      if (registration.waiting) ready(registration.waiting);
      registration.addEventListener("updatefound", () => {
        const worker = registration.installing;
        if (!worker) return;
        worker.addEventListener("statechange", () => {
          if (worker.state === "installed") ready(worker);
        });
      });
    }).catch((e) => console.warn("velmora: no offline copy: " + e));
  });
})();
