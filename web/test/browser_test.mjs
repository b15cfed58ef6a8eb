// The browser build played in Debian's chromium, headless, over the DevTools protocol,
// on a phone: landscape 844 x 390 at device pixel ratio 3 with touch, rendering through
// SwiftShader (no GPU, no display); and its main path again in Debian's firefox-esr,
// headless, over WebDriver BiDi. Every input is a real touch event; every check reads
// the game's state through the page's test hook (window.velmora), never pixels.
//
//   node web/test/browser_test.mjs [--site build-web] [--out build-web-test] [--measure]
//                                  [--only GROUP,...] [--trials N]
//
// The steps come in groups, each a function below (sessionSteps, touchSteps, ...); a
// group that fails stops at its failing step and the next group runs. --only runs the
// named groups. Each step saves a screenshot in the --out folder; results.json there has
// each step and the figures (bytes of the first load, the frame times from a shot's
// release to the clear panel, the browser storage's write times). --measure also opens
// the page five times in new browsers on new profiles for the time from navigation to
// the first frame. --trials sets the number of two-tab trials (default 20) and of
// closed-tab trials (default 10).
import { execFileSync } from "node:child_process";
import { cpSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, utimesSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import puppeteer from "puppeteer-core";
import { writeWorker } from "../make_site.mjs";
import { serve } from "../serve.mjs";

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? args[at + 1] : fallback;
};
const site = resolve(option("--site", "build-web"));
const out = resolve(option("--out", "build-web-test"));
const measure = args.includes("--measure");
const only = option("--only", "") ? option("--only", "").split(",") : null;
const trials = Number(option("--trials", "0")) || 0;
mkdirSync(out, { recursive: true });

const kPhone = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };
// The trials play many rounds: a smaller screen costs SwiftShader less and changes nothing they check.
const kSmallPhone = { ...kPhone, deviceScaleFactor: 1 };
const kStepTimeout = 30000;
const kUserAgent = "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36";

const which = (name) => {
  try {
    return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
  } catch {
    return null;
  }
};
const chromium = which("chromium");
const firefox = which("firefox-esr");
const browserArgs = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--autoplay-policy=user-gesture-required"];
// Chromium's sandbox cannot start as root (CI runs as root); everywhere else it stays on.
if (process.getuid && process.getuid() === 0) browserArgs.push("--no-sandbox");

const results = { steps: [], figures: {} };
let passed = 0, failed = 0;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function step(name, body) {
  const started = Date.now();
  try {
    await body();
    passed++;
    results.steps.push({ name, ok: true, ms: Date.now() - started });
    console.log(`ok    ${name}`);
  } catch (e) {
    failed++;
    results.steps.push({ name, ok: false, error: String(e && e.stack || e) });
    console.log(`FAIL  ${name}\n      ${String(e && e.message || e).split("\n").join("\n      ")}`);
    throw e;
  }
}

function check(condition, what) {
  if (!condition) throw new Error(what);
}

// --- helpers over the page ------------------------------------------------------------
const state = (page) => page.evaluate(() => window.velmora.state());
const shown = async (page, name) => (await state(page)).shown.includes(name);
async function until(page, what, test, timeout = kStepTimeout) {
  const deadline = Date.now() + timeout;
  let last;
  while (Date.now() < deadline) {
    last = await state(page).catch(() => null);
    if (last && test(last)) return last;
    await sleep(50);
  }
  throw new Error(`timed out waiting for ${what}; last state: scene ${last && last.scene}, shown ${last && JSON.stringify(last.shown)}`);
}
async function untilTrue(what, test, timeout = kStepTimeout) {
  const deadline = Date.now() + timeout;
  while (Date.now() < deadline) {
    if (await test().catch(() => false)) return;
    await sleep(50);
  }
  throw new Error(`timed out waiting for ${what}`);
}
// Two of the browser's frames, so the game has seen what was sent.
const frames = (page, n = 2) =>
  page.evaluate((n) => new Promise((done) => {
    const next = (left) => (left === 0 ? done() : requestAnimationFrame(() => next(left - 1)));
    next(n);
  }), n);
async function touchAt(page, x, y) {
  await page.touchscreen.touchStart(x, y);
  await frames(page);
  await page.touchscreen.touchEnd();
  await frames(page);
}
async function tap(page, name) {
  const r = await page.evaluate((n) => window.velmora.buttonRect(n), name);
  check(r && !r.error, `no tappable button ${name}: ${r && r.error}`);
  await touchAt(page, r.page.x + r.page.w / 2, r.page.y + r.page.h / 2);
}
const shot = (page, file) => page.screenshot({ path: join(out, file) });
// The state of SDL's audio context: "running" while it plays, "suspended" while the page
// is hidden. (Headless chromium lets sound start before any touch, so the wait for the
// first touch that a phone's browser imposes cannot be seen here.)
const audioState = (page) => page.evaluate(() => (window.Module.SDL2 && window.Module.SDL2.audioContext ? window.Module.SDL2.audioContext.state : null));
async function untilAudio(page, wanted) {
  await untilTrue(`the sound ${wanted}`, async () => (await audioState(page)) === wanted);
}
const framesRun = async (page) => (await page.evaluate(() => window.velmora.frameTimes())).frames;

async function phonePage(context, viewport = kPhone, newPageOptions = undefined) {
  const page = await context.newPage(newPageOptions);
  page.consoleLines = [];
  page.on("console", (m) => page.consoleLines.push(`${m.type()}: ${m.text()}`));
  page.on("pageerror", (e) => page.consoleLines.push(`pageerror: ${e.message}`));
  await page.emulate({ userAgent: kUserAgent, viewport });
  return page;
}
async function openGame(page, origin) {
  await page.goto(origin, { waitUntil: "load" });
  await page.evaluate(() => window.velmora.firstFrame());
}
// A reload back to the home screen, with the preferences read back.
async function reloadToHome(page, what) {
  await page.reload({ waitUntil: "load" });
  await page.evaluate(() => window.velmora.firstFrame());
  return until(page, what, (s) => s.scene === 0 && Object.keys(s.prefs).length > 0);
}
// From the home screen to the map, with `level`'s button up.
async function openMap(page, level) {
  await until(page, "the map button", (s) => s.shown.includes("OnAllLevels"));
  await tap(page, "OnAllLevels");
  await until(page, "the map", (s) => s.scene === 1 && s.shown.includes(String(level)));
}

