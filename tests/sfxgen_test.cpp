// The sound tool: recipe reader, synth and WAV writer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "sfxgen/Parser.h"
#include "sfxgen/Pitch.h"
#include "sfxgen/Synth.h"
#include "sfxgen/Wav.h"

namespace soothe::test {
namespace {
using namespace sfxgen;

// Parses and renders in one go, so a RecipeError or a RenderError reaches the caller as it is.
std::vector<float> renderText(const std::string& text) { return render(parseRecipe(text)); }

// Level relative to full scale: a peak of 1 is 0 dB and 0.5 is about -6.02 dB. An empty or silent
// buffer gives minus infinity, since log10(0) has no finite value.
double peakDb(const std::vector<float>& samples) {
    float peak = 0;
    for (float x : samples) peak = std::max(peak, std::abs(x));
    return 20.0 * std::log10(peak);
}

// Upward zero crossings per second between two times.
double crossingRate(const std::vector<float>& samples, double from, double to) {
    // Both times must lie within the samples, as the loop does not check the buffer's size. It
    // starts one past begin because it looks at the sample before.
    const size_t begin = size_t(from * kSampleRate), end = size_t(to * kSampleRate);
    int crossings = 0;
    for (size_t i = begin + 1; i < end; ++i)
        if (samples[i - 1] < 0 && samples[i] >= 0) ++crossings;
    return crossings / (to - from);
}

// Mean squared step between samples over mean square: grows with the share of highs.
double brightness(const std::vector<float>& samples) {
    double power = 0, steps = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        power += double(samples[i]) * samples[i];
        steps += double(samples[i] - samples[i - 1]) * (samples[i] - samples[i - 1]);
    }
    // The ratio does not depend on loudness: scaling the samples changes both sums alike. For
    // unrelated samples it comes to about 2, and smooth signals lie far below that. Silence would
    // divide zero by zero.
    return steps / power;
}

// The message is a fragment looked up inside the real one, so a case can name the telling part and
// leave out the rest.
struct BadRecipe {
    const char* text;
    int line;
    const char* message;
};

TEST(SfxgenParser, BadRecipesNameTheLineAndTheFault) {
    const BadRecipe cases[] = {
        {"tone pitch=440\nsparkle at=1\n", 2, "unknown statement 'sparkle'"},
        {"\n# a comment\ntone pitch=440 colour=red\n", 3, "unknown key 'colour' in 'tone'"},
        {"tone at=soon", 1, "'at' needs a number, got 'soon'"},
        {"tone dur=-1", 1, "'dur' must be between"},
        {"tone at=1 at=2", 1, "'at' is given twice"},
        {"tone env=0.1,0.1,2,0.1", 1, "sustain level"},
        {"tone env=0.1,0.1", 1, "'env' needs 4 numbers"},
        {"tone wave=pink", 1, "needs a tonal wave"},
        {"noise wave=sine", 1, "'noise' needs wave=white, pink or brown"},
        {"tone wave=bell", 1, "unknown wave 'bell'"},
        {"tone pitch=C4>", 1, "'' is not a note"},
        {"voice a gain=-3\nvoice a", 2, "voice 'a' is already defined"},
        {"voice a gain=-3\n\nnotes pluk : C4", 3, "unknown voice 'pluk'"},
        {"notes step=0.1 : C4 H4", 1, "'H4' is not a note"},
        {"notes step=0.1", 1, "'notes' needs a list of notes"},
        {"notes pitch=C4 : C4", 1, "'pitch' comes from the note list"},
        {"tone : C4", 1, "'tone' takes no list"},
        {"scatter span=1", 1, "'scatter' needs count=N"},
        {"tone pitch=440\nclip length=1", 2, "must come before the first sound"},
        {"clip loop=on\ntone", 1, "a loop needs its length"},
        {"tone at=1 dur", 1, "'dur' is not key=value"},
    };
    for (const BadRecipe& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            parseRecipe(c.text);
            // Reached when no exception was thrown. It marks the case as failed and lets the
            // remaining cases run.
            ADD_FAILURE() << "accepted";
        } catch (const RecipeError& e) {
            EXPECT_EQ(e.line(), c.line);
            EXPECT_NE(e.message().find(c.message), std::string::npos) << e.message();
            // rfind with start position 0 can match only at the front, so this checks that what()
            // begins with the "line N: " prefix.
            EXPECT_EQ(std::string(e.what()).rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << e.what();
        }
    }
}

TEST(SfxgenParser, PitchesAreHzOrNoteNames) {
    const std::pair<const char*, double> good[] = {{"A4", 440.0},     {"C4", 261.6256}, {"F#3", 184.9972},
                                                   {"Bb2", 116.5409}, {"C0", 16.3516},  {"440.5", 440.5}};
    // Note names follow equal temperament from A4 = 440 Hz: C4 is nine semitones lower, 440 *
    // 2^(-9/12) = 261.6256. If parsing fails, value_or(0) turns the missing pitch into a plain
    // mismatch.
    for (const auto& [text, hz] : good) EXPECT_NEAR(parsePitch(text).value_or(0), hz, 1e-3) << text;
    for (const char* text : {"H4", "C10", "c4", "C#", "", "-3", "0", "4x"}) EXPECT_FALSE(parsePitch(text)) << text;
}

TEST(SfxgenParser, NotesFollowTheStepAndStretch) {
    const Recipe r = parseRecipe(
        "voice v gain=-3 dur=0.1\n"
        "notes v at=1 step=0.25 : C5 - C5*2 F#4 # the sharp is not a comment\n");
    ASSERT_EQ(r.layers.size(), 3u);
    // Each place in the list takes one 0.25 s step. C5 starts at 1.0, the rest fills 1.25 to 1.5,
    // and C5*2 takes two steps and doubles its duration to 0.2, so F#4 starts at 2.0.
    const double starts[] = {1.0, 1.5, 2.0}, durations[] = {0.1, 0.2, 0.1};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(r.layers[i].start, starts[i]);
        EXPECT_DOUBLE_EQ(r.layers[i].duration, durations[i]);
        EXPECT_EQ(r.layers[i].gainDb, -3);
    }
    EXPECT_NEAR(r.layers[2].pitch.from, 369.994, 1e-3);

