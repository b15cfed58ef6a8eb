// The browser build played in Debian's chromium, headless, over the DevTools protocol,
// on a phone: landscape 844 x 390 at device pixel ratio 3 with touch, rendering through
// SwiftShader (no GPU, no display). Every input is a real touch event; every check reads
// the game's state through the page's test hook (window.velmora), never pixels.
//
//   node web/test/browser_test.mjs [--site build-web] [--out build-web-test] [--measure]
//
// Each step saves a screenshot in the --out folder; results.json there has each step and
// the figures (bytes of the first load, the frame times from a shot's release to the
// clear panel). --measure also opens the page five times in new browsers on new profiles
// for the time from navigation to the first frame.
import { execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import puppeteer from "puppeteer-core";
import { serve } from "../serve.mjs";

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? args[at + 1] : fallback;
};
const site = resolve(option("--site", "build-web"));
const out = resolve(option("--out", "build-web-test"));
const measure = args.includes("--measure");
mkdirSync(out, { recursive: true });

const kPhone = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };
const kStepTimeout = 30000;

const chromium = execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();
const browserArgs = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--autoplay-policy=user-gesture-required"];
// Chromium's sandbox cannot start as root (CI runs as root); everywhere else it stays on.
if (process.getuid && process.getuid() === 0) browserArgs.push("--no-sandbox");

const results = { steps: [], figures: {} };
let passed = 0, failed = 0;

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

const server = await serve(site, 0);
const origin = `http://127.0.0.1:${server.address().port}/`;
const profile = mkdtempSync(join(tmpdir(), "velmora-browser-"));
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args: browserArgs, userDataDir: profile });

// --- helpers over the page ------------------------------------------------------------
const state = (page) => page.evaluate(() => window.velmora.state());
const shown = async (page, name) => (await state(page)).shown.includes(name);
async function until(page, what, test, timeout = kStepTimeout) {
  const deadline = Date.now() + timeout;
  let last;
  while (Date.now() < deadline) {
    last = await state(page).catch(() => null);
    if (last && test(last)) return last;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`timed out waiting for ${what}; last state: scene ${last && last.scene}, shown ${last && JSON.stringify(last.shown)}`);
}
// Two of the browser's frames, so the game has seen what was sent.
const frames = (page, n = 2) =>
  page.evaluate((n) => new Promise((done) => {
    const next = (left) => (left === 0 ? done() : requestAnimationFrame(() => next(left - 1)));
    next(n);
  }), n);
async function tap(page, name) {
  const r = await page.evaluate((n) => window.velmora.buttonRect(n), name);
  check(r && !r.error, `no tappable button ${name}: ${r && r.error}`);
  const x = r.page.x + r.page.w / 2, y = r.page.y + r.page.h / 2;
  await page.touchscreen.touchStart(x, y);
  await frames(page);
  await page.touchscreen.touchEnd();
  await frames(page);
}
const shot = (page, file) => page.screenshot({ path: join(out, file) });
// The state of SDL's audio context: "running" while it plays, "suspended" while the page
// is hidden. (Headless chromium lets sound start before any touch, so the wait for the
// first touch that a phone's browser imposes cannot be seen here.)
const audioState = (page) => page.evaluate(() => (window.Module.SDL2 && window.Module.SDL2.audioContext ? window.Module.SDL2.audioContext.state : null));
async function untilAudio(page, wanted) {
  const deadline = Date.now() + kStepTimeout;
  let last;
  while (Date.now() < deadline) {
    if ((last = await audioState(page)) === wanted) return;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`the sound stays ${last}, not ${wanted}`);
}

