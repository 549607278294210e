// Screenshots of the battle in the web build, as a phone sees it: the board before the fight,
// a unit held over the board (touch drag, highlight under it) and the battle half-way. The
// board is a saved one with units of many levels against a later level of the design; the
// fight starts from the HUD's fight button. Each picture must be busy (many colours)
// and the game must report no page errors.
//   node tests/e2e/battle_shots.mjs [--dir build/web] [--out build/shots]
import fs from 'node:fs';
import path from 'node:path';

import {openPhone, shotArgs} from './phone.mjs';
import {distinctColours} from './png.mjs';

const {dir, out} = shotArgs();
const VIEWPORT = {
  width: 360,
  height: 780
};
const DPR = 2;

// The saved progress the page starts with (the web store's "rumblox:" keys, kind-prefixed).
const board = {
  liAOData: [
    ['DINOSAUR', 2, 5],
    ['DINOSAUR', 4, 6],
    ['DINOSAUR', 3, 7],
    ['DINOSAUR', 5, 8],
    ['DINOSAUR', 1, 9],
    ['CHARACTER', 2, 10],
    ['CHARACTER', 4, 11],
    ['CHARACTER', 6, 12],
    ['CHARACTER', 3, 13],
    ['CHARACTER', 1, 14],
  ].map(([type, lv, posIndex]) => ({type, lv, posIndex})),
};
const prefs = {
  AllyData: `s:${JSON.stringify(board)}`,
  lv: 'i:9',
  coin: 'f:12500',
  is_first_opened: 'i:1',
  is_set_up_notification: 'i:1',
  tutorial_step: 'i:3',
  is_show_rate: 'i:1',
};
// Board points in CSS pixels of this viewport: slot 14 (back row, right) and slot 4's place
// (front row, right, empty); the HUD's fight button.
const SLOT14 = [327, 500], OVER_SLOT4 = [293, 433], FIGHT = [180, 725];

fs.mkdirSync(out, {recursive: true});
let failed = 0;
const phone = await openPhone({dir, viewport: VIEWPORT, dpr: DPR, prefs});
try {
  const {browser, page, waitFrames} = phone;
  const shot = async (name) => {
    const file = path.join(out, name);
    const img = await phone.picture(file);
    const colours =
        distinctColours(img, 0, Math.floor(img.height * 0.25), img.width, Math.floor(img.height * 0.75));
    const ok = colours >= 40;
    if (!ok) failed++;
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${file} (${colours} colours on the board)`);
  };
  await waitFrames(30);
  await shot('web_prepare.png');

  const cdp = await browser.newCDPSession(page);
  const touch = (type, p) => cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: p ? [{x: p[0], y: p[1], id: 1}] : [],
  });
  await touch('touchStart', SLOT14);
  for (let i = 1; i <= 6; i++) {
    const t = i / 6;
    await touch(
        'touchMove',
        [SLOT14[0] + (OVER_SLOT4[0] - SLOT14[0]) * t, SLOT14[1] + (OVER_SLOT4[1] - SLOT14[1]) * t]);
    await waitFrames(1);
  }
  await waitFrames(2);
  await shot('web_drag.png');
  // Back where it came from, so the board stays as seeded.
  await touch('touchMove', SLOT14);
  await waitFrames(2);
  await touch('touchEnd', null);
  await waitFrames(4);

  // Frames here are as long as the software renderer makes them (the game time per frame is
  // real time, capped): a few pictures over the first seconds of the fight.
  await page.touchscreen.tap(FIGHT[0], FIGHT[1]);
  for (const n of [1, 2, 3]) {
    await waitFrames(6);
    await shot(`web_battle_${n}.png`);
  }
  if (phone.errors.length) {
    failed++;
    console.log(`FAIL page errors: ${phone.errors.join(' | ')}`);
  }
} finally {
  await phone.close();
}
process.exit(failed === 0 ? 0 : 1);
