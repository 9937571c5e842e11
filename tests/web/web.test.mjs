// The web build in Debian's chromium, in a landscape phone viewport with
// touch: a first play through the menu, consent, level selection and the
// press toy by touch; coins kept across a reload; a toy of the second
// package opened by touch; two fingers at once; the
// driver scripts of tests/scripts run in the page as `--headless` runs them.
// Screenshots go to build/web-shots/. Needs `bash scripts/web.sh` first.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {mkdir, readFile} from 'node:fs/promises';
import path from 'node:path';
import {session, shots, serve, launch, phone, openGame, waitForLine, repo} from './harness.mjs';

const web = session();

// A finger's press and release a few frames apart, where the game shows `node`.
async function touchNode(page, cdp, node, holdMs = 80) {
  const at = await page.evaluate((p) => window.soothe.nodeOnPage(p), node);
  assert.ok(at, `no active node ${node} on the page`);
  const point = {x: at.x, y: at.y, id: 1};
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [point]});
  await page.waitForTimeout(holdMs);
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
}

const storedPrefs = (page) => page.evaluate(() => JSON.parse(localStorage.getItem('soothe.prefs') || '{}'));

test('first play by touch: menu, consent, level selection, press toy felt, reward kept over a reload', async () => {
  const context = await web.browser.newContext(phone);
  // The phone's motor, recorded: the game asks it through navigator.vibrate.
  await context.addInitScript(() => {
    window.vibrations = [];
    Object.defineProperty(navigator, 'vibrate', {value: (ms) => window.vibrations.push(ms) > 0});
  });
  const {page, lines} = await openGame(context, web.server.url, 'channel=none');
  const cdp = await context.newCDPSession(page);
  const firstFrame = await page.evaluate(() => window.sootheFirstFrameMs);
  console.log(`first frame ${firstFrame.toFixed(0)} ms after navigation`);

  await waitForLine(lines, 'engine\tscene ZUPScene1');
  await page.waitForTimeout(800);
  await page.screenshot({path: path.join(shots, 'menu-consent.png')});
  await touchNode(page, cdp, 'Canvas/GDPRPanel/Panel/Accept');
  await page.waitForFunction(() => JSON.parse(localStorage.getItem('soothe.prefs') || '{}').GDPR === 1);
  await page.waitForTimeout(600);
  await page.screenshot({path: path.join(shots, 'menu.png')});

  await touchNode(page, cdp, 'Canvas/PlayPulse/Play');
  await waitForLine(lines, 'engine\tscene ZUPScene2');
  await page.waitForTimeout(1200);
  await page.screenshot({path: path.join(shots, 'levels.png')});
  await touchNode(page, cdp, 'Canvas/Scroll/Card2');
  await waitForLine(lines, 'engine\tscene ZUPScene5');
  await page.waitForTimeout(800);
  await touchNode(page, cdp, 'Canvas/Bar/Item2');
  await page.waitForTimeout(3200);
  await page.screenshot({path: path.join(shots, 'press.png')});
  await touchNode(page, cdp, 'PowerBtn');
  await waitForLine(lines, 'engine\thost changeState 3', 15000);
  await page.waitForTimeout(1500);
  await page.screenshot({path: path.join(shots, 'press-reward.png')});
  await page.waitForFunction(() => JSON.parse(localStorage.getItem('soothe.prefs') || '{}').TotalCoin === 100);
  assert.ok(!lines.some((l) => l.startsWith('pageerror') || l.startsWith('error\t')), lines.join('\n'));
  // The crunch (40 ms), then the coins (15 ms) as their sound comes.
  await page.waitForFunction(() => window.vibrations.includes(15), null, {timeout: 5000}).catch(() => {});
  const felt = await page.evaluate(() => window.vibrations);
  assert.ok(felt.indexOf(40) >= 0 && felt.indexOf(15) > felt.indexOf(40), `vibrations ${felt}`);

  // The coins are the store's: a reload reads them back and keeps them.
  lines.length = 0;
  await page.reload();
  await page.waitForFunction(() => window.sootheFirstFrameMs !== undefined);
  await waitForLine(lines, 'engine\tscene ZUPScene1');
  assert.equal((await storedPrefs(page)).TotalCoin, 100);
  assert.equal((await storedPrefs(page)).GDPR, 1);
  await context.close();
});

