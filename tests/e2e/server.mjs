// A small static file server for the web build, bound to 127.0.0.1 only. Used by the
// browser tests (random free port) and by ./play --web. It serves as a static host should:
// the precompressed copy (file.br, file.gz) the browser accepts, files with a content hash in
// their names kept for a year, everything else (the page, the service worker) revalidated
// on each visit through its ETag.
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
};
// Names such as "rumblox.0123456789.wasm" (see src/platform/web/publish.mjs).
const HASHED = /\.[0-9a-f]{10}\.[a-z0-9]+$/;

// Which precompressed copy to send for an Accept-Encoding header: brotli first.
export function pickEncoding(acceptEncoding, has) {
  const accepted = new Map();
  for (const part of String(acceptEncoding || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    if (!name) continue;
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    accepted.set(name, q ? Number(q.slice(2)) : 1);
  }
  for (const enc of ['br', 'gzip']) {
    const q = accepted.has(enc) ? accepted.get(enc) : accepted.get('*');
    if (q > 0 && has(enc)) return enc;
  }
  return null;
}

export function cacheControl(file) {
  return HASHED.test(path.basename(file)) ? 'public, max-age=31536000, immutable' : 'no-cache';
}

// `root` may be changed later through the returned `setRoot` (the tests publish a newer build).
// `routes` maps a path to a handler (req, res) that answers it instead of a file: the remote
// configuration document of ./play and the browser tests.
export function startServer(root, port = 0, {log, routes} = {}) {
  let base = path.resolve(root);
  const server = http.createServer((req, res) => {
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (routes && Object.hasOwn(routes, rel)) {
      routes[rel](req, res);
      return;
    }
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, {Allow: 'GET, HEAD'}).end();
      return;
    }
    if (rel === '/') rel = fs.existsSync(path.join(base, 'index.html')) ? '/index.html' : '/rumblox.html';
    if (rel === '/favicon.ico') {
      res.writeHead(204).end();
      return;
    }
    const file = path.resolve(base, '.' + rel);
    // Never serve anything outside the build folder.
    if (file !== base && !file.startsWith(base + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    const exists = (f) => {
      try {
        return fs.statSync(f).isFile();
      } catch {
        return false;
      }
    };
    if (!exists(file)) {
      if (log) log({path: rel, status: 404, encoding: null, bytes: 0});
      res.writeHead(404, {'Content-Type': 'text/plain'}).end('not found');
      return;
    }
    const enc = pickEncoding(req.headers['accept-encoding'], (e) => exists(file + (e === 'br' ? '.br' : '.gz')));
    const sent = enc ? file + (enc === 'br' ? '.br' : '.gz') : file;
    fs.readFile(sent, (err, data) => {
      if (err) {
        res.writeHead(500).end();
        return;
      }
      const etag = `"${crypto.createHash('sha1').update(data).digest('base64url')}"`;
      const headers = {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': cacheControl(file),
        'Vary': 'Accept-Encoding',
        'ETag': etag,
      };
      if (enc) headers['Content-Encoding'] = enc;
      if (req.headers['if-none-match'] === etag) {
        if (log) log({path: rel, status: 304, encoding: null, bytes: 0});
        res.writeHead(304, headers).end();
        return;
      }
      if (log) log({path: rel, status: 200, encoding: enc, bytes: data.length});
      headers['Content-Length'] = data.length;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : data);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve({
      server,
      port: server.address().port,
      setRoot: (dir) => {
        base = path.resolve(dir);
      },
    }));
  });
}

// Serves a remote configuration document from `file`, read again at every request, so a
// designer's edit shows at the next reload; never cached by the browser.
export function remoteConfigRoute(file) {
  return (req, res) => {
    fs.readFile(file, (err, data) => {
      if (err) {
        res.writeHead(404, {'Content-Type': 'text/plain'}).end('no remote configuration file');
        return;
      }
      res.writeHead(200, {'Content-Type': 'application/json', 'Cache-Control': 'no-store'}).end(data);
    });
  };
}

// Run directly: node tests/e2e/server.mjs --dir build/web/site [--port 8080] [--next-free] [--page P]
//   [--remote-config FILE]
// --next-free tries the following ports when the one asked for is taken; without it a taken
// port is an error that names it (./play passes PORT this way). --remote-config serves FILE at
// /remote_config.json (the web build's address, assets/Settings/remote_config.json).
if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const opt = (name, def) => {
    const i = args.indexOf(name);
    return i >= 0 && i + 1 < args.length ? args[i + 1] : def;
  };
  const dir = opt('--dir', 'build/web/site');
  const page = opt('--page', '');
  const remoteConfig = opt('--remote-config', '');
  const routes = remoteConfig ? {'/remote_config.json': remoteConfigRoute(path.resolve(remoteConfig))} : undefined;
  const wanted = Number(opt('--port', '8080'));
  if (!Number.isInteger(wanted) || wanted < 0 || wanted > 65535) {
    console.error(`server: the port "${opt('--port', '')}" is not a number from 0 to 65535`);
    process.exit(2);
  }
  const tries = args.includes('--next-free') && wanted > 0 ? 20 : 1;
  for (let i = 0; i < tries; ++i) {
    const port = Math.min(wanted + i, 65535);
    try {
      const started = await startServer(dir, port, {routes});
      if (i > 0) console.log(`port ${wanted} is taken; using ${started.port} instead`);
      console.log(`Rumblox! is served at http://127.0.0.1:${started.port}/${page} (Ctrl+C stops it)`);
      if (remoteConfig)
        console.log(`remote configuration: ${remoteConfig} at http://127.0.0.1:${started.port}/remote_config.json`);
      break;
    } catch (err) {
      if (err.code !== 'EADDRINUSE') throw err;
      if (tries === 1) {
        console.error(`server: port ${port} is taken by another program; choose another, e.g. PORT=${port + 1} ./play --web`);
        process.exit(1);
      }
      if (i === tries - 1) {
        console.error(`server: ports ${wanted} to ${port} are all taken; choose one with PORT=N ./play --web`);
        process.exit(1);
      }
    }
  }
}
