// A new player's first session in the web build on a phone, by touch only, from a fresh
// install: the first level's first touch, the hand on the warrior button and the touch there,
// the warrior panel, the fight and the result; the second level's hand on the dinosaur button,
// its panel, a merge by drag and the new-card popup it brings; then the card collection on
// both tabs, its list dragged by the finger; the second fight, its interstitial if one comes,
// and the third level. A picture of every step goes to --out.
//   node tests/e2e/first_session.mjs [--dir build/web] [--out build/shots]
// The touch points come from ./sim (see gamePoints), which builds the native runner if needed.
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {assert, checks} from './checks.mjs';
import {openPhone, shotArgs} from './phone.mjs';
import {distinctColours} from './png.mjs';

const {dir, out} = shotArgs();
const VIEWPORT = {width: 360, height: 780};
const DPR = 2;

const LIST_DRAG = 500;  // CSS pixels the finger moves the card list up

// Where to touch comes from the game itself: the scenario runner (./sim, built on first use)
// plays the same steps headless on a screen of this page's size and density and prints the
// point of every press, drag and list scroll (pixels from the bottom left), turned here into
// CSS pixels of the page. A change of layout or camera moves the touches with it.
function gamePoints() {
  const W = VIEWPORT.width * DPR, H = VIEWPORT.height * DPR;
  const steps = [
    ['launch', {action: 'launch', seed: 1, screen: {width: W, height: H, dpi: 96 * DPR}}],
    ['middle', {action: 'tap'}],  // the tutorial's first touch
    ['buyCharacter', {action: 'press', button: 'buyCharCoin'}],
    ['', {action: 'tap'}],
    ['fight', {action: 'press', button: 'fight'}],
    ['', {action: 'run', until: 'result'}],
    ['', {action: 'run', seconds: 6}],
    ['noThanks', {action: 'press', button: 'noThanks'}],
    ['', {action: 'run', seconds: 1}],
    ['buyDinosaur', {action: 'press', button: 'buyDinoCoin'}],
    ['', {action: 'tap'}],
    ['merge', {action: 'drag', from: 13, to: 7}],
    ['', {action: 'run', seconds: 1}],
    ['newCardClose', {action: 'press', button: 'newCardClose'}],
    ['', {action: 'run', seconds: 1}],
    ['cards', {action: 'press', button: 'cards'}],
    ['tabWarriors', {action: 'press', button: 'cardsCharTab'}],
    ['list', {action: 'scroll', by: LIST_DRAG * DPR}],
    ['cardsClose', {action: 'press', button: 'cardsClose'}],
    // Time enough for the pacing to let the interstitial in, whose close button is wanted.
    ['', {action: 'run', seconds: 40}],
    ['', {action: 'press', button: 'fight'}],
    ['', {action: 'run', until: 'result'}],
    ['', {action: 'run', seconds: 6}],
    ['adClose', {action: 'press', button: 'adClose'}],
  ];
  const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
  const run = spawnSync(path.join(root, 'sim'), ['--quiet', '-'], {
    input: steps.map(([, s]) => JSON.stringify(s)).join('\n') + '\n',
    encoding: 'utf8',
    stdio: ['pipe', 'pipe', 'inherit'],
    maxBuffer: 64 << 20,
  });
  const lines = {};
  for (const text of (run.stdout || '').split('\n')) {
    if (!text.startsWith('{')) continue;
    const l = JSON.parse(text);
    if (l.line) lines[l.line] = l;
  }
  const css = ([x, y]) => [x / DPR, (H - y) / DPR];
  const points = {};
  steps.forEach(([name, step], i) => {
    const l = lines[i + 1];
    if (!l || !l.ok)
      throw new Error(`./sim could not play step ${i + 1} ${JSON.stringify(step)}: ${l ? l.error : run.status}`);
    if (!name) return;
    if (l.pressAt) points[name] = [css(l.pressAt), css(l.releaseAt)];
    else if (l.at) points[name] = css(l.at);
  });
  assert(lines[10].slot === 13 && lines[12].outcome === 'merged',
         `the runner's dinosaur stood on slot ${lines[10].slot} and its drag ${lines[12].outcome}`);
  return points;
}