    const Recipe chord = parseRecipe("notes dur=1 : C4 E4 G4");
    ASSERT_EQ(chord.layers.size(), 3u);
    // Without a step the notes do not advance in time, so a list makes a chord.
    for (const Layer& l : chord.layers) EXPECT_EQ(l.start, 0);
}

TEST(SfxgenParser, ScatterStaysInsideItsSpanAndPicksFromTheList) {
    const Recipe r = parseRecipe("scatter at=0.2 span=0.5 count=40 jitter=6 gain=-2 : C6 E6");
    ASSERT_EQ(r.layers.size(), 40u);
    bool sawC = false, sawE = false;
    // Starts fall in the half-open range from 0.2 to 0.2 + 0.5. Jitter just lowers the gain: from
    // -2 dB by up to 6 dB, so down to -8.
    for (const Layer& l : r.layers) {
        EXPECT_GE(l.start, 0.2);
        EXPECT_LT(l.start, 0.7);
        EXPECT_LE(l.gainDb, -2);
        EXPECT_GE(l.gainDb, -8);
        sawC |= std::abs(l.pitch.from - 1046.50) < 0.01;
        sawE |= std::abs(l.pitch.from - 1318.51) < 0.01;
    }
    EXPECT_TRUE(sawC && sawE);
}

