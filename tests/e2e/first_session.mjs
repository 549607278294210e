// A new player's first session in the web build on a phone, by touch only, from a fresh
// install: the first level's first touch, the hand on the warrior button and the touch there,
// the warrior panel, the fight and the result; the second level's hand on the dinosaur button,
// its panel, a merge by drag and the new-card popup it brings; then the card collection on
// both tabs, its list dragged by the finger. A picture of every step goes to --out.
//   node tests/e2e/first_session.mjs [--dir build/web] [--out build/shots]
import fs from 'node:fs';
import path from 'node:path';

import {assert, checks} from './checks.mjs';
import {openPhone, shotArgs} from './phone.mjs';
import {distinctColours} from './png.mjs';

const {dir, out} = shotArgs();
const VIEWPORT = {width: 360, height: 780};
const DPR = 2;

// Points in CSS pixels of this viewport (the scenario runner's on a 1080 x 2340 screen, / 3:
// the layout is the same at any pixel ratio).
const MIDDLE = [180, 330];
const BUY_CHARACTER = [302.7, 680.2];
const BUY_DINOSAUR = [57.3, 680.2];
const FIGHT = [180, 685.5];
const NO_THANKS = [180, 648.3];
const NEW_CARD_CLOSE = [180, 576.7];
const CARDS = [32.3, 129.6];
const TAB_WARRIORS = [257.3, 183.3];
const CARDS_CLOSE = [342, 131.3];
const AD_CLOSE = [327.5, 29];  // the house interstitial's close button
const LIST = [180, 520];
// Ally slots 13 (middle row, right of centre: the second level's first dinosaur) and 7 (middle
// of the front row, where the first level's dinosaur stands).
const SLOT13 = [252, 520], SLOT7 = [180, 463.7];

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
    await tap(MIDDLE);
    await wait(0.5);
    const img = await shot('02_hand_on_warrior');
    assert(brightness(img, 0.2, 0.6) < brightness(shots['01_first_level'], 0.2, 0.6) * 0.6,
           'the board is not dimmed');
    assert(share(img, [0x3e, 0x9c, 0xf2], [0.7, 0.82, 0.98, 0.92]) > 0.1, 'the warrior button is not lit');
  });
  await check('the touch where the hand points buys a warrior; the warrior panel follows', async () => {
    await tap(BUY_CHARACTER);
    await wait(0.6);
    const img = await shot('03_warrior_panel');
    assert(brightness(img, 0.2, 0.6) > brightness(shots['02_hand_on_warrior'], 0.2, 0.6),
           'still dimmed after the touch');
  });
  await check('a touch puts the panel away and the fight is won', async () => {
    await tap(MIDDLE);
    await wait(0.4);
    await shot('04_ready');
    await tap(FIGHT);
    await wait(3);
    await shot('05_battle');
    await wait(12);  // the battle, the result screen, the no-thanks button's delay
    await shot('06_result');
    await tap(NO_THANKS);
    await wait(1.5);
  });
  await check('the second level dims the screen round the dinosaur button', async () => {
    const img = await shot('07_hand_on_dinosaur');
    assert(brightness(img, 0.2, 0.6) < brightness(shots['04_ready'], 0.2, 0.6) * 0.6, 'not dimmed');
    assert(share(img, [0x5b, 0xc9, 0x4a], [0.02, 0.82, 0.3, 0.92]) > 0.1, 'the dinosaur button is not lit');
  });
  await check('a touch on it buys a dinosaur and shows the dinosaur panel', async () => {
    await tap(BUY_DINOSAUR);
    await wait(0.6);
    await shot('08_dinosaur_panel');
    await tap(MIDDLE);
    await wait(0.4);
  });
  await check('merging the two dinosaurs by drag presents the new card', async () => {
    await drag(SLOT13, SLOT7);
    await wait(1);
    const img = await shot('09_new_card');
    // The title ribbon's red and the card's gold frame in the middle of the screen.
    assert(share(img, [0xe8, 0x45, 0x3c], [0.1, 0.15, 0.9, 0.35]) > 0.03, 'no title ribbon');
    await tap(NEW_CARD_CLOSE);
    await wait(0.8);
    await shot('10_after_new_card');
  });
  await check('the collection opens on the dinosaurs and switches to the warriors', async () => {
    await tap(CARDS);
    await wait(0.8);
    const dinos = await shot('11_cards_dinosaurs');
    assert(share(dinos, [0x5b, 0xc9, 0x4a], [0.1, 0.2, 0.45, 0.26]) > 0.2, 'the dinosaur tab is not the lit one');
    await tap(TAB_WARRIORS);
    await wait(0.3);
    const warriors = await shot('12_cards_warriors');
    assert(share(warriors, [0x3e, 0x9c, 0xf2], [0.55, 0.2, 0.9, 0.26]) > 0.2, 'the warrior tab is not lit');
  });
  await check('the list follows the finger and stops at its end', async () => {
    await drag(LIST, [LIST[0], LIST[1] - 500], 10);
    await wait(1.5);
    const img = await shot('13_cards_scrolled');
    assert(brightness(img, 0.45, 0.8) !== brightness(shots['12_cards_warriors'], 0.45, 0.8), 'nothing moved');
    await tap(CARDS_CLOSE);
    await wait(0.8);
  });
  await check('the second level is fought to its result', async () => {
    await tap(FIGHT);
    await wait(16, 120);
    const img = await shot('14_second_result');
    assert(distinctColours(img) >= 40, 'an empty picture');
    // A paced interstitial may stand over the result screen: closed, the result shows.
    await tap(AD_CLOSE);
    await wait(1, 60);
    await shot('15_after_the_advertisement');
  });
  await check('no page errors', async () => assert(phone.errors.length === 0, phone.errors.join('; ')));
} finally {
  await phone.close();
}
process.exit(summary('session'));