// A level's stored solution: its one pull, in world units.
function storedShot(level) {
  const file = resolve(`content/solutions/level${String(level).padStart(2, "0")}.txt`);
  const m = /^shot (-?[\d.]+) (-?[\d.]+)$/m.exec(readFileSync(file, "utf8"));
  check(m, `${file} has no shot`);
  return { dx: Number(m[1]), dy: Number(m[2]) };
}

// A touch drag from the ball by the pull, over six frames; then the release unless told
// to hold, as a finger pulls the sling back and lets go.
async function pull(page, dx, dy, { release = true } = {}) {
  const ball = await page.evaluate(() => window.velmora.object("Skull"));
  check(ball && !ball.error, `no ball: ${ball && ball.error}`);
  const end = await page.evaluate((x, y) => window.velmora.worldToPage(x, y), ball.world.x + dx, ball.world.y + dy);
  await page.touchscreen.touchStart(ball.page.x, ball.page.y);
  await frames(page);
  for (let i = 1; i <= 6; i++) {
    await page.touchscreen.touchMove(ball.page.x + ((end.x - ball.page.x) * i) / 6, ball.page.y + ((end.y - ball.page.y) * i) / 6);
    await frames(page, 1);
  }
  if (release) await page.touchscreen.touchEnd();
  return ball;
}
// From the map: level `level` (not level 1, whose help comes first) ready to shoot.
async function startLevel(page, level) {
  await tap(page, String(level));
  await until(page, `level ${level}`, (s) => s.scene === level + 1 && s.shown.includes("Levelplay"));
  await tap(page, "Levelplay");
  await until(page, `level ${level} in play`, (s) => !s.shown.includes("Levelinfopop"));
  await frames(page, 10);
}
const ballAt = (page) => page.evaluate(() => window.velmora.object("Skull").world);

// The browser's storage, read and written as the game keeps it (web/browser_storage.js):
// database "velmora", store "files", one record a file.
const kOpenStorage = `(() => new Promise((done, fail) => {
  const r = indexedDB.open("velmora", 1);
  r.onupgradeneeded = () => { r.result.createObjectStore("files"); r.result.createObjectStore("meta"); };
  r.onsuccess = () => done(r.result);
  r.onerror = () => fail(r.error);
}))`;
async function putRecord(page, name, text) {
  await page.evaluate(async (open, name, text) => {
    const db = await eval(open)();
    await new Promise((done, fail) => {
      const tx = db.transaction("files", "readwrite");
      tx.objectStore("files").put(new TextEncoder().encode(text), name);
      tx.oncomplete = done;
      tx.onabort = () => fail(tx.error);
    });
    db.close();
  }, kOpenStorage, name, text);
}
async function getRecord(page, name) {
  return page.evaluate(async (open, name) => {
    const db = await eval(open)();
    const value = await new Promise((done, fail) => {
      const r = db.transaction("files").objectStore("files").get(name);
      r.onsuccess = () => done(r.result);
      r.onerror = () => fail(r.error);
    });
    db.close();
    return value ? new TextDecoder().decode(value) : null;
  }, kOpenStorage, name);
}
// The stored preferences as plain values, or null.
async function storedPrefs(page) {
  const text = await getRecord(page, "prefs.json");
  if (!text) return null;
  const values = JSON.parse(text).values;
  return Object.fromEntries(Object.entries(values).map(([k, v]) => [k, v.int ?? v.float ?? v.string]));
}
const prefsText = (values) => JSON.stringify({
  version: 1,
  values: Object.fromEntries(Object.entries(values).map(([k, v]) => [k, typeof v === "string" ? { string: v } : { int: v }])),
});
// A page of the site's origin that is not the game, to reach its storage with the game
// closed.
const fixturePage = async (context, origin) => {
  const page = await context.newPage();
  await page.goto(origin + "manifest.webmanifest");
  return page;
};
const storageWrites = [];
async function keepWriteTimes(page) {
  const times = await page.evaluate(() => (window.velmora ? window.velmora.storageWrites() : [])).catch(() => []);
  storageWrites.push(...times);
}

// --- the groups -----------------------------------------------------------------------

