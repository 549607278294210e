// Checks that a rectangle of a screenshot holds at least MIN distinct colours (4 bits per
// channel): a lit, shaded 3D picture does, a flat drawing of a few colours does not.
//   node tests/e2e/check_colours.mjs FILE X0 Y0 X1 Y1 MIN     (pixels from the top left)
import fs from 'node:fs';
import {decodePng, distinctColours} from './png.mjs';

const [file, ...rest] = process.argv.slice(2);
const [x0, y0, x1, y1, min] = rest.map(Number);
try {
  const img = decodePng(fs.readFileSync(file));
  const n = distinctColours(img, x0, y0, x1, y1);
  if (n < min) throw new Error(`${file}: ${n} colours in (${x0}, ${y0})-(${x1}, ${y1}), fewer than ${min}`);
  console.log(`${file}: ${n} colours in (${x0}, ${y0})-(${x1}, ${y1})`);
} catch (e) {
  console.error(`check_colours: ${e.message}`);
  process.exit(1);
}
