#include "platform/web/WebAudio.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

namespace soothe::web {
namespace {

constexpr int kRingFrames = 1 << 16;  // 1.37 s: the most sound ahead and the guard fit well inside

// clang-format off
EM_JS(int, js_audio_open, (int rate, int ringFrames), {
    const Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx || !window.AudioWorkletNode) return 0;
    let ctx;
    try {
        ctx = new Ctx({sampleRate: rate, latencyHint: 'interactive'});
    } catch (e) {
        ctx = new Ctx();
    }
    const a = {ctx: ctx, node: null, rate: rate, gaps: 0, queued: 0, posted: 0, end: 0};
    Module.sootheAudio = a;
    ctx.audioWorklet.addModule('audio-worklet.js').then(() => {
        a.node = new AudioWorkletNode(ctx, 'soothe-output', {numberOfInputs: 0, outputChannelCount: [2],
            processorOptions: {rate: rate, ringFrames: ringFrames}});
        a.node.port.onmessage = (e) => { a.gaps = e.data.gaps; a.queued = e.data.queued; };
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

// The worklet's place in mixer frames; -1 while it is not playing.
EM_JS(double, js_audio_clock, (), {
    const a = Module.sootheAudio;
    return a && a.node && a.ctx.state === 'running' ? Math.floor(a.ctx.currentTime * a.rate) : -1;
});

// Sound from context frame `at` on, in place of what the ring held from there.
EM_JS(void, js_audio_play, (const float* frames, int count, double at), {
    const a = Module.sootheAudio;
    const samples = HEAPF32.slice(frames >> 2, (frames >> 2) + 2 * count);
    a.node.port.postMessage({at: at, samples: samples}, [samples.buffer]);
    a.posted += Math.max(0, at + count - Math.max(a.end, at));
    a.end = Math.max(a.end, at + count);
});
// clang-format on

}  // namespace

bool WebAudio::open(std::string& error) {
    open_ = js_audio_open(AudioMixer::kSampleRate, kRingFrames) != 0;
    if (!open_) error = "no sound: this browser has no Web Audio worklets";
    return open_;
}

void WebAudio::pump(AudioMixer& mixer) {
    if (!open_) return;
    const double now = emscripten_get_now() / 1000.0;
    const double clock = js_audio_clock();
    if (clock >= 0) {
        const int64_t device = int64_t(clock);
        if (!anchored_) {
            offset_ = device - played_;
            anchored_ = true;
            mixer.mixAgain();  // what was mixed while it was not playing was never sent
        }
        played_ = std::max(played_, device - offset_);
    } else {
        anchored_ = false;
        if (lastNow_ >= 0)
            played_ += int64_t(std::clamp(now - lastNow_, 0.0, kMostUnheardSeconds) * AudioMixer::kSampleRate);
    }
    const double frame = lastNow_ >= 0 ? std::max(now - lastNow_, 0.0) : 0.0;
    lastNow_ = now;
    longestFrame_ = std::max(frame, longestFrame_ * std::exp2(-frame / kLongFrameHalfLife));
    // The next frame may take as long as the longest of late, and half that again.
    const double ahead = std::clamp(1.5 * longestFrame_ + kGuardSeconds, kAheadSeconds, kMostAheadSeconds);
    constexpr auto frames = [](double s) { return size_t(s * AudioMixer::kSampleRate); };
    const uint64_t from = mixer.mixAhead(uint64_t(played_), frames(kGuardSeconds), frames(ahead), buffer_);
    if (anchored_ && !buffer_.empty())
        js_audio_play(buffer_.data(), int(buffer_.size() / 2), double(int64_t(from) + offset_));
}

}  // namespace soothe::web
