#pragma once
// The engine's uniform random source. Everything random in the game draws from here or from a
// source handed to it, so tests can seed it or replace it with a scripted sequence of draws.
#include <cstdint>
#include <functional>

namespace engine {

class Random {
public:
    // An integer in [lo, hi): lo included, hi excluded; lo when hi <= lo.
    static int Range(int lo, int hi);
    // A float in [lo, hi].
    static float Range(float lo, float hi);
    // A float in [0, 1].
    static float Value();

    static void Seed(std::uint64_t seed);

    // Replaces the integer draw (for tests walking every outcome); empty restores the generator.
    using IntSource = std::function<int(int lo, int hi)>;
    static void SetIntSource(IntSource source);
};

}  // namespace engine
