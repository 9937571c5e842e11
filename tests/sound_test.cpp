// The sound service: one effect voice, one music voice, the drag loop, the
// real-time music fade, the sound switch and the one-instance rule.
#include <nlohmann/json.hpp>

#include "shell/MusicManager.h"
#include "shell/SoundManager.h"
#include "shell/UiSound.h"
#include "support/Fixture.h"

namespace soothe::test {
namespace {

// The fixture loads a small scene holding the service before each test and keeps a raw pointer to
// it in sm. Tests call the static functions of SoundManager, let time pass with frames() or
// seconds(), and then read the effect and music voices through sm. Nothing moves between those
// calls, so a voice's time() shows how long it has really been sounding. Tests that need no
// service in the scene use EngineTest directly instead.
class SoundTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine().resources().addScene("Sounds", Json::parse(R"({"nodes": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
            {"template": "SoundService"},
            {"name": "On"}, {"name": "Off"},
            {"name": "Switch", "components": [{"type": "MusicManager", "music_on": "On", "music_off": "Off"}]}]})"));
        // This scene has no service of its own, so a SoundManager found after loading it must have
        // survived from the scene before.
        engine().resources().addScene("Elsewhere", Json::parse(R"({"nodes": [{"name": "Thing"}]})"));
        ASSERT_TRUE(engine().loadSceneNow("Sounds"));
        // The service exists only after the scene has loaded, so the pointer is read last. A
        // failed assertion here makes gtest skip the test body, which uses sm unchecked.
        sm = SoundManager::soundMan.get();
        ASSERT_NE(sm, nullptr);
    }
    const AudioClip* clip(const char* name) { return engine().resources().clip(name); }
    // Audible: the effect voice holds this clip and has moved past its start.
    bool hearing(const char* name) const {
        // isPlaying() alone is not enough, because a voice still waiting out a delay stays at time
        // 0. The clip is checked for null before its name is read.
        return sm->sfxAudio->isPlaying() && sm->sfxAudio->clip() && sm->sfxAudio->clip()->name == name &&
               sm->sfxAudio->time() > 0;
    }
    SoundManager* sm = nullptr;
};

TEST_F(SoundTest, TwoEffectsInOneFrameLeaveOnlyTheSecond) {
    SoundManager::PlaySfx("PlayBtn");
    SoundManager::PlaySfx("magic");
    // One frame has to pass, or the new clip would still be at time 0 and hearing() would be
    // false.
    frames(1);
    EXPECT_TRUE(hearing("magic"));
    EXPECT_EQ(sm->node()->getComponents<AudioSource>().size(), 2u) << "two voices for the whole run";
}

TEST_F(SoundTest, ADelayedCoinSoundStartsAfterTwoSecondsUnlessReplaced) {
    SoundManager::PlaySfx("Coin2", 2.0f);
    // The two checks sit 0.05 s on either side of the delay: 1.95 s is still silent and 1.95 + 0.1
    // = 2.05 s is audible.
    seconds(1.95f);
    EXPECT_EQ(sm->sfxAudio->time(), 0) << "still waiting";
    seconds(0.1f);
    EXPECT_TRUE(hearing("Coin2"));

    SoundManager::StopSfx();
    SoundManager::PlaySfx("Coin2", 2.0f);
    seconds(1);
    SoundManager::PlaySfx("magic");
    // This is 1 + 1.2 = 2.2 s after the delayed request, so a delay that outlived its replacement
    // would have put Coin2 back on the voice by now.
    seconds(1.2f);
    EXPECT_NE(sm->sfxAudio->clip()->name, "Coin2");
}