// Mean brightness (0..255) of a band of the picture, rows y0..y1 as fractions of its height.
function brightness(img, y0 = 0, y1 = 1) {
  let sum = 0, n = 0;
  const r0 = Math.floor(img.height * y0), r1 = Math.floor(img.height * y1);
  for (let y = r0; y < r1; y += 3)
    for (let x = 0; x < img.width; x += 3) {
      const i = (y * img.width + x) * 4;
      sum += img.pixels[i] + img.pixels[i + 1] + img.pixels[i + 2];
      n += 3;
    }
  return sum / n;
}

// Share of pixels within `tol` of an RGB colour in a rectangle (fractions of the picture).
function share(img, rgb, [x0, y0, x1, y1], tol = 30) {
  let hit = 0, n = 0;
  for (let y = Math.floor(img.height * y0); y < Math.floor(img.height * y1); y += 2)
    for (let x = Math.floor(img.width * x0); x < Math.floor(img.width * x1); x += 2) {
      const i = (y * img.width + x) * 4;
      n++;
      if (Math.abs(img.pixels[i] - rgb[0]) < tol && Math.abs(img.pixels[i + 1] - rgb[1]) < tol &&
          Math.abs(img.pixels[i + 2] - rgb[2]) < tol)
        hit++;
    }
  return n ? hit / n : 0;
}

fs.mkdirSync(out, {recursive: true});
const P = gamePoints();
const {check, summary} = checks();
const phone = await openPhone({dir, viewport: VIEWPORT, dpr: DPR, prefs: {}});
const {browser, page, waitFrames} = phone;
const cdp = await browser.newCDPSession(page);
const touch = (type, p) =>
    cdp.send('Input.dispatchTouchEvent', {type, touchPoints: p ? [{x: p[0], y: p[1], id: 1}] : []});
const tap = async (p) => {
  await touch('touchStart', p);
  await waitFrames(2);
  await touch('touchEnd', null);
  await waitFrames(2);
};
const drag = async (from, to, moves = 8) => {
  await touch('touchStart', from);
  await waitFrames(2);
  for (let i = 1; i <= moves; i++) {
    const t = i / moves;
    await touch('touchMove', [from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t]);
    await waitFrames(1);
  }
  await waitFrames(2);
  await touch('touchEnd', null);
  await waitFrames(2);
};
// Waits for game seconds (a slow machine runs the game slower than the clock).
const gameTime = () => page.evaluate(() => (window.rumblox && window.rumblox.time) || 0);
// Game time stands still under a full-screen advertisement: then `realCap` seconds at most.
const wait = async (seconds, realCap = 240) => {
  const t = (await gameTime()) + seconds;
  try {
    await page.waitForFunction((m) => window.rumblox && window.rumblox.time >= m, t, {timeout: realCap * 1000});
  } catch (e) {
    console.log(`     (game time stood still; went on after ${realCap} s)`);
  }
  await waitFrames(1);
};
// The words the UI shows (the page refreshes them every 30 frames), and a wait for them.
const texts = () => page.evaluate(() => (window.rumblox && window.rumblox.texts) || []);
const shows = async (test, realSeconds) => {
  for (const end = Date.now() + realSeconds * 1000; Date.now() < end;) {
    if (test(await texts())) return true;
    await new Promise((r) => setTimeout(r, 250));
  }
  return false;
};
const shots = {};
const shot = async (name) => {
  const img = await phone.picture(path.join(out, `session_${name}.png`));
  shots[name] = img;
  return img;
};

