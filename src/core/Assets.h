#pragma once
// Loaded art and sound: sprites (PNG files named by their stem) and audio
// clips (WAV files). Sizes are known without a GPU so that colliders and
// tests work headless; pixels are read by the renderer from `file`.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Math.h"

namespace soothe {

// Pixels per world unit of the sprite files: what a 1080p screen shows.
constexpr float kPixelsPerUnit = 108.0f;

struct Sprite {
    std::string name;
    std::string file;  // PNG path
    int widthPx = 0, heightPx = 0;
    Vec2 pivot{0.5f, 0.5f};  // 0..1 from bottom-left
    Vec2 sizeUnits() const { return {widthPx / kPixelsPerUnit, heightPx / kPixelsPerUnit}; }
};

// Samples left in their file and decoded a chunk at a time as they play.
class AudioStream {
public:
    virtual ~AudioStream() = default;
    // Up to `count` mono samples from sample `from` on into `out`; how many
    // were read (fewer at the end, 0 past it or when the file fails).
    virtual size_t read(size_t from, float* out, size_t count) = 0;
};

struct AudioClip {
    std::string name;
    int sampleRate = 48000;
    std::vector<float> samples;           // mono, -1..1: short clips, in memory
    std::shared_ptr<AudioStream> stream;  // long ones (music) stay in their file
    size_t streamFrames = 0;
    size_t frames() const { return stream ? streamFrames : samples.size(); }
    float length() const { return sampleRate > 0 ? float(frames()) / float(sampleRate) : 0.0f; }
};

}  // namespace soothe
