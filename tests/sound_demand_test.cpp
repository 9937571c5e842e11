// The mixer on demand (the page's device): sound for as long as the device
// plays, however many game steps ran; what the game did in a frame heard
// from a guard ahead of the device, mixed again over the sound made ahead.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/AudioMixer.h"
#include "core/Resources.h"
#include "core/WavFile.h"
#include "support/WavHeader.h"

namespace fs = std::filesystem;

namespace soothe::test::ondemand {
namespace {

constexpr double kStep = 1.0 / 60;
constexpr size_t kGuard = 1440;  // 30 ms
constexpr size_t kAhead = 9600;  // 200 ms
constexpr size_t kStepFrames = 800;

// Sample i of every clip here: never 0, and distinct over 1000 samples, so a
// sample out of place shows.
float rampAt(size_t i) { return float(i % 1000 + 1) / 2000.0f; }

// The sample of `clip` index k, or a neighbour: a voice's place and delay are
// sums of sample lengths, whose rounding may move a sample by one frame.
::testing::AssertionResult heardAt(const std::vector<float>& heard, uint64_t f, const std::vector<float>& clip,
                                   size_t k) {
    const float x = heard[f];
    if (x == clip[k] || (k > 0 && x == clip[k - 1]) || (k + 1 < clip.size() && x == clip[k + 1]))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "frame " << f << " has " << x << ", not sample " << k << " (" << clip[k]
                                         << ")";
}

AudioClip ramp(double seconds) {
    AudioClip c;
    c.name = "ramp";
    c.samples.resize(size_t(seconds * AudioMixer::kSampleRate));
    for (size_t i = 0; i < c.samples.size(); ++i) c.samples[i] = rampAt(i);
    return c;
}

// A device of the mixer: each pump plays up to a frame and keeps, by frame,
// the sound it was sent (left channel); sound sent for frames already played
// is a fault, and so is a frame played that no sound reached.
struct Device {
    AudioMixer mixer;
    std::vector<float> sound;
    std::vector<float> out;
    uint64_t played = 0, written = 0, lastFrom = 0;
    int gaps = 0;

