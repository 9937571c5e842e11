// WAV files as the game reads its clips and as the sound tool reads back
// what it wrote.
#include <cmath>
#include <sstream>

#include "FuzzSupport.h"
#include "core/Resources.h"
#include "sfxgen/Wav.h"

using namespace soothe;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto file = fuzz::scratch() / "clip.wav";
    fuzz::writeFile(file, bytes);
    std::string error;
    if (auto clip = readWav(file, error)) {
        if (clip->sampleRate <= 0) fuzz::broken("clip with sample rate " + std::to_string(clip->sampleRate));
        (void)clip->length();
    } else if (error.empty()) {
        fuzz::broken("refused clip without a reason");
    }
    std::istringstream in(bytes);
    try {
        const sfxgen::Pcm16 pcm = sfxgen::readWav(in);
        // What reads back must write and read again the same.
        std::ostringstream again;
        sfxgen::writeWav(again, pcm);
        std::istringstream back(again.str());
        const sfxgen::Pcm16 twice = sfxgen::readWav(back);
        if (twice.samples != pcm.samples || twice.sampleRate != pcm.sampleRate)
            fuzz::broken("WAV changed across a write and a read");
    } catch (const sfxgen::WavError&) {
    }
    return 0;
}
