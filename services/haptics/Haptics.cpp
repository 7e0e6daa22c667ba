/*
 * Keeps all haptics state in one static object that the methods reach through State(). Play
 * records a request before it looks for an output, so Requests and Count work with nothing
 * installed. The ring holds only the latest requests, while the two counters run on until
 * ClearRequests, which leaves the driver and the hook in place.
 */
#include "services/haptics/Haptics.h"

#include <array>
#include <utility>

namespace services {

namespace {

struct HapticsState {
    HapticDriver* driver = nullptr;
    Haptics::RumbleHook rumble;
    // A fixed ring of the latest requests: recording one allocates nothing, however long the game.
    std::array<HapticType, Haptics::kKeptRequests> requests{};
    // The slot the next request is written to; `kept` grows with it but stops at the ring's size.
    std::size_t next = 0;
    std::size_t kept = 0;
    std::size_t lightCount = 0;
    std::size_t mediumCount = 0;
};

HapticsState& State() {
    static HapticsState state;
    return state;
}

}  // namespace

void Haptics::Play(HapticType type) {
    HapticsState& state = State();
    state.requests[state.next] = type;
    state.next = (state.next + 1) % kKeptRequests;
    if (state.kept < kKeptRequests) ++state.kept;
    ++(type == HapticType::ImpactLight ? state.lightCount : state.mediumCount);

    if (state.driver != nullptr) {
        state.driver->Impact(type);
        return;
    }
    if (state.rumble) {
        const RumbleShape& shape = type == HapticType::ImpactLight ? kLightRumble : kMediumRumble;
        state.rumble(shape.lowFrequency, shape.highFrequency, shape.durationMs);
    }
}

void Haptics::SetDriver(HapticDriver* driver) { State().driver = driver; }
void Haptics::SetRumbleHook(RumbleHook hook) { State().rumble = std::move(hook); }

std::vector<HapticType> Haptics::Requests() {
    const HapticsState& state = State();
    std::vector<HapticType> out;
    out.reserve(state.kept);
    // The oldest kept request. Adding the size before subtracting keeps the unsigned value from
    // wrapping below zero: after 3 requests this is (3 + 256 - 3) % 256 = 0, after 300 it is (44 +
    // 256 - 256) % 256 = 44.
    std::size_t first = (state.next + kKeptRequests - state.kept) % kKeptRequests;
    for (std::size_t i = 0; i < state.kept; ++i) out.push_back(state.requests[(first + i) % kKeptRequests]);
    return out;
}

std::size_t Haptics::Count(HapticType type) {
    return type == HapticType::ImpactLight ? State().lightCount : State().mediumCount;
}

void Haptics::ClearRequests() {
    HapticsState& state = State();
    state.next = 0;
    state.kept = 0;
    state.lightCount = 0;
    state.mediumCount = 0;
}

}  // namespace services
