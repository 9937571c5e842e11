// The page when things go wrong: each download answering 404 or stalling,
// a missing sound, a second package that fails or is slow while the player
// taps, and every address the game may open. Needs `bash scripts/web.sh`
// first; the failure screens land in build/web-shots/.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {mkdir} from 'node:fs/promises';
import path from 'node:path';
import {session, shots, serve, launch, phone, openGame, waitForLine, repo, tap, nodeAt} from './harness.mjs';

const web = session();

// Short stall timeouts so a stalled file fails in seconds, not minutes.
async function quickContext(options = {}) {
  const context = await web.browser.newContext({...phone, serviceWorkers: "block", ...options});
  await context.addInitScript(() => {
    window.sootheStallMs = 1500;
    window.sootheLaterRetryMs = 500;
  });
  return context;
}

function collect(page) {
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => lines.push('pageerror\t' + e.message));
  return lines;
}

const failures = [
  {file: 'soothe.wasm', how: 404, locale: 'en-US', words: /did not arrive/, button: 'Retry'},
  {file: 'soothe.data', how: 404, locale: 'zh-CN', words: /没有下载完成/, button: '重试'},
  {file: 'soothe.js', how: 404, locale: 'en-US', words: /did not arrive/, button: 'Retry'},
  {file: 'soothe-data.js', how: 'stall', locale: 'zh-CN', words: /没有下载完成/, button: '重试'},
  {file: 'sounds/index.json', how: 'stall', locale: 'en-US', words: /did not arrive/, button: 'Retry'},
  {file: 'soothe.wasm', how: 'stall', locale: 'zh-CN', words: /没有下载完成/, button: '重试'},
];

for (const f of failures) {
  test(`${f.file} ${f.how === 404 ? 'missing' : 'stalled'}: tried twice, then a Retry screen (${f.locale}) that starts the game`, async () => {
    const context = await quickContext({locale: f.locale});
    const page = await context.newPage();
    const lines = collect(page);
    let asked = 0;
    const held = [];
    const failing = (r) => {
      ++asked;
      if (f.how === 404) return r.fulfill({status: 404, body: ''});
      held.push(r);  // never answered
    };
    const matches = (u) => u.pathname === '/' + f.file;
    await page.route(matches, failing);
    await page.goto(web.server.url + '?channel=none');
    await page.waitForSelector('#failure button', {timeout: 20000});
    assert.equal(asked, 2, 'one try and one retry');
    assert.match(await page.textContent('#failure .note'), f.words);
    assert.equal(await page.textContent('#failure button'), f.button);
    assert.ok(lines.some((l) => l.includes('trying once more')), lines.join('\n'));
    await page.screenshot({path: path.join(shots, `failure-${f.file.replace('/', '-')}-${f.how}.png`)});

    await page.unroute(matches, failing);
    await page.click('#failure button');
    await page.waitForFunction(() => window.sootheFirstFrameMs !== undefined, null, {timeout: 30000});
    await waitForLine(lines, 'engine\tscene ZUPScene1');
    assert.equal(await page.$('#failure'), null);
    for (const r of held) r.abort().catch(() => {});
    await context.close();
  });
}

test('a missing sound is silence and a warning; the game goes on', async () => {
  const context = await quickContext();
  const page = await context.newPage();
  const lines = collect(page);
  await page.route('**/sounds/Bg1.opus', (r) => r.fulfill({status: 404, body: ''}));
  await page.route('**/sounds/Tap.opus', (r) => r.fulfill({status: 200, contentType: 'audio/ogg', body: 'not opus'}));
  await page.goto(web.server.url + '?channel=none');
  await waitForLine(lines, 'engine\tscene ZUPScene1', 30000);
  await waitForLine(lines, 'sound Bg1 could not be loaded');
  await waitForLine(lines, 'sound Tap could not be loaded');
  assert.equal(await page.$('#failure'), null);
  assert.ok(!lines.some((l) => l.includes('no sound clip named')), lines.join('\n'));
  await context.close();
});

