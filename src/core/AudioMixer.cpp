/*
 * Moves the game's voices on by the game clock and makes their sound in one of two ways. By steps,
 * advance() mixes from the voices' places into a queue, then moves them on, and drain() empties
 * the queue. On demand, calls that change a voice also note an event; mixAhead() gives each event
 * a device frame and plays separate copies of the voices through them. Snapshots of those copies
 * at block starts let it go back and mix again when a change must be heard over sound already
 * made.
 */
#include "core/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace soothe {

namespace {
constexpr uint32_t kIndexMask = 0xFFFF;

// Moves a voice's place on by `seconds` without sound: its delay first, then
// the clip (wrapping if it loops); false once it has ended.
bool moveOn(double& delay, double& position, bool loop, float length, double seconds) {
    // With a delay of 0.1 and 0.25 seconds to pass, the delay uses 0.1 and the clip moves on by
    // 0.15.
    if (delay > 0) {
        const double used = std::min(delay, seconds);
        delay -= used;
        seconds -= used;
    }
    position += seconds;
    if (position < length) return true;
    // A clip without length ends even when it loops, since there is nothing to wrap within.
    if (!loop || length <= 0) return false;
    position = std::fmod(position, length);
    return true;
}
}  // namespace

AudioMixer::VoiceId AudioMixer::start(const AudioClip* clip, float volume, bool loop, double delay, double position) {
    if (!clip) return 0;
    size_t slot = voices_.size();
    for (size_t i = 0; i < voices_.size(); ++i)
        if (!voices_[i].active) {
            slot = i;
            break;
        }
    if (slot == voices_.size()) {
        // An id holds slot + 1 in its low 16 bits, so the last usable slot is 65534.
        if (slot >= kIndexMask) return 0;
        voices_.emplace_back();
    }
    Voice& v = voices_[slot];
    // Each reuse of a slot raises its generation, which makes older ids of that slot stop
    // matching. After 65535 it goes on at 1, not 0. Slot 2 with generation 1 gives the id 3 +
    // 65536 = 65539.
    const uint32_t gen = (v.generation + 1) & 0xFFFF ? (v.generation + 1) & 0xFFFF : 1;
    StreamWindow window = std::move(v.window);  // kept: a slot is reused for music again and again
    // Without this the new voice could be served samples of the slot's previous clip.
    window.samples.clear();
    v = Voice{clip, position, delay, volume, loop, false, true, gen, std::move(window)};
    // A delayed voice is reported by advance() when its delay runs out; one started partway into
    // its clip is not reported.
    if (delay <= 0 && position <= 0 && onSounding) onSounding(*clip);
    const VoiceId id = uint32_t(slot + 1) | (gen << 16);
    note(Event::Start, Play{id, clip, position, delay, volume, loop, false});
    return id;
}

// Gives null for 0, for a voice that has ended and for an id whose slot has since been reused, so
// the setters and stop() do nothing with such ids. The pointer holds only until voices_ grows.
AudioMixer::Voice* AudioMixer::find(VoiceId id) {
    if (id == 0) return nullptr;
    const size_t slot = (id & kIndexMask) - 1;
    if (slot >= voices_.size()) return nullptr;
    Voice& v = voices_[slot];
    return v.active && v.generation == (id >> 16) ? &v : nullptr;
}
const AudioMixer::Voice* AudioMixer::find(VoiceId id) const { return const_cast<AudioMixer*>(this)->find(id); }

void AudioMixer::stop(VoiceId id) {
    if (Voice* v = find(id)) {
        v->active = false;
        note(Event::Stop, Play{id});
    }
}
void AudioMixer::setPaused(VoiceId id, bool paused) {
    if (Voice* v = find(id)) {
        v->paused = paused;
        Play p{id};
        p.paused = paused;
        note(Event::Pause, p);
    }
}
void AudioMixer::setVolume(VoiceId id, float volume) {
    if (Voice* v = find(id)) {
        v->volume = volume;
        Play p{id};
        p.volume = volume;
        note(Event::Volume, p);
    }
}
void AudioMixer::setLoop(VoiceId id, bool loop) {
    if (Voice* v = find(id)) {
        v->loop = loop;
        Play p{id};
        p.loop = loop;
        note(Event::Loop, p);
    }
}
bool AudioMixer::playing(VoiceId id) const { return find(id) != nullptr; }
double AudioMixer::position(VoiceId id) const {
    const Voice* v = find(id);
    return v ? v->position : 0;
}

// Events are kept only with output and demand both on. They carry the game time since the last
// mixAhead(), so changes made in different steps keep their distance.
void AudioMixer::note(Event::Kind kind, const Play& play) {
    if (demand_ && output_) noted_.push_back(Event{kind, play, stepTime_, 0});
}

