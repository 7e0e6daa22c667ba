#include "services/haptics/Haptics.h"

#include <utility>

namespace services {

namespace {

struct HapticsState {
    HapticDriver* driver = nullptr;
    Haptics::RumbleHook rumble;
    std::deque<HapticType> requests;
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
    state.requests.push_back(type);
    if (state.requests.size() > kKeptRequests) state.requests.pop_front();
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

const std::deque<HapticType>& Haptics::Requests() { return State().requests; }

std::size_t Haptics::Count(HapticType type) {
    return type == HapticType::ImpactLight ? State().lightCount : State().mediumCount;
}

void Haptics::ClearRequests() {
    HapticsState& state = State();
    state.requests.clear();
    state.lightCount = 0;
    state.mediumCount = 0;
}

}  // namespace services
