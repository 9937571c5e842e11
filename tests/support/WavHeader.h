#pragma once
// The 44-byte header of a 48 kHz 16-bit PCM WAV, for tests that write their own clips.

#include <cstdint>
#include <ostream>

namespace soothe::test {

inline void writeWavHeader(std::ostream& out, uint16_t channels, uint32_t frames) {
    const uint16_t pcm = 1, align = uint16_t(channels * 2), bits = 16;
    const uint32_t data = frames * align, riff = 36 + data, fmtSize = 16, rate = 48000, byteRate = rate * align;
    auto put = [&](const void* p, size_t n) { out.write(static_cast<const char*>(p), std::streamsize(n)); };
    put("RIFF", 4), put(&riff, 4), put("WAVE", 4), put("fmt ", 4), put(&fmtSize, 4), put(&pcm, 2), put(&channels, 2);
    put(&rate, 4), put(&byteRate, 4), put(&align, 2), put(&bits, 2), put("data", 4), put(&data, 4);
}

}  // namespace soothe::test
