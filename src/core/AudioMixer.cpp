#include "core/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace soothe {

namespace {
constexpr uint32_t kIndexMask = 0xFFFF;
}

AudioMixer::VoiceId AudioMixer::start(const AudioClip* clip, float volume, bool loop, double delay, double position) {
    if (!clip) return 0;
    size_t slot = voices_.size();
    for (size_t i = 0; i < voices_.size(); ++i)
        if (!voices_[i].active) {
            slot = i;
            break;
        }
    if (slot == voices_.size()) {
        if (slot >= kIndexMask) return 0;
        voices_.emplace_back();
    }
    Voice& v = voices_[slot];
    const uint32_t gen = (v.generation + 1) & 0xFFFF ? (v.generation + 1) & 0xFFFF : 1;
    std::vector<float> window = std::move(v.window);  // kept: a slot is reused for music again and again
    window.clear();
    v = Voice{clip, position, delay, volume, loop, false, true, gen, std::move(window), 0};
    if (delay <= 0 && position <= 0 && onSounding) onSounding(*clip);
    return uint32_t(slot + 1) | (gen << 16);
}

AudioMixer::Voice* AudioMixer::find(VoiceId id) {
    if (id == 0) return nullptr;
    const size_t slot = (id & kIndexMask) - 1;
    if (slot >= voices_.size()) return nullptr;
    Voice& v = voices_[slot];
    return v.active && v.generation == (id >> 16) ? &v : nullptr;
}
const AudioMixer::Voice* AudioMixer::find(VoiceId id) const { return const_cast<AudioMixer*>(this)->find(id); }

void AudioMixer::stop(VoiceId id) {
    if (Voice* v = find(id)) v->active = false;
}
void AudioMixer::setPaused(VoiceId id, bool paused) {
    if (Voice* v = find(id)) v->paused = paused;
}
void AudioMixer::setVolume(VoiceId id, float volume) {
    if (Voice* v = find(id)) v->volume = volume;
}
void AudioMixer::setLoop(VoiceId id, bool loop) {
    if (Voice* v = find(id)) v->loop = loop;
}
bool AudioMixer::playing(VoiceId id) const { return find(id) != nullptr; }
double AudioMixer::position(VoiceId id) const {
    const Voice* v = find(id);
    return v ? v->position : 0;
}

void AudioMixer::advance(double seconds) {
    if (output_) {
        frameDebt_ += seconds * kSampleRate;
        const size_t frames = size_t(frameDebt_);
        frameDebt_ -= double(frames);
        mix(frames);
    }
    for (auto& v : voices_) {
        if (!v.active || v.paused) continue;
        double dt = seconds;
        if (v.delay > 0) {
            const double used = std::min(v.delay, dt);
            v.delay -= used;
            dt -= used;
            if (v.delay <= 0 && v.position <= 0 && onSounding) onSounding(*v.clip);
        }
        v.position += dt;
        const double len = v.clip->length();
        if (v.position >= len) {
            if (v.loop && len > 0)
                v.position = std::fmod(v.position, len);
            else
                v.active = false;
        }
    }
}

void AudioMixer::mix(size_t frames) {
    // Keep the queue bounded if nobody drains it.
    if (queuedFrames() > size_t(kSampleRate)) {
        queue_.clear();
        head_ = 0;
    }
    if (head_ > 0 && head_ * 2 > queue_.size()) {
        queue_.erase(queue_.begin(), queue_.begin() + long(head_));
        head_ = 0;
    }
    const size_t base = queue_.size();
    queue_.resize(base + frames * 2, 0.0f);
    float* out = queue_.data() + base;
    for (auto& v : voices_) {
        if (!v.active || v.paused) continue;
        const auto& s = v.clip->samples;
        const size_t count = v.clip->frames();
        const bool stream = v.clip->stream != nullptr;
        const double rate = v.clip->sampleRate;
        double delay = v.delay, pos = v.position;
        for (size_t f = 0; f < frames; ++f) {
            if (delay > 0) {
                delay -= 1.0 / kSampleRate;
                continue;
            }
            size_t i = size_t(pos * rate);
            if (i >= count) {
                if (!v.loop || count == 0) break;
                pos = std::fmod(pos, v.clip->length());
                i = size_t(pos * rate);
            }
            const float x = (stream ? streamed(v, i) : s[i]) * v.volume * listenerVolume;
            out[f * 2] += x;
            out[f * 2 + 1] += x;
            pos += 1.0 / kSampleRate;
        }
    }
    for (size_t i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

float AudioMixer::streamed(Voice& v, size_t i) {
    if (i - v.windowStart >= v.window.size()) {
        v.window.resize(kStreamChunk);
        v.window.resize(v.clip->stream->read(i, v.window.data(), kStreamChunk));
        v.windowStart = i;
        if (v.window.empty()) return 0;
    }
    return v.window[i - v.windowStart];
}

size_t AudioMixer::drain(float* out, size_t maxFrames) {
    const size_t n = std::min(maxFrames, queuedFrames());
    std::copy(queue_.begin() + long(head_), queue_.begin() + long(head_ + n * 2), out);
    head_ += n * 2;
    return n;
}

}  // namespace soothe
