// Named checks of a browser test: each prints "ok" or "FAIL" with its time; the test ends
// with "NAME: N passed, M failed" and, when RUMBLOX_RESULTS_DIR is set, writes the same as
// JSON to RUMBLOX_RESULTS_DIR/NAME.json: the file ./test counts.
import fs from 'node:fs';
import path from 'node:path';

export function checks() {
  const counts = {passed: 0, failed: 0};
  const results = [];
  return {
    counts,
    async check(name, fn) {
      const t0 = Date.now();
      try {
        await fn();
        counts.passed++;
        results.push({name, ok: true, ms: Date.now() - t0});
        console.log(`ok   ${name} (${Date.now() - t0} ms)`);
      } catch (e) {
        counts.failed++;
        results.push({name, ok: false, ms: Date.now() - t0, error: String(e && e.message ? e.message : e)});
        console.log(`FAIL ${name}: ${e && e.message ? e.message : e}`);
      }
    },
    summary(name) {
      console.log(`${name}: ${counts.passed} passed, ${counts.failed} failed`);
      const dir = process.env.RUMBLOX_RESULTS_DIR;
      if (dir) {
        fs.mkdirSync(dir, {recursive: true});
        fs.writeFileSync(path.join(dir, `${name}.json`),
                         JSON.stringify({name, passed: counts.passed, failed: counts.failed, checks: results}) + '\n');
      }
      return counts.failed === 0 ? 0 : 1;
    },
  };
}

export function assert(cond, msg) {
  if (!cond) throw new Error(msg);
}
