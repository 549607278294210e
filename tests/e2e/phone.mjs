// The web build in headless Chromium as a phone: touch, a device pixel ratio, a saved
// progress in the page's store before the game starts, the game's frame counter, pictures.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {chromium} from 'playwright-core';

import {decodePng} from './png.mjs';
import {startServer} from './server.mjs';

// "--dir D --out O" of the screenshot scripts, with their defaults.
export function shotArgs(argv = process.argv.slice(2)) {
  const opt = (name, def) => {
    const i = argv.indexOf(name);
    return i >= 0 && i + 1 < argv.length ? argv[i + 1] : def;
  };
  return {dir: opt('--dir', 'build/web'), out: opt('--out', 'build/shots')};
}

// Headless Chromium in a fresh profile, as a phone of `viewport` CSS pixels with touch.
export async function launchPhone({viewport, dpr}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'rumblox-phone-'));
  const browser = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.RUMBLOX_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: [
      '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run', '--disable-quic',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'
    ],
    viewport,
    deviceScaleFactor: dpr,
    hasTouch: true,
    isMobile: true,
  });
  return {browser, profile};
}

// Writes `prefs` (the web store's "rumblox:" keys, kind-prefixed values) into the page's store
// once, before the game first reads it; later loads of the page keep what the game wrote.
export async function seedPrefs(page, prefs) {
  await page.addInitScript((p) => {
    if (sessionStorage.getItem('seeded')) return;
    for (const [k, v] of Object.entries(p)) localStorage.setItem(`rumblox:${k}`, v);
    sessionStorage.setItem('seeded', '1');
  }, prefs || {});
}

// Opens rumblox.html from `dir` on a phone of `viewport` CSS pixels, with `prefs` (the web
// store's "rumblox:" keys, kind-prefixed values) seeded once before the game reads them.
export async function openPhone({dir, viewport, dpr, prefs}) {
  if (!fs.existsSync(path.join(dir, 'rumblox.html')))
    throw new Error(`web build missing: ${dir}/rumblox.html`);
  const {server, port} = await startServer(dir);
  const {browser, profile} = await launchPhone({viewport, dpr});
  const errors = [];
  const page = browser.pages()[0] || (await browser.newPage());
  page.on('pageerror', (e) => errors.push(String(e)));
  await seedPrefs(page, prefs);
  await page.goto(`http://127.0.0.1:${port}/rumblox.html`);
  const frames = () => page.evaluate(() => (window.rumblox ? window.rumblox.frames : 0));
  return {
    browser,
    page,
    errors,
    // Waits until the game has drawn `n` more frames.
    async waitFrames(n) {
      const f0 = await frames();
      await page.waitForFunction(
          (m) => window.rumblox && window.rumblox.frames >= m, f0 + n, {timeout: 180000});
    },
    // Writes the page's picture to `file` and returns its pixels.
    async picture(file) {
      return decodePng(await page.screenshot({path: file}));
    },
    async close() {
      await browser.close();
      server.close();
      fs.rmSync(profile, {recursive: true, force: true});
    },
  };
}
