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
    onFirstFrame: () => {
      firstFrame = performance.now();
      showProgress(1);
      loading.classList.add("done");
      firstFrameWaiters.splice(0).forEach((resolve) => resolve(firstFrame));
    },
  };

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
  };

  // Offline play and home-screen install: the service worker keeps every file of the site.
  if ("serviceWorker" in navigator && window.isSecureContext) {
    window.addEventListener("load", () => {
      navigator.serviceWorker.register("sw.js").catch((e) => console.warn("velmora: no offline copy: " + e));
    });
  }
})();