// A player's session from a fresh profile: the gift, level 1, a reload, a hidden page,
// the turn notice, a cancelled touch, the back button, offline, a broken save, a mouse.
async function sessionSteps({ browser, origin }) {
  const page = await phonePage(browser);
  // How often the page asks the browser to keep its storage for good.
  await page.evaluateOnNewDocument(() => {
    window.persistAsked = 0;
    if (navigator.storage && navigator.storage.persist) {
      const real = navigator.storage.persist.bind(navigator.storage);
      navigator.storage.persist = () => { window.persistAsked++; return real(); };
    }
  });
  const cdp = await page.createCDPSession();
  await cdp.send("Network.enable");
  const transfer = new Map();
  cdp.on("Network.loadingFinished", (e) => transfer.set(e.requestId, e.encodedDataLength));
  // A page before the game, for the back button to leave to.
  await page.goto("about:blank");

  await step("a fresh profile opens on the home screen", async () => {
    await openGame(page, origin);
    const s = await until(page, "the home screen", (s) => s.scene === 0 && s.shown.includes("CollectReward"));
    check(!("coins" in s.prefs) || s.prefs.coins === 0, `a new player has no coins (${s.prefs.coins})`);
    check(s.unsaved === false, "storage works: nothing unsaved");
    check((await page.evaluate(() => window.velmora.notice())) === null, "no storage notice");
    results.figures.firstLoadTransferBytes = [...transfer.values()].reduce((a, b) => a + b, 0);
    // The home screen's music, on a voice of the game's own mixer, which the browser's
    // audio keeps asking for samples.
    const before = await page.evaluate(() => window.velmora.audio());
    check(before.device, "the sound device opened");
    check(before.voices >= 1, `the music plays on a voice of the mixer (${before.voices} playing)`);
    await untilAudio(page, "running");
    const deadline = Date.now() + kStepTimeout;
    let after = before;
    while (after.framesMixed <= before.framesMixed + 4096 && Date.now() < deadline) {
      await new Promise((r) => setTimeout(r, 50));
      after = await page.evaluate(() => window.velmora.audio());
    }
    check(after.framesMixed > before.framesMixed + 4096, `the mixer feeds the browser (${before.framesMixed} then ${after.framesMixed} frames)`);
    await shot(page, "01-home.png");
  });

  let coins = 0;
  await step("the daily gift is collected", async () => {
    await tap(page, "CollectReward");
    const s = await until(page, "the gift's coins", (s) => (s.prefs.coins || 0) > 0 && !s.shown.includes("CollectReward"));
    coins = s.prefs.coins;
    await shot(page, "02-gift.png");
  });

  await step("the level map opens", async () => {
    await openMap(page, 1);
    await shot(page, "03-map.png");
  });

  await step("level 1 starts, its help pages turn, and a touch drag of the stored pull clears it", async () => {
    await tap(page, "1");
    const help = await until(page, "level 1's help", (s) => s.scene === 2 && s.shown.includes("OnHelp"));
    await shot(page, "04-help.png");
    // One tap a page: a touch that also counted as a mouse press would turn two.
    const pages = Number(/\/ (\d+)/.exec(help.texts.HelpPage0Count || "")?.[1]);
    check(pages > 1, `the help counts its pages (${help.texts.HelpPage0Count})`);
    let taps = 0;
    while (await shown(page, "OnHelp")) {
      check(taps < pages, `the help is still up after ${taps} taps on its ${pages} pages`);
      await tap(page, "OnHelp");
      taps++;
    }
    check(taps === pages, `${pages} help pages took ${taps} taps`);
    await until(page, "the info panel", (s) => s.shown.includes("Levelplay"));
    await tap(page, "Levelplay");
    await until(page, "the ball in the sling", (s) => !s.shown.includes("Levelinfopop"));
    await frames(page, 10);
    check((await page.evaluate(() => window.persistAsked)) === 0, "the browser is not asked to keep the save before a clear");
    const { dx, dy } = storedShot(1);
    await pull(page, dx, dy);
    const released = await framesRun(page);
    await sleep(450);
    await shot(page, "05-level-mid-shot.png");
    const s = await until(page, "the clear panel", (s) => s.shown.includes("LevelComplete"), 60000);
    check(s.prefs.levelReached === 2, `levelReached is 2 after the clear (${s.prefs.levelReached})`);
    // The frames from the release to the clear panel: the flight, the shatter, the wait.
    const times = await page.evaluate(() => window.velmora.frameTimes());
    const spread = (all) => {
      const ms = all.slice(-(times.frames - released)).sort((a, b) => a - b);
      const pick = (q) => ms[Math.min(ms.length - 1, Math.floor(q * ms.length))];
      return { frames: ms.length, median: pick(0.5), p95: pick(0.95), max: ms[ms.length - 1] };
    };
    results.figures.shotFrameWorkMs = spread(times.work);
    results.figures.shotFrameIntervalMs = spread(times.interval);
    // The stars come in one after another; one shot of three balls earns all three.
    const cleared = await until(page, "the three stars", (s) => s.prefs.star1 === 3);
    check(cleared.prefs.coins === coins + 10, `a clear pays 10 coins (${coins} -> ${cleared.prefs.coins})`);
    coins = cleared.prefs.coins;
    await untilTrue("the browser asked to keep the save after the first clear", async () =>
      (await page.evaluate(() => window.persistAsked)) === 1);
    await sleep(1500);
    await shot(page, "06-clear.png");
  });

  await step("a reload keeps levelReached 2 and the coins", async () => {
    const s = await reloadToHome(page, "the home screen again");
    check(s.prefs.levelReached === 2, `levelReached after the reload: ${s.prefs.levelReached}`);
    check(s.prefs.coins === coins, `coins after the reload: ${s.prefs.coins}, before: ${coins}`);
    await shot(page, "07-reloaded.png");
  });

  await step("hiding the page during a level pauses it", async () => {
    await openMap(page, 2);
    await startLevel(page, 2);
    const other = await browser.newPage();
    await other.bringToFront();
    check(await page.evaluate(() => document.hidden), "the game's page is hidden behind another tab");
    await untilAudio(page, "suspended");
    await other.close();
    await page.bringToFront();
    const s = await until(page, "the pause panel", (s) => s.shown.includes("LevelPausepop"));
    check(s.scene === 3, "still in level 2");
    await untilAudio(page, "running");
    await shot(page, "08-paused.png");
  });

  await turnNoticeSteps(page);
  await touchSteps(page);
  await backButtonSteps(page, origin);

  await step("once visited, the game starts with no network", async () => {
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.setOfflineMode(true);
    try {
      const s = await reloadToHome(page, "the home screen offline");
      check(s.prefs.levelReached === 3, `levelReached offline: ${s.prefs.levelReached}`);
      check(await page.evaluate(() => !!navigator.serviceWorker.controller), "the service worker serves the page");
      await shot(page, "10-offline.png");
    } finally {
      await page.setOfflineMode(false);
    }
  });

  await step("a broken save is kept aside and the game starts from defaults", async () => {
    await putRecord(page, "prefs.json", "junk{");
    let s = await reloadToHome(page, "the home screen after the broken save");
    const told = s.errors.find((e) => e.includes("prefs.json is broken"));
    check(told && /kept it as prefs\.json\.broken-\d+/.test(told), `the broken save is named and kept: ${JSON.stringify(s.errors)}`);
    check(!("levelReached" in s.prefs) && !s.prefs.coins, `defaults after the broken save: ${JSON.stringify(s.prefs)}`);
    await shot(page, "11-broken-save.png");
    // The kept copy is in the browser's storage too: it is there after one more reload.
    await reloadToHome(page, "the home screen once more");
    const files = await page.evaluate(() => window.Module.FS.readdir("/persist"));
    check(files.some((f) => /^prefs\.json\.broken-\d+$/.test(f)), `the kept copy outlives the page: ${files}`);
  });

  await step("a mouse click works as on a desktop browser", async () => {
    // The defaults again: the daily gift is up, and this time a mouse collects it.
    await until(page, "the daily gift", (s) => s.shown.includes("CollectReward"));
    const r = await page.evaluate(() => window.velmora.buttonRect("CollectReward"));
    check(r && !r.error, `no gift button: ${r && r.error}`);
    await page.mouse.click(r.page.x + r.page.w / 2, r.page.y + r.page.h / 2);
    await until(page, "the gift's coins by mouse", (s) => (s.prefs.coins || 0) > 0 && !s.shown.includes("CollectReward"));
  });
  await keepWriteTimes(page);
  writeFileSync(join(out, "console.log"), page.consoleLines.join("\n") + "\n");
}