    Device() {
        mixer.setOutputEnabled(true);
        mixer.setDemand(true);
    }
    void pump(uint64_t to) {
        if (to > written && written > 0) ++gaps;
        played = to;
        lastFrom = mixer.mixAhead(played, kGuard, kAhead, out);
        if (out.empty()) return;
        EXPECT_GE(lastFrom, played) << "sound sent for frames already played";
        const uint64_t end = lastFrom + out.size() / 2;
        if (sound.size() < end) sound.resize(end, 0.0f);
        for (size_t i = 0; i < out.size() / 2; ++i) sound[lastFrom + i] = out[2 * i];
        written = end;
    }
    // A display frame: `steps` game steps, then the device `realFrames` on.
    void frame(int steps, uint64_t realFrames) {
        for (int i = 0; i < steps; ++i) mixer.advance(kStep);
        pump(played + realFrames);
    }
};

uint64_t blockAtOrAfter(uint64_t f) {
    constexpr uint64_t b = AudioMixer::kDemandBlock;
    return (f + b - 1) / b * b;
}

// The first frame at or after `from` where the device's sound is not silence.
uint64_t firstSound(const Device& d, uint64_t from = 0) {
    for (uint64_t f = from; f < d.sound.size(); ++f)
        if (d.sound[f] != 0.0f) return f;
    return d.sound.size();
}

TEST(AudioDemand, TheDeviceGetsSoundForAsLongAsItPlaysHoweverFewStepsRan) {
    struct Case {
        const char* what;
        int steps;
        uint64_t realFrames;
    };
    const Case cases[] = {
        {"60 fps, a step a frame", 1, kStepFrames},
        {"15 fps, four steps a frame", 4, 4 * kStepFrames},
        {"8 fps, the game capped at four steps and slower than the device", 4, 6000},
        {"frames of uneven length", 2, 2100},
    };
    const AudioClip clip = ramp(1.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Device d;
        const AudioMixer::VoiceId id = d.mixer.start(&clip, 1.0f, true, 0);
        for (int i = 0; i < 100; ++i) d.frame(c.steps, c.realFrames);
        EXPECT_EQ(d.gaps, 0);
        EXPECT_EQ(d.written, d.played + kAhead);
        // Heard from the guard on, every frame since: the loop played on by the device's clock.
        const uint64_t begin = firstSound(d);
        EXPECT_EQ(begin, blockAtOrAfter(c.realFrames + kGuard));
        for (uint64_t f = begin; f < d.written; f += 97)
            ASSERT_TRUE(heardAt(d.sound, f, clip.samples, size_t(f - begin) % 48000));
        // The game's own clock is the steps', as without a device.
        EXPECT_NEAR(d.mixer.position(id), std::fmod(100 * c.steps * kStep, 1.0), 1e-6);
    }
}

TEST(AudioDemand, WhatAFrameDidIsHeardFromTheGuardOverTheSoundMadeAhead) {
    const AudioClip clip = ramp(0.5);
    Device d;
    for (int i = 0; i < 30; ++i) d.frame(1, kStepFrames);  // silence made 200 ms ahead
    ASSERT_EQ(firstSound(d), d.sound.size());
    const AudioMixer::VoiceId id = d.mixer.start(&clip, 1.0f, false, 0);
    d.frame(1, kStepFrames);
    const uint64_t at = blockAtOrAfter(d.played + kGuard);
    EXPECT_EQ(d.lastFrom, at) << "mixed again from the guard, not after the sound made ahead";
    EXPECT_EQ(firstSound(d), at);
    EXPECT_TRUE(heardAt(d.sound, at + 5, clip.samples, 5));
    // Stopped a few frames on: the sound made ahead past the stop is replaced by silence.
    for (int i = 0; i < 3; ++i) d.frame(1, kStepFrames);
    d.mixer.stop(id);
    d.frame(1, kStepFrames);
    const uint64_t stop = blockAtOrAfter(d.played + kGuard);
    EXPECT_TRUE(heardAt(d.sound, stop - 1, clip.samples, size_t(stop - 1 - at)));
    EXPECT_EQ(firstSound(d, stop), d.sound.size());
    EXPECT_EQ(d.gaps, 0);
}

TEST(AudioDemand, LaterStepsOfAFrameLandLaterAndTheGameOrderHolds) {
    const AudioClip clip = ramp(2.0);
    Device d;
    d.frame(1, kStepFrames);
    // Started in the third of four steps: two steps after the frame's first.
    d.mixer.advance(kStep);
    d.mixer.advance(kStep);
    const AudioMixer::VoiceId id = d.mixer.start(&clip, 1.0f, false, 0);
    d.mixer.advance(kStep);
    d.mixer.advance(kStep);
    d.pump(d.played + 4 * kStepFrames);
    const uint64_t start = blockAtOrAfter(d.played + kGuard) + 2 * kStepFrames;
    EXPECT_EQ(firstSound(d), start);
    // Stopped in the next frame's first step, which lands before the start's
    // place: the stop still comes after the start, so nothing plays on.
    d.mixer.stop(id);
    d.frame(1, kStepFrames);
    EXPECT_EQ(firstSound(d, start), d.sound.size()) << "the stop went before the start";
}

TEST(AudioDemand, ADeviceThatRanPastTheSoundSkipsItAndTheVoicesMoveOn) {
    const AudioClip clip = ramp(1.0);
    Device d;
    d.mixer.start(&clip, 1.0f, true, 0);
    d.frame(1, kStepFrames);
    const uint64_t begin = firstSound(d);
    // Half a second without a frame: the device played 300 ms past the sound it had.
    d.frame(1, 24000);
    EXPECT_EQ(d.gaps, 1);
    EXPECT_EQ(d.lastFrom, d.played) << "sound for the frames played late is not sent";
    EXPECT_TRUE(heardAt(d.sound, d.played + 7, clip.samples, size_t(d.played + 7 - begin) % 48000));
}

TEST(AudioDemand, TheListenerVolumeAndPausesAreHeardFromTheGuard) {
    const AudioClip clip = ramp(1.0);
    Device d;
    const AudioMixer::VoiceId id = d.mixer.start(&clip, 1.0f, true, 0);
    for (int i = 0; i < 20; ++i) d.frame(1, kStepFrames);
    const uint64_t begin = firstSound(d);
    d.mixer.listenerVolume = 0.5f;
    d.frame(1, kStepFrames);
    const uint64_t half = blockAtOrAfter(d.played + kGuard);
    EXPECT_TRUE(heardAt(d.sound, half - 1, clip.samples, size_t(half - 1 - begin) % 48000));
    std::vector<float> halved = clip.samples;
    for (float& x : halved) x *= 0.5f;
    EXPECT_TRUE(heardAt(d.sound, half + 1, halved, size_t(half + 1 - begin) % 48000));
    d.mixer.setPaused(id, true);
    d.frame(1, kStepFrames);
    const uint64_t paused = blockAtOrAfter(d.played + kGuard);
    EXPECT_EQ(firstSound(d, paused), d.sound.size());
    d.mixer.setPaused(id, false);
    d.frame(1, kStepFrames);
    const uint64_t again = blockAtOrAfter(d.played + kGuard);
    EXPECT_TRUE(heardAt(d.sound, again, halved, size_t(paused - begin) % 48000)) << "goes on from where it paused";
}

// Mixed again from the guard every frame, the sound is the clip's, sample
// after sample, for a clip in memory and one streamed from its file.
TEST(AudioDemand, SoundMixedAgainEveryFrameIsTheClipsInMemoryAndStreamed) {
    const fs::path root = fs::temp_directory_path() / ("soothe-demand-" + std::to_string(::getpid()));
    fs::create_directories(root / "sounds");
    const size_t frames = 600000;  // 12.5 s: over the size at which clips stream
    {
        std::ofstream out(root / "sounds" / "Long.wav", std::ios::binary);
        writeWavHeader(out, 1, uint32_t(frames));
        for (size_t i = 0; i < frames; ++i) {
            const int16_t s = int16_t(int(i * 7919u % 60000u) - 30000);
            out.write(reinterpret_cast<const char*>(&s), 2);
        }
    }
    Resources res("/nowhere", root);
    const AudioClip* streamed = res.clip("Long");
    ASSERT_TRUE(streamed && streamed->stream);
    std::string error;
    const auto whole = readWav(root / "sounds" / "Long.wav", error);
    ASSERT_TRUE(whole) << error;
    const AudioClip inMemory = ramp(1.0);
    const AudioClip silent = ramp(0.01);
    struct Case {
        const AudioClip* clip;
        const std::vector<float>& samples;
    };
    for (const Case& c : {Case{&inMemory, inMemory.samples}, Case{streamed, whole->samples}}) {
        SCOPED_TRACE(c.clip->name);
        Device d;
        d.mixer.start(c.clip, 0.7f, true, 0.02, 0.3);
        for (int i = 0; i < 90; ++i) {
            d.mixer.start(&silent, 0.0f, false, 0);  // an event every frame: mixed again each time
            d.frame(1, kStepFrames);
        }
        std::vector<float> expected(c.samples);
        for (float& x : expected) x *= 0.7f;
        // From the guard of the first frame, 20 ms of delay, then the clip from 0.3 s on.
        const uint64_t begin = blockAtOrAfter(kStepFrames + kGuard) + 960;
        const size_t from = 14400;
        for (uint64_t f = begin + 1; f < d.played; ++f)
            ASSERT_TRUE(heardAt(d.sound, f, expected, (from + size_t(f - begin)) % c.samples.size()));
    }
    fs::remove_all(root);
}

}  // namespace
}  // namespace soothe::test::ondemand
