// Browser tests of the web build: serves build/web on 127.0.0.1, opens the game in headless
// Chromium as a phone (touch, portrait, device pixel ratio 2), waits for frames, checks that the
// board is drawn, that touches reach the engine, and saves a screenshot.
//   node tests/e2e/run.mjs [--dir build/web] [--shot build/web-shot.png]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { assert, checks } from './checks.mjs';
import { startServer } from './server.mjs';
import { decodePng, distinctColours } from './png.mjs';

const args = process.argv.slice(2);
const opt = (name, def) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : def;
};
const dir = opt('--dir', 'build/web');
const shotPath = opt('--shot', 'build/web-shot.png');
// Debian's Chromium unless a setting names another one.
function findChromium() {
  if (process.env.RUMBLOX_CHROMIUM) return process.env.RUMBLOX_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(dir, 'chromium');
    if (dir && fs.existsSync(candidate)) return candidate;
  }
  return '/usr/bin/chromium';
}
const VIEWPORT = { width: 360, height: 780 };
const DPR = 2;

const {check, counts, summary} = checks();

if (!fs.existsSync(path.join(dir, 'rumblox.html'))) {
  console.log(`FAIL web build missing: ${dir}/rumblox.html`);
  console.log('e2e: 0 passed, 1 failed');
  process.exit(1);
}