void AudioMixer::advance(double seconds) {
    // Mixing comes before the voices move, because mix() reads the places they have at the start
    // of this step.
    if (output_ && !demand_) {
        // The part of a frame left over is carried on: steps of 100.5 frames mix 100, then 101, so
        // the queue does not drift from the clock.
        frameDebt_ += seconds * kSampleRate;
        const size_t frames = size_t(frameDebt_);
        frameDebt_ -= double(frames);
        mix(frames);
    }
    if (demand_) stepTime_ += seconds;
    for (auto& v : voices_) {
        if (!v.active || v.paused) continue;
        // Taken before moveOn() uses up the delay, to notice the step in which the clip begins.
        const bool fromItsStart = v.delay > 0 && v.position <= 0;
        v.active = moveOn(v.delay, v.position, v.loop, v.clip->length(), seconds);
        if (fromItsStart && v.delay <= 0 && onSounding) onSounding(*v.clip);
    }
}

bool AudioMixer::add(const AudioClip& clip, StreamWindow& window, double& delay, double& pos, bool loop, float volume,
                     float* out, size_t frames) const {
    const auto& s = clip.samples;
    const size_t count = clip.frames();
    const bool stream = clip.stream != nullptr;
    const double rate = clip.sampleRate;
    for (size_t f = 0; f < frames; ++f) {
        if (delay > 0) {
            delay -= 1.0 / kSampleRate;
            continue;
        }
        // The sample at or before the place is taken without blending, so a 24 kHz clip gives each
        // sample twice at 48 kHz.
        size_t i = size_t(pos * rate);
        if (i >= count) {
            if (!loop || count == 0) return false;
            pos = std::fmod(pos, clip.length());
            i = size_t(pos * rate);
        }
        const float x = (stream ? streamed(clip, window, i) : s[i]) * volume * listenerVolume;
        out[f * 2] += x;
        out[f * 2 + 1] += x;
        pos += 1.0 / kSampleRate;
    }
    return true;
}