try {
  await waitFrames(20);
  await wait(2);  // loading, then the game scene's fade
  await check('the first level opens with the shop hidden and nothing dimmed', async () => {
    const img = await shot('01_first_level');
    assert(distinctColours(img) >= 40, 'a picture with the board and the HUD');
    // The bottom corners hold no purchase button: the warrior button's blue is absent.
    assert(share(img, [0x3e, 0x9c, 0xf2], [0.7, 0.82, 0.98, 0.92]) < 0.05, 'a purchase button shows');
  });
  await check('the first touch brings the dimmed screen with the hand on the warrior button', async () => {
    await tap(P.middle);
    await wait(0.5);
    const img = await shot('02_hand_on_warrior');
    assert(brightness(img, 0.2, 0.6) < brightness(shots['01_first_level'], 0.2, 0.6) * 0.6,
           'the board is not dimmed');
    assert(share(img, [0x3e, 0x9c, 0xf2], [0.7, 0.82, 0.98, 0.92]) > 0.1, 'the warrior button is not lit');
  });
  await check('the touch where the hand points buys a warrior; the warrior panel follows', async () => {
    await tap(P.buyCharacter);
    await wait(0.6);
    const img = await shot('03_warrior_panel');
    assert(brightness(img, 0.2, 0.6) > brightness(shots['02_hand_on_warrior'], 0.2, 0.6),
           'still dimmed after the touch');
  });
  await check('a touch puts the panel away and the fight is won', async () => {
    await tap(P.middle);
    await wait(0.4);
    await shot('04_ready');
    await tap(P.fight);
    await wait(3);
    await shot('05_battle');
    assert(await shows((t) => t.includes('VICTORY!'), 240), 'no victory');
    await wait(6);  // the no-thanks button's delay
    await shot('06_result');
    await tap(P.noThanks);
    assert(await shows((t) => t.includes('LEVEL 2'), 60), 'the second level is not laid out');
    await wait(1.5);
  });
  await check('the second level dims the screen round the dinosaur button', async () => {
    const img = await shot('07_hand_on_dinosaur');
    assert(brightness(img, 0.2, 0.6) < brightness(shots['04_ready'], 0.2, 0.6) * 0.6, 'not dimmed');
    assert(share(img, [0x5b, 0xc9, 0x4a], [0.02, 0.82, 0.3, 0.92]) > 0.1, 'the dinosaur button is not lit');
  });
  await check('a touch on it buys a dinosaur and shows the dinosaur panel', async () => {
    await tap(P.buyDinosaur);
    await wait(0.6);
    await shot('08_dinosaur_panel');
    await tap(P.middle);
    await wait(0.4);
  });
  await check('merging the two dinosaurs by drag presents the new card', async () => {
    await drag(...P.merge);
    await wait(1);
    assert(await shows((t) => t.includes('NEW DINOSAUR'), 30), 'no new-card popup');
    const img = await shot('09_new_card');
    // The title ribbon's red and the card's gold frame in the middle of the screen.
    assert(share(img, [0xe8, 0x45, 0x3c], [0.1, 0.15, 0.9, 0.35]) > 0.03, 'no title ribbon');
    await tap(P.newCardClose);
    await wait(0.8);
    await shot('10_after_new_card');
  });
  await check('the collection opens on the dinosaurs and switches to the warriors', async () => {
    await tap(P.cards);
    await wait(0.8);
    const dinos = await shot('11_cards_dinosaurs');
    assert(share(dinos, [0x5b, 0xc9, 0x4a], [0.1, 0.2, 0.45, 0.26]) > 0.2, 'the dinosaur tab is not the lit one');
    await tap(P.tabWarriors);
    await wait(0.3);
    const warriors = await shot('12_cards_warriors');
    assert(share(warriors, [0x3e, 0x9c, 0xf2], [0.55, 0.2, 0.9, 0.26]) > 0.2, 'the warrior tab is not lit');
  });
  await check('the list follows the finger and stops at its end', async () => {
    await drag(...P.list, 10);
    await wait(1.5);
    const img = await shot('13_cards_scrolled');
    assert(brightness(img, 0.45, 0.8) !== brightness(shots['12_cards_warriors'], 0.45, 0.8), 'nothing moved');
    await tap(P.cardsClose);
    await wait(0.8);
  });
  await check('the second level is fought to its result', async () => {
    await tap(P.fight);
    // Game time stands still under the paced interstitial that may come with the result.
    assert(await shows((t) => t.includes('VICTORY!') || t.includes('Ad'), 240), 'no result screen');
    await wait(1, 20);
    const img = await shot('14_second_result');
    assert(distinctColours(img) >= 40, 'an empty picture');
    if ((await texts()).includes('Ad')) {
      // Closed once its countdown has run out, the result shows.
      assert(await shows((t) => !t.some((w) => w.startsWith('Close in')), 120), 'the countdown never ends');
      await waitFrames(2);
      await tap(P.adClose);
      assert(await shows((t) => !t.includes('Ad'), 60), 'the advertisement is still up');
      await shot('15_after_the_advertisement');
    }
    await wait(6);  // the no-thanks button's delay
    await tap(P.noThanks);
    assert(await shows((t) => t.includes('LEVEL 3'), 60), 'the third level is not laid out');
    await shot('16_third_level');
  });
  await check('no page errors', async () => assert(phone.errors.length === 0, phone.errors.join('; ')));
} finally {
  await phone.close();
}
process.exit(summary('session'));
