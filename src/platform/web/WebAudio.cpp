/*
 * Opens the page's audio context and, on each pump, moves queued mixer frames into it. The
 * JavaScript functions share one object, Module.sootheAudio, whose `next` is the context time
 * where the last scheduled buffer ends. A pump asks how many frames fit, drains and schedules at
 * most that many, then discards excess backlog. Until open() succeeds, pump() does nothing.
 */
#include "platform/web/WebAudio.h"

#include <emscripten.h>

#include <algorithm>

namespace soothe::web {
namespace {

// clang-format off
EM_JS(int, js_audio_open, (int rate), {
    const Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx) return 0;
    let ctx;
    try {
        // A browser may throw on a rate it does not support. The fallback context picks its own
        // rate, and Web Audio resamples the buffers, which still carry `rate`.
        ctx = new Ctx({sampleRate: rate});
    } catch (e) {
        ctx = new Ctx();
    }
    Module.sootheAudio = {ctx: ctx, next: 0};
    // Browsers keep a context suspended until a gesture; the first one starts it.
    const start = () => { if (ctx.state === 'suspended' && !document.hidden) ctx.resume(); };
    for (const type of ['touchend', 'mousedown', 'keydown', 'pointerup'])
        window.addEventListener(type, start, {capture: true, passive: true});
    document.addEventListener('visibilitychange', () => {
        if (document.hidden) ctx.suspend(); else start();
    });
    return 1;
});

// Frames the output can take now (0 while it is not running).
EM_JS(int, js_audio_room, (int rate, double ahead), {
    const a = Module.sootheAudio;
    if (!a || a.ctx.state !== 'running') return 0;
    const now = a.ctx.currentTime;
    if (a.next < now) a.next = now;
    return Math.max(0, Math.floor((now + ahead - a.next) * rate));
});

// `frames` is a byte address, so >> 2 makes it an index of 4-byte floats. The samples are copied
// out before returning, so the caller may reuse its buffer.
EM_JS(void, js_audio_play, (const float* frames, int count, int rate), {
    const a = Module.sootheAudio;
    const buffer = a.ctx.createBuffer(2, count, rate);
    const left = buffer.getChannelData(0), right = buffer.getChannelData(1);
    const src = HEAPF32.subarray(frames >> 2, (frames >> 2) + 2 * count);
    for (let i = 0; i < count; ++i) {
        left[i] = src[2 * i];
        right[i] = src[2 * i + 1];
    }
    const node = a.ctx.createBufferSource();
    node.buffer = buffer;
    node.connect(a.ctx.destination);
    node.start(a.next);
    a.next += count / rate;
});
// clang-format on

}  // namespace

bool WebAudio::open(std::string& error) {
    open_ = js_audio_open(AudioMixer::kSampleRate) != 0;
    if (!open_) error = "no sound: this browser has no Web Audio";
    return open_;
}

void WebAudio::pump(AudioMixer& mixer) {
    if (!open_) return;
    // With 0.03 s still scheduled, 0.02 s of the 0.05 s is free: 960 frames if the rate is 48000.
    const size_t room = size_t(js_audio_room(AudioMixer::kSampleRate, kAheadSeconds));
    const size_t n = std::min(room, mixer.queuedFrames());
    if (n > 0) {
        buffer_.resize(n * 2);
        const size_t got = mixer.drain(buffer_.data(), n);
        if (got > 0) js_audio_play(buffer_.data(), int(got), AudioMixer::kSampleRate);
    }
    // Much more than the output can take would only play late: the oldest goes.
    const size_t backlog = size_t(kBacklogSeconds * AudioMixer::kSampleRate);
    // With the context suspended, room is 0 and this loop alone keeps the queue short. 2048 stereo
    // frames fill the 4096 floats.
    while (mixer.queuedFrames() > backlog) {
        buffer_.resize(4096);
        mixer.drain(buffer_.data(), std::min<size_t>(2048, mixer.queuedFrames() - backlog));
    }
}

}  // namespace soothe::web