// The page's wallet: the coin pack pays once per purchase, and at the cap
// the total holds; a stored number past 64 bits reads as the cap, as on the desktop.
test('the coin pack pays once per purchase and the wallet holds at its cap', async () => {
  const cases = [
    {stored: '5', afterPack: 1005},
    {stored: '44444444444444444444444444444444125', afterPack: 2147483647},
    {stored: '2147483000', afterPack: 2147483647},
  ];
  for (const c of cases) {
    const context = await web.browser.newContext(phone);
    await context.addInitScript((body) => {
      if (!sessionStorage.getItem('seeded')) {
        localStorage.setItem('soothe.prefs', body);
        sessionStorage.setItem('seeded', '1');
      }
    }, `{"GDPR": 1, "TotalCoin": ${c.stored}, ">>>": "uh"}`);
    const {page, lines} = await openGame(context, web.server.url, 'channel=none&order=true');
    const cdp = await context.newCDPSession(page);
    await waitForLine(lines, 'engine\tscene ZUPScene1');
    await page.waitForTimeout(600);
    await touchNode(page, cdp, 'Canvas/Order');
    await page.tap('#host-layer .pay button.confirm');
    await waitForLine(lines, 'Coin pack bought');
    await page.waitForFunction((want) => JSON.parse(localStorage.getItem('soothe.prefs')).TotalCoin === want,
      c.afterPack);
    // The host repeating its confirmation pays nothing more.
    await page.evaluate(() => Module.ccall('soothe_host_callback', 'number', ['string'], ['buySuccess']));
    await waitForLine(lines, 'Coin pack confirmed without a purchase request; nothing paid');
    await page.waitForTimeout(200);
    assert.equal((await storedPrefs(page)).TotalCoin, c.afterPack, `from ${c.stored}`);
    assert.equal((await storedPrefs(page))['>>>'], 'uh');
    await context.close();
  }
});

test('a two-finger touch reaches the engine as two fingers', async () => {
  const context = await web.browser.newContext(phone);
  const {page, lines} = await openGame(context, web.server.url, 'channel=none');
  await waitForLine(lines, 'engine\tscene ZUPScene1');
  const cdp = await context.newCDPSession(page);
  const fingers = [{x: 200, y: 200, id: 1}, {x: 600, y: 220, id: 2}];
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: fingers});
  await page.waitForTimeout(100);
  assert.equal(await page.evaluate(() => window.soothe.touchCount()), 2);
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: [fingers[1]]});
  await page.waitForTimeout(100);
  assert.equal(await page.evaluate(() => window.soothe.touchCount()), 1);
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await page.waitForTimeout(100);
  assert.equal(await page.evaluate(() => window.soothe.touchCount()), 0);
  await context.close();
});

// As tests/flow_test.cpp reads them: "#> args" and "#> expect" lines, the
// expected lines in order at the start of output lines.
async function plan(name) {
  const text = await readFile(path.join(repo, 'tests/scripts', name + '.txt'), 'utf8');
  const take = (tag) => text.split('\n').filter((l) => l.startsWith(tag)).map((l) => l.slice(tag.length).replaceAll('<TAB>', '\t'));
  return {text, args: take('#> args ').join(' '), expect: take('#> expect ')};
}

