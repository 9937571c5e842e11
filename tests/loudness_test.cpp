// Sound balance: every clip the game ships declares its kind and, as built,
// sits inside its kind's loudness band; the background music is a long loop.
#include "sfxgen/Loudness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sfxgen/Parser.h"
#include "sfxgen/Synth.h"
#include "sfxgen/Wav.h"

namespace sfxgen {
namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A file that cannot be opened is recorded as a failure and gives an empty vector, so each caller
// decides whether to skip or stop. Dividing by 32768 maps 16-bit samples into [-1, 1): 16384
// becomes 0.5 and -32768 becomes -1.
std::vector<float> readBuilt(const std::string& name) {
    std::ifstream in(fs::path(SOOTHE_SOUND_DIR) / (name + ".wav"), std::ios::binary);
    EXPECT_TRUE(in) << name << ".wav was not built";
    if (!in) return {};
    const Pcm16 pcm = readWav(in);
    std::vector<float> x(pcm.samples.size());
    std::transform(pcm.samples.begin(), pcm.samples.end(), x.begin(), [](int16_t s) { return float(s / 32768.0); });
    return x;
}

// Full scale reads as 0 dB and a peak of 0.5 as about -6 dB. The floor of 1e-9 keeps log10 away
// from zero, so silence or an empty clip gives -180 dB.
double peakDb(const std::vector<float>& x) {
    float p = 0;
    for (float s : x) p = std::max(p, std::fabs(s));
    return 20 * std::log10(std::max(p, 1e-9f));
}

TEST(Loudness, EveryBuiltClipSitsInItsKindsBand) {
    // Indexed by the numeric value of Kind, so the array must grow if a kind with a value above 3
    // is added.
    int counted[4] = {};
    for (const auto& e : fs::directory_iterator(SOOTHE_RECIPE_DIR)) {
        if (e.path().extension() != ".sfx") continue;
        const std::string name = e.path().stem().string();
        const Recipe recipe = parseRecipe(readText(e.path()));
        ASSERT_NE(recipe.kind, Kind::None) << name << ": every clip says its kind (clip kind=ui|effect|music)";
        const std::vector<float> built = readBuilt(name);
        // readBuilt has already reported this clip; it stays uncounted, so the totals below can
        // fail as well.
        if (built.empty()) continue;
        const Band band = bandOf(recipe.kind);
        const double loud = loudnessDb(built, kSampleRate);
        EXPECT_GE(loud, band.low) << name << " (" << kindName(recipe.kind) << ")";
        EXPECT_LE(loud, band.high) << name << " (" << kindName(recipe.kind) << ")";
        EXPECT_LE(peakDb(built), kPeakCeilingDb + 0.05) << name;
        ++counted[int(recipe.kind)];
    }
    // The first two counts are minimums, so new clips may be added freely; a second music recipe
    // would fail the exact count.
    EXPECT_GE(counted[int(Kind::Ui)], 3);
    EXPECT_GE(counted[int(Kind::Effect)], 5);
    EXPECT_EQ(counted[int(Kind::Music)], 1);
}

TEST(Loudness, BandsKeepClicksNearEffectsAndMusicUnderBoth) {
    const Band ui = bandOf(Kind::Ui), fx = bandOf(Kind::Effect), music = bandOf(Kind::Music);
    EXPECT_LE(fx.target - ui.target, 4) << "a click is never far quieter than the press";
    // Music and interface bands may not even touch, while interface and effect bands may overlap,
    // since only their upper ends are compared.
    EXPECT_LT(music.high, ui.low);
    EXPECT_LT(ui.high, fx.high);
}

TEST(Loudness, TheMusicLoopsForOverNinetySeconds) {
    const Recipe bg = parseRecipe(readText(fs::path(SOOTHE_RECIPE_DIR) / "Bg1.sfx"));
    EXPECT_TRUE(bg.loop);
    EXPECT_GE(clipSeconds(bg), 90);
    // Variation: no 30 s stretch repeats the first one (compared per second of level).
    const std::vector<float> x = readBuilt("Bg1");
    // The last stretch compared starts at 60 s and runs 30 s, so anything shorter than 90 s would
    // be read past its end.
    ASSERT_GE(x.size(), size_t(90 * kSampleRate));
    // Takes a start offset in samples and returns 30 loudness values, one for each second from
    // there.
    auto levels = [&](size_t from) {
        std::vector<double> l;
        for (size_t s = 0; s < 30; ++s) {
            const auto begin = x.begin() + long(from + s * kSampleRate);
            l.push_back(loudnessDb(std::vector<float>(begin, begin + kSampleRate), kSampleRate));
        }
        return l;
    };
    const auto first = levels(0);
    for (size_t at : {size_t(24), size_t(30), size_t(48), size_t(60)}) {
        const auto other = levels(at * kSampleRate);
        double diff = 0;
        for (size_t i = 0; i < first.size(); ++i) diff += std::fabs(first[i] - other[i]);
        // The mean difference per second must exceed 0.3 dB, so the 30 differences must add up to
        // more than 9 dB.
        EXPECT_GT(diff / 30, 0.3) << "the stretch from " << at << " s sounds like the opening";
    }
}

TEST(Loudness, LevellingMatchesAShortClickAndALongRumbleAndRefusesWhatWouldClip) {
    const Recipe click = parseRecipe("clip kind=ui\ntone pitch=1400>700 dur=0.012 env=0.001,0.01,0.3,0.03\n");
    const Recipe rumble = parseRecipe("clip kind=ui\nnoise wave=pink dur=1 env=0.01,0.1,0.8,0.2\n");
    EXPECT_NEAR(loudnessDb(render(click), kSampleRate), bandOf(Kind::Ui).target, 0.05);
    EXPECT_NEAR(loudnessDb(render(rumble), kSampleRate), bandOf(Kind::Ui).target, 0.05);
    // A lone 1 ms tick cannot be as loud as an effect without clipping.
    const Recipe tick = parseRecipe("clip kind=effect\ntone pitch=3000 dur=0.001 env=0.001,0.001,0,0.001\n");
    // Only a RenderError whose text names the band passes; returning normally reaches ADD_FAILURE.
    try {
        render(tick);
        ADD_FAILURE() << "a tick levelled past the ceiling was accepted";
    } catch (const RenderError& e) {
        EXPECT_NE(std::string(e.what()).find("effect band"), std::string::npos) << e.what();
    }
    EXPECT_THROW(parseRecipe("clip kind=loud\ntone\n"), RecipeError);
}

}  // namespace
}  // namespace sfxgen
