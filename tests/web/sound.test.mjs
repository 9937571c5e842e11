// The page's sound. Steady whatever the frame rate: over 10 s of the press
// toy and of the fidget spinner, with the CPU slowed 4x and with every frame
// made to take 60 ms (about 15 fps), the worklet never runs out of sound.
// And the music comes after the first frame: the game starts without it,
// plays it once it is in, and plays on in silence if it never comes.
// Needs `bash scripts/web.sh` first.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {session, phone, openGame, waitForLine, tap, swipe, nodeAt} from './harness.mjs';

const web = session();

async function tapNode(cdp, page, node, holdMs) {
  const at = await nodeAt(page, node);
  assert.ok(at, `no active node ${node} on the page`);
  await tap(cdp, page, at, holdMs);
}

// From the menu into a toy, and ten seconds of play in it.
const toys = [
  {
    name: 'the press toy', forward: 0, card: 'Canvas/Scroll/Card2', scene: 'ZUPScene5', enter: ['Canvas/Bar/Item2'],
    // A hold on the power button, then its crunch.
    play: async (cdp, page) => tapNode(cdp, page, 'PowerBtn', 3000),
    played: 'engine\tscene ZUPScene5',
  },
  {
    name: 'the fidget spinner', forward: 2, card: 'Canvas/Scroll/Card6', scene: 'ZuplyScreen9',
    enter: ['Canvas/Bar/Item2', 'Canvas/NextHolder/NextActive'],
    // Right-and-up swipes over the spinner, each starting its whirr again.
    play: async (cdp, page, end) => {
      while (Date.now() < end - 2000) {
        const c = await nodeAt(page, 'Fidget');
        assert.ok(c, 'no spinner on the page');
        await swipe(cdp, page, {x: c.x - 70, y: c.y + 30}, {x: c.x + 70, y: c.y - 40});
        await page.waitForTimeout(1500);
      }
    },
    played: 'up swipe',
  },
];
const slow = [
  {name: 'the CPU slowed 4x', throttle: 4, frameMs: 0},
  {name: 'frames of about 15 fps', throttle: 1, frameMs: 60},
];

for (const toy of toys) {
  for (const s of slow) {
    test(`no gap in the sound over 10 s of ${toy.name} with ${s.name}`, async () => {
      const context = await web.browser.newContext(phone);
      const {page, lines} = await openGame(context, web.server.url, 'channel=none');
      const cdp = await context.newCDPSession(page);
      await waitForLine(lines, 'engine\tscene ZUPScene1');
      await page.waitForTimeout(800);
      await tapNode(cdp, page, 'Canvas/GDPRPanel/Panel/Accept');
      await page.waitForTimeout(1600);
      await tapNode(cdp, page, 'Canvas/PlayPulse/Play');
      await waitForLine(lines, 'engine\tscene ZUPScene2');
      await page.waitForTimeout(1200);
      for (let i = 0; i < toy.forward; ++i) {
        await tapNode(cdp, page, 'Canvas/Forward');
        await page.waitForTimeout(1100);
      }
      await tapNode(cdp, page, toy.card);
      await waitForLine(lines, 'engine\tscene ' + toy.scene);
      await page.waitForTimeout(800);
      for (const node of toy.enter) {
        await tapNode(cdp, page, node);
        await page.waitForTimeout(1100);
      }
      await page.waitForFunction(() => window.soothe.audio().state === 'running' && window.soothe.audio().queued > 0);
      if (s.throttle > 1) await cdp.send('Emulation.setCPUThrottlingRate', {rate: s.throttle});
      if (s.frameMs) {
        await page.evaluate((ms) => {
          const busy = () => {
            const end = performance.now() + ms;
            while (performance.now() < end) {}
            requestAnimationFrame(busy);
          };
          requestAnimationFrame(busy);
        }, s.frameMs);
      }
      await page.evaluate(() => {
        window.sootheFrames = 0;
        const count = () => { ++window.sootheFrames; requestAnimationFrame(count); };
        requestAnimationFrame(count);
      });
      const before = await page.evaluate(() => window.soothe.audio());
      const start = Date.now();
      await toy.play(cdp, page, start + 10000);
      await page.waitForTimeout(Math.max(0, 10000 - (Date.now() - start)));
      const now = await page.evaluate(() => window.soothe.audio());
      const wall = (Date.now() - start) / 1000;
      const fps = (await page.evaluate(() => window.sootheFrames)) / wall;
      const gaps = now.gaps - before.gaps;
      console.log(`${toy.name}, ${s.name}: ${gaps} gaps in ${wall.toFixed(1)} s at ${fps.toFixed(1)} fps; ` +
        `${((now.posted - before.posted) / 48000).toFixed(2)} s of sound sent`);
      assert.equal(gaps, 0);
      assert.ok(lines.some((l) => l.includes(toy.played)), `the toy was not played: no "${toy.played}"`);
      assert.ok(!lines.some((l) => l.startsWith('pageerror') || l.startsWith('error\t')), lines.join('\n'));
      await cdp.send('Emulation.setCPUThrottlingRate', {rate: 1});
      await context.close();
    });
  }
}

// The music held back by the server, then let through (or refused).
const music = [
  {how: 'late', lands: true},
  {how: 404, lands: false},
];
for (const m of music) {
  test(`the first frame does not wait for the music; music that comes ${m.how === 404 ? 'never' : 'late'} ${m.lands ? 'plays' : 'is silence'}`, async () => {
    const context = await web.browser.newContext({...phone, serviceWorkers: 'block'});
    let letThrough;
    const held = new Promise((ok) => { letThrough = ok; });
    await context.route('**/sounds/Bg1.opus', async (r) => {
      await held;
      await (m.how === 404 ? r.fulfill({status: 404, body: ''}) : r.continue());
    });
    await context.addInitScript(() => {
      window.sootheStallMs = 60000;
    });
    const {page, lines} = await openGame(context, web.server.url, 'channel=none');
    // Up, with the whole bar, while the music is still held.
    assert.equal(await page.getAttribute('#loading', 'aria-valuenow'), '100');
    await waitForLine(lines, 'engine\tscene ZUPScene1');
    assert.ok(!lines.some((l) => l.includes('sound Bg1 in')));
    letThrough();
    if (m.lands) {
      await waitForLine(lines, 'sound Bg1 in');
    } else {
      await waitForLine(lines, 'sound Bg1 could not be loaded');
      assert.ok(!lines.some((l) => l.includes('sound Bg1 in')));
    }
    // The game goes on either way: the menu takes a touch.
    const cdp = await context.newCDPSession(page);
    await tapNode(cdp, page, 'Canvas/GDPRPanel/Panel/Accept');
    await page.waitForFunction(() => JSON.parse(localStorage.getItem('soothe.prefs') || '{}').GDPR === 1);
    assert.ok(!lines.some((l) => l.startsWith('pageerror') || l.startsWith('error\t')), lines.join('\n'));
    await context.close();
  });
}