const prefs = (page) => page.evaluate(() => JSON.parse(localStorage.getItem('soothe.prefs') || '{}'));

test('a failed second package lets touches through and comes in from the background', async () => {
  const context = await quickContext();
  const page = await context.newPage();
  const lines = collect(page);
  let failing = true;
  await page.route('**/soothe-later.data', (r) => (failing ? r.fulfill({status: 404, body: ''}) : r.continue()));
  await page.goto(web.server.url + '?channel=none');
  await page.waitForFunction(() => window.sootheLaterReady, null, {timeout: 30000});
  await waitForLine(lines, 'trying again in the background');
  assert.ok(!(await page.evaluate(() => window.sootheLaterIn)));
  assert.ok(await page.isVisible('#later-wait'), 'the player is told the pictures are coming');
  await page.waitForTimeout(900);  // the consent panel has come in
  const cdp = await context.newCDPSession(page);
  await tap(cdp, page, await nodeAt(page, 'Canvas/GDPRPanel/Panel/Accept'));
  await page.waitForFunction(() => JSON.parse(localStorage.getItem('soothe.prefs') || '{}').GDPR === 1);
  failing = false;
  await page.waitForFunction(() => window.sootheLaterIn, null, {timeout: 10000});
  await waitForLine(lines, 'pictures of the second package in');
  assert.ok(!(await page.isVisible('#later-wait')));
  await context.close();
});

test('a tap made while the second package is on its way lands once it is in', async () => {
  const context = await quickContext();
  const page = await context.newPage();
  const lines = collect(page);
  let release;
  const arrived = new Promise((ok) => { release = ok; });
  await page.route('**/soothe-later.data', async (r) => {
    await arrived;
    await r.continue();
  });
  await page.goto(web.server.url + '?channel=none');
  await page.waitForFunction(() => window.sootheFirstFrameMs !== undefined, null, {timeout: 30000});
  await waitForLine(lines, 'engine\tscene ZUPScene1');
  await page.waitForTimeout(900);
  const cdp = await context.newCDPSession(page);
  await tap(cdp, page, await nodeAt(page, 'Canvas/GDPRPanel/Panel/Accept'));
  await page.waitForTimeout(1500);
  assert.notEqual((await prefs(page)).GDPR, 1, 'held, not yet delivered');
  release();
  await page.waitForFunction(() => window.sootheLaterIn && window.sootheLaterReady, null, {timeout: 15000});
  await waitForLine(lines, 'held touch events handed to the game');
  await page.waitForFunction(() => JSON.parse(localStorage.getItem('soothe.prefs') || '{}').GDPR === 1, null,
    {timeout: 5000});
  await context.close();
});

test('every address the game may open opens; any other is refused', async () => {
  const context = await web.browser.newContext(phone);
  const {page} = await openGame(context, web.server.url, 'channel=none');
  const links = await page.evaluate(() => window.SootheLinks);
  for (const need of ['https://soothe.example.com/terms-and-conditions/', 'https://soothe.example.com/privacy-policy/',
    'https://soothe.example.com/support/']) assert.ok(links.includes(need), need);
  await context.route('https://*.example.com/**', (r) => r.fulfill({contentType: 'text/html', body: 'page'}));
  for (const url of links) {
    const tab = context.waitForEvent('page');
    assert.equal(await page.evaluate((u) => window.SootheHost.openUrl(u), url), true, url);
    const opened = await tab;
    await opened.waitForLoadState();
    assert.equal(opened.url(), url);
    await opened.close();
  }
  const refused = [
    links[0].replace('https://', 'http://'), links[0] + 'x', links[0] + '?a=1', 'https://elsewhere.example.com/',
    'javascript:alert(1)', ' ' + links[0],
  ];
  for (const url of refused) assert.equal(await page.evaluate((u) => window.SootheHost.openUrl(u), url), false, url);
  await context.close();
});