async function openGame(page) {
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

// The stored solution of level 1: its help pages and its one pull, in world units.
function levelOneSolution() {
  const text = execFileSync("cat", [resolve("content/solutions/level01.txt")], { encoding: "utf8" });
  const m = /^shot (-?[\d.]+) (-?[\d.]+)$/m.exec(text);
  check(m, "content/solutions/level01.txt has no shot");
  return { dx: Number(m[1]), dy: Number(m[2]) };
}

// A touch drag from the ball by the pull, over six frames, then the release, as a finger
// pulls the sling back and lets go.
async function pull(page, dx, dy) {
  const ball = await page.evaluate(() => window.velmora.object("Skull"));
  check(ball && !ball.error, `no ball: ${ball && ball.error}`);
  const end = await page.evaluate((x, y) => window.velmora.worldToPage(x, y), ball.world.x + dx, ball.world.y + dy);
  await page.touchscreen.touchStart(ball.page.x, ball.page.y);
  await frames(page);
  for (let i = 1; i <= 6; i++) {
    await page.touchscreen.touchMove(ball.page.x + ((end.x - ball.page.x) * i) / 6, ball.page.y + ((end.y - ball.page.y) * i) / 6);
    await frames(page, 1);
  }
  await page.touchscreen.touchEnd();
}

let exitCode = 0;
try {
  const page = await browser.newPage();
  const consoleLines = [];
  page.on("console", (m) => consoleLines.push(`${m.type()}: ${m.text()}`));
  page.on("pageerror", (e) => consoleLines.push(`pageerror: ${e.message}`));
  await page.emulate({
    userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36",
    viewport: kPhone,
  });
  const cdp = await page.createCDPSession();
  await cdp.send("Network.enable");
  const transfer = new Map();
  cdp.on("Network.loadingFinished", (e) => transfer.set(e.requestId, e.encodedDataLength));

  await step("a fresh profile opens on the home screen", async () => {
    await openGame(page);
    const s = await until(page, "the home screen", (s) => s.scene === 0 && s.shown.includes("CollectReward"));
    check(!("coins" in s.prefs) || s.prefs.coins === 0, `a new player has no coins (${s.prefs.coins})`);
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
    const { dx, dy } = levelOneSolution();
    await pull(page, dx, dy);
    const released = (await page.evaluate(() => window.velmora.frameTimes())).frames;
    await new Promise((r) => setTimeout(r, 450));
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
    await new Promise((r) => setTimeout(r, 1500));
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
    await tap(page, "2");
    await until(page, "level 2", (s) => s.scene === 3 && s.shown.includes("Levelplay"));
    await tap(page, "Levelplay");
    await until(page, "level 2 in play", (s) => !s.shown.includes("Levelinfopop"));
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

  await step("held upright, the phone shows the turn notice", async () => {
    await page.setViewport({ ...kPhone, width: kPhone.height, height: kPhone.width, isLandscape: false });
    await frames(page);
    check(await page.evaluate(() => window.velmora.turnNoticeShown()), "the turn notice is shown in portrait");
    await shot(page, "09-portrait.png");
    await page.setViewport(kPhone);
    await frames(page);
    check(!(await page.evaluate(() => window.velmora.turnNoticeShown())), "the notice goes in landscape");
  });

  await step("once visited, the game starts with no network", async () => {
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.setOfflineMode(true);
    try {
      const s = await reloadToHome(page, "the home screen offline");
      check(s.prefs.levelReached === 2, `levelReached offline: ${s.prefs.levelReached}`);
      check(await page.evaluate(() => !!navigator.serviceWorker.controller), "the service worker serves the page");
      await shot(page, "10-offline.png");
    } finally {
      await page.setOfflineMode(false);
    }
  });

  await step("a broken save is kept aside and the game starts from defaults", async () => {
    // The saved preferences overwritten with junk, in the browser's own storage.
    await page.evaluate(() => new Promise((done, fail) => {
      window.Module.FS.writeFile("/persist/prefs.json", "junk{");
      window.Module.FS.syncfs(false, (err) => (err ? fail(err) : done()));
    }));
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

  if (measure) {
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
  writeFileSync(join(out, "console.log"), consoleLines.join("\n") + "\n");
} catch (e) {
  exitCode = 1;
} finally {
  await browser.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
  writeFileSync(join(out, "results.json"), JSON.stringify(results, null, 2) + "\n");
}
console.log(`browser: ${passed} passed, ${failed} failed`);
process.exit(exitCode || (failed ? 1 : 0));