// The phone held upright mid-level: the notice covers the game, nothing runs under it,
// and turned back the level waits behind its pause panel. (From the pause panel of the
// hidden-page step.)
async function turnNoticeSteps(page) {
  await step("held upright, the turn notice pauses the level; turned back, the pause panel waits", async () => {
    await tap(page, "Onreume");
    await until(page, "level 2 in play again", (s) => !s.shown.includes("LevelPausepop"));
    const { dx, dy } = storedShot(2);
    await pull(page, dx, dy);
    await frames(page, 3);
    const flying = await ballAt(page);
    await page.setViewport({ ...kPhone, width: kPhone.height, height: kPhone.width, isLandscape: false });
    await frames(page);
    check(await page.evaluate(() => window.velmora.turnNoticeShown()), "the turn notice is shown in portrait");
    await shot(page, "09-portrait.png");
    const before = await framesRun(page);
    await sleep(1500);
    check((await framesRun(page)) === before, `no frame runs under the notice (${(await framesRun(page)) - before} ran)`);
    const under = await state(page);
    check(under.prefs.levelReached === 2, "nothing was cleared under the notice");
    check(under.shown.includes("LevelPausepop"), "the level is paused under the notice");
    await page.setViewport(kPhone);
    await frames(page, 5);
    check(!(await page.evaluate(() => window.velmora.turnNoticeShown())), "the notice goes in landscape");
    const back = await until(page, "the pause panel after turning back", (s) => s.shown.includes("LevelPausepop"));
    check(back.scene === 3 && back.prefs.levelReached === 2, "still in level 2, not cleared");
    const ballBefore = await ballAt(page);
    await frames(page, 30);
    const ballAfter = await ballAt(page);
    check(ballAfter.x === ballBefore.x && ballAfter.y === ballBefore.y, `the ball stays where it was paused (${JSON.stringify(ballBefore)} -> ${JSON.stringify(ballAfter)})`);
    check(flying.x !== 0 || flying.y !== 0, "the ball was in flight");
    // Resumed, the flight goes on.
    await tap(page, "Onreume");
    await frames(page, 10);
    const later = await ballAt(page);
    check(later.x !== ballAfter.x || later.y !== ballAfter.y, "the flight goes on once resumed");
  });
}

// Touches the browser takes away mid-aim. (From level 2's clear panel.)
async function touchSteps(page) {
  // The touch was started on the page's own DevTools session (the driver's touchscreen):
  // the cancel must come on that one.
  const cdp = page._client();
  const aim = async () => {
    // A fresh start of level 2: retry from the clear panel, or from the pause panel.
    if (!(await shown(page, "LevelComplete"))) {
      await until(page, "the pause button", (s) => s.shown.includes("OnLevelPause"));
      await tap(page, "OnLevelPause");
      await until(page, "the pause panel", (s) => s.shown.includes("LevelPausepop"));
    }
    await tap(page, "onRetry");
    await until(page, "level 2 again", (s) => s.scene === 3 && s.shown.includes("Levelplay"));
    await tap(page, "Levelplay");
    await until(page, "level 2 in play", (s) => !s.shown.includes("Levelinfopop"));
    await frames(page, 10);
  };
  const expectBallBack = async (rest, what) => {
    await frames(page, 90);
    const s = await state(page);
    const at = await ballAt(page);
    check(at.x === rest.x && at.y === rest.y, `${what}: the ball is back at rest (${JSON.stringify(rest)} -> ${JSON.stringify(at)})`);
    check(s.counters.lifeTotal === 3, `${what}: no ball used (lifeTotal ${s.counters.lifeTotal})`);
    check(!s.shown.includes("LevelComplete"), `${what}: nothing cleared`);
  };
  await step("a touch the browser cancels mid-aim puts the ball back: no shot, no ball used", async () => {
    await aim();
    const rest = await ballAt(page);
    const { dx, dy } = storedShot(2);
    await pull(page, dx, dy, { release: false });
    const pulled = await ballAt(page);
    check(pulled.x !== rest.x, "the ball follows the pull");
    // What a system gesture does: touchcancel (and pointercancel) instead of touchend.
    await cdp.send("Input.dispatchTouchEvent", { type: "touchCancel", touchPoints: [] });
    // The driver's own record of the finger goes too (the browser has none left to lift).
    await page.touchscreen.touchEnd().catch(() => {});
    await expectBallBack(rest, "after touchcancel");
    // The next pull shoots as any other.
    await pull(page, dx, dy);
    await until(page, "the clear after a cancelled aim", (s) => s.shown.includes("LevelComplete"), 60000);
  });
  await step("a lost focus mid-aim puts the ball back", async () => {
    await aim();
    const rest = await ballAt(page);
    const { dx, dy } = storedShot(2);
    await pull(page, dx, dy, { release: false });
    await page.evaluate(() => window.dispatchEvent(new FocusEvent("blur")));
    await frames(page, 2);
    await page.touchscreen.touchEnd();
    await expectBallBack(rest, "after a lost focus");
  });
}

