// A small seeded random generator (SplitMix64): the same seed gives the same pictures and
// sounds on every build, which keeps the generated assets byte-for-byte reproducible.
#pragma once

#include <cstdint>
#include <string_view>

namespace assetgen {

class Rng {
public:
    explicit Rng(uint64_t seed) : state(seed) {}
    // Seeds from a name, so each asset has its own stream whatever order they are made in.
    explicit Rng(std::string_view name) : state(Hash(name)) {}

    uint64_t Next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    float Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }
    // Uniform in [lo, hi).
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
    // Uniform integer in [0, n).
    int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(n)); }

    static uint64_t Hash(std::string_view text) {
        uint64_t h = 1469598103934665603ull;  // FNV-1a
        for (char c : text) h = (h ^ static_cast<uint8_t>(c)) * 1099511628211ull;
        return h;
    }

private:
    uint64_t state;
};

}  // namespace assetgen