TEST_F(SoundTest, DragLoopWaitsOnceThenRepeatsBackToBackUntilStopped) {
    const AudioClip* knife = clip("Click1");
    // Clip length in whole frames at 60 per second, rounded down: a clip of 0.25 s would give 15.
    const int length = int(knife->length() * 60);
    // Plays the part of a held drag by asking for the sound again on each frame. It reports the
    // index of the first audible frame, or -1 if there was none, and how many silent frames came
    // after it.
    auto drag = [&](int n, int& firstAudible, int& silentFrames) {
        firstAudible = -1;
        silentFrames = 0;
        for (int i = 0; i < n; ++i) {
            SoundManager::PlaySfxInDrag(knife, 0.5f);
            frames(1);
            const bool audible = sm->sfxAudio->time() > 0;
            if (audible && firstAudible < 0) firstAudible = i;
            // Silence before the first sound is the intended wait, so it is not counted as a gap.
            if (!audible && firstAudible >= 0) ++silentFrames;
        }
    };
    int first = 0, gaps = 0;
    // 30 frames cover the wait of 0.5 s and the rest leaves room for three plays, which is why up
    // to three silent frames, one for each restart, are accepted below.
    drag(30 + 3 * length, first, gaps);
    EXPECT_NEAR(first, 30, 1) << "the first sound waits half a second";
    EXPECT_TRUE(SoundManager::isPlayinLoop);
    EXPECT_LE(gaps, 3) << "repeats restart the frame after each play ends";

    SoundManager::StopSfxNow();
    EXPECT_FALSE(SoundManager::isPlayinLoop);
    EXPECT_FALSE(sm->sfxAudio->isPlaying());
    // 40 frames are enough to see a wait of 30. If the stop left the old wait marked as done, the
    // first sound would come near frame 0.
    drag(40, first, gaps);
    EXPECT_NEAR(first, 30, 1) << "after a stop the next drag waits again";
}

TEST_F(SoundTest, DragSoundWaitsForAPlayingEffectToEnd) {
    SoundManager::PlaySfx("magic");
    const int magicFrames = int(clip("magic")->length() * 60);
    // Stops two frames short of the end, so that rounding the length to frames cannot make the
    // last check land after the effect has finished.
    for (int i = 0; i < magicFrames - 2; ++i) {
        SoundManager::PlaySfxInDrag(clip("Click1"));
        frames(1);
        ASSERT_TRUE(hearing("magic")) << "frame " << i;
    }
    // Five more frames carry the drag over the end of the effect, with a few to spare for Click1
    // to start and move past time 0.
    for (int i = 0; i < 5; ++i) {
        SoundManager::PlaySfxInDrag(clip("Click1"));
        frames(1);
    }
    EXPECT_TRUE(hearing("Click1"));
    EXPECT_EQ(sm->sfxAudio->volume(), 1);
}

TEST_F(SoundTest, MusicStartsQuietAndAMissingTrackRestartsTheCurrentOne) {
    SoundManager::PlayMusic("Bg1");
    seconds(1);
    EXPECT_TRUE(sm->musicAudio->isPlaying());
    EXPECT_FLOAT_EQ(sm->musicAudio->volume(), 0.2f);
    EXPECT_TRUE(sm->musicAudio->loop());
    // A volume other than 0.2 is set first, so finding 0.2 afterwards shows that the failed
    // request reset the volume as well as the position.
    SoundManager::PlayMusicVolumechange(0.8f);
    SoundManager::PlayMusic("NoSuchTrack");
    EXPECT_TRUE(log.has(LogLevel::Warn, "No sound clip found with name NoSuchTrack"));
    EXPECT_EQ(sm->musicAudio->clip()->name, "Bg1");
    EXPECT_LT(sm->musicAudio->time(), 0.05f);
    EXPECT_FLOAT_EQ(sm->musicAudio->volume(), 0.2f);
    EXPECT_TRUE(sm->musicAudio->isPlaying());
    SoundManager::PlaySfx("Bg1");
    EXPECT_TRUE(log.has(LogLevel::Warn, "No sound clip found with name Bg1")) << "music is not in the effect pool";
}

