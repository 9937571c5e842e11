// The browser tests' and the benchmark's ways into the page's game, in the
// test build only: scripts/web.sh puts this inside the test wasm's script,
// where `Module` is the game's module. window.soothe runs driver scripts as
// `--headless --script` does, finds where a node shows and counts held
// fingers; window.Module lets a test call the game's exports and files.
window.Module = Module;
window.soothe = Object.freeze({
  // Output of `soothe --headless --script FILE ARGS` for this script text.
  runScript: (script, args = '') => Module.ccall('soothe_headless', 'string', ['string', 'string'], [args, script]),
  nodeOnPage(path) {
    const at = Module.ccall('soothe_node_on_page', 'string', ['string'], [path]);
    if (!at) return null;
    const [x, y] = at.split(',').map(Number);
    const r = Module.canvas.getBoundingClientRect();
    return {x: r.left + x, y: r.top + y};
  },
  touchCount: () => Module._soothe_touch_count(),
  // The sound stream: gaps the worklet counted, frames queued and posted, the context's state.
  audio: () => {
    const a = Module.sootheAudio;
    return a ? {gaps: a.gaps, queued: a.queued, posted: a.posted, start: a.start, state: a.ctx.state}
      : {gaps: 0, queued: 0, posted: 0, start: 0, state: 'none'};
  },
});
