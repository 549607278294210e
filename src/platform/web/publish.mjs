// Turns the web build into the folder a static host serves (build/web/site):
//   - the script, the wasm and the icons get their content hash in their names, so a host can
//     let browsers keep them for a year; the page (index.html) and the service worker keep
//     fixed names and are revalidated on every visit;
//   - a web app manifest (name, icons, standalone, portrait, colours of the loading screen);
//   - the service worker, with the list of this build's files and a cache named after them;
//   - brotli and gzip copies of everything that compresses, made once here instead of by the
//     host on every request, and a "_headers" file with the caching rules for hosts that read
//     one.
//   node publish.mjs --build DIR --icons DIR --out DIR [--stamp TEXT]
// --stamp adds a comment to the page: the tests use it to publish "a newer build".
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {fileURLToPath} from 'node:url';

const HERE = path.dirname(fileURLToPath(import.meta.url));

export const GAME_NAME = 'Rumblox!';
// Files whose names carry their content hash: "rumblox.0123456789.wasm".
export const HASHED = /\.[0-9a-f]{10}\.[a-z0-9]+$/;
const COMPRESSIBLE = /\.(html|js|wasm|webmanifest|json|svg)$/;
const ICONS = [
  {file: 'icon-192.png', sizes: '192x192', purpose: 'any'},
  {file: 'icon-512.png', sizes: '512x512', purpose: 'any'},
  {file: 'icon-maskable-192.png', sizes: '192x192', purpose: 'maskable'},
  {file: 'icon-maskable-512.png', sizes: '512x512', purpose: 'maskable'},
];

const hash = (data) => crypto.createHash('sha256').update(data).digest('hex').slice(0, 10);
const hashedName = (name, data) => {
  const ext = path.extname(name);
  return `${name.slice(0, -ext.length)}.${hash(data)}${ext}`;
};

function replaceOnce(text, from, to, what) {
  const at = text.indexOf(from);
  if (at < 0 || text.indexOf(from, at + from.length) >= 0)
    throw new Error(`publish: expected exactly one ${JSON.stringify(from)} in ${what}`);
  return text.slice(0, at) + to + text.slice(at + from.length);
}

// The loading screen's colour, from the page's own theme-color (one place to change it).
export function themeColour(html) {
  const m = html.match(/<meta\s+name="theme-color"\s+content="(#[0-9a-fA-F]{3,8})"/);
  if (!m) throw new Error('publish: the page has no <meta name="theme-color" content="#rrggbb">');
  return m[1];
}

export function manifest(colour, icons) {
  return {
    id: './',
    name: GAME_NAME,
    short_name: 'Rumblox',
    description: 'Merge units on the board, then watch them fight.',
    start_url: './',
    scope: './',
    display: 'fullscreen',
    display_override: ['fullscreen', 'standalone'],
    orientation: 'portrait',
    background_color: colour,
    theme_color: colour,
    categories: ['games'],
    icons,
  };
}

