// Lays out the browser build as a static site:
//   node web/make_site.mjs WASM_DIR ICON_DIR OUT_DIR
// copies the page, the game (velmora.js, .wasm, .data) and the icons into OUT_DIR, writes
// the service worker with the list of files and a version made from their contents, and
// prints each file's size raw and compressed (gzip -9 and brotli), also kept in
// OUT_DIR/sizes.json.
import { createHash } from "node:crypto";
import { copyFileSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { dirname, join, relative } from "node:path";
import { fileURLToPath } from "node:url";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

const here = dirname(fileURLToPath(import.meta.url));

// Every file of a laid-out site, sorted, paths relative to it.
function siteFiles(outDir) {
  const files = [];
  const walk = (dir) => {
    for (const entry of readdirSync(dir, { withFileTypes: true }).sort((a, b) => a.name.localeCompare(b.name))) {
      const path = join(dir, entry.name);
      if (entry.isDirectory()) walk(path);
      else files.push(relative(outDir, path));
    }
  };
  walk(outDir);
  return files.filter((f) => f !== "sw.js" && f !== "sizes.json");
}

// Writes OUT_DIR/sw.js for the files there now, its version made from their contents (a
// changed file is a new version). Returns the files and the version. The browser test
// uses it to make a second version of a built site.
export function writeWorker(outDir) {
  const files = siteFiles(outDir);
  const hash = createHash("sha256");
  for (const f of files) hash.update(f).update(readFileSync(join(outDir, f)));
  const version = hash.digest("hex").slice(0, 16);
  const worker = readFileSync(join(here, "sw.js"), "utf8")
    .replace("@VERSION@", version)
    .replace("@FILES@", JSON.stringify(["./", ...files]));
  writeFileSync(join(outDir, "sw.js"), worker);
  return { files: [...files, "sw.js"], version };
}

function layOut(wasmDir, iconDir, outDir) {
  rmSync(outDir, { recursive: true, force: true });
  mkdirSync(join(outDir, "icons"), { recursive: true });
  for (const f of ["index.html", "page.css", "page.js", "manifest.webmanifest"]) copyFileSync(join(here, f), join(outDir, f));
  for (const f of ["velmora.js", "velmora.wasm", "velmora.data"]) copyFileSync(join(wasmDir, f), join(outDir, f));
  for (const f of readdirSync(iconDir).filter((n) => n.endsWith(".png"))) copyFileSync(join(iconDir, f), join(outDir, "icons", f));
  const { files } = writeWorker(outDir);

  const sizes = files.map((f) => {
    const data = readFileSync(join(outDir, f));
    return {
      file: f,
      raw: data.length,
      gzip: gzipSync(data, { level: 9 }).length,
      brotli: brotliCompressSync(data, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length,
    };
  });
  const total = sizes.reduce((t, s) => ({ raw: t.raw + s.raw, gzip: t.gzip + s.gzip, brotli: t.brotli + s.brotli }), { raw: 0, gzip: 0, brotli: 0 });
  writeFileSync(join(outDir, "sizes.json"), JSON.stringify({ files: sizes, total }, null, 2) + "\n");

  const kb = (n) => (n / 1024).toFixed(1).padStart(9);
  console.log("file".padEnd(28) + "raw KiB".padStart(9) + "gzip KiB".padStart(9) + "br KiB".padStart(9));
  for (const s of sizes) console.log(s.file.padEnd(28) + kb(s.raw) + kb(s.gzip) + kb(s.brotli));
  console.log("total".padEnd(28) + kb(total.raw) + kb(total.gzip) + kb(total.brotli));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [wasmDir, iconDir, outDir] = process.argv.slice(2);
  if (!outDir) {
    console.error("usage: node web/make_site.mjs WASM_DIR ICON_DIR OUT_DIR");
    process.exit(2);
  }
  layOut(wasmDir, iconDir, outDir);
}
