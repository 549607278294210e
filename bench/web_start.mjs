// Start times of the published web build in headless Chromium: the first start online (an
// empty browser, over a network shaped like a phone's) and the second start offline (from the
// service worker's cache), each to the game's first frame (the loading screen) and to its first
// "GamePlay" frame (the board, from the game's own log line); and the bytes of the first visit
// on the wire.
//   node bench/web_start.mjs [--site build/web/site] [--runs 3] [--network none|4g|3g]
import fs from 'node:fs';

import {launchPhone} from '../tests/e2e/phone.mjs';
import {startServer} from '../tests/e2e/server.mjs';

const args = process.argv.slice(2);
const opt = (name, def) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : def;
};
if (args.includes('--help')) {
  console.log('usage: node bench/web_start.mjs [--site build/web/site] [--runs 3] [--network none|4g|3g]');
  process.exit(0);
}
const site = opt('--site', 'build/web/site');
const runs = Math.max(1, Math.min(20, Number(opt('--runs', '3')) || 3));
// Chrome DevTools' presets: latency in ms, throughput in bytes per second.
const NETWORKS = {
  none: null,
  '4g': {latency: 60, downloadThroughput: (9 * 1024 * 1024) / 8, uploadThroughput: (1.5 * 1024 * 1024) / 8},
  '3g': {latency: 150, downloadThroughput: (1.6 * 1024 * 1024) / 8, uploadThroughput: (750 * 1024) / 8},
};
const network = opt('--network', '4g');
if (!(network in NETWORKS)) {
  console.error(`web_start: unknown network "${network}" (none, 4g, 3g)`);
  process.exit(2);
}
if (!fs.existsSync(`${site}/index.html`)) {
  console.error(`web_start: ${site}/index.html missing: build the web preset first`);
  process.exit(1);
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

async function once(i) {
  const wire = [];
  const served = await startServer(site, 0, {log: (r) => wire.push(r)});
  const {browser, profile} = await launchPhone({viewport: {width: 360, height: 780}, dpr: 1});
  try {
    const page = browser.pages()[0] || (await browser.newPage());
    await page.addInitScript(() => {
      const poll = () => {
        if (window.rumblox && window.rumblox.frames > 0) window.firstFrameMs = performance.now();
        else requestAnimationFrame(poll);
      };
      requestAnimationFrame(poll);
    });
    // The game's own line once the board's scene draws its first frame.
    let boardMs = null;
    page.on('console', (m) => {
      const hit = m.text().match(/first "GamePlay" frame drawn (\d+) ms/);
      if (hit) boardMs = Number(hit[1]);
    });
    const firstFrame = async () => {
      boardMs = null;
      const first = await page.waitForFunction(() => window.firstFrameMs, null, {timeout: 300000}).then((h) => h.jsonValue());
      for (const until = Date.now() + 120000; boardMs === null && Date.now() < until;) await page.waitForTimeout(50);
      return {first, board: boardMs};
    };
    const cdp = await browser.newCDPSession(page);
    await cdp.send('Network.enable');
    if (NETWORKS[network]) await cdp.send('Network.emulateNetworkConditions', {offline: false, ...NETWORKS[network]});
    await page.goto(`http://127.0.0.1:${served.port}/`);
    const online = await firstFrame();
    // The worker is registered after the first frame and fills its cache from the HTTP cache.
    await page.waitForFunction(() => navigator.serviceWorker.controller, null, {timeout: 300000});
    const bytes = wire.reduce((n, r) => n + r.bytes, 0);
    served.server.closeAllConnections();
    await new Promise((r) => served.server.close(r));
    await browser.setOffline(true);
    await page.reload();
    const offline = await firstFrame();
    console.log(`run ${i + 1}/${runs}: first frame online ${Math.round(online.first)} ms, offline ` +
                `${Math.round(offline.first)} ms; board online ${online.board} ms, offline ${offline.board} ms; ` +
                `${bytes} bytes`);
    return {online, offline, bytes};
  } finally {
    await browser.close();
    served.server.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

const results = [];
for (let i = 0; i < runs; ++i) results.push(await once(i));
const m = (f) => Math.round(median(results.map(f)));
console.log(`network ${network}, medians of ${runs}: first frame online ${m((r) => r.online.first)} ms, ` +
            `offline ${m((r) => r.offline.first)} ms; first "GamePlay" frame online ${m((r) => r.online.board)} ms, ` +
            `offline ${m((r) => r.offline.board)} ms; first visit ${m((r) => r.bytes)} bytes on the wire`);
