// Serves the browser build on this machine only:
//   node web/serve.mjs [DIR] [--port N] [--host dev|static|max-age]
// (DIR defaults to build-web, port to 8080). Files go out gzip-compressed when the
// browser accepts it, as a real host would send them. Listens on 127.0.0.1 alone;
// nothing outside this machine can reach it.
//
// How the files are sent (--host):
//   dev      "Cache-Control: no-cache" (the default): every load asks again
//   static   as an ordinary static host: ETag and Last-Modified (the file's date), no
//            Cache-Control, a 304 to a request that already has the file; the browser
//            may then keep a file for a while without asking (heuristic freshness)
//   max-age  the same with "Cache-Control: max-age=600"
import { createHash } from "node:crypto";
import { readFile, stat } from "node:fs/promises";
import { createServer } from "node:http";
import { extname, join, normalize, resolve, sep } from "node:path";
import { gzipSync } from "node:zlib";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8", ".wasm": "application/wasm", ".data": "application/octet-stream",
  ".png": "image/png", ".json": "application/json", ".webmanifest": "application/manifest+json",
};
export const kHosts = ["dev", "static", "max-age"];

// The server's `site` may be changed while it runs ({dir, host}): a new deploy on the same
// address. Every request is counted in `requests` (path -> answers: 200 or 304).
export function serve(dir, listenPort = 8080, host = "dev") {
  const compressed = new Map();
  const site = { dir: resolve(dir), host };
  const requests = new Map();
  const server = createServer(async (req, res) => {
    try {
      const root = site.dir;
      const path = decodeURIComponent(new URL(req.url, "http://localhost").pathname);
      const file = normalize(join(root, path.endsWith("/") ? path + "index.html" : path));
      if (file !== root && !file.startsWith(root + sep)) throw Object.assign(new Error("outside"), { code: "ENOENT" });
      const [body, info] = await Promise.all([readFile(file), stat(file)]);
      const headers = { "Content-Type": types[extname(file)] || "application/octet-stream" };
      const count = (code) => {
        const seen = requests.get(path) || [];
        seen.push(code);
        requests.set(path, seen);
      };
      if (site.host === "dev") {
        headers["Cache-Control"] = "no-cache";
      } else {
        const etag = '"' + createHash("sha1").update(body).digest("hex").slice(0, 20) + '"';
        headers.ETag = etag;
        headers["Last-Modified"] = info.mtime.toUTCString();
        if (site.host === "max-age") headers["Cache-Control"] = "max-age=600";
        const since = Date.parse(req.headers["if-modified-since"] || "");
        const match = req.headers["if-none-match"];
        if (match ? match === etag : !Number.isNaN(since) && Math.floor(info.mtime.getTime() / 1000) <= since / 1000) {
          count(304);
          res.writeHead(304, headers).end();
          return;
        }
      }
      count(200);
      if (/\bgzip\b/.test(req.headers["accept-encoding"] || "")) {
        const key = file + ":" + info.mtimeMs + ":" + body.length;
        if (!compressed.has(key)) compressed.set(key, gzipSync(body, { level: 9 }));
        headers["Content-Encoding"] = "gzip";
        res.writeHead(200, headers).end(compressed.get(key));
      } else {
        res.writeHead(200, headers).end(body);
      }
    } catch (e) {
      res.writeHead(e.code === "ENOENT" || e.code === "EISDIR" ? 404 : 500).end();
    }
  });
  server.site = site;
  server.requests = requests;
  return new Promise((ready) => server.listen(listenPort, "127.0.0.1", () => ready(server)));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const args = process.argv.slice(2);
  const take = (name, fallback) => {
    const at = args.indexOf(name);
    return at >= 0 ? args.splice(at, 2)[1] : fallback;
  };
  const port = Number(take("--port", 8080));
  const host = take("--host", "dev");
  if (!kHosts.includes(host)) {
    console.error(`web/serve.mjs: --host is one of ${kHosts.join(", ")}, not ${host}`);
    process.exit(2);
  }
  const root = resolve(args[0] || "build-web");
  const server = await serve(root, port, host);
  console.log(`Velmora on http://127.0.0.1:${server.address().port}/ (serving ${root} as a ${host} host; Ctrl+C stops)`);
}
