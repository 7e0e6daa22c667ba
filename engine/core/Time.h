#pragma once
// Frame time. Scaled time stops when the time scale is 0 (pop-ups hold it there); unscaled time
// always runs. Seconds throughout. Read by game code through these statics; the frame loop writes.
namespace engine {

class Time {
public:
    // Scaled seconds of the current frame.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    // Scaled seconds since the loop started.
    static double ElapsedTime();
    static double UnscaledElapsedTime();
    static float TimeScale();
    // Negative scales are taken as 0.
    static void SetTimeScale(float scale);
    // Frames completed before the current one (0 during the first).
    static long long FrameCount();
    // Physics steps are always this long, in scaled seconds.
    static constexpr float FixedDeltaTime() { return 1.0f / 60.0f; }
    // A frame longer than this (a debugger pause, a slow load) is counted as this long.
    static constexpr float MaximumDeltaTime() { return 1.0f / 3.0f; }

    // For the frame loop.
    static void Reset();
    static void BeginFrame(double unscaledSeconds);
};

}  // namespace engine