TEST(SfxgenEnvelope, RisesHoldsAndReleasesWithoutJumps) {
    // Attack 0.1 s, decay 0.2 s, sustain level 0.5, release 0.3 s. The second argument of level()
    // is the note's duration, after which the release begins. For a duration of 1 the level is 0.5
    // at 0.6 s and back to 0 at 1 + 0.3 s.
    const Envelope env{0.1, 0.2, 0.5, 0.3};
    EXPECT_DOUBLE_EQ(env.level(0, 1), 0);
    EXPECT_DOUBLE_EQ(env.level(0.1, 1), 1);
    EXPECT_DOUBLE_EQ(env.level(0.6, 1), 0.5);
    EXPECT_DOUBLE_EQ(env.level(1.3, 1), 0);
    // Let go during the attack: the release starts from where the level was.
    EXPECT_NEAR(env.level(0.05 + 1e-9, 0.05), env.level(0.05 - 1e-9, 0.05), 1e-6);
    // The release keeps its full length even when the note ends early: 0.05 + 0.3 = 0.35 s.
    EXPECT_DOUBLE_EQ(env.level(0.35, 0.05), 0);
}

// Every kind of clip starts and ends at silence with its peak where asked.
TEST(SfxgenRender, ClipsStartAndEndSilentAtTheirPeak) {
    // Recipes without a clip peak are expected at -6 dB. The cases cover hard envelopes, filter
    // sweeps, loops and a clip fade of zero, where an edge could easily be left above silence.
    const std::pair<const char*, double> cases[] = {
        {"tone pitch=440 dur=0.3 env=0,0,1,0", -6},  // a hard-edged tone still fades
        {"noise wave=pink hp=300>900 lp=900>3000 dur=0.3", -6},
        {"clip peak=-12\nnotes wave=square step=0.1 vibrato=5,20 : C4 E4 G4", -12},
        {"clip length=1 loop=on\ntone wave=saw pitch=110 at=0.7 dur=0.6", -6},
        {"clip fade=0,0\ntone pitch=300 dur=0.2 env=0,0,1,0", -6},
        {"scatter wave=brown count=10 span=0.5 dur=0.02 jitter=6", -6},
    };
    for (const auto& [text, peak] : cases) {
        SCOPED_TRACE(text);
        const std::vector<float> s = renderText(text);
        // Stops here on a buffer that is too short, because front() and back() need at least one
        // sample.
        ASSERT_GT(s.size(), 2u);
        EXPECT_EQ(s.front(), 0.0f);
        EXPECT_EQ(s.back(), 0.0f);
        EXPECT_NEAR(peakDb(s), peak, 0.01);
        // The first and last samples must stay exactly zero after conversion to 16 bits too.
        const Pcm16 pcm = toPcm16(s);
        EXPECT_EQ(pcm.samples.front(), 0);
        EXPECT_EQ(pcm.samples.back(), 0);
    }
}

TEST(SfxgenRender, LengthIsSetOrLastsUntilTheLastRelease) {
    // The release comes after the duration: 0.1 start + 0.2 duration + 0.1 release = 0.4 s. A set
    // clip length wins over this, padding a short sound up to it.
    EXPECT_EQ(renderText("tone at=0.1 dur=0.2 env=0.01,0.05,0.5,0.1").size(), size_t(0.4 * kSampleRate));
    EXPECT_EQ(renderText("clip length=1\ntone dur=0.1").size(), size_t(kSampleRate));
    // The tone would start at 1 s, after the clip has ended at 0.5 s, which is an error and not a
    // silent clip.
    EXPECT_THROW(renderText("clip length=0.5\ntone at=1"), RenderError);
    EXPECT_THROW(renderText("# nothing"), RenderError);
}

TEST(SfxgenRender, PitchAndSweepsLandOnTheirFrequency) {
    const std::pair<const char*, double> cases[] = {
        {"tone pitch=1000 dur=1", 1000},
        {"tone wave=triangle pitch=A4 dur=1", 440},
        {"tone wave=square pitch=220 dur=1", 220},
        {"tone wave=saw pitch=E4 dur=1", 329.63},
        {"tone pitch=E4 dur=1 detune=5", 329.63},
        {"tone pitch=200>800 curve=lin dur=1", 500},  // around halfway through the glide
        {"tone pitch=200>800 dur=1", 400},
        {"tone pitch=200>800 dur=1 glide=0.2", 800},  // the sweep is over, holding its end
    };
    for (const auto& [text, hz] : cases) {
        SCOPED_TRACE(text);
        // Counts over 0.3 to 0.7 s, away from the fades at both ends. A linear glide from 200 to
        // 800 averages 500 Hz there. The default glide moves by ratio and passes 200 * sqrt(4) =
        // 400 Hz at its middle; its average over the window is about 405, within the 2 percent
        // allowed.
        EXPECT_NEAR(crossingRate(renderText(text), 0.3, 0.7), hz, hz * 0.02);
    }
}

