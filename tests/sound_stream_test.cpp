// Long clips stay in their file and are decoded as they play: what the
// mixer sends the device is the same as from the clip read whole.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/AudioMixer.h"
#include "core/Log.h"
#include "core/Resources.h"
#include "support/WavHeader.h"

namespace fs = std::filesystem;

namespace soothe::test {
namespace {

// A stereo 16-bit WAV whose every frame differs, so a sample out of place shows.
void writeStereoWav(const fs::path& file, uint32_t frames) {
    std::ofstream out(file, std::ios::binary);
    writeWavHeader(out, 2, frames);
    for (uint32_t f = 0; f < frames; ++f) {
        const int16_t lr[2] = {int16_t(int(f * 7919u % 60000u) - 30000), int16_t(int(f % 3000) * 10 - 15000)};
        out.write(reinterpret_cast<const char*>(lr), 4);
    }
}

// What the device gets over `seconds` of frames for one voice of `clip`.
std::vector<float> played(const AudioClip* clip, double from, bool loop, double seconds) {
    AudioMixer mixer;
    mixer.setOutputEnabled(true);
    mixer.start(clip, 0.5f, loop, 0.01, from);
    std::vector<float> out, chunk(size_t(AudioMixer::kSampleRate) * 2);
    for (double t = 0; t < seconds; t += 1.0 / 60) {
        mixer.advance(1.0 / 60);
        const size_t n = mixer.drain(chunk.data(), chunk.size() / 2);
        out.insert(out.end(), chunk.begin(), chunk.begin() + long(n * 2));
    }
    return out;
}

class SoundStream : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root / "sounds");
        writeStereoWav(file, kFrames);
    }
    void TearDown() override { fs::remove_all(root); }
    // 6 s of stereo: over the size at which clips stream.
    static constexpr uint32_t kFrames = 288000;
    const fs::path root = fs::temp_directory_path() / ("soothe-stream-" + std::to_string(::getpid()));
    const fs::path file = root / "sounds" / "Long.wav";
};

TEST_F(SoundStream, ALongClipPlaysTheSameSamplesAsOneReadWhole) {
    std::string error;
    const auto whole = readWav(file, error);
    ASSERT_TRUE(whole) << error;
    Resources res("/nowhere", root);
    const AudioClip* streamed = res.clip("Long");
    ASSERT_NE(streamed, nullptr);
    ASSERT_NE(streamed->stream, nullptr);
    EXPECT_TRUE(streamed->samples.empty());
    EXPECT_EQ(streamed->frames(), size_t(kFrames));
    EXPECT_FLOAT_EQ(streamed->length(), whole->length());
    struct Case {
        const char* what;
        double from;
        bool loop;
        double seconds;
    };
    const Case cases[] = {
        {"from the start", 0, false, 2},
        {"from the middle past the end", 4.5, false, 2.5},
        {"looping over the end", 5.2, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<float> a = played(&*whole, c.from, c.loop, c.seconds);
        const std::vector<float> b = played(streamed, c.from, c.loop, c.seconds);
        ASSERT_EQ(a.size(), b.size());
        EXPECT_TRUE(a == b);
        EXPECT_GT(std::abs(b[b.size() / 2]) + std::abs(b[b.size() / 3]), 0.0f);  // not silence
    }
}

TEST_F(SoundStream, AFileCutShortWhilePlayingGoesSilentAndIsReportedOnce) {
    Resources res("/nowhere", root);
    const AudioClip* clip = res.clip("Long");
    ASSERT_NE(clip, nullptr);
    fs::resize_file(file, 44 + 4 * 48000);  // one second left
    LogCapture log;
    const std::vector<float> out = played(clip, 0, true, 3);
    EXPECT_EQ(log.count("Sound file " + file.string() + " can no longer be read; it stops"), 1);
    EXPECT_NE(out[size_t(0.5 * 48000) * 2], 0.0f);
    EXPECT_EQ(out[size_t(2.5 * 48000) * 2], 0.0f);
}

// The page's music comes after the first frame: a tenth of a second of
// silence stands in, then the real file replaces it and is read again in
// place, and the voice already looping it plays the music on from its place.
TEST_F(SoundStream, AClipWhoseFileCameLaterIsReadAgainInPlace) {
    const fs::path late = root / "sounds" / "Late.wav";
    {
        std::ofstream out(late, std::ios::binary);
        writeWavHeader(out, 1, 4800);
        out << std::string(4800 * 2, '\0');
    }
    Resources res("/nowhere", root);
    const AudioClip* clip = res.clip("Late");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frames(), 4800u);
    AudioMixer mixer;
    mixer.setOutputEnabled(true);
    const AudioMixer::VoiceId id = mixer.start(clip, 1.0f, true, 0);
    mixer.advance(0.25);
    std::vector<float> out(2 * 48000);
    mixer.drain(out.data(), 48000);
    fs::copy_file(file, late, fs::copy_options::overwrite_existing);
    EXPECT_TRUE(res.reloadClip("Late"));
    EXPECT_EQ(res.clip("Late"), clip) << "the same clip, read again";
    EXPECT_EQ(clip->frames(), size_t(kFrames));
    EXPECT_NE(clip->stream, nullptr);
    ASSERT_TRUE(mixer.playing(id));
    EXPECT_NEAR(mixer.position(id), 0.05, 1e-6) << "where the silence's loop had got to";
    mixer.advance(0.1);
    const size_t n = mixer.drain(out.data(), 48000);
    ASSERT_EQ(n, 4800u);
    EXPECT_GT(std::abs(out[2 * 100]) + std::abs(out[2 * 3000]), 0.0f);

    LogCapture log;
    EXPECT_FALSE(res.reloadClip("../Late"));
    EXPECT_FALSE(res.reloadClip("Missing"));
    EXPECT_TRUE(log.contains("Unreadable sound file " + (root / "sounds" / "Missing.wav").string()));
}

}  // namespace
}  // namespace soothe::test