// The browser's back button as the phone's back key. (From level 2 in play.)
async function backButtonSteps(page, origin) {
  const back = async () => {
    await page.goBack({ timeout: 5000 }).catch(() => {});
    await frames(page, 3);
  };
  await step("the back button pauses a level, closes the pause panel, and goes back a screen", async () => {
    await until(page, "level 2 in play", (s) => s.scene === 3 && !s.shown.includes("Levelinfopop"));
    await back();
    await until(page, "the pause panel by the back button", (s) => s.shown.includes("LevelPausepop"));
    check(page.url() === origin, `still on the game (${page.url()})`);
    await back();
    await until(page, "the pause panel closed by the back button", (s) => !s.shown.includes("LevelPausepop"));
    await back();
    await until(page, "the pause panel again", (s) => s.shown.includes("LevelPausepop"));
    await tap(page, "OnHome");
    await until(page, "the home screen", (s) => s.scene === 0 && s.shown.includes("OnAllLevels"));
    await tap(page, "OnAllLevels");
    await until(page, "the map", (s) => s.scene === 1);
    await back();
    await until(page, "home by the back button", (s) => s.scene === 0 && s.shown.includes("OnAllLevels"));
    check(page.url() === origin, `still on the game (${page.url()})`);
  });
  await step("the back button on the home screen leaves the page, and forward comes back to the game", async () => {
    await page.goBack({ timeout: 10000 }).catch(() => {});
    await untilTrue("the page before the game", async () => page.url() === "about:blank", 10000);
    await page.goForward({ waitUntil: "load" });
    await page.evaluate(() => window.velmora.firstFrame());
    const s = await until(page, "the home screen after forward", (s) => s.scene === 0 && Object.keys(s.prefs).length > 0);
    check(s.prefs.levelReached === 3, `progress kept: levelReached ${s.prefs.levelReached}`);
  });
}

// Storage that is missing, refused or failing never stops the start.
async function storageSteps({ browser, origin }) {
  const cases = [
    ["no IndexedDB", () => { Object.defineProperty(window, "indexedDB", { value: undefined, configurable: true }); }],
    ["an IndexedDB that throws", () => {
      Object.defineProperty(window, "indexedDB", { get() { throw new DOMException("The operation is insecure.", "SecurityError"); }, configurable: true });
    }],
    ["an IndexedDB that refuses to open", () => {
      const open = IDBFactory.prototype.open;
      IDBFactory.prototype.open = function (name, version) {
        if (name !== "velmora") return open.call(this, name, version);
        const request = open.call(this, "velmora-refused-" + Math.random(), 1);
        request.addEventListener("upgradeneeded", () => request.transaction.abort());
        return request;
      };
    }],
  ];
  for (const [name, block] of cases) {
    await step(`${name}: the game starts, says once that progress can't be kept, and the dump says unsaved`, async () => {
      const context = await browser.createBrowserContext();
      try {
        const page = await phonePage(context);
        await page.evaluateOnNewDocument(block);
        await openGame(page, origin);
        const s = await until(page, "the home screen", (s) => s.scene === 0 && s.shown.includes("CollectReward"));
        check(s.unsaved === true, `unsaved is ${s.unsaved}`);
        check(s.errors.some((e) => e.includes("progress can't be kept in this browser")), `the log says why: ${JSON.stringify(s.errors)}`);
        check((await page.evaluate(() => window.velmora.notice())) === "Progress can't be saved in this browser", "the notice is up");
        await shot(page, `storage-${name.replace(/\W+/g, "-")}.png`);
        await tap(page, "CollectReward");
        const after = await until(page, "the gift's coins", (s) => (s.prefs.coins || 0) > 0);
        check(after.unsaved === true, "still unsaved after a change");
      } finally {
        await context.close();
      }
    });
  }
  await step("a failing write is said once, tried again every few seconds, and unsaved turns false once it works", async () => {
    const context = await browser.createBrowserContext();
    try {
      const page = await phonePage(context);
      await page.evaluateOnNewDocument(() => {
        window.failWrites = false;
        const put = IDBObjectStore.prototype.put;
        IDBObjectStore.prototype.put = function (...a) {
          if (window.failWrites) throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
          return put.apply(this, a);
        };
      });
      await openGame(page, origin);
      await until(page, "the home screen", (s) => s.scene === 0 && s.shown.includes("CollectReward"));
      await page.evaluate(() => { window.failWrites = true; });
      await tap(page, "CollectReward");
      await until(page, "unsaved after the failed write", (s) => s.unsaved === true);
      check((await page.evaluate(() => window.velmora.notice())) === "Progress can't be saved in this browser", "the notice is up");
      const failing = await until(page, "the gift's coins", (s) => (s.prefs.coins || 0) > 0 && !s.shown.includes("CollectReward"));
      await sleep(500);
      const coins = (await state(page)).prefs.coins;
      check(failing.errors.filter((e) => e.includes("saving to the browser's storage failed")).length === 1, `said once: ${JSON.stringify(failing.errors)}`);
      await sleep(7000);  // two retries, still failing
      const still = await state(page);
      check(still.unsaved === true && still.errors.filter((e) => e.includes("failed")).length === 1, "still failing, said once");
      await page.evaluate(() => { window.failWrites = false; });
      const works = await until(page, "the retry's success", (s) => s.unsaved === false, 8000);
      check(works.log.some((l) => l.includes("works again")), "the log says it works again");
      const fixture = await fixturePage(context, origin);
      const stored = await storedPrefs(fixture);
      check(stored && stored.coins === coins, `the retried write kept the coins: ${JSON.stringify(stored)}`);
    } finally {
      await context.close();
    }
  });
}

