// Starts the game. Every file it needs (the wasm, the data package, each
// sound, the scripts, the second package) is fetched with a stall timeout and
// one more try; a file still missing after that stops on a screen in the
// player's language with a Retry button, never a frozen bar. A sound that
// cannot be had plays as silence (with a warning). The loading bar counts the
// wasm, its compile, the data and the sounds' download and decode; the music
// comes after the first frame, outside the bar.
// After the first frame the second package (the jelly's and the crayons'
// pictures) follows; touches made while it arrives are held and handed to the
// game once it is in. If it fails, touches are let through and it is tried
// again in the background.
// The game's module is no global: the game's scripts (wrapped by
// scripts/web.sh) take it once each from window.sootheTake as they run. The
// page's ways in for tests are only in its test build (page-test/hooks.js).
'use strict';
(function () {
  const fill = document.getElementById('loading-fill');
  const box = document.getElementById('loading');
  // No byte for this long: the download is given up and tried again (the tests shorten both).
  const stallMs = window.sootheStallMs || 15000;
  const laterRetryMs = window.sootheLaterRetryMs || 5000;  // the second package's background tries
  // Shares of the bar: wasm download, its compile, data, sound download, sound decode.
  const parts = {wasm: [0, 0.35], compile: [0, 0.1], data: [0, 0.35], sounds: [0, 0.1], decode: [0, 0.1]};
  const paint = () => {
    let done = 0;
    for (const [f, w] of Object.values(parts)) done += Math.max(0, Math.min(1, f)) * w;
    const pct = Math.round(done * 100);
    fill.style.width = pct + '%';
    box.setAttribute('aria-valuenow', String(pct));
  };
  const part = (name, f) => {
    parts[name][0] = f;
    paint();
  };

  const zh = (navigator.language || '').toLowerCase().startsWith('zh');
  const words = zh
    ? {title: '加载失败', body: (what) => `${what}没有下载完成，请检查网络后重试。`, retry: '重试',
      wasm: '游戏程序', data: '游戏数据', script: '游戏脚本', sounds: '声音列表', crash: '游戏出错了，请重试。'}
    : {title: 'The game could not load', body: (what) => `${what} did not arrive. Check the connection and try again.`,
      retry: 'Retry', wasm: "The game's program", data: "The game's data", script: "The game's script",
      sounds: 'The list of sounds', crash: 'The game stopped with an error. Please try again.'};
  let failed = false;
  function showFailure(text) {
    if (failed) return;
    failed = true;
    const card = document.createElement('div');
    card.id = 'failure';
    card.setAttribute('role', 'alertdialog');
    const title = Object.assign(document.createElement('div'), {className: 'title', textContent: words.title});
    const body = Object.assign(document.createElement('div'), {className: 'note', textContent: text});
    const retry = Object.assign(document.createElement('button'), {textContent: words.retry});
    retry.onclick = () => window.location.reload();
    card.append(title, body, retry);
    document.body.append(card);
  }
  const fail = (what) => (e) => {
    console.error(`${what} could not be loaded: ${e && e.message || e}`);
    showFailure(words.body(words[what]));
  };

  // The body of `url`, aborted when no byte arrives for stallMs; `onPart(f)` follows it.
  async function fetchOnce(url, onPart) {
    const stop = new AbortController();
    let timer = setTimeout(() => stop.abort(), stallMs);
    const alive = () => {
      clearTimeout(timer);
      timer = setTimeout(() => stop.abort(), stallMs);
    };
    try {
      const r = await fetch(url, {signal: stop.signal});
      if (!r.ok) throw new Error(`${url}: HTTP ${r.status}`);
      const size = Number(r.headers.get('content-length')) || 0;
      if (!r.body || !size || !onPart) {
        const b = await r.arrayBuffer();
        if (onPart) onPart(1);
        return b;
      }
      const reader = r.body.getReader();
      const out = new Uint8Array(size);
      let got = 0;
      for (;;) {
        const {done, value} = await reader.read();
        if (done) break;
        alive();
        if (got + value.length > size) throw new Error(`${url}: longer than announced`);
        out.set(value, got);
        got += value.length;
        onPart(got / size);
      }
      if (got !== size) throw new Error(`${url}: ${got} of ${size} bytes`);
      return out.buffer;
    } catch (e) {
      throw stop.signal.aborted ? new Error(`${url}: nothing arrived for ${stallMs / 1000} s`) : e;
    } finally {
      clearTimeout(timer);
    }
  }
  async function twice(what, task) {
    try {
      return await task();
    } catch (e) {
      console.warn(`${what} failed (${e && e.message || e}); trying once more`);
      return await task();
    }
  }
  const fetchBytes = (url, onPart) => twice(url, () => fetchOnce(url, onPart));

  function scriptOnce(src) {
    return new Promise((ok, no) => {
      const s = document.createElement('script');
      s.src = src;
      // The script takes the module as it starts; no global keeps it after.
      window.sootheTake = () => {
        delete window.sootheTake;
        return m;
      };
      const done = () => {
        clearTimeout(timer);
        delete window.sootheTake;
      };
      const timer = setTimeout(() => {
        done();
        s.remove();
        no(new Error(`${src}: nothing arrived for ${stallMs / 1000} s`));
      }, stallMs);
      s.onload = () => {
        done();
        ok();
      };
      s.onerror = () => {
        done();
        s.remove();
        no(new Error(`${src} could not be loaded`));
      };
      document.body.append(s);
    });
  }
  // The retry asks under another address: a stalled first try may still hold the plain one.
  const loadScript = (src) => scriptOnce(src).catch((e) => {
    console.warn(`${src} failed (${e && e.message || e}); trying once more`);
    return scriptOnce(src + '?again');
  });

  // 16-bit WAV bytes of mono samples; a long clip is converted a part at a
  // time between frames, so the music arriving costs the game no long frame.
  async function wav16(samples, rate) {
    const out = new DataView(new ArrayBuffer(44 + samples.length * 2));
    const text = (at, s) => { for (let i = 0; i < s.length; ++i) out.setUint8(at + i, s.charCodeAt(i)); };
    text(0, 'RIFF'); out.setUint32(4, 36 + samples.length * 2, true); text(8, 'WAVE');
    text(12, 'fmt '); out.setUint32(16, 16, true); out.setUint16(20, 1, true); out.setUint16(22, 1, true);
    out.setUint32(24, rate, true); out.setUint32(28, rate * 2, true); out.setUint16(32, 2, true); out.setUint16(34, 16, true);
    text(36, 'data'); out.setUint32(40, samples.length * 2, true);
    const part = 1 << 17;
    for (let at = 0; at < samples.length; at += part) {
      if (at > 0) await new Promise((ok) => setTimeout(ok, 0));
      const end = Math.min(samples.length, at + part);
      for (let i = at; i < end; ++i) {
        const s = Math.max(-1, Math.min(1, samples[i]));
        out.setInt16(44 + i * 2, Math.round(s * 32767), true);
      }
    }
    return new Uint8Array(out.buffer);
  }

  // The sounds (sounds/index.json): the clips of the first load, and the
  // music, which comes after the first frame and plays as silence until then.
  const rate = 48000;
  const soundList = fetchBytes('sounds/index.json').then((b) => JSON.parse(new TextDecoder().decode(b)));
  const silence = () => new Float32Array(rate / 10);
  // A clip's samples; one that cannot be fetched or decoded is a tenth of a second of silence.
  async function decodeSound(decoder, name, fetched) {
    try {
      const bytes = await fetchBytes('sounds/' + name + '.opus');
      fetched();
      return (await decoder.decodeAudioData(bytes)).getChannelData(0);
    } catch (e) {
      console.warn(`sound ${name} could not be loaded (${e && e.message || e}); it plays as silence`);
      fetched();
      return null;
    }
  }
  // Every clip of the first load as WAV bytes, and the music's silence.
  async function decodeSounds() {
    const list = await soundList;
    const decoder = new OfflineAudioContext(1, 1, rate);
    let fetched = 0, decoded = 0;
    const first = Promise.all(list.first.map(async (name) => {
      const samples = (await decodeSound(decoder, name, () => part('sounds', ++fetched / list.first.length))) || silence();
      part('decode', ++decoded / list.first.length);
      return [name, await wav16(samples, rate)];
    }));
    const later = Promise.all(list.later.map(async (name) => [name, await wav16(silence(), rate)]));
    return (await first).concat(await later);
  }
  // The music, once the first frame is up: each track goes into its file and
  // plays from where the game's voice of it is.
  async function loadMusic() {
    const list = await soundList;
    const decoder = new OfflineAudioContext(1, 1, rate);
    for (const name of list.later) {
      const samples = await decodeSound(decoder, name, () => {});
      if (!samples) continue;
      m.FS.writeFile('/game/assets/sounds/' + name + '.wav', await wav16(samples, rate));
      if (!m.ccall('soothe_sound_arrived', 'number', ['string'], [name])) console.warn(`sound ${name} came but was not taken`);
    }
  }

  // The second package: touches on the page are held meanwhile and replayed to
  // the canvas one event a frame once it is in (or has failed for now).
  const held = [];
  const veil = document.getElementById('later');
  for (const type of ['touchstart', 'touchmove', 'touchend', 'touchcancel']) {
    veil.addEventListener(type, (e) => {
      e.preventDefault();
      const points = (list) => Array.from(list, (t) => ({id: t.identifier, x: t.clientX, y: t.clientY}));
      held.push({type, touches: points(e.touches), changed: points(e.changedTouches)});
    }, {passive: false});
  }
  function release() {
    veil.classList.remove('on');
    const canvas = m.canvas;
    const touch = (p) => new Touch({identifier: p.id, target: canvas, clientX: p.x, clientY: p.y,
      screenX: p.x, screenY: p.y, pageX: p.x, pageY: p.y});
    const next = () => {
      const e = held.shift();
      if (!e) {
        window.sootheLaterReady = true;
        return;
      }
      const touches = e.touches.map(touch);
      canvas.dispatchEvent(new TouchEvent(e.type, {bubbles: true, cancelable: true, touches, targetTouches: touches,
        changedTouches: e.changed.map(touch)}));
      requestAnimationFrame(next);
    };
    if (held.length) console.log(`${held.length} held touch events handed to the game`);
    next();
  }
  let laterBytes = null, laterScript = false;
  async function fetchLater() {
    const files = JSON.parse(new TextDecoder().decode(await fetchBytes('soothe-later.json')));
    laterBytes = await fetchBytes('soothe-later.data');
    if (!laterScript) {
      await loadScript('soothe-later.js');
      laterScript = true;
    }
    const end = performance.now() + stallMs;
    while (!files.every((f) => m.FS.analyzePath(f).exists)) {
      if (performance.now() > end) throw new Error('the second package did not unpack');
      await new Promise((ok) => setTimeout(ok, 30));
    }
  }
  async function loadLater() {
    veil.classList.add('on');
    try {
      await fetchLater();
      console.log('later package in');
      window.sootheLaterIn = true;
      release();
    } catch (e) {
      console.error('the second package could not be loaded (' + (e && e.message || e) + '); trying again in the background');
      release();
      const waiting = document.getElementById('later-wait');
      waiting.classList.add('on');
      const again = () => fetchLater().then(() => {
        console.log('later package in');
        waiting.classList.remove('on');
        // Pictures a toy could not read meanwhile are read at their next draw.
        m.ccall('soothe_pictures_arrived', 'number', [], []);
        window.sootheLaterIn = true;
      }, () => setTimeout(again, laterRetryMs));
      setTimeout(again, laterRetryMs);
    }
  }

  const wasm = fetchBytes('soothe.wasm', (f) => part('wasm', f));
  const data = fetchBytes('soothe.data', (f) => part('data', f));
  const sounds = decodeSounds();
  wasm.catch(fail('wasm'));
  data.catch(fail('data'));
  sounds.catch(fail('sounds'));

  const m = {
    canvas: document.getElementById('canvas'),
    // The game's error and warning lines reach the console as such.
    print: (text) => (text.startsWith('error\t') ? console.error(text)
      : text.startsWith('warn\t') ? console.warn(text) : console.log(text)),
    printErr: (text) => console.error(text),
    setStatus() {},
    onAbort: (what) => {
      console.error('the game stopped: ' + what);
      showFailure(words.crash);
    },
    // The packages were fetched above; the packager's scripts take them from here.
    getPreloadedPackage(name) {
      if (name.endsWith('soothe-later.data')) return laterBytes;
      return m.dataBytes;
    },
    instantiateWasm(imports, done) {
      wasm.then(async (bytes) => {
        part('compile', 0.3);
        const {instance, module} = await WebAssembly.instantiate(bytes, imports);
        part('compile', 1);
        done(instance, module);
      }).catch((e) => {
        if (failed) return;
        console.error('the game could not start: ' + e);
        showFailure(words.crash);
      });
      return {};
    },
    preRun: [(module) => {
      module.addRunDependency('sounds');
      sounds.then((clips) => {
        module.FS.mkdirTree('/game/assets/sounds');
        for (const [name, bytes] of clips) module.FS.writeFile('/game/assets/sounds/' + name + '.wav', bytes);
        module.removeRunDependency('sounds');
      }, () => {});
    }],
    // The page host's two callbacks reach the game through here only.
    onRuntimeInitialized() {
      if (window.SootheHost) {
        window.SootheHost.connect((name) => m.ccall('soothe_host_callback', 'number', ['string'], [name]));
      }
    },
    onFirstFrame() {
      window.sootheFirstFrameMs = performance.now();
      box.classList.add('done');
      loadLater();
      loadMusic().catch((e) => console.warn('no music: ' + (e && e.message || e)));
      tellBlockedStorage();
      if ('serviceWorker' in navigator) {
        navigator.serviceWorker.register('sw.js').catch((e) => console.warn('no offline start: ' + e));
      }
      console.log('first frame ' + window.sootheFirstFrameMs.toFixed(0) + ' ms after navigation');
    },
  };

  // The data's script runs once its package is here; the game's after it.
  data.then(async (bytes) => {
    m.dataBytes = bytes;
    try {
      await loadScript('soothe-data.js');
      await loadScript('soothe.js');
    } catch (e) {
      fail('script')(e);
    }
  }, () => {});

  // Private modes and strict settings refuse local storage: the player hears once that nothing is kept.
  function tellBlockedStorage() {
    try {
      window.localStorage.getItem('soothe.prefs');
      return;
    } catch (e) {
      console.warn('local storage is blocked (' + (e && e.message || e) + '): progress is not kept');
    }
    const text = zh ? '此浏览器不允许保存进度，关闭后金币不会保留' : "This browser won't let the game be saved: coins are not kept";
    if (window.SootheHost) window.SootheHost.call('void', 'showTip', text);
  }

  m.canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  // The first touch asks for the whole screen and a landscape lock, where the browser allows them.
  const whole = () => {
    window.removeEventListener('touchend', whole, true);
    const root = document.documentElement;
    if (document.fullscreenElement || !root.requestFullscreen) return;
    root.requestFullscreen({navigationUI: 'hide'})
      .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('landscape'))
      .catch((e) => console.log('fullscreen not granted: ' + (e && e.message || e)));
  };
  window.addEventListener('touchend', whole, true);
})();