TEST(SfxgenRender, FiltersShapeTheNoise) {
    // Unfiltered noise is the yardstick, so the limits below are ratios and do not depend on the
    // level of the clip.
    const double white = brightness(renderText("noise dur=0.5"));
    EXPECT_LT(brightness(renderText("noise lp=500 dur=0.5")), white * 0.2);
    EXPECT_GT(brightness(renderText("noise hp=8000 dur=0.5")), white * 1.2);
    EXPECT_LT(brightness(renderText("clip lp=500\nnoise dur=0.5")), white * 0.2);
}

TEST(SfxgenRender, LoopTailsWrapToTheStart) {
    // The tone ends at 0.8 + 0.4 + 0.05 = 1.25 s. In a one-second loop the last 0.25 s wraps to
    // the start and covers the stretch from 0.05 to 0.1 s measured here. Without the loop that
    // stretch must be exactly silent.
    const char* tail = "tone pitch=500 at=0.8 dur=0.4 env=0.01,0.01,1,0.05";
    const auto energyEarly = [](const std::vector<float>& s) {
        double e = 0;
        for (size_t i = kSampleRate / 20; i < kSampleRate / 10; ++i) e += s[i] * s[i];
        return e;
    };
    EXPECT_GT(energyEarly(renderText(std::string("clip length=1 loop=on\n") + tail)), 1.0);
    EXPECT_EQ(energyEarly(renderText(std::string("clip length=1\n") + tail)), 0.0);
}

TEST(SfxgenRender, SameRecipeSameSamplesOtherSeedOtherNoise) {
    const std::string body = "noise wave=pink dur=0.3\nscatter count=5 span=0.3 jitter=6 : C5 E5 G5\n";
    const auto a = renderText("clip seed=4\n" + body);
    // Compares the samples exactly, not within a tolerance: the noise and the scatter must both
    // draw from the clip's seed for this to hold.
    EXPECT_EQ(a, renderText("clip seed=4\n" + body));
    EXPECT_NE(a, renderText("clip seed=5\n" + body));
}

TEST(SfxgenWav, WritesMonoPcmThatReadsBack) {
    // The scale is 32767 with rounding, so 0.5 gives 16383.5 and then 16384. Values beyond full
    // scale are clamped evenly to 32767 and -32767, not wrapped.
    const Pcm16 pcm = toPcm16({0.0f, 0.5f, -0.5f, 1.5f, -1.5f, 0.0f});
    EXPECT_EQ(pcm.samples, (std::vector<int16_t>{0, 16384, -16384, 32767, -32767, 0}));

    std::stringstream file;
    writeWav(file, pcm);
    const std::string bytes = file.str();
    // The header takes 44 bytes and each mono sample 2. The check below skips bytes 4 to 7, which
    // hold the RIFF size.
    EXPECT_EQ(bytes.size(), 44u + 2 * pcm.samples.size());
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");

    // str() copied the bytes without moving the read position, so the stream still reads from its
    // start.
    const Pcm16 back = readWav(file);
    EXPECT_EQ(back.sampleRate, 48000);
    EXPECT_EQ(back.samples, pcm.samples);

    // Changes one header byte in a copy of the good file, so the channel count alone makes the
    // reader throw.
    std::string stereo = bytes;
    stereo[22] = 2;  // channel count
    std::istringstream in(stereo);
    EXPECT_THROW(readWav(in), WavError);
}

}  // namespace
}  // namespace soothe::test
