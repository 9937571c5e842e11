// Shared set-up of the browser tests and the benchmark: serves the page's
// test build (build/web-test, the shipped page plus the tests' ways in) on
// a free localhost port and starts Debian's chromium (found on PATH, or
// SOOTHE_CHROMIUM) through playwright-core, in a landscape phone viewport
// with touch.
import {before, after} from 'node:test';
import {createServer} from 'node:http';
import {mkdir, readFile, stat} from 'node:fs/promises';
import {execFileSync} from 'node:child_process';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {chromium} from 'playwright-core';

export const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const webDir = path.join(repo, 'build/web-test');
// The page as it ships (scripts/web.sh): no way in for tests.
export const shippedDir = path.join(repo, 'build/web');
export const shots = path.join(repo, 'build/web-shots');
export const phone = {viewport: {width: 844, height: 390}, deviceScaleFactor: 2, isMobile: true, hasTouch: true};

const types = {'.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.json': 'application/json', '.opus': 'audio/ogg', '.data': 'application/octet-stream', '.png': 'image/png'};

export async function serve(dir = webDir) {
  const server = createServer(async (req, res) => {
    const rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(dir, rel.endsWith('/') ? rel + 'index.html' : rel);
    if (!file.startsWith(dir + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    try {
      if (!(await stat(file)).isFile()) throw new Error('not a file');
      res.writeHead(200, {'content-type': types[path.extname(file)] ?? 'application/octet-stream'});
      res.end(await readFile(file));
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  return {url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((ok) => server.close(ok))};
}

export function findChromium() {
  if (process.env.SOOTHE_CHROMIUM) return process.env.SOOTHE_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('which', [name], {encoding: 'utf8'}).trim();
    } catch {}
  }
  throw new Error('no chromium on PATH (Debian: apt-get install chromium), or set SOOTHE_CHROMIUM');
}

export async function launch() {
  // Playwright passes --no-sandbox itself; these keep chromium off this
  // machine's closed network.
  return chromium.launch({
    executablePath: findChromium(),
    headless: true,
    args: ['--disable-gpu', '--enable-unsafe-swiftshader',
      '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--autoplay-policy=no-user-gesture-required'],
  });
}

// Opens the game and waits for its first frame; `lines` collects the console.
export async function openGame(context, url, query = '') {
  const page = await context.newPage();
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => lines.push('pageerror\t' + e.message));
  await page.goto(url + (query ? '?' + query : ''));
  await page.waitForFunction(() => window.sootheFirstFrameMs !== undefined && window.sootheLaterReady, null,
    {timeout: 30000});
  return {page, lines};
}

export async function waitForLine(lines, text, timeout = 15000) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    if (lines.some((l) => l.includes(text))) return;
    await new Promise((ok) => setTimeout(ok, 50));
  }
  throw new Error(`no console line with "${text}" in ${timeout} ms; last lines:\n${lines.slice(-15).join('\n')}`);
}

// A test file's page server and browser: started before its tests, closed after them.
export function session() {
  const web = {};
  before(async () => {
    await mkdir(shots, {recursive: true});
    web.server = await serve();
    web.browser = await launch();
  });
  after(async () => {
    await web.browser?.close();
    await web.server?.close();
  });
  return web;
}

// Touches as a finger makes them, at points of the page (CSS pixels).
export async function tap(cdp, page, at, holdMs = 80) {
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x: at.x, y: at.y, id: 1}]});
  await page.waitForTimeout(holdMs);
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
}
export async function swipe(cdp, page, from, to, ms = 150, moves = 6) {
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x: from.x, y: from.y, id: 1}]});
  for (let i = 1; i <= moves; ++i) {
    await page.waitForTimeout(ms / moves);
    const x = from.x + ((to.x - from.x) * i) / moves, y = from.y + ((to.y - from.y) * i) / moves;
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: [{x, y, id: 1}]});
  }
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
}
// Where the game shows `node` on the page; null when it is not active.
export const nodeAt = (page, node) => page.evaluate((p) => window.soothe.nodeOnPage(p), node);
