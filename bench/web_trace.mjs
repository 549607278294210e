// Where one start of the web build goes, from Chrome's own trace (over the DevTools protocol), in
// headless Chromium as a 1080x2340 phone:
//   node bench/web_trace.mjs [--dir build/web] [--bare] [--out build/web-trace.json] [--min 10] [--profile N] [--wasm]
// Prints, in milliseconds of the page's clock (since its navigation started): the game's own start line (--timings
// phases), the page's main-thread tasks of at least --min ms, the calls on which that thread
// waited for the GPU process (a WebGL call that needs an answer, or context creation), summed
// by call, and the GPU process's long tasks (in software GL its buffer swaps are where each
// frame's pixels are drawn). --bare traces the bare WebGL page of bench/web_stats.mjs instead.
// --profile N also samples the page's script and wasm (V8's sampling profiler) and prints the N
// functions with the most time of their own up to the first "GamePlay" frame; a build linked with
// --profiling-funcs names the wasm's functions. --wasm also counts the wasm's functions compiled
// on their first call (on the page's main thread) and those optimised later (on a worker).
// The whole trace is written to --out, for chrome://tracing or Perfetto.
import fs from 'node:fs';

import {launchPhone} from '../tests/e2e/phone.mjs';
import {startServer} from '../tests/e2e/server.mjs';

import {BARE} from './bare_page.mjs';

const args = process.argv.slice(2);
const opt = (name, def) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : def;
};
const dir = opt('--dir', 'build/web');
const bare = args.includes('--bare');
const out = opt('--out', 'build/web-trace.json');
const minMs = Math.max(0, Number(opt('--min', '10')) || 0);
const profileTop = Math.max(0, Math.min(200, Number(opt('--profile', '0')) || 0));
const wasm = args.includes('--wasm');

const {server, port} = await startServer(dir, 0, {
  routes: {'/bare.html': (req, res) => res.writeHead(200, {'Content-Type': 'text/html'}).end(BARE)},
});
const {browser} = await launchPhone({viewport: {width: 360, height: 780}, dpr: 3});
const page = browser.pages()[0] || (await browser.newPage());
let timings = null;
page.on('console', (m) => {
  if (m.text().startsWith('Timings: ')) timings = m.text();
});
// The trace's clock and the page's differ: a mark made as the page starts ties them together.
await page.addInitScript(() => performance.mark('trace-origin'));
const cdp = await page.context().newCDPSession(page);
const events = [];
cdp.on('Tracing.dataCollected', (e) => events.push(...e.value));
const complete = new Promise((resolve) => cdp.once('Tracing.tracingComplete', resolve));
await cdp.send('Tracing.start', {
  transferMode: 'ReportEvents',
  traceConfig: {
    includedCategories: ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'blink', 'gpu', 'toplevel',
                         'loading', 'v8', 'v8.execute', 'cc', 'viz', 'blink.user_timing',
                         ...(profileTop ? ['disabled-by-default-v8.cpu_profiler'] : []),
                         ...(wasm ? ['v8.wasm', 'disabled-by-default-v8.wasm.detailed'] : [])],
  },
});
await page.goto(`http://127.0.0.1:${port}/${bare ? 'bare.html' : 'rumblox.html'}`);
// The game logs its phases a frame after its first "GamePlay" frame; the bare page marks its frame.
const done = bare ? () => page.evaluate(() => !!window.bareFrame) : async () => timings !== null;
for (let t = 0; !(await done()) && t < 1200; ++t) await new Promise((r) => setTimeout(r, 50));
const originMs = await page.evaluate(() => performance.getEntriesByName('trace-origin')[0]?.startTime ?? 0);
const bareMs = bare ? await page.evaluate(() => window.bareFrame) : null;
await cdp.send('Tracing.end');
await complete;
await browser.close();
server.close();
fs.writeFileSync(out, JSON.stringify(events));

