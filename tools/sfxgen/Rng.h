#pragma once
// Our own generator rather than <random> distributions, whose output differs
// between standard libraries: the same recipe must give the same bytes anywhere.

#include <cstdint>

namespace sfxgen {

inline uint64_t mixBits(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t next() { return mixBits(state_++); }
    double uniform() { return double(next() >> 11) * 0x1.0p-53; }  // [0, 1)
    double bipolar() { return uniform() * 2.0 - 1.0; }             // [-1, 1)

private:
    uint64_t state_;
};

}  // namespace sfxgen
