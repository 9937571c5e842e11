// Web build against the native game, from the same driver script:
//  - logic frame time of the busiest scene (busy_scene.txt): the script runs
//    with and without its "#busy" lines, natively (`soothe --headless`) and
//    in the page (window.soothe.runScript); the difference over their frames
//    is one frame's logic (no drawing on either side). Best of several rounds.
//  - the page's first frame after navigation in headless chromium (1.5 s goal).
//
//   node tests/web/bench.mjs [--rounds 5] [--first-frame] [--throttle 4]   (after bash scripts/web.sh)
//   --first-frame: only the first-frame figure (web.sh prints it)
import {execFileSync} from 'node:child_process';
import {readFileSync, rmSync, writeFileSync} from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {serve, launch, phone, openGame, repo, shippedDir} from './harness.mjs';

const rounds = Number(process.argv[process.argv.indexOf("--rounds") + 1]) || 5;
// --throttle 4: the first frame also with the CPU slowed that much (Chromium's emulation).
const throttles = [1, ...(process.argv.includes('--throttle') ? [Number(process.argv[process.argv.indexOf('--throttle') + 1])] : [])];
const script = readFileSync(new URL('./busy_scene.txt', import.meta.url), 'utf8');
const busy = script.split('\n').filter((l) => l.startsWith('#busy ')).map((l) => l.slice(6).split(' '));
// Frames of the busy lines: a tap takes two, a click none.
const frames = busy.reduce((n, [cmd, arg]) => n + (cmd === 'frames' ? Number(arg) : cmd === 'tap' ? 2 : 0), 0);
const full = script.replaceAll('#busy ', '');
const base = script;
const args = ['--channel', 'none'];

function nativeSeconds(script) {
  const file = path.join(os.tmpdir(), `soothe-bench-${process.pid}.txt`);
  const prefs = path.join(os.tmpdir(), `soothe-bench-${process.pid}.json`);
  writeFileSync(file, script);
  const t = process.hrtime.bigint();
  execFileSync(path.join(repo, 'build/release/soothe'), ['--headless', '--script', file, '--prefs', prefs, ...args],
    {stdio: 'ignore'});
  const s = Number(process.hrtime.bigint() - t) / 1e9;
  rmSync(prefs, {force: true});
  return s;
}

const best = (f, times = 1) => {
  let b = Infinity;
  for (let i = 0; i < rounds * times; ++i) b = Math.min(b, f());
  return b;
};

// The first frame is the shipped page's; the logic frames need the test build's runScript.
const server = await serve();
const shipped = await serve(shippedDir);
const browser = await launch();
try {
  for (const rate of throttles) {
    const firsts = [];
    for (let i = 0; i < rounds; ++i) {
      const context = await browser.newContext(phone);
      const page = await context.newPage();
      if (rate > 1) await (await context.newCDPSession(page)).send('Emulation.setCPUThrottlingRate', {rate});
      await page.goto(shipped.url);
      await page.waitForFunction(() => window.sootheFirstFrameMs !== undefined, null, {timeout: 60000});
      firsts.push(await page.evaluate(() => window.sootheFirstFrameMs));
      await context.close();
    }
    firsts.sort((a, b) => a - b);
    console.log(`first frame after navigation${rate > 1 ? `, CPU slowed ${rate}x` : ''}: median ${firsts[firsts.length >> 1].toFixed(0)} ms, best ${firsts[0].toFixed(0)} ms (goal 1500 ms; ${rounds} loads, load average ${os.loadavg()[0].toFixed(1)} on ${os.cpus().length} cores)`);
  }
  if (!process.argv.includes('--first-frame')) await logicFrames();
} finally {
  await browser.close();
  await server.close();
  await shipped.close();
}

async function logicFrames() {
  const context = await browser.newContext(phone);
  const {page} = await openGame(context, server.url);
  const web = async (script) => page.evaluate(([s, a]) => {
    const t = performance.now();
    const out = window.soothe.runScript(s, a);
    if (!out.includes('exit\t0')) throw new Error(out);
    return (performance.now() - t) / 1000;
  }, [script, args.join(' ')]);
  let webFull = Infinity, webBase = Infinity;
  for (let i = 0; i < rounds; ++i) {
    webFull = Math.min(webFull, await web(full));
    webBase = Math.min(webBase, await web(base));
  }
  // A native run is short and its start-up varies: more rounds.
  const nativeFull = best(() => nativeSeconds(full), 3);
  const nativeBase = best(() => nativeSeconds(base), 3);
  const ms = (a, b) => ((a - b) / frames) * 1000;
  const webMs = ms(webFull, webBase), nativeMs = ms(nativeFull, nativeBase);
  console.log(`logic frame, press crushing and paying out three times (${frames} frames, best of ${rounds}):`);
  console.log(`  native ${nativeMs.toFixed(3)} ms   web ${webMs.toFixed(3)} ms   web/native ${(webMs / nativeMs).toFixed(2)}x`);
  await context.close();
}