void AudioMixer::mix(size_t frames) {
    // Keep the queue bounded if nobody drains it.
    if (queuedFrames() > size_t(kSampleRate)) {
        queue_.clear();
        head_ = 0;
    }
    // The drained front is cut off only once it is more than half of the queue, which keeps the
    // moving of samples rare.
    if (head_ > 0 && head_ * 2 > queue_.size()) {
        queue_.erase(queue_.begin(), queue_.begin() + long(head_));
        head_ = 0;
    }
    const size_t base = queue_.size();
    // The new frames start at zero because add() sums each voice into them; the clamp waits until
    // all voices are in.
    queue_.resize(base + frames * 2, 0.0f);
    float* out = queue_.data() + base;
    for (auto& v : voices_) {
        if (!v.active || v.paused) continue;
        double delay = v.delay, pos = v.position;  // the voice itself moves on in advance()
        add(*v.clip, v.window, delay, pos, v.loop, v.volume, out, frames);
    }
    for (size_t i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

float AudioMixer::streamed(const AudioClip& clip, StreamWindow& w, size_t i) {
    // The subtraction is unsigned, so a place before the window wraps to a huge number and one
    // test catches both sides, as when a loop or a rewind goes back.
    if (i - w.start >= w.samples.size()) {
        w.samples.resize(kStreamChunk);
        // Shrinks the window to what was read. An empty one gives silence and is tried again at
        // the next sample.
        w.samples.resize(clip.stream->read(i, w.samples.data(), kStreamChunk));
        w.start = i;
        if (w.samples.empty()) return 0;
    }
    return w.samples[i - w.start];
}

// May give fewer frames than asked for; the rest of `out` is left untouched.
size_t AudioMixer::drain(float* out, size_t maxFrames) {
    const size_t n = std::min(maxFrames, queuedFrames());
    std::copy(queue_.begin() + long(head_), queue_.begin() + long(head_ + n * 2), out);
    head_ += n * 2;
    return n;
}

// ---------------------------------------------------------------- on demand

uint64_t AudioMixer::mixAhead(uint64_t played, size_t guard, size_t ahead, std::vector<float>& out) {
    out.clear();
    // A device that played past the sound made: the voices move on silently to where it is.
    if (cursor_ < played) run(played, nullptr);
    // Rounded up to a block start, the only place with snapshots: played 1000 and guard 500 give
    // 1536.
    const uint64_t floor = (played + guard + kDemandBlock - 1) / kDemandBlock * kDemandBlock;
    if (!noted_.empty() || listenerVolume != mixedListener_ || again_) {
        for (Event& e : noted_) {
            // An event 0.01 s into the steps lands 480 frames after the floor. Never going below
            // the last event's frame keeps scheduled_ sorted, which run() and rewind() count on.
            e.frame = std::max(lastEventFrame_, floor + uint64_t(std::llround(e.at * kSampleRate)));
            lastEventFrame_ = e.frame;
            scheduled_.push_back(e);
        }
        noted_.clear();
        mixedListener_ = listenerVolume;
        again_ = false;
        if (cursor_ > floor) rewind(floor);
    }
    stepTime_ = 0;
    // After a rewind this is the floor, otherwise the end of the previous mix.
    const uint64_t from = cursor_;
    const uint64_t to = played + ahead;
    if (to > from) {
        out.assign(size_t(to - from) * 2, 0.0f);
        run(to, out.data());
        for (float& x : out) x = std::clamp(x, -1.0f, 1.0f);
    }
    // Nothing before `floor` is mixed again: what led there is forgotten.
    size_t done = 0;
    while (done < nextEvent_ && scheduled_[done].frame < floor) ++done;
    scheduled_.erase(scheduled_.begin(), scheduled_.begin() + long(done));
    // An index into the queue just shortened, so it moves back by as many.
    nextEvent_ -= done;
    while (snapshots_.size() > 1 && snapshots_[1].frame <= floor) snapshots_.pop_front();
    // A rewind may bring back a play whose window was dropped here; windowOf() then gives an empty
    // one and streamed() refills it.
    windows_.erase(std::remove_if(windows_.begin(), windows_.end(),
                                  [&](const auto& w) {
                                      return std::none_of(plays_.begin(), plays_.end(),
                                                          [&](const Play& p) { return p.id == w.first; });
                                  }),
                   windows_.end());
    return from;
}

void AudioMixer::rewind(uint64_t frame) {
    auto at = std::find_if(snapshots_.begin(), snapshots_.end(), [&](const Snapshot& s) { return s.frame == frame; });
    if (at == snapshots_.end()) return;  // not mixed past a block start yet: nothing to mix again
    plays_ = at->plays;
    // Later snapshots describe sound about to be replaced. The one at `frame` stays, and run()
    // does not take it twice.
    snapshots_.erase(at + 1, snapshots_.end());
    cursor_ = frame;
    // The snapshot was taken before the events of its own frame, so those are applied again.
    nextEvent_ = 0;
    while (nextEvent_ < scheduled_.size() && scheduled_[nextEvent_].frame < frame) ++nextEvent_;
}

void AudioMixer::apply(const Event& e) {
    if (e.kind == Event::Start) {
        plays_.push_back(e.play);
        return;
    }
    auto p = std::find_if(plays_.begin(), plays_.end(), [&](const Play& q) { return q.id == e.play.id; });
    if (p == plays_.end()) return;  // ended on the device already
    switch (e.kind) {
        case Event::Stop:
            plays_.erase(p);
            break;
        case Event::Pause:
            p->paused = e.play.paused;
            break;
        case Event::Volume:
            p->volume = e.play.volume;
            break;
        case Event::Loop:
            p->loop = e.play.loop;
            break;
        case Event::Start:
            break;
    }
}

AudioMixer::StreamWindow& AudioMixer::windowOf(VoiceId id) {
    for (auto& [owner, w] : windows_)
        if (owner == id) return w;
    return windows_.emplace_back(id, StreamWindow{}).second;
}

// Plays the copies on in pieces that end at a block start, at the next event or at `to`, so each
// change lands on its exact frame. From 1000 to 1600 with an event at 1100, the pieces end at
// 1024, 1100, 1280, 1536 and 1600. With a null `out` only the places move.
void AudioMixer::run(uint64_t to, float* out) {
    const uint64_t from = cursor_;
    while (cursor_ < to) {
        if (cursor_ % kDemandBlock == 0 && (snapshots_.empty() || snapshots_.back().frame != cursor_))
            snapshots_.push_back(Snapshot{cursor_, plays_});
        while (nextEvent_ < scheduled_.size() && scheduled_[nextEvent_].frame <= cursor_)
            apply(scheduled_[nextEvent_++]);
        uint64_t end = std::min(to, (cursor_ / kDemandBlock + 1) * kDemandBlock);
        // Events up to the cursor are applied by now, so the next one lies after it and every
        // piece has at least one frame.
        if (nextEvent_ < scheduled_.size()) end = std::min(end, scheduled_[nextEvent_].frame);
        const size_t n = size_t(end - cursor_);
        // The index moves on only past a play that stays, since erasing one puts the next in its
        // place.
        for (size_t i = 0; i < plays_.size();) {
            Play& p = plays_[i];
            bool on = true;
            if (!p.paused) {
                if (out) {
                    StreamWindow& w = p.clip->stream ? windowOf(p.id) : unstreamed_;
                    on = add(*p.clip, w, p.delay, p.position, p.loop, p.volume, out + (cursor_ - from) * 2, n);
                } else {
                    on = moveOn(p.delay, p.position, p.loop, p.clip->length(), double(n) / kSampleRate);
                }
            }
            if (on)
                ++i;
            else
                plays_.erase(plays_.begin() + long(i));
        }
        cursor_ = end;
    }
}

}  // namespace soothe
