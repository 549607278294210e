// The published web build (build/web/site) as an app on a phone, in headless Chromium: the
// manifest and the browser's installability verdict, the first visit filling the cache,
// compression on the wire, an offline start that plays a level by touch, the landscape
// screen, and a newer build replacing the cache on the next visit. Prints the start times
// (online, offline) and the bytes of the first visit.
//   node tests/e2e/offline.mjs [--site build/web/site] [--build build/web] [--out build/shots]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {publish} from '../../src/platform/web/publish.mjs';
import {assert, checks} from './checks.mjs';
import {launchPhone, seedPrefs} from './phone.mjs';
import {decodePng, distinctColours} from './png.mjs';
import {cacheControl, pickEncoding, startServer} from './server.mjs';

const args = process.argv.slice(2);
const opt = (name, def) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : def;
};
const site = opt('--site', 'build/web/site');
const buildDir = opt('--build', 'build/web');
const out = opt('--out', 'build/shots');
const VIEWPORT = {width: 360, height: 780};
// One device pixel per CSS pixel: the software renderer of headless Chromium stays quick on
// small machines, and the checks are about the page, not the picture.
const DPR = 1;
// CSS pixels of the fight and no-thanks buttons on this viewport (the canvas is 1080 units
// wide: 3 units per pixel).
const FIGHT = [180, 728], NO_THANKS = [180, 648];

const {check, summary} = checks();

if (!fs.existsSync(path.join(site, 'index.html'))) {
  console.log(`FAIL published web build missing: ${site}/index.html`);
  console.log('offline: 0 passed, 1 failed');
  process.exit(1);
}

