#pragma once
// Loaded art and sound: sprites (PNG files named by their stem) and audio
// clips (WAV files). Sizes are known without a GPU so that colliders and
// tests work headless; pixels are read by the renderer from `file`.

#include <cstdint>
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

struct AudioClip {
    std::string name;
    int sampleRate = 48000;
    std::vector<float> samples;  // mono, -1..1
    float length() const { return sampleRate > 0 ? float(samples.size()) / float(sampleRate) : 0.0f; }
};

}  // namespace soothe
