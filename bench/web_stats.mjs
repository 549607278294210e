// The web build's start and frame figures in headless Chromium as a 1080x2340 phone:
//   node bench/web_stats.mjs [--dir build/web] [--frames 240]
// Prints the game's line on its first "GamePlay" frame (milliseconds since the page started)
// and the WebGL calls of one frame, counted in the page itself. A release page takes no options
// from its address, so the game's own per-frame --stats lines show only in a developer build
// (RUMBLOX_WEB_DEV_OPTIONS).
import {launchPhone} from '../tests/e2e/phone.mjs';
import {startServer} from '../tests/e2e/server.mjs';

const args = process.argv.slice(2);
const opt = (name, def) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : def;
};
const dir = opt('--dir', 'build/web');
const frames = Number(opt('--frames', '240'));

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
await page.goto(`http://127.0.0.1:${port}/rumblox.html?stats=60`);
await page.waitForFunction((n) => window.rumblox && window.rumblox.frames >= n, frames, {timeout: 300000});
const perFrame = await page.evaluate(
    () => new Promise((resolve) => requestAnimationFrame(() => {
      const c0 = window.webglCalls;
      requestAnimationFrame(() => resolve(window.webglCalls - c0));
    })));
console.log(`WebGL calls in one frame, counted in the page: ${perFrame}`);
await browser.close();
server.close();
