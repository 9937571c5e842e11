/*
 * Converts float samples to 16-bit PCM and moves them to and from WAV streams, with header fields
 * passing through helpers that handle one byte at a time. The reader walks the chunks in file
 * order, skips those it does not know, needs the format chunk before the data and returns at the
 * first data chunk.
 */
#include "sfxgen/Wav.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace sfxgen {

namespace {

// WAV is little-endian whatever the host is, so bytes are written one by one.
void put(std::ostream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(char((value >> (8 * i)) & 0xFF));
}

uint32_t get(std::istream& in, int bytes) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        const int c = in.get();
        if (c == std::char_traits<char>::eof()) throw WavError("the file is cut short");
        value |= uint32_t(c) << (8 * i);
    }
    return value;
}

// An empty result means fewer than four bytes were left; readWav() takes that as the end of the
// chunk list.
std::string tag(std::istream& in) {
    std::array<char, 4> t{};
    if (!in.read(t.data(), 4)) return {};
    return {t.begin(), t.end()};
}

}  // namespace

Pcm16 toPcm16(const std::vector<float>& samples) {
    Pcm16 pcm;
    pcm.samples.resize(samples.size());
    // Full scale is 32767 on both sides, so -1 becomes -32767 and -32768 does not occur. Clamping
    // comes first because the cast could not hold a larger value.
    std::transform(samples.begin(), samples.end(), pcm.samples.begin(),
                   [](float x) { return int16_t(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f)); });
    return pcm;
}

void writeWav(std::ostream& out, const Pcm16& pcm) {
    const uint32_t dataBytes = uint32_t(pcm.samples.size() * 2);
    out.write("RIFF", 4);
    // Counts all bytes after this field: 4 for WAVE, 24 for the format chunk, 8 for the data
    // header, then the samples. Three samples give 36 + 6 = 42.
    put(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    put(out, 16, 4);  // fmt chunk size
    put(out, 1, 2);   // PCM
    put(out, 1, 2);   // mono
    put(out, uint32_t(pcm.sampleRate), 4);
    put(out, uint32_t(pcm.sampleRate) * 2, 4);  // bytes per second
    put(out, 2, 2);                             // block align
    put(out, 16, 2);                            // bits per sample
    out.write("data", 4);
    put(out, dataBytes, 4);
    for (int16_t s : pcm.samples) put(out, uint16_t(s), 2);
}

Pcm16 readWav(std::istream& in) {
    if (tag(in) != "RIFF") throw WavError("not a RIFF file");
    get(in, 4);
    if (tag(in) != "WAVE") throw WavError("not a WAVE file");
    Pcm16 pcm;
    bool haveFormat = false;
    for (std::string id = tag(in); !id.empty(); id = tag(in)) {
        const uint32_t size = get(in, 4);
        if (id == "fmt ") {
            if (size < 16) throw WavError("format chunk too short");
            const uint32_t format = get(in, 2), channels = get(in, 2);
            pcm.sampleRate = int(get(in, 4));
            in.ignore(6);  // byte rate, block align
            const uint32_t bits = get(in, 2);
            if (format != 1 || channels != 1 || bits != 16) throw WavError("not 16-bit mono PCM");
            // 16 bytes of the chunk are read by now; this skips any extension and the pad byte of
            // an odd size.
            in.ignore(std::streamsize(size) - 16 + (size & 1));
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) throw WavError("data chunk before the format chunk");
            // Read as far as the file goes: the header's size alone must not
            // decide how much memory a damaged file takes.
            const size_t want = size / 2;
            std::vector<char> raw(std::min<size_t>(want, 1u << 16) * 2);
            while (pcm.samples.size() < want) {
                // Blocks hold at most 65536 samples, and the last one is cut to what is left; a
                // data size of 0 skips the loop and gives an empty clip.
                const size_t n = std::min(want - pcm.samples.size(), raw.size() / 2);
                in.read(raw.data(), std::streamsize(n * 2));
                if (size_t(in.gcount()) != n * 2) throw WavError("data chunk is longer than the file");
                for (size_t i = 0; i < n; ++i)
                    pcm.samples.push_back(int16_t(uint16_t(uint8_t(raw[2 * i]) | uint8_t(raw[2 * i + 1]) << 8)));
            }
            return pcm;
        } else {
            in.ignore(std::streamsize(size) + (size & 1));  // chunks are padded to even sizes
        }
    }
    throw WavError("no data chunk");
}

}  // namespace sfxgen
