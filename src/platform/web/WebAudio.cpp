#include "platform/web/WebAudio.h"

#include <emscripten.h>

#include <algorithm>

namespace soothe::web {
namespace {

// clang-format off
EM_JS(int, js_audio_open, (int rate, double startSeconds, double startMostSeconds, double overSeconds), {
    const Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx || !window.AudioWorkletNode) return 0;
    let ctx;
    try {
        ctx = new Ctx({sampleRate: rate, latencyHint: 'interactive'});
    } catch (e) {
        ctx = new Ctx();
    }
    const a = {ctx: ctx, node: null, gaps: 0, queued: 0, posted: 0};
    Module.sootheAudio = a;
    ctx.audioWorklet.addModule('audio-worklet.js').then(() => {
        a.node = new AudioWorkletNode(ctx, 'soothe-output', {numberOfInputs: 0, outputChannelCount: [2],
            processorOptions: {rate: rate, startSeconds: startSeconds, startMostSeconds: startMostSeconds, overSeconds: overSeconds}});
        a.node.port.onmessage = (e) => { a.gaps = e.data.gaps; a.queued = e.data.queued; a.start = e.data.start; };
        a.node.connect(ctx.destination);
    }).catch((e) => console.warn('no sound: the audio worklet did not load: ' + e));
    // Browsers keep a context suspended until a gesture; the first one starts it.
    const start = () => { if (ctx.state === 'suspended' && !document.hidden) ctx.resume(); };
    for (const type of ['touchend', 'mousedown', 'keydown', 'pointerup'])
        window.addEventListener(type, start, {capture: true, passive: true});
    document.addEventListener('visibilitychange', () => {
        if (document.hidden) ctx.suspend(); else start();
    });
    return 1;
});

EM_JS(int, js_audio_running, (), {
    const a = Module.sootheAudio;
    return a && a.node && a.ctx.state === 'running' ? 1 : 0;
});

EM_JS(void, js_audio_play, (const float* frames, int count), {
    const chunk = HEAPF32.slice(frames >> 2, (frames >> 2) + 2 * count);
    Module.sootheAudio.node.port.postMessage(chunk, [chunk.buffer]);
    Module.sootheAudio.posted += count;
});
// clang-format on

}  // namespace

bool WebAudio::open(std::string& error) {
    open_ = js_audio_open(AudioMixer::kSampleRate, kStartSeconds, kStartMostSeconds, kOverSeconds) != 0;
    if (!open_) error = "no sound: this browser has no Web Audio worklets";
    return open_;
}

void WebAudio::pump(AudioMixer& mixer) {
    if (!open_) return;
    const bool running = js_audio_running() != 0;
    while (mixer.queuedFrames() > 0) {
        buffer_.resize(2 * std::min<size_t>(mixer.queuedFrames(), 8192));
        const size_t got = mixer.drain(buffer_.data(), buffer_.size() / 2);
        if (got == 0) break;
        // Not running yet (no touch so far) or hidden: the sound is dropped, not kept to play late.
        if (running) js_audio_play(buffer_.data(), int(got));
    }
}

}  // namespace soothe::web
