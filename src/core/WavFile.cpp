/*
 * Turns a WAV file into a mono float clip, either decoded whole or left in the file behind a
 * stream. openWav checks the file, has readLayout find the format and the samples, then chooses by
 * the size of the sample data. Small data is read and decoded at once; larger data goes with the
 * open file to a WavStream, which decodes the range each call asks for. Both ways share decode, so
 * they give the same sample values. Failures on opening come back through `error`, while a short
 * read during play is logged.
 */
#include "core/WavFile.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

#include "core/AssetFile.h"
#include "core/Log.h"

namespace fs = std::filesystem;

namespace soothe {
namespace {

struct Layout {
    int format = 0, channels = 0, rate = 0, bits = 0;
    uintmax_t dataAt = 0;  // the first sample's byte in the file
    size_t frames = 0;
    // One sample for each channel: 2 channels of 16 bits make 4 bytes. Fewer than 8 bits give 0,
    // which readLayout must refuse before it divides.
    size_t frameBytes() const { return size_t(channels) * size_t(bits / 8); }
    // Integer PCM of 16 bits or float of 32 bits. decode takes whatever is not format 1 as float,
    // so a new format needs a change there too.
    bool supported() const { return (format == 1 && bits == 16) || (format == 3 && bits == 32); }
};

uint32_t u32(const unsigned char* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
uint16_t u16(const unsigned char* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

// Walks the chunks by their headers, reading only those and the format.
bool readLayout(std::istream& in, uintmax_t fileSize, Layout& out, std::string& error) {
    unsigned char head[12];
    if (!in.read(reinterpret_cast<char*>(head), 12) || std::memcmp(head, "RIFF", 4) ||
        std::memcmp(head + 8, "WAVE", 4)) {
        error = "not a WAV file";
        return false;
    }
    uintmax_t at = 12;
    while (at + 8 <= fileSize) {
        unsigned char chunk[8];
        in.seekg(std::streamoff(at));
        if (!in.read(reinterpret_cast<char*>(chunk), 8)) break;
        const uint32_t size = u32(chunk + 4);
        const uintmax_t body = at + 8;
        // The sum is made in uintmax_t, so a large 32-bit size cannot wrap. A chunk that claims to
        // run past the end of the file stops the walk.
        if (body + size > fileSize) break;
        if (!std::memcmp(chunk, "fmt ", 4) && size >= 16) {
            unsigned char fmt[16];
            if (!in.read(reinterpret_cast<char*>(fmt), 16)) break;
            out.format = u16(fmt);
            out.channels = u16(fmt + 2);
            out.rate = int(u32(fmt + 4));
            out.bits = u16(fmt + 14);
        } else if (!std::memcmp(chunk, "data", 4)) {
            // The format chunk has to come before the data; without it these fields are still 0
            // and the division below would be by zero.
            if (out.channels <= 0 || out.rate <= 0 || out.frameBytes() == 0) break;
            out.dataAt = body;
            // Integer division drops an incomplete last frame: 10 bytes at 4 per frame give 2
            // frames.
            out.frames = size / out.frameBytes();
            if (out.frames > 0 && !out.supported()) {
                error = "unsupported sample format";
                return false;
            }
            return true;
        }
        // Chunks are padded to an even length: a body at 20 with size 5 puts the next header at
        // 26.
        at = body + size + (size & 1);
    }
    error = "no audio data";
    return false;
}

// `frames` frames of `bytes` mixed down to mono.
void decode(const Layout& l, const unsigned char* bytes, size_t frames, float* out) {
    const size_t step = l.frameBytes(), width = size_t(l.bits / 8);
    for (size_t f = 0; f < frames; ++f) {
        float sum = 0;
        for (int c = 0; c < l.channels; ++c) {
            const unsigned char* p = bytes + f * step + size_t(c) * width;
            if (l.format == 1) {
                int16_t s;
                std::memcpy(&s, p, 2);
                // Maps -32768 to -1 and 32767 to just under 1.
                sum += float(s) / 32768.0f;
            } else {
                float s;
                std::memcpy(&s, p, 4);
                sum += s;
            }
        }
        // The average, not the sum, keeps the mix in the range of its channels: 1.0 and 0.5 give
        // 0.75.
        out[f] = sum / float(l.channels);
    }
}

// Owns the open file and a byte buffer reused between reads. Each read seeks to an absolute frame,
// so ranges may come in any order, but calls share the file position and buffer and must not
// overlap.
class WavStream final : public AudioStream {
public:
    WavStream(fs::path file, std::ifstream in, const Layout& layout)
        : file_(std::move(file)), in_(std::move(in)), layout_(layout) {}

    size_t read(size_t from, float* out, size_t count) override {
        if (failed_ || from >= layout_.frames) return 0;
        count = std::min(count, layout_.frames - from);
        bytes_.resize(count * layout_.frameBytes());
        // seekg fails on a stream whose fail flag is set, so old flags are cleared first.
        in_.clear();
        in_.seekg(std::streamoff(layout_.dataAt + from * layout_.frameBytes()));
        in_.read(reinterpret_cast<char*>(bytes_.data()), std::streamsize(bytes_.size()));
        // Counts whole frames only. Those that did arrive are still decoded and returned; failed_
        // makes later calls return 0, so the error is logged once.
        const size_t got = size_t(in_.gcount()) / layout_.frameBytes();
        if (got < count) {
            // Cut short or gone since it was opened: the rest plays as silence.
            failed_ = true;
            Log::error("Sound file " + file_.string() + " can no longer be read; it stops");
        }
        decode(layout_, bytes_.data(), got, out);
        return got;
    }

private:
    fs::path file_;
    std::ifstream in_;
    Layout layout_;
    std::vector<unsigned char> bytes_;
    bool failed_ = false;
};

}  // namespace

// No size exceeds UINTMAX_MAX, so this path never streams.
std::optional<AudioClip> readWav(const fs::path& file, std::string& error) { return openWav(file, error, UINTMAX_MAX); }

std::optional<AudioClip> openWav(const fs::path& file, std::string& error, uintmax_t streamAboveBytes) {
    if (std::string problem = assetFileProblem(file, AssetKind::Sound); !problem.empty()) {
        error = problem;
        return std::nullopt;
    }
    std::error_code ec;
    const uintmax_t size = fs::file_size(file, ec);
    std::ifstream in(file, std::ios::binary);
    if (ec || !in) {
        error = "cannot open";
        return std::nullopt;
    }
    Layout layout;
    if (!readLayout(in, size, layout, error)) return std::nullopt;
    AudioClip clip;
    clip.sampleRate = layout.rate;
    const uintmax_t dataBytes = uintmax_t(layout.frames) * layout.frameBytes();
    // Compares the bytes as stored, not as decoded floats; data of exactly the limit is still
    // loaded.
    if (dataBytes > streamAboveBytes) {
        clip.streamFrames = layout.frames;
        clip.stream = std::make_shared<WavStream>(file, std::move(in), layout);
        return clip;
    }
    std::vector<unsigned char> bytes(static_cast<size_t>(dataBytes));
    in.seekg(std::streamoff(layout.dataAt));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) {
        error = "cannot read the samples";
        return std::nullopt;
    }
    clip.samples.resize(layout.frames);
    decode(layout, bytes.data(), layout.frames, clip.samples.data());
    return clip;
}

}  // namespace soothe
