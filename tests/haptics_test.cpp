// The moments a toy is felt: the vibration table, the rules that keep it a
// tap (sound off, cues close together), and a clip's vibration coming when
// the clip is heard, through the platform's motor.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Runtime.h"
#include "core/AudioMixer.h"
#include "core/Engine.h"
#include "core/HapticCues.h"
#include "core/MemoryPrefsStorage.h"
#include "core/SceneNames.h"
#include "core/TextTable.h"

namespace soothe::test {
namespace {

class Motor : public Haptics {
public:
    std::vector<int32_t> calls;
    void vibrate(int32_t milliseconds) override { calls.push_back(milliseconds); }
};

TEST(HapticCues, TheTableKeepsWholeShortTimesAndReportsTheRest) {
    struct Case {
        const char* text;
        int32_t kept;  // 0: left out and reported
    };
    for (const Case c : {Case{"40", 40}, Case{"1", 1}, Case{"200", 200}, Case{"0", 0}, Case{"201", 0}, Case{"-5", 0},
                         Case{"40ms", 0}, Case{" 40", 0}, Case{"", 0}, Case{"2.5", 0}, Case{"99999999999", 0}}) {
        SCOPED_TRACE(c.text);
        HapticCues cues;
        std::vector<std::string> problems;
        cues.load(TextTable::parse("haptics", std::string("Crunch=") + c.text), problems);
        EXPECT_EQ(cues.milliseconds("Crunch"), c.kept);
        EXPECT_EQ(problems.size(), c.kept ? 0u : 1u);
    }
}

TEST(HapticCues, OnlyAHeardCueVibratesAndCuesCloseTogetherAreOneTap) {
    HapticCues cues;
    Motor motor;
    std::vector<std::string> problems;
    cues.load(TextTable::parse("haptics", "Crunch=40\nCoin2=15"), problems);
    cues.sounding("Crunch", 1, 0.0);  // no motor yet
    cues.setDevice(&motor);
    cues.sounding("Click1", 1, 1.0);   // not a cue
    cues.sounding("Crunch", 0, 2.0);   // the sound is switched off
    cues.sounding("Crunch", 1, 3.0);   // felt
    cues.sounding("Coin2", 1, 3.05);   // too close: one tap
    cues.sounding("Coin2", 0.5, 3.2);  // felt
    EXPECT_EQ(motor.calls, (std::vector<int32_t>{40, 15}));
}

TEST(HapticCues, TheMixerSaysWhenAClipIsHeardFromItsStart) {
    AudioMixer mixer;
    AudioClip clip{"Coin2", 48000, std::vector<float>(4800, 0.1f), nullptr, 0};
    std::vector<std::string> heard;
    mixer.onSounding = [&](const AudioClip& c) { heard.push_back(c.name); };
    mixer.start(&clip, 1, false, 0);
    EXPECT_EQ(heard.size(), 1u);
    mixer.start(&clip, 1, false, 2.0);  // delayed two seconds
    mixer.advance(1.5);
    EXPECT_EQ(heard.size(), 1u);
    mixer.advance(0.6);
    EXPECT_EQ(heard.size(), 2u);
    mixer.start(&clip, 1, false, 0, 0.05);  // resumed mid-clip: not its moment
    mixer.advance(0.1);
    EXPECT_EQ(heard.size(), 2u);
}

TEST(HapticCues, TheGamesCuesReachThePlatformsMotorUntilTheSoundIsSwitchedOff) {
    std::vector<std::string> words = {"soothe", "--scene", scenes::kMenu, "--host", "test"};
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    std::string error;
    const auto options = parseOptions(int(argv.size()), argv.data(), error);
    ASSERT_TRUE(options) << error;
    Motor motor;
    MemoryPrefsStorage store;
    Platform platform;
    platform.prefs = &store;
    platform.haptics = &motor;
    Runtime runtime(*options, platform, [](const std::string&) {});
    ASSERT_TRUE(runtime.start(error)) << error;
    runtime.frame(1.0 / 60);
    Engine& engine = runtime.engine();
    const AudioClip* crunch = engine.resources().clip("Crunch");
    ASSERT_NE(crunch, nullptr);
    engine.audio().start(crunch, 1, false, 0);
    EXPECT_EQ(motor.calls, std::vector<int32_t>{40});
    engine.prefs().setInt("music", 0);  // the menu's sound switch
    for (int i = 0; i < 30; ++i) runtime.frame(1.0 / 60);
    engine.audio().start(crunch, 1, false, 0);
    EXPECT_EQ(motor.calls, std::vector<int32_t>{40});
}

}  // namespace
}  // namespace soothe::test
