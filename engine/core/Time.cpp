/*
 * Holds the frame clock in one function-local static that BeginFrame advances and the getters
 * read. BeginFrame has to run once per frame, before anything that reads the deltas.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

namespace {
struct TimeState {
    float delta = 0.0f;
    float unscaledDelta = 0.0f;
    double elapsed = 0.0;
    double unscaledElapsed = 0.0;
    float scale = 1.0f;
    // Starts at -1 so that the first BeginFrame brings it to 0; FrameCount shows 0 before then.
    long long frameCount = -1;
};

TimeState& State() {
    static TimeState state;
    return state;
}
}  // namespace

float Time::DeltaTime() { return State().delta; }
float Time::UnscaledDeltaTime() { return State().unscaledDelta; }
double Time::ElapsedTime() { return State().elapsed; }
double Time::UnscaledElapsedTime() { return State().unscaledElapsed; }
float Time::TimeScale() { return State().scale; }
void Time::SetTimeScale(float scale) { State().scale = std::max(0.0f, scale); }
long long Time::FrameCount() { return std::max(0LL, State().frameCount); }

void Time::Reset() { State() = TimeState{}; }

void Time::BeginFrame(double unscaledSeconds) {
    TimeState& s = State();
    // With a scale of 0.5, a 2 s stall gives an unscaled delta of 1/3 and a scaled one of 1/6.
    float dt = std::clamp(static_cast<float>(unscaledSeconds), 0.0f, MaximumDeltaTime());
    s.unscaledDelta = dt;
    s.delta = dt * s.scale;
    s.unscaledElapsed += dt;
    s.elapsed += s.delta;
    ++s.frameCount;
}

}  // namespace engine
