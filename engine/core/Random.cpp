/*
 * Draws numbers from one shared generator that starts from a fixed seed; integer draws can be
 * diverted to a caller's source, float draws cannot.
 */
#include "engine/core/Random.h"

#include <random>
#include <utility>

namespace engine {

namespace {
struct RandomState {
    std::mt19937_64 generator{0x7a72u};
    Random::IntSource intSource;
};

RandomState& State() {
    static RandomState state;
    return state;
}
}  // namespace

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    RandomState& s = State();
    if (s.intSource) return s.intSource(lo, hi);
    // The distribution includes both ends, so hi - 1 keeps hi out: Range(0, 3) gives 0, 1 or 2.
    return std::uniform_int_distribution<int>(lo, hi - 1)(s.generator);
}

float Random::Range(float lo, float hi) {
    if (hi <= lo) return lo;
    return lo + (hi - lo) * Value();
}

float Random::Value() {
    return static_cast<float>(std::uniform_real_distribution<double>(0.0, 1.0)(State().generator));
}

void Random::Seed(std::uint64_t seed) { State().generator.seed(seed); }

void Random::SetIntSource(IntSource source) { State().intSource = std::move(source); }

}  // namespace engine
