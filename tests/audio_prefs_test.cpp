// The audio model and the persistent store.
#include <filesystem>
#include <fstream>

#include "core/AudioSource.h"
#include "platform/posix/PosixPrefsStorage.h"
#include "support/Fixture.h"

namespace fs = std::filesystem;

namespace soothe::test {
namespace {

// The samples hold a constant 0.5 instead of a wave, so a mixer result can be worked out by hand:
// at a listener volume of 0.5 a sample comes out as 0.25.
AudioClip toneClip(const std::string& name, float seconds) {
    AudioClip c;
    c.name = name;
    c.sampleRate = 48000;
    c.samples.assign(size_t(seconds * 48000), 0.5f);
    return c;
}

class AudioTest : public EngineTest {
protected:
    void SetUp() override {
        // The base goes first, because the clip and the speaker are made through its engine.
        EngineTest::SetUp();
        clip = engine().resources().addClip(toneClip("beep", 1.0f));
        src = engine().createNode("Speaker")->addComponent<AudioSource>();
        src->setClip(clip);
    }
    const AudioClip* clip = nullptr;
    AudioSource* src = nullptr;
};

TEST_F(AudioTest, IsPlayingFollowsTheFrameClockAndDelay) {
    src->playDelayed(0.5f);
    EXPECT_TRUE(src->isPlaying());
    // With 0.5 s of delay, 1.4 s on the clock leaves 0.9 s played; the next 0.2 s passes the
    // clip's end at 1.5 s. The tolerance of 0.02 covers one frame of 1/60 s.
    seconds(1.4f);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), 0.9f, 0.02f);
    seconds(0.2f);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, PauseKeepsThePositionAndPlayGoesOnFromIt) {
    src->play();
    seconds(0.5f);
    src->pause();
    EXPECT_FALSE(src->isPlaying());
    // Longer than the clip, so a position that ran on through the pause would show up as a
    // finished clip instead of 0.5 s.
    seconds(2);
    src->play();
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), 0.5f, 0.02f);
    // 0.5 s before the pause and 0.55 s after it make 1.05 s, just past the end of the 1 s clip.
    seconds(0.55f);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, LoopRepeatsAndOneShotsOverlapWithoutStoppingTheMainVoice) {
    src->setLoop(true);
    src->play();
    src->playOneShot(clip);
    src->playOneShot(clip);
    // Two whole rounds of the 1 s clip and half of a third, hence a time near 0.5. Both one-shots
    // have run out by then, and the looping voice must not have ended with them.
    seconds(2.5f);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), 0.5f, 0.02f);
    src->stop();
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, MixerOutputScalesWithListenerVolume) {
    AudioMixer& m = engine().audio();
    m.setOutputEnabled(true);
    src->play();
    m.listenerVolume = 0.5f;
    frames(1);
    // One frame of 1/60 s is 800 sample frames at 48000 Hz, each with two interleaved values, so
    // out[0] and out[1] are the two channels of the first one.
    std::vector<float> out(800 * 2);
    ASSERT_EQ(m.drain(out.data(), 800), 800u);
    EXPECT_NEAR(out[0], 0.25f, 1e-5);
    EXPECT_NEAR(out[1], 0.25f, 1e-5);
    // The first drain has already taken the louder frame, so the second read holds what was mixed
    // after the volume went to 0.
    m.listenerVolume = 0;
    frames(1);
    ASSERT_EQ(m.drain(out.data(), 800), 800u);
    EXPECT_EQ(out[10], 0.0f);
}

TEST_F(AudioTest, BuiltClipsLoadFromTheAssetFolder) {
    const AudioClip* coin = engine().resources().clip("Coin2");
    ASSERT_NE(coin, nullptr);
    EXPECT_GT(coin->length(), 0.1f);
    EXPECT_EQ(engine().resources().clip("NoSuchClip"), nullptr);
}

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is named after the run's seed and the test, so tests of this fixture do not
        // share a store.
        dir = fs::temp_directory_path() /
              ("soothe-prefs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that died before TearDown may have left its folder behind; old values in it would
        // break the tests for defaults.
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = (dir / "prefs.json").string();
        storage = std::make_unique<PosixPrefsStorage>(file);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    std::string file;
    std::unique_ptr<PosixPrefsStorage> storage;
    LogCapture log;
};

TEST_F(PrefsTest, MissingKeysReadAsDefaultsAndEveryChangeIsWritten) {
    {
        // The inner scope ends this object before the next one opens, so the values read back
        // below have come through the file.
        Prefs p(storage.get());
        EXPECT_EQ(p.getInt("TotalCoin"), 0);
        EXPECT_EQ(p.getInt("GDPR", 5), 5);
        EXPECT_EQ(p.getString("lang"), "");
        p.setInt("TotalCoin", 100);
        p.setString("lang", "zh");
        // A quote, a line break and non-ASCII text must survive being written to the JSON file and
        // parsed again.
        p.setString("note", "引号\"和\n换行");
    }
    Prefs again(storage.get());
    EXPECT_EQ(again.getInt("TotalCoin"), 100);
    EXPECT_EQ(again.getString("lang"), "zh");
    EXPECT_EQ(again.getString("note"), "引号\"和\n换行");
    EXPECT_EQ(again.getString("TotalCoin", "x"), "x");  // an int is not a text
    again.deleteKey("lang");
    // Opened while again is still alive, so the deletion must have reached the file at once and
    // not when its object is destroyed.
    EXPECT_FALSE(Prefs(storage.get()).hasKey("lang"));
}

TEST_F(PrefsTest, AnInterruptedWriteLeavesTheOldStore) {
    {
        Prefs p(storage.get());
        p.setInt("TotalCoin", 300);
    }
    // A crash between writing the temporary file and the rename.
    std::ofstream(file + ".tmp") << "{\"TotalCoin\": 99";
    // Opening the store drops the half-written file without a log line, and the value stays 300,
    // not 99.
    Prefs p(storage.get());
    EXPECT_EQ(p.getInt("TotalCoin"), 300);
    EXPECT_FALSE(fs::exists(file + ".tmp"));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PrefsTest, AnUnreadableStoreIsMovedAsideWithAnErrorAndDefaultsApply) {
    std::ofstream(file) << "not json at all";
    Prefs p(storage.get());
    EXPECT_EQ(p.getInt("TotalCoin"), 0);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.lines()[0].text.find("cannot be read"), std::string::npos);
    // The bad text must be kept, unchanged, in exactly one file with "unreadable" in its name,
    // while the store itself starts empty and can be written again.
    int aside = 0;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find("unreadable") != std::string::npos) {
            ++aside;
            std::ifstream in(e.path());
            std::string body((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(body, "not json at all");
        }
    EXPECT_EQ(aside, 1);
    p.setInt("TotalCoin", 1);
    EXPECT_EQ(Prefs(storage.get()).getInt("TotalCoin"), 1);
}

TEST_F(PrefsTest, AFailedWriteIsReportedAndKeepsValuesInMemory) {
    // The lock beside the store cannot be opened: a folder stands in its way.
    fs::create_directories(file + ".lock");
    Prefs p(storage.get());
    p.setInt("TotalCoin", 5);
    // The new value is served from memory although it never reached the file; the failure shows in
    // lastError and in the log.
    EXPECT_EQ(p.getInt("TotalCoin"), 5);
    EXPECT_FALSE(p.lastError().empty());
    EXPECT_TRUE(log.contains("cannot write"));
}

}  // namespace
}  // namespace soothe::test
