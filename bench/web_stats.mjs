// The web build's start and frame figures in headless Chromium as a 1080x2340 phone:
//   node bench/web_stats.mjs [--dir build/web] [--frames 240]
//   node bench/web_stats.mjs --runs N   (the start only, N times beside a bare WebGL page: medians;
//                                        also the first display frame after the board's first picture)
//   node bench/web_stats.mjs --runs N --base DIR   (the same with an earlier build in DIR too, its
//                                                   runs taking turns with this one's: before/after)
// Prints the game's line on its first "GamePlay" frame (milliseconds since the page started)
// and the WebGL calls of one frame, counted in the page itself. A release page takes no options
// from its address, so the game's own per-frame --stats lines show only in a developer build
// (RUMBLOX_WEB_DEV_OPTIONS).
import {launchPhone} from '../tests/e2e/phone.mjs';
import {startServer} from '../tests/e2e/server.mjs';

import {BARE} from './bare_page.mjs';

const args = process.argv.slice(2);
const opt = (name, def) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : def;
};
const dir = opt('--dir', 'build/web');
const frames = Number(opt('--frames', '240'));
const runs = Math.max(0, Math.min(50, Number(opt('--runs', '0')) || 0));
const baseDir = opt('--base', null);

if (runs > 0) {
  // N runs, alternately the bare page and the game, each in a fresh browser: the medians.
  const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
  const {server, port} = await startServer(dir, 0, {
    routes: {'/bare.html': (req, res) => res.writeHead(200, {'Content-Type': 'text/html'}).end(BARE)},
  });
  const base = baseDir ? await startServer(baseDir, 0) : null;
  const bare = [], game = [], before = [], shown = {game: [], base: []};
  for (let i = 0; i < runs; ++i) {
    // The two builds swap places every run, so neither always follows the bare page.
    const order = !base ? ['bare', 'game'] : i % 2 ? ['bare', 'game', 'base'] : ['bare', 'base', 'game'];
    for (const which of order) {
      const {browser} = await launchPhone({viewport: {width: 360, height: 780}, dpr: 3});
      const page = browser.pages()[0] || (await browser.newPage());
      let drawn;
      page.on('console', (m) => {
        const hit = /first "GamePlay" frame drawn (\d+) ms/.exec(m.text());
        if (hit) drawn = Number(hit[1]);
      });
      // The first display frame after the board's first picture was drawn: by then the browser
      // has put that picture on screen (a picture drawn in a display frame's callback is shown
      // after it; one drawn from a timer, after the next one's).
      await page.addInitScript(() => {
        for (const level of ['log', 'warn']) {  // the game's log is its stderr: console.warn
          const fn = console[level];
          console[level] = function (...a) {
            if (window.boardShown === undefined && /first "GamePlay" frame drawn/.test(String(a[0]))) {
              window.boardShown = null;
              requestAnimationFrame(() => { window.boardShown = performance.now(); });
            }
            return fn.apply(this, a);
          };
        }
      });
      if (which === 'bare') {
        await page.goto(`http://127.0.0.1:${port}/bare.html`);
        await page.waitForFunction(() => window.bareFrame, null, {timeout: 120000});
        bare.push(await page.evaluate(() => window.bareFrame));
      } else {
        await page.goto(`http://127.0.0.1:${which === 'base' ? base.port : port}/rumblox.html`);
        await page.waitForFunction(() => window.rumblox && window.rumblox.frames >= 2, null, {timeout: 120000});
        for (let t = 0; drawn === undefined && t < 600; ++t) await new Promise((r) => setTimeout(r, 50));
        (which === 'base' ? before : game).push(drawn ?? NaN);
        await page.waitForFunction(() => window.boardShown, null, {timeout: 120000});
        shown[which].push(Math.round(await page.evaluate(() => window.boardShown)));
      }
      await browser.close();
    }
    console.log(`run ${i + 1}: bare page first frame ${Math.round(bare.at(-1))} ms, game's first "GamePlay" frame ` +
                `${game.at(-1)} ms (next display frame ${shown.game.at(-1)}), game - bare ` +
                `${Math.round(game.at(-1) - bare.at(-1))} ms` +
                (base ? `; base build ${before.at(-1)} ms (next display frame ${shown.base.at(-1)}), base - bare ` +
                        `${Math.round(before.at(-1) - bare.at(-1))} ms` : ''));
  }
  console.log(`median of ${runs} runs: bare page ${Math.round(median(bare))} ms, game ${median(game)} ms ` +
              `(next display frame ${median(shown.game)}), game - bare ` +
              `${Math.round(median(game.map((g, k) => g - bare[k])))} ms` +
              (base ? `; base build ${median(before)} ms (next display frame ${median(shown.base)}), base - bare ` +
                      `${Math.round(median(before.map((g, k) => g - bare[k])))} ms` : ''));
  server.close();
  if (base) base.server.close();
  process.exit(0);
}