TEST_F(SoundTest, PauseMusicPausesAtOnceOrFadesOverRealTimeWhilePaused) {
    struct Case {
        float fadeTime;
        float checkAt;
        bool paused;
        float volume;  // expected at checkAt, of a start volume of 0.2
    };
    // The fade is linear from 0.2: halfway through 2 s it is at 0.2 * (1 - 1/2) = 0.1 and still
    // playing, and at 2.05 s it is at 0 and paused. A fade time of zero or less pauses at once and
    // leaves the volume alone.
    for (const Case c : {Case{0, 0.02f, true, 0.2f}, Case{-1, 0.02f, true, 0.2f}, Case{2, 1.0f, false, 0.1f},
                         Case{2, 2.05f, true, 0.0f}}) {
        // Starting the track again puts the volume back to 0.2, which each case's expected value
        // depends on.
        SoundManager::PlayMusic("Bg1");
        frames(2);
        // With scaled time stopped, a fade that ran on it would stay at 0.2 and never pause.
        engine().time().timeScale = 0;
        SoundManager::PauseMusic(c.fadeTime);
        seconds(c.checkAt);
        EXPECT_EQ(sm->musicAudio->isPaused(), c.paused) << c.fadeTime << " at " << c.checkAt;
        EXPECT_NEAR(sm->musicAudio->volume(), c.volume, 0.01f) << c.fadeTime << " at " << c.checkAt;
        engine().time().timeScale = 1;
        SoundManager::UnpauseMusic();
        seconds(2.1f);  // let a fade still running end before the next case
    }
}

TEST_F(SoundTest, UnpauseRestoresTheLastSetVolumeWhichStartsAtZero) {
    SoundManager::PlayMusic("Bg1");
    frames(2);
    SoundManager::PauseMusic(0);
    // The position is kept to compare after half a second of pause; a voice that ran on would be
    // 0.5 s ahead, far outside the tolerance of 0.02.
    const float at = sm->musicAudio->time();
    seconds(0.5f);
    SoundManager::UnpauseMusic();
    EXPECT_EQ(sm->musicAudio->volume(), 0) << "no volume was ever given";
    EXPECT_TRUE(sm->musicAudio->isPlaying());
    EXPECT_NEAR(sm->musicAudio->time(), at, 0.02f) << "goes on where it stopped";
    // Only a volume given through this call is remembered for unpausing; the 0.2 that PlayMusic
    // sets is not.
    SoundManager::PlayMusicVolumechange(0.6f);
    SoundManager::PauseMusic(0);
    SoundManager::UnpauseMusic();
    EXPECT_FLOAT_EQ(sm->musicAudio->volume(), 0.6f);
}

TEST_F(SoundTest, TheSoundSwitchFollowsPrefsEveryFrame) {
    frames(1);
    EXPECT_EQ(engine().prefs().getInt("music"), 1) << "written as 1 when absent";
    auto* sw = node("Switch")->getComponent<MusicManager>();
    struct Case {
        int32_t music;
        float volume;
        bool on;
    };
    // Both directions of the switch are covered, and ending on 0 leaves the On node inactive for
    // the check after the loop.
    for (const Case c : {Case{0, 0, false}, Case{1, 1, true}, Case{0, 0, false}}) {
        sw->setMusic(c.music);
        frames(1);
        EXPECT_EQ(engine().audio().listenerVolume, c.volume) << c.music;
        EXPECT_EQ(node("On")->activeSelf(), c.on) << c.music;
        EXPECT_EQ(node("Off")->activeSelf(), !c.on) << c.music;
    }
    // Any other value changes nothing, even a volume set elsewhere.
    engine().prefs().setInt("music", 2);
    // 0.5 is neither of the values the switch writes, so any write by it would show.
    engine().audio().listenerVolume = 0.5f;
    frames(1);
    EXPECT_EQ(engine().audio().listenerVolume, 0.5f);
    EXPECT_FALSE(node("On")->activeSelf());
    // With the game paused the rule still runs and wins.
    engine().prefs().setInt("music", 1);
    engine().time().timeScale = 0;
    frames(1);
    EXPECT_EQ(engine().audio().listenerVolume, 1);
}