// A tab closed 50 ms after a clear keeps the clear.
async function closedTabTrials({ browser, origin }) {
  const count = trials || 10;
  let kept = 0;
  await step(`a tab closed 50 ms after a clear keeps it (${count} trials)`, async () => {
    const context = await browser.createBrowserContext();
    try {
      const fixture = await fixturePage(context, origin);
      const lost = [];
      for (let i = 0; i < count; i++) {
        await putRecord(fixture, "prefs.json", prefsText({ levelReached: 2, star1: 3, coins: 110 }));
        const page = await phonePage(context, kSmallPhone);
        await openGame(page, origin);
        const home = await until(page, "the home screen", (s) => s.scene === 0 && s.shown.includes("OnAllLevels"));
        if (home.shown.includes("CollectReward")) {
          await tap(page, "CollectReward");
          await until(page, "the gift collected", (s) => !s.shown.includes("CollectReward"));
        }
        const coins = (await state(page)).prefs.coins;
        await openMap(page, 2);
        await startLevel(page, 2);
        const { dx, dy } = storedShot(2);
        await pull(page, dx, dy);
        // The clear's last change (the stars come in one after another, the coins with
        // them), seen from inside the page on its frame; then 50 ms, and the tab goes.
        await page.evaluate((coins) => new Promise((done) => {
          const look = () => {
            const p = window.velmora.state().prefs;
            if (p.levelReached === 3 && p.star2 === 3 && p.coins === coins + 10) done();
            else requestAnimationFrame(look);
          };
          look();
        }), coins);
        await sleep(50);
        await keepWriteTimes(page);
        await page.close();
        const stored = await storedPrefs(fixture);
        if (stored && stored.levelReached === 3 && stored.star2 === 3 && stored.coins === coins + 10) kept++;
        else lost.push(`trial ${i + 1}: ${JSON.stringify(stored)}`);
      }
      results.figures.closedTabTrials = { kept, of: count };
      console.log(`      kept ${kept}/${count}`);
      check(kept === count, `lost: ${lost.join("; ")}`);
    } finally {
      await context.close();
    }
  });
}

// Two tabs on one save: tab B, opened first, buys a ball while tab A clears level 2;
// both keep what they did (the clear, its stars and coins, the ball, its price).
async function twoTabTrials({ browser, origin }) {
  const count = trials || 20;
  await step(`two tabs on one save keep every clear and every purchase (${count} trials)`, async () => {
    const context = await browser.createBrowserContext();
    try {
      const fixture = await fixturePage(context, origin);
      // A gift time from a collected gift, so that neither tab is offered one.
      const first = await phonePage(context, kSmallPhone);
      await openGame(first, origin);
      await until(first, "the daily gift", (s) => s.shown.includes("CollectReward"));
      await tap(first, "CollectReward");
      const giftTime = (await until(first, "the gift collected", (s) => !!s.prefs.QUARN_NEXT_DAILY_REWARD_TIME)).prefs.QUARN_NEXT_DAILY_REWARD_TIME;
      await first.close();
      const start = { levelReached: 2, star1: 3, coins: 110, QUARN_NEXT_DAILY_REWARD_TIME: giftTime };
      const { dx, dy } = storedShot(2);
      const lost = [];
      let kept = 0;
      for (let i = 0; i < count; i++) {
        const began = Date.now();
        await putRecord(fixture, "prefs.json", prefsText(start));
        // Each tab in a window of its own: both are shown, both run.
        const b = await phonePage(context, kSmallPhone, { type: "window" });
        await openGame(b, origin);
        await until(b, "tab B's home screen", (s) => s.scene === 0 && s.shown.includes("Onstore") && !s.shown.includes("CollectReward"));
        await tap(b, "Onstore");
        await until(b, "the store", (s) => s.shown.includes("2"));
        const a = await phonePage(context, kSmallPhone, { type: "window" });
        await openGame(a, origin);
        await openMap(a, 2);
        await startLevel(a, 2);
        await pull(a, dx, dy);
        // Half the trials buy during the flight, half right as the clear is written.
        if (i % 2 === 1) await until(a, "the clear", (s) => s.prefs.levelReached === 3, 60000);
        await tap(b, "2");
        await until(b, "the ball bought", (s) => s.prefs.ball2 === "isAvailable");
        await until(a, "the clear and its stars", (s) => s.prefs.star2 === 3 && s.shown.includes("LevelComplete"), 60000);
        await sleep(400);
        await keepWriteTimes(a);
        await keepWriteTimes(b);
        await a.close();
        await b.close();
        const stored = await storedPrefs(fixture);
        const ok = stored && stored.levelReached === 3 && stored.star2 === 3 && stored.ball2 === "isAvailable" && stored.coins === 20;
        if (ok) kept++;
        else lost.push(`trial ${i + 1}: ${JSON.stringify(stored)}`);
        console.log(`      trial ${i + 1}: ${ok ? "kept" : "LOST"} (${((Date.now() - began) / 1000).toFixed(1)} s)`);
      }
      results.figures.twoTabTrials = { kept, of: count };
      console.log(`      kept ${kept}/${count}`);
      check(kept === count, `lost: ${lost.join("; ")}`);
    } finally {
      await context.close();
    }
  });
}

