// Screenshots of the result screen and the two popups in the web build on a phone viewport,
// driven by touch: a battle won (strong saved board on the second level) and one lost (a
// single weak pair against the first boss), each shown once the no-thanks button has come;
// the settings popup opened from the gear, then with sound switched off; the rate popup of
// the third level with five stars chosen. Each picture must be busy and the page error-free.
//   node tests/e2e/result_shots.mjs [--dir build/web] [--out build/shots]
import fs from 'node:fs';
import path from 'node:path';

import {openPhone, shotArgs} from './phone.mjs';
import {distinctColours} from './png.mjs';

const {dir, out} = shotArgs();
const VIEWPORT = {width: 360, height: 780};
const DPR = 2;

// CSS pixels of this viewport (the canvas is 1080 units wide: 3 units per pixel).
const FIGHT = [180, 728], GEAR = [331, 31], SOUND_SWITCH = [245, 387], STAR5 = [287, 397];

const board = (units) => ({liAOData: units.map(([type, lv, posIndex]) => ({type, lv, posIndex}))});
const returning = (lv, units, extra = {}) => ({
  AllyData: `s:${JSON.stringify(board(units))}`,
  lv: `i:${lv}`,
  coin: 'f:1200',
  is_first_opened: 'i:1',
  is_set_up_notification: 'i:1',
  tutorial_step: 'i:3',
  is_show_rate: 'i:1',
  ...extra,
});
const scenes = [
  {
    name: 'win',
    prefs: returning(1, [['DINOSAUR', 5, 6], ['DINOSAUR', 5, 8], ['CHARACTER', 4, 12]]),
    fight: true,
    shots: ['web_result_win.png'],
  },
  {
    name: 'lose',
    prefs: returning(4, [['DINOSAUR', 1, 7], ['CHARACTER', 1, 12]]),
    fight: true,
    shots: ['web_result_lose.png'],
  },
  {
    name: 'settings',
    prefs: returning(0, []),
    taps: [[GEAR, 'web_settings_popup.png'], [SOUND_SWITCH, 'web_settings_sound_off.png']],
  },
  {
    name: 'rate',
    prefs: returning(2, [['DINOSAUR', 2, 7], ['CHARACTER', 2, 12]], {is_show_rate: 'i:0'}),
    taps: [[STAR5, 'web_rate_popup.png']],
  },
];

fs.mkdirSync(out, {recursive: true});
let failed = 0;

async function run(scene) {
  let phone;
  try {
    phone = await openPhone({dir, viewport: VIEWPORT, dpr: DPR, prefs: scene.prefs});
  } catch (e) {
    console.log(`FAIL ${e.message}`);
    failed++;
    return;
  }
  const {page, errors} = phone;
  const shot = async (name) => {
    const file = path.join(out, name);
    const img = await phone.picture(file);
    const colours =
        distinctColours(img, 0, Math.floor(img.height * 0.2), img.width, Math.floor(img.height * 0.8));
    const ok = colours >= 40;
    if (!ok) failed++;
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${file} (${colours} colours)`);
  };
  try {
    await phone.waitFrames(30);
    if (scene.fight) {
      await page.touchscreen.tap(FIGHT[0], FIGHT[1]);
      // Game time runs with the page's clock: the battle, 1.5 s to the result screen and the
      // no-thanks delay (5 s) all pass in real seconds.
      await page.waitForTimeout(30000);
      await phone.waitFrames(2);
    }
    for (const name of scene.shots || []) await shot(name);
    for (const [point, name] of scene.taps || []) {
      await page.touchscreen.tap(point[0], point[1]);
      await page.waitForTimeout(900);
      await phone.waitFrames(3);
      await shot(name);
    }
  } finally {
    await phone.close();
  }
  if (errors.length) {
    failed++;
    console.log(`FAIL ${scene.name}: page errors: ${errors.join(' | ')}`);
  }
}

for (const scene of scenes) await run(scene);
process.exit(failed === 0 ? 0 : 1);
