// Named checks of a browser test: each prints "ok" or "FAIL" with its time; the test ends
// with "NAME: N passed, M failed", the line ./test counts.
export function checks() {
  const counts = {passed: 0, failed: 0};
  return {
    counts,
    async check(name, fn) {
      const t0 = Date.now();
      try {
        await fn();
        counts.passed++;
        console.log(`ok   ${name} (${Date.now() - t0} ms)`);
      } catch (e) {
        counts.failed++;
        console.log(`FAIL ${name}: ${e && e.message ? e.message : e}`);
      }
    },
    summary(name) {
      console.log(`${name}: ${counts.passed} passed, ${counts.failed} failed`);
      return counts.failed === 0 ? 0 : 1;
    },
  };
}

export function assert(cond, msg) {
  if (!cond) throw new Error(msg);
}
