// The page as an installed phone app: its manifest and icons, a second visit
// started offline from the service worker, a new build replacing the cache
// whole, the "turn your phone" screen upright, Exit back to a tap-to-play
// screen, the README's vivo address with its age badge, blocked storage told
// once, and no Content-Security-Policy complaint on the way. Screenshots go to
// build/web-shots/. Needs `bash scripts/web.sh` first.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {cp, mkdir, readFile, rm, writeFile} from 'node:fs/promises';
import path from 'node:path';
import {session, shots, serve, launch, phone, openGame, waitForLine, repo, webDir} from './harness.mjs';

const web = session();

const cspComplaints = (lines) => lines.filter((l) => /Content Security Policy|Refused to/.test(l));

test('the manifest names the game, landscape and fullscreen, with icons that load', async () => {
  const context = await web.browser.newContext(phone);
  const {page, lines} = await openGame(context, web.server.url, 'channel=none');
  const manifest = await page.evaluate(async () => {
    const href = document.querySelector('link[rel=manifest]').href;
    return (await fetch(href)).json();
  });
  assert.equal(manifest.name, 'Soothe');
  assert.equal(manifest.display, 'fullscreen');
  assert.equal(manifest.orientation, 'landscape');
  for (const icon of [...manifest.icons, {src: 'icon-32.png'}]) {
    const ok = await page.evaluate(async (src) => (await fetch(src)).ok, icon.src);
    assert.ok(ok, icon.src);
  }
  assert.deepEqual(cspComplaints(lines), []);
  await context.close();
});

const workerReady = (page) => page.evaluate(async () => {
  await navigator.serviceWorker.ready;
  while (!navigator.serviceWorker.controller) await new Promise((ok) => setTimeout(ok, 50));
});
const cacheNames = (page) => page.evaluate(() => caches.keys());

test('a new build replaces the cache whole, and the next visit starts offline', async () => {
  // A copy of the build, so a new version can be written into it.
  const dir = path.join(repo, 'build/web-sw-test');
  await rm(dir, {recursive: true, force: true});
  await cp(webDir, dir, {recursive: true});
  const copy = await serve(dir);
  const context = await web.browser.newContext(phone);
  try {
    const {page, lines} = await openGame(context, copy.url, 'channel=none');
    await workerReady(page);
    const first = await cacheNames(page);
    assert.equal(first.length, 1);

    // A new build: another version, another file body.
    const sw = path.join(dir, 'sw.js');
    const text = await readFile(sw, 'utf8');
    await writeFile(sw, text.replace(/const version = '([^']+)'/, "const version = '$1-next'"));
    await writeFile(path.join(dir, 'links.js'), (await readFile(path.join(dir, 'links.js'), 'utf8')) + '// next\n');
    await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    await page.evaluate(async (old) => {
      for (;;) {
        const k = await caches.keys();
        if (k.length === 1 && k[0] !== old) return;
        await new Promise((ok) => setTimeout(ok, 100));
      }
    }, first[0]);
    const body = await page.evaluate(async () => {
      const c = await caches.open((await caches.keys())[0]);
      return (await c.match('links.js')).text();
    });
    assert.ok(body.endsWith('// next\n'), 'the new cache holds the new files');
    await context.setOffline(true);
    lines.length = 0;
    await page.reload();
    await page.waitForFunction(() => window.sootheFirstFrameMs !== undefined, null, {timeout: 30000});
    await waitForLine(lines, 'engine\tscene ZUPScene1');
    await page.screenshot({path: path.join(shots, 'offline-start.png')});
    await context.setOffline(false);
  } finally {
    await context.close();
    await copy.close();
    await rm(dir, {recursive: true, force: true});
  }
});

test('a phone held upright shows the turn-your-phone screen, and none sideways', async () => {
  const context = await web.browser.newContext({...phone, viewport: {width: 390, height: 844}});
  const page = await context.newPage();
  await page.goto(web.server.url + '?channel=none');
  await page.waitForFunction(() => window.sootheFirstFrameMs !== undefined, null, {timeout: 30000});
  assert.ok(await page.isVisible('#rotate'));
  assert.match(await page.textContent('#rotate'), /Turn your phone/);
  await page.waitForTimeout(1500);
  await page.screenshot({path: path.join(shots, 'rotate.png')});
  await page.setViewportSize({width: 844, height: 390});
  await page.waitForTimeout(200);
  assert.ok(!(await page.isVisible('#rotate')));
  await context.close();
});

test('Exit ends on a tap-to-play-again screen, and a tap starts the game again', async () => {
  const context = await web.browser.newContext(phone);
  const {page, lines} = await openGame(context, web.server.url, 'channel=none');
  await waitForLine(lines, 'engine\tscene ZUPScene1');
  await page.evaluate(() => localStorage.setItem('soothe.prefs', JSON.stringify({GDPR: 1})));
  await page.reload();
  await page.waitForFunction(() => window.sootheFirstFrameMs !== undefined && window.sootheLaterReady);
  await page.waitForTimeout(900);
  const at = await page.evaluate(() => window.soothe.nodeOnPage('Canvas/Exit'));
  assert.ok(at);
  await page.touchscreen.tap(at.x, at.y);
  // The game asks before it leaves.
  await page.waitForTimeout(600);
  const leave = await page.evaluate(() => window.soothe.nodeOnPage('Canvas/ExitConfirm/Ask/Panel/Leave'));
  assert.ok(leave, 'the leave question shows');
  await page.touchscreen.tap(leave.x, leave.y);
  await page.waitForSelector('#host-layer .ended', {timeout: 10000});
  assert.match(await page.textContent('#host-layer .ended'), /Tap to play again/);
  lines.length = 0;
  await page.tap('#host-layer .ended');
  await page.waitForFunction(() => window.sootheFirstFrameMs !== undefined, null, {timeout: 30000});
  await waitForLine(lines, 'engine\tscene ZUPScene1');
  await context.close();
});

test("the README's address ?channel=vivo&age=12 shows its age badge", async () => {
  const context = await web.browser.newContext(phone);
  const page = await context.newPage();
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  await page.goto(web.server.url + '?channel=vivo&age=12');
  await page.waitForFunction(() => window.sootheFirstFrameMs !== undefined, null, {timeout: 30000});
  await waitForLine(lines, 'engine\tscene ZUPScene1');
  await page.waitForTimeout(1200);
  await page.screenshot({path: path.join(shots, 'vivo-age-12.png')});
  assert.deepEqual(lines.filter((l) => l.includes('age_12')), []);
  const inFirst = await page.evaluate(() => Module.FS.analyzePath('/game/assets/sprites/age_12.png').exists);
  assert.ok(inFirst, 'the badge comes with the first package');
  await context.close();
});

test('blocked storage is told to the player once, and the game still plays', async () => {
  const context = await web.browser.newContext(phone);
  await context.addInitScript(() => {
    Object.defineProperty(window, 'localStorage', {get() { throw new DOMException('blocked', 'SecurityError'); }});
  });
  const {page, lines} = await openGame(context, web.server.url, 'channel=none');
  await waitForLine(lines, 'engine\tscene ZUPScene1');
  await page.waitForSelector('#host-layer .tip');
  assert.match(await page.textContent('#host-layer .tip'), /saved/);
  await page.waitForTimeout(2500);
  assert.equal(lines.filter((l) => l.includes('storage is blocked')).length, 1);
  await context.close();
});
