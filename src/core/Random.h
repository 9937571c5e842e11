#pragma once
// Seedable random source; the whole game draws from the engine's one.

#include <cstdint>
#include <random>

namespace soothe {

class Random {
public:
    explicit Random(uint64_t seed = 1) : gen_(seed) {}
    void seed(uint64_t s) { gen_.seed(s); }
    // Uniform float in [min, max].
    float range(float min, float max) {
        std::uniform_real_distribution<float> d(0.0f, 1.0f);
        return min + (max - min) * d(gen_);
    }
    // Uniform int in [min, max).
    int32_t range(int32_t min, int32_t max) {
        if (max <= min) return min;
        std::uniform_int_distribution<int32_t> d(min, max - 1);
        return d(gen_);
    }
    float value() { return range(0.0f, 1.0f); }

private:
    std::mt19937_64 gen_;
};

}  // namespace soothe