TEST_F(SoundTest, ASecondInstanceIsRefusedOnceAndTheFirstKeepsPlaying) {
    SoundManager::PlayMusic("Bg1");
    seconds(0.5f);
    frames(1);
    ASSERT_NE(engine().find("SoundManager"), nullptr);
    // Leaving through a scene without a service separates two things: the first instance outliving
    // its scene, and the second being refused on return.
    ASSERT_TRUE(engine().loadSceneNow("Elsewhere"));
    EXPECT_EQ(SoundManager::soundMan.get(), sm) << "kept across loads";
    ASSERT_TRUE(engine().loadSceneNow("Sounds"));
    frames(1);
    EXPECT_EQ(log.count("More than one SoundManager found in the scene"), 1);
    EXPECT_EQ(SoundManager::soundMan.get(), sm);
    int managers = 0;
    for (auto& r : engine().roots()) managers += r->getComponent<SoundManager>() != nullptr;
    EXPECT_EQ(managers, 1);
    EXPECT_TRUE(sm->musicAudio->isPlaying());
    // The music had played for 0.5 s before the loads, so a restart would leave it near 0 instead.
    EXPECT_GT(sm->musicAudio->time(), 0.4f) << "the music was not restarted";
}

TEST_F(EngineTest, WithoutASoundManagerOnlyTheGuardedCallsWarn) {
    const AudioClip* c = engine().resources().clip("Click1");
    SoundManager::PlaySfx("magic");
    SoundManager::PlaySfx("Coin2", 2.0f);
    SoundManager::PlaySfx(c);
    SoundManager::PlayMusic("Bg1");
    // The four calls are the two effects by name, the effect by clip pointer and the music.
    EXPECT_EQ(log.count("Attempt to play a sound with no SoundManager in the scene"), 4);
    SoundManager::PlaySfxClip(c);
    SoundManager::StopSfx();
    SoundManager::PlayMusicVolumechange(1);
    SoundManager::PauseMusic(1);
    SoundManager::UnpauseMusic();
    SoundManager::PlaySfxInLoop(true);
    SoundManager::PlaySfxInDrag(c);
    SoundManager::PlaySfxInDrag(c, 0.5f);
    SoundManager::StopSfxNow();
    // The total is still four, so none of the calls since the last check logged anything.
    EXPECT_EQ(log.lines().size(), 4u);
    EXPECT_FALSE(SoundManager::isPlayinLoop);
}

TEST_F(EngineTest, UiSoundPlaysItsSourceFromTheStart) {
    loadScene("Click", Json::parse(R"({"nodes": [
        {"name": "Speaker", "components": [{"type": "AudioSource", "clip": "magic"}]},
        {"name": "Btn", "components": [{"type": "UiSound", "PressSound": "Speaker"}]}]})"));
    auto* ui = node("Btn")->getComponent<UiSound>();
    ui->PlaySound();
    seconds(0.3f);
    ui->PlaySound();
    EXPECT_TRUE(ui->PressSound->isPlaying());
    // 0.3 s had been played before the second press, so a time this small means the source went
    // back to its start.
    EXPECT_LT(ui->PressSound->time(), 0.02f);
}

TEST_F(EngineTest, SoundControllerKeepsItsNode) {
    loadScene("A", Json::parse(R"({"nodes": [{"name": "Keep", "components": [{"type": "SoundController"}]}]})"));
    frames(1);
    loadScene("B", Json::parse(R"({"nodes": [{"name": "Thing"}]})"));
    // Scene B has no such node, so it can only have been carried over from scene A.
    EXPECT_NE(engine().find("Keep"), nullptr);
}

}  // namespace
}  // namespace soothe::test
