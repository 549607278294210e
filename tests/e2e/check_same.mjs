// Checks that two screenshots of the same frame show the same picture: at most MAX pixels may
// differ by more than STEP in any channel (edges rasterised a rounding apart may).
//   node tests/e2e/check_same.mjs A.png B.png MAX STEP
import fs from 'node:fs';
import {decodePng} from './png.mjs';

const [a, b, max, step] = process.argv.slice(2);
try {
  const pa = decodePng(fs.readFileSync(a)), pb = decodePng(fs.readFileSync(b));
  if (pa.width !== pb.width || pa.height !== pb.height)
    throw new Error(`${a} is ${pa.width}x${pa.height}, ${b} is ${pb.width}x${pb.height}`);
  let differ = 0, firstRow = -1, lastRow = -1;
  for (let i = 0; i < pa.pixels.length; i += 4) {
    let d = 0;
    for (let c = 0; c < 3; c++) d = Math.max(d, Math.abs(pa.pixels[i + c] - pb.pixels[i + c]));
    if (d > Number(step)) {
      ++differ;
      const row = Math.floor(i / 4 / pa.width);
      if (firstRow < 0) firstRow = row;
      lastRow = row;
    }
  }
  const where = differ ? `, rows ${firstRow} to ${lastRow}` : '';
  if (differ > Number(max)) throw new Error(`${differ} pixels differ by more than ${step}${where}`);
  console.log(`${a} and ${b}: ${differ} pixels differ by more than ${step}${where}`);
} catch (e) {
  console.error(`check_same: ${e.message}`);
  process.exit(1);
}