// The crayon toy's pictures come in the second package, after start-up.
test('a toy of the second package opens by touch with its pictures', async () => {
  const context = await web.browser.newContext(phone);
  const {page, lines} = await openGame(context, web.server.url, 'channel=none');
  const cdp = await context.newCDPSession(page);
  await waitForLine(lines, 'engine\tscene ZUPScene1');
  await page.waitForTimeout(800);
  await touchNode(page, cdp, 'Canvas/GDPRPanel/Panel/Accept');
  await page.waitForTimeout(600);
  await touchNode(page, cdp, 'Canvas/PlayPulse/Play');
  await waitForLine(lines, 'engine\tscene ZUPScene2');
  await page.waitForTimeout(1200);
  await touchNode(page, cdp, 'Canvas/Scroll/Card3');
  await waitForLine(lines, 'engine\tscene ZUPScene3');
  await page.waitForTimeout(800);
  await page.screenshot({path: path.join(shots, 'crayon.png')});
  assert.deepEqual(lines.filter((l) => l.includes('no sprite named') || l.startsWith('error')), []);
  await context.close();
});

test('driver scripts run in the page as they do headless', async () => {
  const context = await web.browser.newContext(phone);
  const {page} = await openGame(context, web.server.url);
  const groups = [['startup_vivo'], ['startup_none'], ['consent_first', 'consent_again'], ['play_and_select'],
    ['press_play'], ['desktop_host']];
  for (const group of groups) {
    const prefs = `--prefs /tmp/web-test-${group[0]}.json`;
    for (const name of group) {
      const p = await plan(name);
      assert.ok(p.expect.length > 0, name);
      const out = await page.evaluate(([s, a]) => window.soothe.runScript(s, a), [p.text, `${p.args} ${prefs}`]);
      const lines = out.split('\n');
      assert.ok(lines.includes('exit\t0'), `${name} ended with\n${out}`);
      let next = 0;
      for (const line of lines) if (next < p.expect.length && line.startsWith(p.expect[next])) ++next;
      assert.equal(next, p.expect.length, `${name}: missing, in order: "${p.expect[next]}"\n${out}`);
    }
  }
  await context.close();
});

test('the page host: settings from the address, the purchase and video overlays, configured links only', async () => {
  const context = await web.browser.newContext(phone);
  const {page, lines} = await openGame(context, web.server.url, 'channel=vivo&age=12&reward=false&order=true');
  const call = (kind, method, arg) => page.evaluate(([k, m, a]) => window.SootheHost.call(k, m, a), [kind, method, arg]);
  assert.equal(await call('text', 'getChannel'), 'vivo');
  assert.equal(await call('int', 'getAge'), 12);
  assert.equal(await call('bool', 'getReward'), false);
  assert.equal(await call('bool', 'getOrder'), true);
  await assert.rejects(call('void', 'eval'), /no such method/);

  await call('void', 'pay', 3);
  await page.tap('#host-layer .pay button.confirm');
  await waitForLine(lines, 'host callback buySuccess');
  await call('void', 'openVideo', 1);
  await page.tap('#host-layer .video button');
  await waitForLine(lines, 'host video skipped');
  assert.ok(!lines.some((l) => l.includes('callback RewardSuccess')));

  // Only the two callbacks get in, whatever the page asks.
  const refused = await page.evaluate(() => Module.ccall('soothe_host_callback', 'number', ['string'], ['exit']));
  assert.equal(refused, 0);
  await waitForLine(lines, 'refused');

  assert.equal(await page.evaluate(() => window.SootheHost.openUrl('https://elsewhere.example.com/')), false);
  // The closed network has no such site: the page's own answer stands in.
  await context.route('https://soothe.example.com/**', (r) => r.fulfill({contentType: 'text/html', body: 'privacy'}));
  const tab = context.waitForEvent('page');
  assert.equal(await page.evaluate(() => window.SootheHost.openUrl(window.SootheHost.config.privacyUrl)), true);
  const opened = await tab;
  await opened.waitForLoadState();
  assert.equal(opened.url(), 'https://soothe.example.com/privacy-policy/');
  await context.close();
});