// Build A is a copy of the published site plus a stand-in remote configuration document;
// build B is the same build published again with a stamp, as a newer release would be.
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'rumblox-offline-'));
const siteA = path.join(work, 'a'), siteB = path.join(work, 'b');
fs.cpSync(site, siteA, {recursive: true});
// The address the web build fetches its remote configuration from (a deployment setting).
const settings = new URL('../../assets/Settings/remote_config.json', import.meta.url);
const RC = JSON.parse(fs.readFileSync(settings, 'utf8')).webUrl.replace(/^\//, '');
fs.writeFileSync(path.join(siteA, RC), '{"entries": {}}\n');
const buildB = publish({build: buildDir, icons: path.join(buildDir, 'icons'), out: siteB, stamp: 'newer build'});
fs.copyFileSync(path.join(siteA, RC), path.join(siteB, RC));
const swVersion = (dir) => fs.readFileSync(path.join(dir, 'sw.js'), 'utf8').match(/"version":"([0-9a-f]+)"/)[1];
const versionA = swVersion(siteA), versionB = swVersion(siteB);

// What the server sent, for the bytes on the wire.
let wire = [];
let served = await startServer(siteA, 0, {log: (r) => wire.push(r)});
const port = served.port;
const origin = `http://127.0.0.1:${port}`;
async function stopServer() {
  served.server.closeAllConnections();
  await new Promise((r) => served.server.close(r));
}

const {browser, profile} = await launchPhone({viewport: VIEWPORT, dpr: DPR});
const page = browser.pages()[0] || (await browser.newPage());
const errors = [];
page.on('pageerror', (e) => errors.push(String(e)));
const board = (units) => ({liAOData: units.map(([type, lv, posIndex]) => ({type, lv, posIndex}))});
// A returning player on the second level with a board that wins it.
await seedPrefs(page, {
  AllyData: `s:${JSON.stringify(board([['DINOSAUR', 5, 6], ['DINOSAUR', 5, 8], ['CHARACTER', 4, 12]]))}`,
  lv: 'i:1',
  coin: 'f:1200',
  is_first_opened: 'i:1',
  is_set_up_notification: 'i:1',
  tutorial_step: 'i:3',
  is_show_rate: 'i:1',
});
// When the game first reported a frame, in milliseconds from the start of the navigation.
await page.addInitScript(() => {
  const poll = () => {
    if (window.rumblox && window.rumblox.frames > 0) window.firstFrameMs = performance.now();
    else requestAnimationFrame(poll);
  };
  requestAnimationFrame(poll);
});
const firstFrame = () => page.waitForFunction(() => window.firstFrameMs, null, {timeout: 180000}).then((h) => h.jsonValue());
const waitFrames = async (n) => {
  const f0 = await page.evaluate(() => (window.rumblox ? window.rumblox.frames : 0));
  await page.waitForFunction((m) => window.rumblox && window.rumblox.frames >= m, f0 + n, {timeout: 180000});
};
const cacheState = () => page.evaluate(async () => {
  const keys = await caches.keys();
  const entries = {};
  for (const k of keys) entries[k] = (await (await caches.open(k)).keys()).map((r) => r.url);
  return {keys, entries};
});
const cdp = await browser.newCDPSession(page);
const timings = {};

try {
  await check('the server picks the precompressed copy a browser accepts and the caching rule', async () => {
    const both = () => true, gzipOnly = (e) => e === 'gzip';
    const cases = [
      ['gzip, deflate, br', both, 'br'], ['gzip, deflate, br', gzipOnly, 'gzip'], ['gzip', both, 'gzip'],
      ['br;q=0, gzip', both, 'gzip'], ['*', both, 'br'], ['identity', both, null], ['', both, null],
      ['BR', both, 'br'], ['br;q=0, *;q=0', both, null],
    ];
    for (const [accept, has, want] of cases) {
      const got = pickEncoding(accept, has);
      assert(got === want, `Accept-Encoding "${accept}": ${got}, wanted ${want}`);
    }
    for (const [file, want] of [['rumblox.0123456789.wasm', 'immutable'], ['index.html', 'no-cache'],
                                ['sw.js', 'no-cache'], ['rumblox.js', 'no-cache']]) {
      assert(cacheControl(file).includes(want), `${file}: ${cacheControl(file)}`);
    }
  });

  await check('first visit: the game starts and the service worker takes the page', async () => {
    await page.goto(`${origin}/`);
    timings.online = await firstFrame();
    await page.waitForFunction(() => navigator.serviceWorker.controller, null, {timeout: 120000});
    assert(errors.length === 0, `page errors: ${errors.join(' | ')}`);
  });

  await check('the manifest is found and valid: no installability errors', async () => {
    const m = await cdp.send('Page.getAppManifest');
    assert(m.url && m.url.startsWith(origin), `manifest url ${m.url}`);
    assert(!m.errors || m.errors.length === 0, `manifest errors: ${JSON.stringify(m.errors)}`);
    const data = JSON.parse(m.data);
    const theme = (await page.evaluate(() => document.querySelector('meta[name="theme-color"]').content));
    assert(data.name === 'Rumblox!' && data.short_name === 'Rumblox', `names ${data.name} / ${data.short_name}`);
    assert(['fullscreen', 'standalone'].includes(data.display) && data.orientation === 'portrait',
           `display ${data.display}, orientation ${data.orientation}`);
    assert(data.theme_color === theme && data.background_color === theme,
           `colours ${data.theme_color} / ${data.background_color}, the page's ${theme}`);
    const has = (size, purpose) => data.icons.some((i) => i.sizes === size && i.purpose === purpose);
    assert(has('192x192', 'any') && has('512x512', 'any') && has('512x512', 'maskable'),
           `icons ${JSON.stringify(data.icons)}`);
    // Each icon is a PNG of its stated size.
    for (const icon of data.icons) {
      const img = decodePng(fs.readFileSync(path.join(siteA, icon.src)));
      assert(`${img.width}x${img.height}` === icon.sizes, `${icon.src} is ${img.width}x${img.height}`);
    }
    const inst = await cdp.send('Page.getInstallabilityErrors');
    assert(inst.installabilityErrors.length === 0,
           `installability errors: ${JSON.stringify(inst.installabilityErrors)}`);
  });

  await check('the first visit cached exactly this build', async () => {
    const want = ['/', ...fs.readdirSync(siteA).filter((f) => /\.[0-9a-f]{10}\.[a-z0-9]+$/.test(f))
                                .map((f) => `/${f}`)].sort();
    const {keys, entries} = await cacheState();
    assert(keys.length === 1 && keys[0] === `rumblox-${versionA}`, `caches ${JSON.stringify(keys)}`);
    const got = entries[keys[0]].map((u) => new URL(u).pathname).sort();
    assert(JSON.stringify(got) === JSON.stringify(want), `cached ${got.join(' ')}; wanted ${want.join(' ')}`);
  });

  await check('the first visit came compressed, the hashed files with a long life', async () => {
    const wasm = wire.find((r) => r.path.endsWith('.wasm'));
    const js = wire.find((r) => /\/rumblox\.[0-9a-f]{10}\.js$/.test(r.path));
    assert(wasm && wasm.encoding && js && js.encoding, `wasm ${JSON.stringify(wasm)}, script ${JSON.stringify(js)}`);
    const raw = fs.statSync(path.join(siteA, wasm.path)).size;
    assert(wasm.bytes < raw * 0.6, `wasm sent in ${wasm.bytes} bytes of ${raw}`);
    const res = await page.evaluate(async (p) => {
      const r = await fetch(p, {cache: 'no-store'});
      return {cc: r.headers.get('cache-control')};
    }, js.path);
    assert(/max-age=31536000/.test(res.cc) && /immutable/.test(res.cc), `script Cache-Control ${res.cc}`);
    const pageCc = await page.evaluate(async () => (await fetch('./', {cache: 'no-store'})).headers.get('cache-control'));
    assert(pageCc === 'no-cache', `page Cache-Control ${pageCc}`);
    // The worker filled its cache from the HTTP cache: no hashed file crossed the wire twice.
    const counts = {};
    for (const r of wire) counts[r.path] = (counts[r.path] || 0) + 1;
    const twice = Object.entries(counts).filter(([p, n]) => /\.[0-9a-f]{10}\./.test(p) && n > 1);
    assert(twice.length === 0, `fetched again: ${JSON.stringify(twice)}`);
    timings.firstVisitBytes = wire.filter((r) => r.path !== `/${RC}`).reduce((n, r) => n + r.bytes, 0);
    timings.firstVisitEncodings = [...new Set(wire.map((r) => r.encoding || 'identity'))].join(', ');
  });

  await check('the remote configuration is fetched from the network and never cached', async () => {
    const online = await page.evaluate(async (u) => (await fetch(u)).status, `/${RC}`);
    assert(online === 200, `online status ${online}`);
    const {entries} = await cacheState();
    const cached = Object.values(entries).flat().filter((u) => u.includes(RC));
    assert(cached.length === 0, `cached: ${cached.join(' ')}`);
  });

  await check('offline: a reload starts the game from the cache', async () => {
    await stopServer();
    await browser.setOffline(true);
    errors.length = 0;
    await page.reload();
    timings.offline = await firstFrame();
    await waitFrames(20);
    const rc = await page.evaluate(async (u) => {
      try {
        return (await fetch(u)).status;
      } catch (e) {
        return 'network error';
      }
    }, `/${RC}`);
    assert(rc === 'network error', `the remote configuration came back offline: ${rc}`);
    assert(errors.length === 0, `page errors: ${errors.join(' | ')}`);
  });

  await check('offline: the standalone start, then a level played by touch', async () => {
    fs.mkdirSync(out, {recursive: true});
    const shot = path.join(out, 'web_standalone_start.png');
    const img = decodePng(await page.screenshot({path: shot}));
    const colours = distinctColours(img, 0, Math.floor(img.height * 0.3), img.width, Math.floor(img.height * 0.8));
    assert(colours >= 12, `only ${colours} colours on the offline start (${shot})`);
    const storedLevel = () => page.evaluate(() => localStorage.getItem('rumblox:lv'));
    assert((await storedLevel()) === 'i:1', `stored level before the fight: ${await storedLevel()}`);
    await page.touchscreen.tap(FIGHT[0], FIGHT[1]);
    // The battle, the result screen's delay and its no-thanks button run on the page's clock;
    // a tap on the no-thanks place before the button shows does nothing.
    // Generous for a slow machine, where the software renderer slows the game clock too.
    const deadline = Date.now() + 240000;
    while ((await storedLevel()) === 'i:1' && Date.now() < deadline) {
      await page.waitForTimeout(2000);
      await page.touchscreen.tap(NO_THANKS[0], NO_THANKS[1]);
    }
    assert((await storedLevel()) === 'i:2', `stored level after the battle: ${await storedLevel()}`);
    assert(errors.length === 0, `page errors: ${errors.join(' | ')}`);
  });

  await check('landscape: the turn-your-phone screen covers the board and the game waits', async () => {
    await page.setViewportSize({width: VIEWPORT.height, height: VIEWPORT.width});
    await page.waitForTimeout(300);
    const shown = await page.evaluate(() => getComputedStyle(document.getElementById('turn-phone')).display);
    assert(shown !== 'none', `turn screen display ${shown}`);
    const f0 = await page.evaluate(() => window.rumblox.frames);
    await page.waitForTimeout(1000);
    const f1 = await page.evaluate(() => window.rumblox.frames);
    await page.screenshot({path: path.join(out, 'web_landscape.png')});
    assert(f1 - f0 <= 1, `the game drew ${f1 - f0} frames while sideways`);
    // A desktop window is often wider than tall: with a mouse, no turn screen.
    await cdp.send('Emulation.setTouchEmulationEnabled', {enabled: false});
    const desktop = await page.evaluate(() => getComputedStyle(document.getElementById('turn-phone')).display);
    await cdp.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 1});
    assert(desktop === 'none', `turn screen display with a mouse: ${desktop}`);
    await page.setViewportSize(VIEWPORT);
    await waitFrames(3);
    const hidden = await page.evaluate(() => getComputedStyle(document.getElementById('turn-phone')).display);
    assert(hidden === 'none', `turn screen display upright: ${hidden}`);
  });

  await check('a newer build replaces the old cache on the next visit', async () => {
    served = await startServer(siteB, port);
    await browser.setOffline(false);
    await page.reload();
    await firstFrame();
    const script = await page.evaluate(() => document.querySelector('script[src*="rumblox."]').getAttribute('src'));
    assert(script === buildB.js, `the page runs ${script}, the newer build is ${buildB.js}`);
    // The newer worker installs its cache, takes over and removes the old one.
    let state = await cacheState();
    for (const until = Date.now() + 120000; Date.now() < until; state = await cacheState()) {
      if (state.keys.length === 1 && state.keys[0] === `rumblox-${versionB}`) break;
      await page.waitForTimeout(500);
    }
    assert(state.keys.length === 1 && state.keys[0] === `rumblox-${versionB}`,
           `caches ${JSON.stringify(state.keys)}, the newer build's is rumblox-${versionB}`);
    // The cached page is the newer one, and so is every file it names.
    const cachedPage = await page.evaluate(async (v) => {
      const hit = await (await caches.open(`rumblox-${v}`)).match('./');
      return hit ? hit.text() : '';
    }, versionB);
    assert(cachedPage.includes('newer build'), 'the cached page is not the newer build\'s');
    const names = state.entries[state.keys[0]].map((u) => new URL(u).pathname.slice(1)).filter(Boolean).sort();
    assert(JSON.stringify(names) === JSON.stringify(buildB.files.filter((f) => f !== 'index.html').sort()),
           `cached ${names.join(' ')}`);
    assert(errors.length === 0, `page errors: ${errors.join(' | ')}`);
  });

  await check('a worker whose page belongs to a newer build caches nothing', async () => {
    // This build's worker next to the newer build's page, as when a release lands between the
    // download of the worker and that of the page; another port is another origin.
    const siteC = path.join(work, 'c');
    fs.cpSync(siteA, siteC, {recursive: true});
    for (const f of ['index.html', 'index.html.br', 'index.html.gz']) fs.copyFileSync(path.join(siteB, f), path.join(siteC, f));
    const other = await startServer(siteC, 0);
    const tab = await browser.newPage();
    try {
      await tab.goto(`http://127.0.0.1:${other.port}/`);
      await tab.waitForFunction(() => window.rumblox && window.rumblox.frames > 0, null, {timeout: 180000});
      // The page registers its worker after the first frame; registering it here as well
      // follows that worker's install to its end.
      const state = await tab.evaluate(async () => {
        const reg = await navigator.serviceWorker.register('sw.js', {updateViaCache: 'none'});
        const w = reg.installing || reg.waiting || reg.active;
        if (w.state === 'activated' || w.state === 'redundant') return w.state;
        return new Promise((resolve) => w.addEventListener('statechange', () => {
          if (w.state === 'activated' || w.state === 'redundant') resolve(w.state);
        }));
      });
      assert(state === 'redundant', `the worker ended ${state}`);
      const keys = await tab.evaluate(() => caches.keys());
      assert(keys.length === 0, `caches ${JSON.stringify(keys)}`);
    } finally {
      await tab.close();
      other.server.close();
    }
  });
} finally {
  await browser.close();
  served.server.close();
  fs.rmSync(profile, {recursive: true, force: true});
  fs.rmSync(work, {recursive: true, force: true});
}

if (timings.online !== undefined) {
  console.log(`start to first frame: online ${Math.round(timings.online)} ms, offline ${Math.round(timings.offline)} ms`);
  console.log(`first visit: ${timings.firstVisitBytes} bytes on the wire (${timings.firstVisitEncodings})`);
}
process.exit(summary('offline'));