export function publish({build, icons, out, stamp = ''}) {
  const files = new Map();  // name in the site -> contents
  const add = (name, data) => files.set(name, data);

  const wasm = fs.readFileSync(path.join(build, 'rumblox.wasm'));
  const wasmName = hashedName('rumblox.wasm', wasm);
  add(wasmName, wasm);
  // The script names the wasm it loads; renaming it there makes the script's hash cover it.
  const js = replaceOnce(fs.readFileSync(path.join(build, 'rumblox.js'), 'utf8'), '"rumblox.wasm"',
                         `"${wasmName}"`, 'rumblox.js');
  const jsName = hashedName('rumblox.js', js);
  add(jsName, js);

  const iconEntries = ICONS.map((icon) => {
    const data = fs.readFileSync(path.join(icons, icon.file));
    const name = hashedName(icon.file, data);
    add(name, data);
    return {src: name, sizes: icon.sizes, type: 'image/png', purpose: icon.purpose};
  });
  const touchIcon = fs.readFileSync(path.join(icons, 'apple-touch-icon.png'));
  const touchName = hashedName('apple-touch-icon.png', touchIcon);
  add(touchName, touchIcon);

  let html = fs.readFileSync(path.join(build, 'rumblox.html'), 'utf8');
  const colour = themeColour(html);
  const manifestText = JSON.stringify(manifest(colour, iconEntries), null, 2) + '\n';
  const manifestName = hashedName('manifest.webmanifest', manifestText);
  add(manifestName, manifestText);

  html = replaceOnce(html, 'src="rumblox.js"', `src="${jsName}"`, 'rumblox.html');
  html = replaceOnce(html, '</head>',
                     `<link rel="manifest" href="${manifestName}">\n` +
                         `<link rel="icon" type="image/png" sizes="192x192" href="${iconEntries[0].src}">\n` +
                         `<link rel="apple-touch-icon" href="${touchName}">\n</head>`,
                     'rumblox.html');
  html = replaceOnce(html, '</body>', fs.readFileSync(path.join(HERE, 'sw-register.html'), 'utf8') + '</body>',
                     'rumblox.html');
  if (stamp) html = html.replace('</html>', `<!-- ${stamp.replace(/-->/g, '')} -->\n</html>`);
  add('index.html', html);

  // The cache is named after every file of the build and the worker's own code: any change
  // makes a new one.
  const names = [...files.keys()].sort();
  const worker = fs.readFileSync(path.join(HERE, 'sw.js'), 'utf8');
  const version = hash(names.map((n) => `${n}\n${hash(files.get(n))}\n`).join('') + worker);
  const precache = ['./', ...names.filter((n) => n !== 'index.html')];
  // The worker checks the page it caches against `page`: a page published after this worker
  // was fetched belongs to another build.
  const sw = replaceOnce(worker, 'const BUILD = {version: "", page: "", files: []};',
                         `const BUILD = ${JSON.stringify({version, page: hash(html), files: precache})};`, 'sw.js');
  add('sw.js', sw);
  add('_headers', headersFile(names));

  fs.rmSync(out, {recursive: true, force: true});
  fs.mkdirSync(out, {recursive: true});
  const sizes = {raw: 0, br: 0};
  for (const [name, data] of files) {
    const file = path.join(out, name);
    fs.writeFileSync(file, data);
    sizes.raw += Buffer.byteLength(data);
    if (!COMPRESSIBLE.test(name)) {
      sizes.br += Buffer.byteLength(data);
      continue;
    }
    const buf = Buffer.isBuffer(data) ? data : Buffer.from(data);
    const br = zlib.brotliCompressSync(buf, {
      params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: buf.length},
    });
    const gz = zlib.gzipSync(buf, {level: 9});
    if (br.length < buf.length) fs.writeFileSync(file + '.br', br);
    if (gz.length < buf.length) fs.writeFileSync(file + '.gz', gz);
    sizes.br += Math.min(br.length, buf.length);
  }
  return {version, files: names, sizes, js: jsName, wasm: wasmName, manifest: manifestName};
}

// Caching rules in the "_headers" format several static hosts read: one rule per file, since
// its wildcards cannot tell a hashed script from the service worker.
function headersFile(names) {
  const lines = [];
  for (const page of ['/', '/index.html', '/sw.js']) lines.push(page, '  Cache-Control: no-cache');
  for (const name of names.filter((n) => HASHED.test(n))) {
    lines.push(`/${name}`, '  Cache-Control: public, max-age=31536000, immutable');
    if (name.endsWith('.webmanifest')) lines.push('  Content-Type: application/manifest+json');
  }
  return lines.join('\n') + '\n';
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const opt = (name, def) => {
    const i = args.indexOf(name);
    return i >= 0 && i + 1 < args.length ? args[i + 1] : def;
  };
  if (args.includes('--help') || !opt('--build') || !opt('--icons') || !opt('--out')) {
    console.log('usage: node publish.mjs --build DIR --icons DIR --out DIR [--stamp TEXT]');
    process.exit(args.includes('--help') ? 0 : 2);
  }
  const r = publish({build: opt('--build'), icons: opt('--icons'), out: opt('--out'), stamp: opt('--stamp', '')});
  console.log(`publish: ${opt('--out')} build ${r.version}, ${r.files.length} files, ${r.sizes.raw} bytes ` +
              `(${r.sizes.br} with brotli)`);
}
