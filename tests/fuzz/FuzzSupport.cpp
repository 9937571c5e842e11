/*
 * Gives the fuzz targets folders, input files and sound clips, and ends the process through
 * broken() when an input file cannot be written. scratch() chooses its folder once but empties it
 * on each call, so a file written there lasts only until the next call. shareClips() builds its
 * thinned clips once and adds them to each Resources it is given.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "core/Resources.h"

namespace fs = std::filesystem;

namespace soothe::fuzz {

std::string dataDir() { return SOOTHE_DATA_DIR; }
std::string assetDir() { return SOOTHE_ASSET_DIR; }

fs::path scratch() {
    static const fs::path dir = [] {
        if (const char* own = std::getenv("SOOTHE_FUZZ_SCRATCH"); own && *own) return fs::path(own);
        // atexit takes a plain function, so the handler captures nothing and builds the path
        // again. A folder named by the variable is not removed at exit.
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(fs::temp_directory_path() / ("soothe-fuzz-" + std::to_string(::getpid())), ec);
        });
        return fs::temp_directory_path() / ("soothe-fuzz-" + std::to_string(::getpid()));
    }();
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    return dir;
}

void writeFile(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) broken("cannot write the fuzz input to " + file.string());
}

void shareClips(Resources& res) {
    static const std::vector<AudioClip> clips = [] {
        constexpr int kStandInRate = 100;
        Resources all(dataDir(), assetDir());
        (void)all.clip("");  // scans the sound folder
        std::vector<AudioClip> out;
        for (const auto& name : all.clipNames()) {
            const AudioClip* c = all.clip(name);
            if (!c || c->sampleRate <= 0) continue;
            AudioClip small{c->name, kStandInRate, {}};
            const double step = double(c->sampleRate) / kStandInRate;
            // At 44100 Hz the step is 441, so 88200 samples shrink to 200, still two seconds.
            for (double i = 0; i < double(c->samples.size()); i += step) small.samples.push_back(c->samples[size_t(i)]);
            out.push_back(std::move(small));
        }
        return out;
    }();
    for (const AudioClip& c : clips) res.addClip(c);
}

void broken(const std::string& what) {
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what.c_str());
    std::abort();
}

}  // namespace soothe::fuzz