const {server, port} = await startServer(dir);
const {browser} = await launchPhone({viewport: {width: 360, height: 780}, dpr: 3});
const page = browser.pages()[0] || (await browser.newPage());
page.on('console', (m) => {
  if (/Frame stats|first "GamePlay"/.test(m.text()) || process.env.ALL) console.log(m.text());
});
// Every WebGL 2 call of the page counts; the game reads the tally once per animation frame.
await page.addInitScript(() => {
  const proto = WebGL2RenderingContext.prototype;
  window.webglCalls = 0;
  for (const name of Object.getOwnPropertyNames(proto)) {
    const d = Object.getOwnPropertyDescriptor(proto, name);
    if (!d || typeof d.value !== 'function') continue;
    const fn = d.value;
    proto[name] = function (...a) {
      ++window.webglCalls;
      return fn.apply(this, a);
    };
  }
});
// Where the start goes, in the page's own clock: the wasm's compile and instantiation, main()
// (the game's first log line), the renderer's start and each later line up to the first frame.
await page.addInitScript(() => {
  const t = (window.startPhases = {lines: []});
  const wrap = (name) => {
    const fn = WebAssembly[name];
    WebAssembly[name] = function (...a) {
      t.compileStart = t.compileStart ?? performance.now();
      return fn.apply(this, a).then((r) => ((t.compileEnd = performance.now()), r));
    };
  };
  wrap('instantiateStreaming');
  wrap('instantiate');
  for (const level of ['log', 'warn', 'error']) {
    const fn = console[level];
    console[level] = function (...a) {
      if (t.lines.length < 40) t.lines.push([performance.now(), String(a[0]).slice(0, 70)]);
      return fn.apply(this, a);
    };
  }
});
await page.goto(`http://127.0.0.1:${port}/rumblox.html?stats=60`);
await page.waitForFunction((n) => window.rumblox && window.rumblox.frames >= n, frames, {timeout: 300000});
const phases = await page.evaluate(() => {
  const entry = (name) => performance.getEntriesByType('resource').find((e) => e.name.includes(name));
  const nav = performance.getEntriesByType('navigation')[0];
  const js = entry('rumblox.js'), wasm = entry('rumblox.wasm');
  return {page: nav && nav.responseEnd, js: js && [js.startTime, js.responseEnd],
          wasm: wasm && [wasm.startTime, wasm.responseEnd], ...window.startPhases};
});
const ms = (v) => (v === undefined ? '-' : `${Math.round(v)}`);
console.log(`start phases (ms since the page started): page ${ms(phases.page)}, script ${ms(phases.js?.[0])}-` +
            `${ms(phases.js?.[1])}, wasm fetch ${ms(phases.wasm?.[0])}-${ms(phases.wasm?.[1])}, compile and ` +
            `instantiate ${ms(phases.compileStart)}-${ms(phases.compileEnd)}`);
for (const [at, text] of phases.lines.slice(0, 12)) console.log(`  ${ms(at).padStart(6)}  ${text}`);
const perFrame = await page.evaluate(
    () => new Promise((resolve) => requestAnimationFrame(() => {
      const c0 = window.webglCalls;
      requestAnimationFrame(() => resolve(window.webglCalls - c0));
    })));
console.log(`WebGL calls in one frame, counted in the page: ${perFrame}`);
await browser.close();
server.close();
