// Checks that a smoothed screenshot differs from the same frame drawn without smoothing only
// where smoothing belongs: on the world's edges, not in flat areas and not in the UI, which is
// drawn after the world, sharp.
//   node tests/e2e/check_smoothing.mjs PLAIN SMOOTHED UX0 UY0 UX1 UY1
// (UX0..UY1: a rectangle inside an opaque UI element, pixels from the top left). Fails when
// fewer than 0.3 % of the pixels changed (nothing was smoothed), more than 8 % changed (the
// picture was blurred or garbled rather than its edges smoothed), or any pixel of the UI
// rectangle changed.
import fs from 'node:fs';
import {decodePng} from './png.mjs';

const [plainFile, smoothFile, ...rest] = process.argv.slice(2);
const [ux0, uy0, ux1, uy1] = rest.map(Number);
try {
  const a = decodePng(fs.readFileSync(plainFile));
  const b = decodePng(fs.readFileSync(smoothFile));
  if (a.width !== b.width || a.height !== b.height) throw new Error('the two pictures differ in size');
  let changed = 0, uiChanged = 0;
  for (let y = 0; y < a.height; ++y) {
    for (let x = 0; x < a.width; ++x) {
      const i = (y * a.width + x) * 4;
      const d = Math.abs(a.pixels[i] - b.pixels[i]) + Math.abs(a.pixels[i + 1] - b.pixels[i + 1]) +
                Math.abs(a.pixels[i + 2] - b.pixels[i + 2]);
      if (d > 24) ++changed;
      if (d > 0 && x >= ux0 && x < ux1 && y >= uy0 && y < uy1) ++uiChanged;
    }
  }
  const share = changed / (a.width * a.height);
  const line = `${smoothFile}: ${(share * 100).toFixed(2)} % of the pixels smoothed, ${uiChanged} changed in the UI`;
  if (share < 0.003) throw new Error(`${line}: nothing was smoothed`);
  if (share > 0.08) throw new Error(`${line}: more than the edges changed`);
  if (uiChanged > 0) throw new Error(`${line}: the UI was smoothed too`);
  console.log(line);
} catch (e) {
  console.error(`check_smoothing: ${e.message}`);
  process.exit(1);
}
