// sfxgen: renders a sound recipe (docs/sound-recipes.md) to a 16-bit mono WAV.
//
//   sfxgen RECIPE.sfx OUT.wav [--info]   render; --info also prints the clip's numbers
//   sfxgen --info FILE.wav...            print duration, peak, loudness and end samples of WAVs

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "sfxgen/Loudness.h"
#include "sfxgen/Parser.h"
#include "sfxgen/Synth.h"
#include "sfxgen/Wav.h"

namespace {

namespace fs = std::filesystem;

void printInfo(const std::string& name, const sfxgen::Pcm16& pcm) {
    int peak = 0;
    // Widening to int leaves room for the magnitude of -32768, which is 32768 and does not fit in
    // int16_t.
    for (int16_t s : pcm.samples) peak = std::max(peak, std::abs(int(s)));
    const double seconds = double(pcm.samples.size()) / pcm.sampleRate;
    // Relative to 32767, so a peak of 16384 prints as -6.02. A silent or empty clip gets -inf.
    const double peakDb = peak > 0 ? 20.0 * std::log10(peak / 32767.0) : -INFINITY;
    const int first = pcm.samples.empty() ? 0 : pcm.samples.front();
    const int last = pcm.samples.empty() ? 0 : pcm.samples.back();
    std::vector<float> x(pcm.samples.size());
    // Scaled by 32768 here, unlike the peak above, so that -32768 maps to exactly -1.0 and no
    // sample falls outside [-1, 1).
    std::transform(pcm.samples.begin(), pcm.samples.end(), x.begin(), [](int16_t s) { return float(s / 32768.0); });
    const double loud = sfxgen::loudnessDb(x, pcm.sampleRate);
    std::printf("%-14s %7.3f s  peak %6.2f dBFS  loudness %6.2f dBFS  first %d  last %d\n", name.c_str(), seconds,
                peakDb, loud, first, last);
}

// A file that fails is reported and skipped; the rest are still printed, and the result is 1 if at
// least one failed.
int info(const std::vector<std::string>& paths) {
    int status = 0;
    for (const std::string& path : paths) {
        std::ifstream in(path, std::ios::binary);
        try {
            // Thrown so that a failed open is reported by the same handler as a WavError from
            // readWav.
            if (!in) throw sfxgen::WavError("cannot open");
            printInfo(fs::path(path).stem().string(), sfxgen::readWav(in));
        } catch (const sfxgen::WavError& e) {
            std::cerr << path << ": error: " << e.what() << "\n";
            status = 1;
        }
    }
    return status;
}

int build(const std::string& recipePath, const fs::path& outPath, bool withInfo) {
    std::ifstream in(recipePath, std::ios::binary);
    if (!in) {
        std::cerr << recipePath << ": error: cannot open the recipe\n";
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();

    sfxgen::Pcm16 pcm;
    try {
        // Parsing and rendering finish before the output path is touched, so a bad recipe leaves
        // an existing clip as it was.
        pcm = sfxgen::toPcm16(sfxgen::render(sfxgen::parseRecipe(text.str())));
    } catch (const sfxgen::RecipeError& e) {
        std::cerr << recipePath << ":" << e.line() << ": error: " << e.message() << "\n";
        return 1;
    } catch (const sfxgen::RenderError& e) {
        std::cerr << recipePath << ": error: " << e.what() << "\n";
        return 1;
    }

    // Written aside and renamed, so a failed run never leaves a half-written clip behind.
    fs::path temp = outPath;
    // Appends to the whole name, so out.wav becomes out.wav.tmp in the same directory, where a
    // rename can replace the target without copying data.
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        sfxgen::writeWav(out, pcm);
        // Flushing pushes buffered bytes out so that late write errors show up here. The stream's
        // failure state is sticky, so this test also catches a failed open or an earlier failed
        // write. The enclosing block then closes the file before the rename.
        if (!out.flush()) {
            std::cerr << temp.string() << ": error: cannot write\n";
            return 1;
        }
    }
    std::error_code ec;
    fs::rename(temp, outPath, ec);
    if (ec) {
        std::cerr << outPath.string() << ": error: " << ec.message() << "\n";
        return 1;
    }
    if (withInfo) printInfo(outPath.stem().string(), pcm);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const auto flag = std::find(args.begin(), args.end(), "--info");
    const bool withInfo = flag != args.end();
    if (withInfo) args.erase(flag);

    // The first remaining argument picks the mode: "--info a.wav b.wav" inspects both, while
    // "r.sfx out.wav --info" goes on to build. This precedes the count check because info takes
    // one or more paths.
    if (withInfo && !args.empty() && fs::path(args[0]).extension() == ".wav") return info(args);
    if (args.size() != 2) {
        std::cerr << "usage: sfxgen RECIPE.sfx OUT.wav [--info]\n"
                     "       sfxgen --info FILE.wav...\n";
        // Exit status 2 marks wrong usage; 1 means a file could not be processed.
        return 2;
    }
    return build(args[0], args[1], withInfo);
}
