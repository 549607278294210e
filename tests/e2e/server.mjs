// A tiny static file server for the web build, bound to 127.0.0.1 only.
// Used by the browser tests (random free port) and by ./play --web.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.json': 'application/json',
};

export function startServer(root, port = 0) {
  const base = path.resolve(root);
  const server = http.createServer((req, res) => {
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (rel === '/') rel = '/rumblox.html';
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
    fs.readFile(file, (err, data) => {
      if (err) {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
        return;
      }
      res.writeHead(200, {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-store',
      });
      res.end(data);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve({ server, port: server.address().port }));
  });
}

// Run directly: node tests/e2e/server.mjs --dir build/web [--port 8080] [--next-free] [--page P]
// --next-free tries the following ports when the one asked for is taken; without it a taken
// port is an error that names it (./play passes PORT this way).
if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const opt = (name, def) => {
    const i = args.indexOf(name);
    return i >= 0 && i + 1 < args.length ? args[i + 1] : def;
  };
  const dir = opt('--dir', 'build/web');
  const page = opt('--page', '');
  const wanted = Number(opt('--port', '8080'));
  if (!Number.isInteger(wanted) || wanted < 0 || wanted > 65535) {
    console.error(`server: the port "${opt('--port', '')}" is not a number from 0 to 65535`);
    process.exit(2);
  }
  const tries = args.includes('--next-free') && wanted > 0 ? 20 : 1;
  for (let i = 0; i < tries; ++i) {
    const port = Math.min(wanted + i, 65535);
    try {
      const started = await startServer(dir, port);
      if (i > 0) console.log(`port ${wanted} is taken; using ${started.port} instead`);
      console.log(`Rumblox! is served at http://127.0.0.1:${started.port}/${page} (Ctrl+C stops it)`);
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
