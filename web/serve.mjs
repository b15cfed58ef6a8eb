// Serves the browser build on this machine only:
//   node web/serve.mjs [DIR] [--port N]     (DIR defaults to build-web, port to 8080)
// Files go out gzip-compressed when the browser accepts it, as a real host would send
// them. Listens on 127.0.0.1 alone; nothing outside this machine can reach it.
import { readFile } from "node:fs/promises";
import { createServer } from "node:http";
import { extname, join, normalize, resolve, sep } from "node:path";
import { gzipSync } from "node:zlib";

const args = process.argv.slice(2);
const portAt = args.indexOf("--port");
const port = portAt >= 0 ? Number(args.splice(portAt, 2)[1]) : 8080;
const root = resolve(args[0] || "build-web");
const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8", ".wasm": "application/wasm", ".data": "application/octet-stream",
  ".png": "image/png", ".json": "application/json", ".webmanifest": "application/manifest+json",
};
const compressed = new Map();

export function serve(dir = root, listenPort = port) {
  const server = createServer(async (req, res) => {
    try {
      const path = decodeURIComponent(new URL(req.url, "http://localhost").pathname);
      const file = normalize(join(dir, path.endsWith("/") ? path + "index.html" : path));
      if (file !== dir && !file.startsWith(dir + sep)) throw Object.assign(new Error("outside"), { code: "ENOENT" });
      const body = await readFile(file);
      const headers = { "Content-Type": types[extname(file)] || "application/octet-stream", "Cache-Control": "no-cache" };
      if (/\bgzip\b/.test(req.headers["accept-encoding"] || "")) {
        const key = file + ":" + body.length;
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
  return new Promise((ready) => server.listen(listenPort, "127.0.0.1", () => ready(server)));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const server = await serve();
  console.log(`Velmora on http://127.0.0.1:${server.address().port}/ (serving ${root}; Ctrl+C stops)`);
}