const { server, port } = await startServer(dir);
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'rumblox-chromium-'));
const browser = await chromium.launchPersistentContext(profile, {
  executablePath: findChromium(),
  headless: true,
  args: [
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    '--no-first-run',
    '--disable-quic',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
  ],
  viewport: VIEWPORT,
  deviceScaleFactor: DPR,
  hasTouch: true,
  isMobile: true,
});
const logs = [];
const errors = [];
let page;
try {
  page = browser.pages()[0] || (await browser.newPage());
  page.on('console', (m) => {
    logs.push(m.text());
    if (process.env.RUMBLOX_E2E_VERBOSE) console.log(`  [page] ${m.text()}`);
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  const url = `http://127.0.0.1:${port}/rumblox.html`;

  await check('page loads and the game renders 30 frames', async () => {
    await page.goto(url);
    // SwiftShader draws a few frames a second on a small machine: be patient.
    await page.waitForFunction(() => window.rumblox && window.rumblox.frames >= 30, null, { timeout: 180000 });
    assert(errors.length === 0, `page errors: ${errors.join(' | ')}`);
  });

  await check('WebGL 2 context, canvas sized to CSS size x device pixel ratio', async () => {
    const info = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { w: c.width, h: c.height, cw: c.clientWidth, ch: c.clientHeight, gl: window.rumblox.gl };
    });
    assert(info.gl && info.gl.includes('WebGL 2'), `GL version: ${info.gl}`);
    assert(info.w === Math.round(info.cw * DPR) && info.h === Math.round(info.ch * DPR),
           `canvas ${info.w}x${info.h} for CSS ${info.cw}x${info.ch}`);
  });

  await check('the board is drawn (screenshot has the board colours)', async () => {
    const png = await page.screenshot({ path: shotPath });
    const img = decodePng(png);
    assert(img.width === VIEWPORT.width * DPR && img.height === VIEWPORT.height * DPR,
           `screenshot ${img.width}x${img.height}`);
    const middle = distinctColours(img, 0, Math.floor(img.height * 0.3), img.width, Math.floor(img.height * 0.8));
    assert(middle >= 12, `only ${middle} colours in the middle of the screen: nothing lit is drawn`);
  });

  await check('a tap on the board reaches the engine frames as one press and one release', async () => {
    const before = await page.evaluate(() => ({ ...window.rumblox.pointer }));
    const x = VIEWPORT.width * 0.5, y = VIEWPORT.height * 0.62;
    await page.touchscreen.tap(x, y);
    await page.waitForFunction((n) => window.rumblox.pointer.releases > n, before.releases, { timeout: 10000 });
    const after = await page.evaluate(() => ({ ...window.rumblox.pointer }));
    assert(after.presses === before.presses + 1, `presses ${before.presses} -> ${after.presses}`);
    assert(Math.abs(after.x - x * DPR) <= 2 && Math.abs(after.y - (VIEWPORT.height - y) * DPR) <= 2,
           `engine saw (${after.x}, ${after.y}) for a tap at CSS (${x}, ${y})`);
  });

  await check('a touch drag moves the engine pointer and ends with one release', async () => {
    const cdp = await browser.newCDPSession(page);
    const before = await page.evaluate(() => ({ ...window.rumblox.pointer }));
    const pts = [[120, 520], [160, 500], [200, 480], [240, 460]];
    const touch = (type, p) => cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: p ? [{ x: p[0], y: p[1], id: 1 }] : [],
    });
    await touch('touchStart', pts[0]);
    for (const p of pts.slice(1)) {
      await touch('touchMove', p);
      await page.waitForTimeout(50);
    }
    const mid = await page.evaluate(() => ({ ...window.rumblox.pointer }));
    await touch('touchEnd', null);
    await page.waitForFunction((n) => window.rumblox.pointer.releases > n, before.releases, { timeout: 10000 });
    const after = await page.evaluate(() => ({ ...window.rumblox.pointer }));
    assert(mid.down, 'pointer not held during the drag');
    assert(Math.abs(mid.x - 240 * DPR) <= 2 && Math.abs(mid.y - (VIEWPORT.height - 460) * DPR) <= 2,
           `engine saw the drag at (${mid.x}, ${mid.y})`);
    assert(after.presses === before.presses + 1 && after.releases === before.releases + 1,
           `presses ${before.presses}->${after.presses}, releases ${before.releases}->${after.releases}` +
           ' (emulated mouse events must not add presses)');
  });

  await check('the game keeps running with no page errors', async () => {
    const f0 = await page.evaluate(() => window.rumblox.frames);
    await page.waitForFunction((n) => window.rumblox.frames >= n + 10, f0, { timeout: 60000 });
    assert(errors.length === 0, `page errors: ${errors.join(' | ')}`);
  });

  await check('the page address is no control channel: its options are ignored', async () => {
    logs.length = 0;
    await page.goto(`${url}?script=1:down:200,200;3:up:200,200&dev-shortcuts=1&store-host=https://elsewhere.example`);
    await page.waitForFunction(() => window.rumblox && window.rumblox.frames >= 30, null, { timeout: 180000 });
    const pointer = await page.evaluate(() => ({ ...window.rumblox.pointer }));
    assert(logs.some((l) => l.includes('this page takes no options from its address; ignored')),
           'no log line about the ignored address options');
    assert(pointer.presses === 0, `the address played ${pointer.presses} presses`);
    assert(errors.length === 0, `page errors: ${errors.join(' | ')}`);
  });

  await check('a browser that blocks the site\'s storage still plays, on a store in memory', async () => {
    // As a browser whose cookie settings block this site: the very lookup of localStorage throws.
    const blocked = await browser.newPage();
    const blockedLogs = [], blockedErrors = [];
    blocked.on('console', (m) => blockedLogs.push(m.text()));
    blocked.on('pageerror', (e) => blockedErrors.push(String(e)));
    await blocked.addInitScript(() => {
      Object.defineProperty(window, 'localStorage', {
        configurable: true,
        get() { throw new DOMException('Access is denied for this document.', 'SecurityError'); },
      });
    });
    try {
      await blocked.goto(url);
      await blocked.waitForFunction(() => window.rumblox && (window.rumblox.texts || []).includes('FIGHT'), null,
                                    { timeout: 180000 });
      assert(blockedLogs.some((l) => l.includes('progress of this run is kept in memory only')),
             'no log line about the store kept in memory');
      assert(blockedErrors.length === 0, `page errors: ${blockedErrors.join(' | ')}`);
    } finally {
      await blocked.close();
    }
  });
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}

if (counts.failed > 0) {
  console.log('last page log lines:');
  for (const l of logs.slice(-20)) console.log(`  ${l}`);
}
console.log(`screenshot: ${shotPath}`);
process.exit(summary('e2e'));