const threads = new Map(), processes = new Map();
for (const e of events) {
  if (e.ph === 'M' && e.name === 'thread_name') threads.set(`${e.pid}:${e.tid}`, e.args.name);
  if (e.ph === 'M' && e.name === 'process_name') processes.set(e.pid, e.args.name);
}
const thread = (e) => threads.get(`${e.pid}:${e.tid}`) || '';
const origin = events.filter((e) => e.name === 'trace-origin').map((e) => e.ts);
const t0 = origin.length ? Math.max(...origin) - originMs * 1000 : Math.min(...events.filter((e) => e.ts).map((e) => e.ts));
const ms = (us) => Math.round((us - t0) / 100) / 10;
// The page's renderer: the process that ran its script (the bare page's is inline in the page).
const script = events.find((e) => e.name === 'EvaluateScript' &&
                                  JSON.stringify(e.args || {}).includes(bare ? 'bare.html' : 'rumblox.js'));
const pagePid = script ? script.pid : null;
const spans = events.filter((e) => e.ph === 'X' && typeof e.dur === 'number');
const main = spans.filter((e) => e.pid === pagePid && thread(e) === 'CrRendererMain');
const gpu = spans.filter((e) => thread(e) === 'CrGpuMain');

console.log(timings || (bare ? 'bare page' : 'no Timings line from the game'));
{
  // CPU time (the trace's thread clock) of each process's threads up to the first "GamePlay"
  // frame (the bare page's frame): unlike wall times, it does not count the waits for another
  // process, so it shows whose work a change removed on a machine whose cores are shared.
  const end = /first "GamePlay" frame drawn ([\d.]+) ms/.exec(timings || '');
  const endUs = end ? t0 + Number(end[1]) * 1000 : Infinity;
  const cut = bare && typeof bareMs === 'number' ? t0 + bareMs * 1000 : endUs;
  const cpu = new Map();
  // Top-level slices only: a thread's nested slices would count their time twice.
  const byThread = new Map();
  for (const e of spans) {
    if (typeof e.tdur !== 'number' || e.ts > cut) continue;
    const key = `${e.pid}:${e.tid}`;
    if (!byThread.has(key)) byThread.set(key, []);
    byThread.get(key).push(e);
  }
  for (const [key, list] of byThread) {
    list.sort((a, b) => a.ts - b.ts || b.dur - a.dur);
    let endOf = -Infinity, us = 0;
    for (const e of list) {
      if (e.ts >= endOf) {
        us += e.tdur;
        endOf = e.ts + e.dur;
      }
    }
    const pid = Number(key.split(':')[0]);
    // Chromium's own pages (its prewarmed WebUI) run beside the page: named by process.
    const who = `${pid === pagePid ? 'the page' : processes.get(pid) || pid}: ${threads.get(key) || key}`;
    cpu.set(who, (cpu.get(who) || 0) + us);
  }
  const all = [...cpu.values()].reduce((a, b) => a + b, 0);
  console.log(`CPU time up to the ${bare ? 'bare page\'s frame' : 'first "GamePlay" frame'}: ${Math.round(all / 1000)} ` +
              `ms in all, by thread (ms):`);
  for (const [who, us] of [...cpu].sort((a, b) => b[1] - a[1]).filter(([, us]) => us >= 3000))
    console.log(`  ${String(Math.round(us / 100) / 10).padStart(7)}  ${who}`);
}
console.log(`page's main thread, tasks of ${minMs} ms or more (start ms, length ms, what ran):`);
for (const e of main.filter((e) => e.name === 'RunTask' && e.dur >= minMs * 1000).sort((a, b) => a.ts - b.ts)) {
  // The most telling event inside the task: the longest one below it that is not a wrapper.
  const inner = main.filter((c) => c.ts >= e.ts && c.ts + c.dur <= e.ts + e.dur && c !== e &&
                                   !/RunTask|AsyncTask|callFunction/.test(c.name))
                    .sort((a, b) => b.dur - a.dur)[0];
  console.log(`  ${String(ms(e.ts)).padStart(7)} ${String(Math.round(e.dur / 100) / 10).padStart(7)}  ` +
              `${inner ? inner.name : e.name}`);
}
// A wait for the GPU process shows as a Finish or WaitForGetOffset inside the call that needed it.
const waits = new Map();
for (const e of main.filter((e) => e.name === 'CommandBufferProxyImpl::WaitForGetOffset' ||
                                   e.name === 'GpuChannelHost::CreateViewCommandBuffer')) {
  const caller = main.filter((c) => c.ts <= e.ts && c.ts + c.dur >= e.ts + e.dur && /^GLES2|^GpuChannel/.test(c.name))
                     .sort((a, b) => b.dur - a.dur)[0];
  const name = caller ? caller.name : e.name;
  const w = waits.get(name) || {count: 0, us: 0, first: e.ts};
  w.count += 1;
  w.us += e.dur;
  waits.set(name, w);
}
console.log('page\'s main thread waiting on the GPU process (calls, total ms, first at ms):');
for (const [name, w] of [...waits].sort((a, b) => b[1].us - a[1].us))
  console.log(`  ${String(w.count).padStart(4)} ${String(Math.round(w.us / 1000)).padStart(6)}  first ${ms(w.first)}  ${name}`);
