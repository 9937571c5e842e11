// The page's store in local storage: a store with an odd value keeps its good
// keys and a copy of itself beside the older copies; two tabs of the game on
// one store keep each other's saves. And the page as it ships has no way in
// for tests.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {session, serve, phone, openGame, waitForLine, shippedDir} from './harness.mjs';

const web = session();
const stored = (page) => page.evaluate(() => JSON.parse(localStorage.getItem('soothe.prefs') || '{}'));
const copies = (page) => page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('soothe.prefs.bad-'))
  .sort().map((k) => localStorage.getItem(k)));

// Writes the store from a page of the same site where the game does not run.
async function putStore(page, body) {
  await page.goto(web.server.url + 'links.js');
  await page.evaluate((b) => localStorage.setItem('soothe.prefs', b), body);
}

test('a store with an odd value keeps coins and consent, and each bad store is kept beside the older', async () => {
  const context = await web.browser.newContext(phone);
  const page = await context.newPage();
  const consentShows = async () => {
    await page.waitForTimeout(600);
    return (await page.evaluate(() => window.soothe.nodeOnPage('Canvas/GDPRPanel'))) !== null;
  };
  // Without consent in the store the menu asks for it.
  await putStore(page, '{"TotalCoin": 300}');
  await page.goto(web.server.url + '?channel=none');
  await page.waitForFunction(() => window.sootheFirstFrameMs !== undefined, null, {timeout: 30000});
  assert.equal(await consentShows(), true);
  const kept = [];
  for (const [odd, shown] of [['true', 'true'], ['250.5', '250.5'], ['{"a": [1, {"b": 2}]}', '{"a":[1,{"b":2}]}']]) {
    const body = `{"GDPR": 1, "TotalCoin": 300, "odd": ${odd}}`;
    await putStore(page, body);
    const lines = [];
    const listen = (m) => lines.push(m.type() + '\t' + m.text());
    page.on('console', listen);
    await page.goto(web.server.url + '?channel=none');
    await page.waitForFunction(() => window.sootheFirstFrameMs !== undefined && window.sootheLaterReady, null,
      {timeout: 30000});
    await waitForLine(lines, 'engine\tscene ZUPScene1');
    // The player's log names the odd value, as an error on the console.
    await waitForLine(lines, `error\terror\tPrefs store localStorage[soothe.prefs]: "odd" holds ${shown}, neither ` +
      'an integer nor a text; left out, the store as it was kept in localStorage[soothe.prefs.bad-');
    page.off('console', listen);
    const now = await stored(page);
    assert.equal(now.TotalCoin, 300, odd);
    assert.equal(now.GDPR, 1, odd);
    assert.equal('odd' in now, false, odd);
    assert.equal(await consentShows(), false, 'the consent was kept: the menu does not ask again');
    kept.push(body);
    assert.deepEqual(await copies(page), kept, 'every bad store kept, the older ones too');
  }
  // Local storage is small: the last four copies stay, the oldest goes first.
  await putStore(page, '{"TotalCoin": 1, "odd": false}');
  await page.evaluate(() => localStorage.setItem('soothe.prefs.bad-2020-01-01T00:00:00.000Z', 'oldest'));
  await page.goto(web.server.url + '?channel=none');
  await page.waitForFunction(() => window.sootheFirstFrameMs !== undefined, null, {timeout: 30000});
  await page.waitForFunction(() => JSON.parse(localStorage.getItem('soothe.prefs') || '{}').TotalCoin === 1);
  assert.deepEqual(await copies(page), [...kept, '{"TotalCoin": 1, "odd": false}']);
  await context.close();
});

test('two tabs of the game on one store keep each other\'s saves', async () => {
  const context = await web.browser.newContext(phone);
  const seed = await context.newPage();
  await putStore(seed, '{"GDPR": 1, "TotalCoin": 5}');
  await seed.close();
  const tabs = [];
  for (let i = 0; i < 2; ++i) {
    const tab = await openGame(context, web.server.url, 'channel=none&order=true');
    await waitForLine(tab.lines, 'engine\tscene ZUPScene1');
    tabs.push(tab);
  }
  // Each tab buys the coin pack in turn; each payout lands on the other's.
  const buy = async ({page, lines}, want) => {
    await page.bringToFront();
    await page.waitForTimeout(600);
    const at = await page.evaluate(() => window.soothe.nodeOnPage('Canvas/Order'));
    assert.ok(at, 'the coin pack button shows');
    lines.length = 0;
    await page.touchscreen.tap(at.x, at.y);
    await page.tap('#host-layer .pay button.confirm');
    await waitForLine(lines, 'Coin pack bought');
    await page.waitForFunction((w) => JSON.parse(localStorage.getItem('soothe.prefs')).TotalCoin === w, want,
      {timeout: 5000}).catch(async () => assert.fail(`TotalCoin ${(await stored(page)).TotalCoin}, not ${want}`));
  };
  await buy(tabs[0], 1005);
  await buy(tabs[1], 2005);
  await buy(tabs[0], 3005);
  assert.equal((await stored(tabs[1].page)).GDPR, 1);
  await context.close();
});

test('the page as it ships has no way in for tests, and plays', async () => {
  const shipped = await serve(shippedDir);
  try {
    const context = await web.browser.newContext(phone);
    const {page, lines} = await openGame(context, shipped.url, 'channel=none');
    await waitForLine(lines, 'engine\tscene ZUPScene1');
    assert.deepEqual(await page.evaluate(() => ['soothe', 'Module', 'sootheTake'].filter((k) => k in window)), []);
    const exports = await page.evaluate(async () => {
      const mod = await WebAssembly.compile(await (await fetch('soothe.wasm')).arrayBuffer());
      return WebAssembly.Module.exports(mod).map((e) => e.name);
    });
    assert.ok(exports.includes('soothe_host_callback'), 'the page host still reaches the game');
    assert.deepEqual(exports.filter((n) => /headless|node_on_page|touch_count/.test(n)), []);
    // The favicon is the game's art, and it loads.
    const icon = await page.evaluate(async () => {
      const link = document.querySelector('link[rel=icon]');
      const r = await fetch(link.href);
      return {type: r.headers.get('content-type'), size: (await r.arrayBuffer()).byteLength};
    });
    assert.equal(icon.type, 'image/png');
    assert.ok(icon.size > 100);
    assert.deepEqual(lines.filter((l) => /Content Security Policy|Refused to|pageerror/.test(l)), []);
    await context.close();
  } finally {
    await shipped.close();
  }
});
