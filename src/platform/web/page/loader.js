// Starts the game: the loading bar follows the data package and the sounds
// as they arrive; the sounds ship compressed (Ogg Opus) and are decoded by
// the browser into the WAV files the game reads, before the game starts.
// After the first frame the second package (the jelly's and the crayons' pictures) follows;
// until it is in, a thin bar shows and touches wait, so no toy opens
// without its pictures.
// window.soothe offers the page's tests a way in: driver scripts run as
// `--headless --script` does, node positions, held fingers.
'use strict';
var Module = (function () {
  const fill = document.getElementById('loading-fill');
  const box = document.getElementById('loading');
  const progress = {data: [0, 1], sounds: [0, 1]};
  const paint = () => {
    const done = progress.data[0] / progress.data[1] * 0.8 + progress.sounds[0] / progress.sounds[1] * 0.2;
    const pct = Math.max(0, Math.min(100, Math.round(done * 100)));
    fill.style.width = pct + '%';
    box.setAttribute('aria-valuenow', String(pct));
  };

  function wav16(samples, rate) {
    const out = new DataView(new ArrayBuffer(44 + samples.length * 2));
    const text = (at, s) => { for (let i = 0; i < s.length; ++i) out.setUint8(at + i, s.charCodeAt(i)); };
    text(0, 'RIFF'); out.setUint32(4, 36 + samples.length * 2, true); text(8, 'WAVE');
    text(12, 'fmt '); out.setUint32(16, 16, true); out.setUint16(20, 1, true); out.setUint16(22, 1, true);
    out.setUint32(24, rate, true); out.setUint32(28, rate * 2, true); out.setUint16(32, 2, true); out.setUint16(34, 16, true);
    text(36, 'data'); out.setUint32(40, samples.length * 2, true);
    for (let i = 0; i < samples.length; ++i) {
      const s = Math.max(-1, Math.min(1, samples[i]));
      out.setInt16(44 + i * 2, Math.round(s * 32767), true);
    }
    return new Uint8Array(out.buffer);
  }

  async function loadSounds(module) {
    const rate = 48000;
    const list = await (await fetch('sounds/index.json')).json();
    progress.sounds = [0, list.length || 1];
    const decoder = new OfflineAudioContext(1, 1, rate);
    const clips = await Promise.all(list.map(async (name) => {
      const bytes = await (await fetch('sounds/' + name + '.opus')).arrayBuffer();
      const audio = await decoder.decodeAudioData(bytes);
      progress.sounds[0] += 1;
      paint();
      return [name, wav16(audio.getChannelData(0), rate)];
    }));
    module.FS.mkdirTree('/game/assets/sounds');
    for (const [name, bytes] of clips) module.FS.writeFile('/game/assets/sounds/' + name + '.wav', bytes);
  }

  async function loadLater(module) {
    const veil = document.getElementById('later');
    veil.classList.add('on');
    try {
      const files = await (await fetch('soothe-later.json')).json();
      const script = document.createElement('script');
      script.src = 'soothe-later.js';
      const arrived = () => files.every((f) => module.FS.analyzePath(f).exists);
      await new Promise((ok, fail) => {
        script.onerror = () => fail(new Error('soothe-later.js could not be loaded'));
        document.body.append(script);
        const poll = () => (arrived() ? ok() : setTimeout(poll, 30));
        poll();
      });
      console.log('later package in');
    } catch (e) {
      console.error('the second package could not be loaded: ' + e);
    } finally {
      veil.classList.remove('on');
      window.sootheLaterReady = true;
    }
  }

  const m = {
    canvas: document.getElementById('canvas'),
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    setStatus(text) {
      if (window.sootheFirstFrameMs !== undefined) return;  // the second package has a bar of its own
      const got = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (got) progress.data = [Number(got[1]), Number(got[2]) || 1];
      paint();
    },
    preRun: [(module) => {
      module.addRunDependency('sounds');
      loadSounds(module).catch((e) => console.error('sounds could not be loaded: ' + e))
        .finally(() => module.removeRunDependency('sounds'));
    }],
    onFirstFrame() {
      window.sootheFirstFrameMs = performance.now();
      progress.data = [1, 1];
      paint();
      box.classList.add('done');
      loadLater(m);
      console.log('first frame ' + window.sootheFirstFrameMs.toFixed(0) + ' ms after navigation');
    },
  };

  window.soothe = Object.freeze({
    // Output of `soothe --headless --script FILE ARGS` for this script text.
    runScript: (script, args = '') => m.ccall('soothe_headless', 'string', ['string', 'string'], [args, script]),
    nodeOnPage(path) {
      const at = m.ccall('soothe_node_on_page', 'string', ['string'], [path]);
      if (!at) return null;
      const [x, y] = at.split(',').map(Number);
      const r = m.canvas.getBoundingClientRect();
      return {x: r.left + x, y: r.top + y};
    },
    touchCount: () => m._soothe_touch_count(),
  });
  return m;
})();
