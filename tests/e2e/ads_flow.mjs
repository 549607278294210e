// The advertising layer in the web build on a phone viewport, driven by touch as a player
// plays: the banner strip under the HUD; a won level's bonus claimed through the rewarded
// video (its countdown shown, watched to its end, closed) and the balance grown by the bonus;
// the next level's result screen with a paced interstitial over it, closed once its close
// button shows. Pictures of each step; the page must stay free of errors.
//   node tests/e2e/ads_flow.mjs [--dir build/web] [--out build/shots]
import fs from 'node:fs';
import path from 'node:path';

import {openPhone, shotArgs} from './phone.mjs';
import {distinctColours} from './png.mjs';

const {dir, out} = shotArgs();
const VIEWPORT = {width: 360, height: 780};
const DPR = 2;
// CSS pixels of this viewport (1080 canvas units across: 3 units a pixel).
const FIGHT = [180, 715], CLAIM = [180, 582], NO_THANKS = [180, 648], AD_CLOSE = [328, 30];

const board = {liAOData: [['DINOSAUR', 6, 6], ['DINOSAUR', 6, 8], ['CHARACTER', 5, 12], ['CHARACTER', 5, 11]]
                             .map(([type, lv, posIndex]) => ({type, lv, posIndex}))};
const prefs = {
  AllyData: `s:${JSON.stringify(board)}`,
  lv: 'i:1',
  coin: 'f:1200',
  is_first_opened: 'i:1',
  is_set_up_notification: 'i:1',
  tutorial_step: 'i:3',
  is_show_rate: 'i:1',
};

fs.mkdirSync(out, {recursive: true});
let passed = 0, failed = 0;
const check = (ok, what) => {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
};

const phone = await openPhone({dir, viewport: VIEWPORT, dpr: DPR, prefs});
const {page, errors} = phone;
const coin = async () => {
  const v = await page.evaluate(() => localStorage.getItem('rumblox:coin'));
  return v && v.startsWith('f:') ? Number(v.slice(2)) : NaN;
};
const shot = async (name) => {
  const file = path.join(out, name);
  const img = await phone.picture(file);
  return {img, file};
};
// The share of a band of rows (fractions of the height, from the top) close to a colour.
const share = (img, top, bottom, rgb, tol = 12) => {
  let hit = 0, all = 0;
  for (let y = Math.floor(img.height * top); y < Math.floor(img.height * bottom); y++)
    for (let x = 0; x < img.width; x += 2) {
      const i = (y * img.width + x) * 4;
      all++;
      if (Math.abs(img.pixels[i] - rgb[0]) < tol && Math.abs(img.pixels[i + 1] - rgb[1]) < tol &&
          Math.abs(img.pixels[i + 2] - rgb[2]) < tol)
        hit++;
    }
  return all ? hit / all : 0;
};
const SKY = [0x1d, 0x2d, 0x5c];  // the house creatives' background
const sleep = (ms) => page.waitForTimeout(ms);
// The lowest row (from the top) where the middle column shows the fight button's orange.
const fightBottom = (img) => {
  const x = Math.floor(img.width / 2);
  for (let y = img.height - 1; y >= 0; y--) {
    const i = (y * img.width + x) * 4, p = img.pixels;
    if (p[i] > 200 && p[i + 1] > 100 && p[i + 1] < 170 && p[i + 2] < 80) return y;
  }
  return -1;
};
// The stored progress, as the game writes it ("f:1200", "i:2").
const stored = async (key) => {
  const v = await page.evaluate((k) => localStorage.getItem(`rumblox:${k}`), key);
  return v ? Number(v.slice(2)) : NaN;
};
// Picture probes are dear in a software-rendered page and slow its frames: look every 3 s.
const waitFor = async (what, fn, timeoutMs, everyMs = 3000) => {
  for (const until = Date.now() + timeoutMs; Date.now() < until; await sleep(everyMs))
    if (await fn()) return true;
  console.log(`     (gave up waiting for ${what})`);
  return false;
};
const probe = async () => (await shot('probe.png')).img;
const adUp = async () => share(await probe(), 0.3, 0.7, SKY) > 0.2;
// "REWARD EARNED!" in green over the full progress bar: the video has played to its end.
const GREEN = [0x52, 0xd2, 0x6a];
const videoPlayed = async () => {
  const img = await probe();
  return share(img, 0.885, 0.9, GREEN, 30) > 0.08 && share(img, 0.911, 0.917, GREEN, 30) > 0.75;
};

