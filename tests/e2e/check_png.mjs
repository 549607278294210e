// Checks that a screenshot shows a drawn scene rather than a blank or single-colour frame:
//   node tests/e2e/check_png.mjs FILE WIDTH HEIGHT
// Exits non-zero, saying why, when the size differs or the middle of the picture has fewer
// than 12 distinct colours.
import fs from 'node:fs';
import { decodePng, distinctColours } from './png.mjs';

const [file, width, height] = process.argv.slice(2);
try {
  const img = decodePng(fs.readFileSync(file));
  if (img.width !== Number(width) || img.height !== Number(height)) {
    throw new Error(`${file} is ${img.width}x${img.height}, expected ${width}x${height}`);
  }
  const middle = distinctColours(img, 0, Math.floor(img.height * 0.3), img.width, Math.floor(img.height * 0.8));
  if (middle < 12) throw new Error(`${file}: only ${middle} colours in the middle: nothing lit is drawn`);
  console.log(`${file}: ${img.width}x${img.height}, ${middle} colours in the middle`);
} catch (e) {
  console.error(`check_png: ${e.message}`);
  process.exit(1);
}