// A new version reaches a returning player on an ordinary static host.
async function updateSteps({ browser }) {
  const day = 24 * 3600 * 1000;
  const datedCopy = (dir, ageMs) => {
    const at = new Date(Date.now() - ageMs);
    for (const f of readdirSync(dir, { recursive: true })) {
      const p = join(dir, f);
      utimesSync(p, at, at);
    }
  };
  const work = mkdtempSync(join(tmpdir(), "velmora-versions-"));
  const v1 = join(work, "v1"), v2 = join(work, "v2");
  cpSync(site, v1, { recursive: true });
  cpSync(site, v2, { recursive: true });
  // The second version: another velmora.js (it says which it is), a new worker.
  writeFileSync(join(v2, "velmora.js"), readFileSync(join(v2, "velmora.js"), "utf8") + "\nwindow.velmoraBuildMark = \"v2\";\n");
  const { version: v2Version } = writeWorker(v2);
  datedCopy(v1, 30 * day);
  datedCopy(v2, 10 * day);
  const mark = (page) => page.evaluate(() => window.velmoraBuildMark || "v1");
  try {
    for (const host of ["static", "max-age"]) {
      const server = await serve(v1, 0, host);
      const origin = `http://127.0.0.1:${server.address().port}/`;
      const context = await browser.createBrowserContext();
      try {
        let coins = 0;
        await step(`${host} host: a first visit keeps the site and the gift`, async () => {
          const page = await phonePage(context, kSmallPhone);
          await openGame(page, origin);
          await page.evaluate(() => navigator.serviceWorker.ready);
          await until(page, "the home screen", (s) => s.scene === 0 && s.shown.includes("CollectReward"));
          await tap(page, "CollectReward");
          coins = (await until(page, "the gift's coins", (s) => (s.prefs.coins || 0) > 0)).prefs.coins;
          await sleep(300);
          await page.close();
        });
        server.site.dir = resolve(v2);  // the deploy
        if (host === "static") {
          await step(`${host} host: the returning player is offered the new version on the home screen and map only, and gets it at the next start`, async () => {
            const page = await phonePage(context, kSmallPhone);
            await openGame(page, origin);
            check((await mark(page)) === "v1", "the old version still runs this visit");
            await untilTrue("the update notice on the home screen", async () => !!(await page.evaluate(() => window.velmora.updateButton())));
            await openMap(page, 1);
            check(!!(await page.evaluate(() => window.velmora.updateButton())), "offered on the map");
            await tap(page, "1");
            await until(page, "level 1", (s) => s.scene === 2);
            await sleep(700);
            check(!(await page.evaluate(() => window.velmora.updateButton())), "never offered mid-level");
            await shot(page, `update-${host}-level.png`);
            await page.close();
            const next = await phonePage(context, kSmallPhone);
            await openGame(next, origin);
            await untilTrue("the new version at the next start", async () => (await mark(next)) === "v2", 15000);
            await next.evaluate(() => window.velmora.firstFrame());
            const s = await until(next, "the home screen", (s) => s.scene === 0 && Object.keys(s.prefs).length > 0);
            check(s.prefs.coins === coins, `progress kept: coins ${s.prefs.coins}, was ${coins}`);
            const caches = await next.evaluate(() => caches.keys());
            check(caches.includes("velmora-" + v2Version) && caches.length === 1, `the new version alone is kept: ${caches}`);
            await next.close();
          });
        } else {
          await step(`${host} host: the returning player restarts into the new version from its notice`, async () => {
            const page = await phonePage(context, kSmallPhone);
            await openGame(page, origin);
            check((await mark(page)) === "v1", "the old version still runs this visit");
            await untilTrue("the update notice", async () => !!(await page.evaluate(() => window.velmora.updateButton())));
            await shot(page, `update-${host}-notice.png`);
            const r = await page.evaluate(() => window.velmora.updateButton());
            await touchAt(page, r.x + r.w / 2, r.y + r.h / 2).catch(() => {});  // the page reloads under it
            await untilTrue("the new version after the restart", async () => (await mark(page)) === "v2", 15000);
            await untilTrue("the game's first frame", () => page.evaluate(() => window.velmora.firstFrame().then(() => true)));
            const s = await until(page, "the home screen", (s) => s.scene === 0 && Object.keys(s.prefs).length > 0);
            check(s.prefs.coins === coins, `progress kept: coins ${s.prefs.coins}, was ${coins}`);
            await page.close();
          });
        }
      } finally {
        await context.close();
        server.close();
      }
    }
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
}

// Without WebGL: the software fallback fills the letterboxed canvas at DPR 3 and a tap on
// what is drawn reaches it.
async function noWebGlSteps({ origin }) {
  const profile = mkdtempSync(join(tmpdir(), "velmora-browser-"));
  const plain = await puppeteer.launch({ executablePath: chromium, headless: true, args: [...browserArgs, "--disable-webgl", "--disable-3d-apis"], userDataDir: profile });
  try {
    await step("without WebGL the software picture fills the canvas at DPR 3 and a tap on COLLECT collects", async () => {
      const page = await phonePage(plain);
      await openGame(page, origin);
      const s = await until(page, "the home screen", (s) => s.scene === 0 && s.shown.includes("CollectReward"));
      check(s.log.some((l) => l.includes("no accelerated renderer")), "the software renderer draws");
      const canvas = await page.evaluate(() => {
        const c = document.getElementById("canvas"), box = c.getBoundingClientRect();
        return { w: c.width, h: c.height, cssW: box.width, cssH: box.height };
      });
      check(canvas.w === Math.round(canvas.cssW) && canvas.h === Math.round(canvas.cssH), `the software picture covers the canvas: ${JSON.stringify(canvas)}`);
      await sleep(500);
      await shot(page, "no-webgl-home.png");
      await tap(page, "CollectReward");
      await until(page, "the gift's coins", (s) => (s.prefs.coins || 0) > 0 && !s.shown.includes("CollectReward"));
    });
  } finally {
    await plain.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

// The session's main path in Firefox ESR, driven over WebDriver BiDi.
async function firefoxSteps({ origin }) {
  if (!firefox) throw new Error("firefox-esr is not installed (./dev installs it)");
  const profile = mkdtempSync(join(tmpdir(), "velmora-firefox-"));
  const fx = await puppeteer.launch({
    browser: "firefox", executablePath: firefox, headless: true, userDataDir: profile,
    extraPrefsFirefox: { "dom.w3c_touch_events.enabled": 1, "media.autoplay.default": 0 },
  });
  try {
    const page = await fx.newPage();
    await page.setViewport(kPhone);
    let coins = 0;
    await step("firefox: a fresh profile opens on the home screen and a touch collects the gift", async () => {
      await openGame(page, origin);
      await until(page, "the home screen", (s) => s.scene === 0 && s.shown.includes("CollectReward"));
      await sleep(500);
      await shot(page, "firefox-01-home.png");
      await tap(page, "CollectReward");
      coins = (await until(page, "the gift's coins", (s) => (s.prefs.coins || 0) > 0 && !s.shown.includes("CollectReward"))).prefs.coins;
    });
    await step("firefox: level 1's help turns and the stored pull clears it", async () => {
      await openMap(page, 1);
      await tap(page, "1");
      await until(page, "level 1's help", (s) => s.scene === 2 && s.shown.includes("OnHelp"));
      for (let taps = 0; await shown(page, "OnHelp"); taps++) {
        check(taps < 10, "the help does not turn");
        await tap(page, "OnHelp");
      }
      await until(page, "the info panel", (s) => s.shown.includes("Levelplay"));
      await tap(page, "Levelplay");
      await until(page, "the ball in the sling", (s) => !s.shown.includes("Levelinfopop"));
      await frames(page, 10);
      const { dx, dy } = storedShot(1);
      await pull(page, dx, dy);
      const s = await until(page, "the clear panel", (s) => s.shown.includes("LevelComplete"), 60000);
      check(s.prefs.levelReached === 2, `levelReached is 2 (${s.prefs.levelReached})`);
      await sleep(1500);
      await shot(page, "firefox-02-clear.png");
    });
    await step("firefox: a reload keeps the clear and the coins", async () => {
      const s = await reloadToHome(page, "the home screen again");
      check(s.prefs.levelReached === 2 && s.prefs.coins === coins + 10, `after the reload: ${JSON.stringify(s.prefs)}`);
      check(s.unsaved === false, "nothing unsaved");
    });
  } finally {
    await fx.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

async function measureSteps({ origin }) {
  // A first visit each time: a new browser on a new profile, nothing cached.
  await step("start-up figures", async () => {
    const starts = [];
    for (let i = 0; i < 5; i++) {
      const dir = mkdtempSync(join(tmpdir(), "velmora-browser-"));
      const fresh = await puppeteer.launch({ executablePath: chromium, headless: true, args: browserArgs, userDataDir: dir });
      try {
        const p = (await fresh.pages())[0] || (await fresh.newPage());
        await p.emulate({ viewport: kPhone, userAgent: await p.browser().userAgent() });
        await p.goto(origin, { waitUntil: "load" });
        // performance.now() counts from the navigation's start.
        starts.push(await p.evaluate(() => window.velmora.firstFrame()));
      } finally {
        await fresh.close();
        rmSync(dir, { recursive: true, force: true });
      }
    }
    const sorted = starts.slice().sort((a, b) => a - b);
    results.figures.navigationToFirstFrameMs = { runs: starts, median: sorted[2] };
    console.log(`      navigation -> first frame: median ${sorted[2].toFixed(0)} ms of ${starts.map((t) => t.toFixed(0)).join(", ")}`);
  });
}

// --- the run --------------------------------------------------------------------------
const groups = [
  ["session", sessionSteps],
  ["storage", storageSteps],
  ["closed-tab", closedTabTrials],
  ["two-tabs", twoTabTrials],
  ["update", updateSteps],
  ["no-webgl", noWebGlSteps],
  ["firefox", firefoxSteps],
];
if (measure) groups.push(["measure", measureSteps]);

const server = await serve(site, 0);
const origin = `http://127.0.0.1:${server.address().port}/`;
const profile = mkdtempSync(join(tmpdir(), "velmora-browser-"));
let browser = null;
try {
  browser = await puppeteer.launch({ executablePath: chromium, headless: true, args: browserArgs, userDataDir: profile });
  for (const [name, run] of groups) {
    if (only && !only.includes(name)) continue;
    try {
      await run({ browser, origin });
    } catch (e) {
      // The failing step is recorded; the other groups still run.
      if (!results.steps.length || results.steps[results.steps.length - 1].ok) {
        failed++;
        results.steps.push({ name: `${name}: set-up`, ok: false, error: String(e && e.stack || e) });
        console.log(`FAIL  ${name}: set-up\n      ${String(e && e.message || e)}`);
      }
    }
  }
} finally {
  if (browser) await browser.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
  if (storageWrites.length) {
    const ms = storageWrites.slice().sort((a, b) => a - b);
    results.figures.storageWriteMs = { writes: ms.length, median: ms[Math.floor(ms.length / 2)], max: ms[ms.length - 1] };
    console.log(`      browser storage writes: ${ms.length}, median ${results.figures.storageWriteMs.median.toFixed(1)} ms, max ${results.figures.storageWriteMs.max.toFixed(1)} ms`);
  }
  writeFileSync(join(out, "results.json"), JSON.stringify(results, null, 2) + "\n");
}
console.log(`browser: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