try {
  await phone.waitFrames(60);
  await sleep(1500);  // the banner loads in 0.8 s
  let {img, file} = await shot('web_ads_banner.png');
  check(share(img, 0.965, 0.99, SKY) > 0.5, `${file}: the banner strip along the bottom`);
  const fightY = fightBottom(img);
  check(fightY > 0 && fightY < img.height * 0.955,
        `${file}: the fight button ends above the banner (row ${fightY} of ${img.height})`);

  // A won level: the result screen pays the battle's coins when it opens.
  const start = await coin();
  await page.touchscreen.tap(FIGHT[0], FIGHT[1]);
  check(await waitFor('the result screen', async () => (await coin()) > start, 120000, 500), 'the level is won');
  await sleep(1200);  // the screen grows in
  const before = await coin();
  ({img, file} = await shot('web_ads_result.png'));
  check(share(img, 0.3, 0.7, SKY) < 0.2, `${file}: the result screen, no interstitial this early`);

  await page.touchscreen.tap(CLAIM[0], CLAIM[1]);
  check(await waitFor('the rewarded video', adUp, 10000), 'CLAIM brings up the rewarded video');
  await sleep(2000);
  ({img, file} = await shot('web_ads_rewarded_countdown.png'));
  check(await coin() === before, 'no bonus while the video plays');
  // A tap on it before its end neither closes it nor reaches the game. Its seconds are the
  // game's frames, which a software-rendered page draws slowly: wait for the bar to fill.
  await page.touchscreen.tap(180, 400);
  check(await waitFor('the end of the video', videoPlayed, 400000), 'the video plays to its end');
  ({img, file} = await shot('web_ads_rewarded_earned.png'));
  check(share(img, 0.3, 0.7, SKY) > 0.2, `${file}: still up at its end`);
  const lv = await stored('lv');
  await page.touchscreen.tap(AD_CLOSE[0], AD_CLOSE[1]);
  check(await waitFor('the next level', async () => (await stored('lv')) === lv + 1, 60000, 500),
        'after the video the claim moves on to the next level');
  const after = await coin();
  check(after > before, `the bonus was paid after the video: balance ${before} -> ${after}`);
  await sleep(1000);
  ({img, file} = await shot('web_ads_after_claim.png'));
  check(share(img, 0.3, 0.7, SKY) < 0.2, `${file}: back to the game`);

  // A paced interstitial: due 15 s of game time after the video closed, or at the third result
  // screen since, whichever comes first. Levels are played (and their bonus declined) until one
  // comes up over a result screen.
  let shown = false;
  for (let level = 0; level < 3 && !shown; level++) {
    const startCoin = await coin();
    await page.touchscreen.tap(FIGHT[0], FIGHT[1]);
    if (!(await waitFor('a result screen', async () => (await coin()) > startCoin, 180000, 500))) break;
    shown = await waitFor('an interstitial', adUp, 8000);
    if (shown) break;
    const lvNow = await stored('lv');
    await waitFor('the next level', async () => {
      await page.touchscreen.tap(NO_THANKS[0], NO_THANKS[1]);
      await sleep(1000);
      return (await stored('lv')) !== lvNow;
    }, 120000);
    await sleep(1500);
  }
  check(shown, 'a paced interstitial comes over a later result screen');
  ({img, file} = await shot('web_ads_interstitial.png'));
  // Its close button shows after 5 s of the game's frames: tap until it takes.
  check(await waitFor('the interstitial to close', async () => {
    await page.touchscreen.tap(AD_CLOSE[0], AD_CLOSE[1]);
    await sleep(1000);
    return !(await adUp());
  }, 200000), 'closed by its button: the result screen again');
  ({img, file} = await shot('web_ads_interstitial_closed.png'));
} finally {
  await phone.close();
}
check(errors.length === 0, `no page errors${errors.length ? ': ' + errors.join(' | ') : ''}`);
console.log(`ads: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
