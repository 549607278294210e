// Checks that a smoothed screenshot differs from the same frame drawn without smoothing only
// where smoothing belongs: on edges, not in flat areas.
//   node tests/e2e/check_smoothing.mjs PLAIN SMOOTHED FX0 FY0 FX1 FY1
// (FX0..FY1: a flat rectangle of one colour, pixels from the top left). Fails when fewer than
// 0.3 % of the pixels changed (nothing was smoothed), more than 8 % changed (the picture was
// blurred or garbled rather than its edges smoothed), or any pixel of the flat rectangle changed.
import fs from 'node:fs';
import {decodePng} from './png.mjs';

const [plainFile, smoothFile, ...rest] = process.argv.slice(2);
const [fx0, fy0, fx1, fy1] = rest.map(Number);
try {
  const a = decodePng(fs.readFileSync(plainFile));
  const b = decodePng(fs.readFileSync(smoothFile));
  if (a.width !== b.width || a.height !== b.height) throw new Error('the two pictures differ in size');
  let changed = 0, flatChanged = 0;
  for (let y = 0; y < a.height; ++y) {
    for (let x = 0; x < a.width; ++x) {
      const i = (y * a.width + x) * 4;
      const d = Math.abs(a.pixels[i] - b.pixels[i]) + Math.abs(a.pixels[i + 1] - b.pixels[i + 1]) +
                Math.abs(a.pixels[i + 2] - b.pixels[i + 2]);
      if (d > 24) ++changed;
      if (d > 0 && x >= fx0 && x < fx1 && y >= fy0 && y < fy1) ++flatChanged;
    }
  }
  const share = changed / (a.width * a.height);
  const line = `${smoothFile}: ${(share * 100).toFixed(2)} % of the pixels smoothed, ${flatChanged} changed in the flat area`;
  if (share < 0.003) throw new Error(`${line}: nothing was smoothed`);
  if (share > 0.08) throw new Error(`${line}: more than the edges changed`);
  if (flatChanged > 0) throw new Error(`${line}: a flat area was blurred`);
  console.log(line);
} catch (e) {
  console.error(`check_smoothing: ${e.message}`);
  process.exit(1);
}
