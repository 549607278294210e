// Screenshots of the HUD in the web build on a phone viewport, driven by touch: the
// preparation HUD of the third level, the shop after two character purchases (both kinds
// now offered for an advertisement), and the HUD in battle after a tap on FIGHT. The taps
// must reach the buttons: the purple "AD" badges appear only after the purchases, and the
// fight hides the purchase row.
//   node tests/e2e/hud_shots.mjs [--dir build/web] [--out build/shots]
import fs from 'node:fs';
import path from 'node:path';

import {openPhone, shotArgs} from './phone.mjs';
import {distinctColours} from './png.mjs';

const {dir, out} = shotArgs();
const VIEWPORT = {
  width: 360,
  height: 780
};
const DPR = 3;

// A returning player on the third level with 1000 coins and two dinosaurs on the board.
const board = {
  liAOData: [['DINOSAUR', 1, 11], ['DINOSAUR', 2, 12]].map(([type, lv, posIndex]) => ({type, lv, posIndex})),
};
const prefs = {
  AllyData: `s:${JSON.stringify(board)}`,
  lv: 'i:2',
  coin: 'f:1000',
  is_first_opened: 'i:1',
  is_set_up_notification: 'i:1',
  tutorial_step: 'i:3',
  is_show_rate: 'i:1',
};
// The HUD's canvas holds the 1080 x 1920 reference: on this viewport 1 CSS pixel is 3 canvas
// units. Button centres in CSS pixels: the character purchase (bottom right) and FIGHT.
const unit = Math.min(VIEWPORT.width / 1080, VIEWPORT.height / 1920);
const BUY_CHARACTER = [VIEWPORT.width - (26 + 146) * unit, VIEWPORT.height - (46 + 116) * unit];
const FIGHT = [VIEWPORT.width / 2, VIEWPORT.height - (46 + 100) * unit];

// Pixels of the "AD" badge's purple in the bottom fifth of the screen.
function badgePixels(img) {
  let n = 0;
  for (let y = Math.floor(img.height * 0.8); y < img.height; y++) {
    for (let x = 0; x < img.width; x++) {
      const i = (y * img.width + x) * 4;
      const r = img.pixels[i], g = img.pixels[i + 1], b = img.pixels[i + 2];
      if (Math.abs(r - 0x8a) < 24 && Math.abs(g - 0x4d) < 24 && Math.abs(b - 0xff) < 24) n++;
    }
  }
  return n;
}

fs.mkdirSync(out, {recursive: true});
let failed = 0;
const check = (ok, what) => {
  if (!ok) failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
};
const phone = await openPhone({dir, viewport: VIEWPORT, dpr: DPR, prefs});
try {
  const {page, waitFrames} = phone;
  const shot = async (name) => {
    const file = path.join(out, name);
    const img = await phone.picture(file);
    check(distinctColours(img) >= 40, `${file} (${distinctColours(img)} colours)`);
    return img;
  };
  const tap = async (p) => {
    await page.touchscreen.tap(p[0], p[1]);
    await waitFrames(4);
  };

  await waitFrames(30);
  const prepare = await shot('hud_web_prepare.png');
  check(badgePixels(prepare) === 0, 'both kinds offered for coins at first (no AD badge)');

  await tap(BUY_CHARACTER);
  await tap(BUY_CHARACTER);
  await waitFrames(20);  // the bought units' pop-in
  const shop = await shot('hud_web_shop.png');
  check(badgePixels(shop) > 500, `two purchases by touch: the AD badges show (${badgePixels(shop)} px)`);

  await tap(FIGHT);
  await waitFrames(12);
  const battle = await shot('hud_web_battle.png');
  check(badgePixels(battle) === 0, 'the fight hides the purchase row');

  if (phone.errors.length) check(false, `page errors: ${phone.errors.join(' | ')}`);
} finally {
  await phone.close();
}
process.exit(failed === 0 ? 0 : 1);
