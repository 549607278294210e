// The remote configuration in the browser: the page fetches the studio's document from its own
// server, the first launch shows a server value on screen (the starting coins on the coin
// label), and a later launch whose fetch fails (HTTP 500) still has it from the cache. Also the
// loading look: the page's own before the game starts and through a quick start, the game's
// during a slow fetch.
//   node tests/e2e/remote_config.mjs [--dir build/web] [--out build/shots]
import fs from 'node:fs';
import path from 'node:path';

import {assert, checks} from './checks.mjs';
import {launchPhone, shotArgs} from './phone.mjs';
import {startServer} from './server.mjs';

const {dir, out} = shotArgs();
const {check, summary} = checks();
fs.mkdirSync(out, {recursive: true});

// The address the web build fetches its remote configuration from (a deployment setting).
const settings = JSON.parse(fs.readFileSync(new URL('../../assets/Settings/remote_config.json', import.meta.url)));
const answer = {status: 200, body: JSON.stringify({entries: {StartCoin: '777'}}), delayMs: 0};
const requests = [];
const routes = {
  [settings.webUrl]: (req, res) => {
    requests.push(answer.status);
    setTimeout(() => {
      res.writeHead(answer.status, {'Content-Type': 'application/json', 'Cache-Control': 'no-store'});
      res.end(answer.status === 200 ? answer.body : 'server error');
    }, answer.delayMs);
  },
};

if (!fs.existsSync(path.join(dir, 'rumblox.html'))) {
  console.log(`FAIL web build missing: ${dir}/rumblox.html`);
  console.log('remote: 0 passed, 1 failed');
  process.exit(1);
}
const {server, port} = await startServer(dir, 0, {routes});
const {browser, profile} = await launchPhone({viewport: {width: 360, height: 780}, dpr: 1});
const page = browser.pages()[0] || (await browser.newPage());
const errors = [];
page.on('pageerror', (e) => errors.push(String(e)));
const url = `http://127.0.0.1:${port}/rumblox.html`;
const shown = (word) => page.waitForFunction(
    (w) => window.rumblox && Array.isArray(window.rumblox.texts) && window.rumblox.texts.includes(w), word,
    {timeout: 120000});

try {
  await check('the page shows the loading look before the game runs (no bare "Loading…")', async () => {
    await page.goto(url, {waitUntil: 'domcontentloaded'});
    const look = await page.evaluate(() => {
      const l = document.getElementById('loader');
      return l ? {title: l.querySelector('.title')?.textContent, dots: l.querySelectorAll('.dots i').length} : null;
    });
    assert(look && look.title === 'RUMBLOX!' && look.dots === 3, `loader: ${JSON.stringify(look)}`);
    assert(!(await page.content()).includes('Loading…'), 'the old "Loading…" text is still there');
    await page.screenshot({path: path.join(out, 'loading-page.png')});
  });

  await check('a first launch shows the starting coins the server sent (777)', async () => {
    await shown('777');
    const cached = await page.evaluate(() => localStorage.getItem('rumblox:rc_StartCoin'));
    assert(cached && cached.includes('777'), `the cache holds ${cached}`);
    assert(requests.length === 1, `${requests.length} requests`);
  });

  await check('with the server answering 500 the next launch starts from the cache (777 again)', async () => {
    // Only the remote cache is kept: without it a new player would start with 500 coins.
    await page.evaluate(() => {
      for (const k of Object.keys(localStorage))
        if (k.startsWith('rumblox:') && !k.startsWith('rumblox:rc_')) localStorage.removeItem(k);
    });
    answer.status = 500;
    await page.reload();
    await shown('777');
    assert(requests.at(-1) === 500, `the last answer was ${requests.at(-1)}`);
  });

  await check('a slow fetch shows the game\'s loading screen, then the game', async () => {
    answer.status = 200;
    answer.delayMs = 4000;
    await page.reload();
    // A quick start draws nothing before the board (the page's look stays up): a slow one draws
    // the game's own loading screen once the wait is no longer short, and the page's look goes.
    await page.waitForFunction(() => window.rumblox && window.rumblox.frames > 0 && Array.isArray(window.rumblox.texts),
                               null, {timeout: 120000});
    const during = await page.evaluate(() => ({texts: window.rumblox.texts || [],
                                                loader: !!document.getElementById('loader')}));
    await page.screenshot({path: path.join(out, 'loading-web.png')});
    assert(during.texts.includes('RUMBLOX!'), `during the fetch the screen shows ${JSON.stringify(during.texts)}`);
    assert(!during.texts.includes('FIGHT'), 'the game scene shows through the loading screen');
    assert(!during.loader, 'the page\'s loading look is still over the game\'s drawn frames');
    await shown('FIGHT');
  });

  await check('no page errors', async () => {
    assert(errors.length === 0, errors.join('; '));
  });
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, {recursive: true, force: true});
}
process.exit(summary('remote'));