console.log(`GPU process, tasks of ${minMs} ms or more:`);
for (const e of gpu.filter((e) => e.name === 'RunTask' && e.dur >= minMs * 1000).sort((a, b) => a.ts - b.ts)) {
  const inner = gpu.filter((c) => c.ts >= e.ts && c.ts + c.dur <= e.ts + e.dur && c !== e &&
                                  !/RunTask|Scheduler|Graphics.Pipeline/.test(c.name))
                   .sort((a, b) => b.dur - a.dur)[0];
  console.log(`  ${String(ms(e.ts)).padStart(7)} ${String(Math.round(e.dur / 100) / 10).padStart(7)}  ` +
              `${inner ? inner.name : e.name}`);
}
if (wasm) {
  const end = /first "GamePlay" frame drawn ([\d.]+) ms/.exec(timings || '');
  const endMs = end ? Number(end[1]) : Infinity;
  for (const [name, what] of [['wasm.CompileLazy', 'compiled on their first call'],
                              ['wasm.TopTierCompilation', 'optimised (batches, on a worker)']]) {
    const list = spans.filter((e) => e.name === name && e.pid === pagePid && ms(e.ts) <= endMs);
    const cpuMs = list.reduce((a, e) => a + (e.tdur || 0), 0) / 1000;
    console.log(`wasm functions ${what} up to the first "GamePlay" frame: ${list.length}, ` +
                `${Math.round(cpuMs)} ms of CPU`);
  }
}
if (profileTop) {
  // The sampled stacks come in chunks: nodes (id, parent, function) and, per sample, the node
  // on top of the stack and the time since the previous sample.
  const end = /first "GamePlay" frame drawn ([\d.]+) ms/.exec(timings || '');
  const endMs = end ? Number(end[1]) : Infinity;
  const nodes = new Map(), self = new Map(), clocks = new Map();
  let total = 0;
  for (const e of events.filter((e) => e.name === 'Profile' || e.name === 'ProfileChunk')) {
    if (pagePid !== null && e.pid !== pagePid) continue;
    const d = e.args && e.args.data;
    if (e.name === 'Profile') {
      clocks.set(e.id, d.startTime);
      continue;
    }
    const cp = d && d.cpuProfile;
    if (!cp || !clocks.has(e.id)) continue;
    for (const n of cp.nodes || []) nodes.set(`${e.id}:${n.id}`, n);
    const deltas = d.timeDeltas || [];
    (cp.samples || []).forEach((id, k) => {
      clocks.set(e.id, clocks.get(e.id) + (deltas[k] || 0));
      if (ms(clocks.get(e.id)) > endMs) return;
      const n = nodes.get(`${e.id}:${id}`);
      const f = n && n.callFrame;
      const name = f ? f.functionName || `(${f.url ? f.url.split('/').pop() : 'native'})` : '?';
      if (name === '(idle)' || name === '(program)') return;
      self.set(name, (self.get(name) || 0) + (deltas[k] || 0));
      total += deltas[k] || 0;
    });
  }
  console.log(`sampled script and wasm up to the first "GamePlay" frame: ${Math.round(total / 1000)} ms; ` +
              `most time of their own (ms):`);
  for (const [name, us] of [...self].sort((a, b) => b[1] - a[1]).slice(0, profileTop))
    console.log(`  ${String(Math.round(us / 100) / 10).padStart(7)}  ${name.slice(0, 100)}`);
}
console.log(`trace: ${out} (${events.length} events)`);
