#pragma once
// Keeps a steady frame rate by sleeping, and measures each frame's real length. Frames are due at fixed
// intervals from the first; a frame that runs late moves the schedule instead of making the next ones
// hurry to catch up.
#include <chrono>

namespace engine {

class FramePacer {
public:
    // Call once per frame, after presenting. With `sleep`, first waits until the frame is due at
    // `framesPerSecond` (0 or less: never waits). Returns the seconds since the previous call; the first call
    // returns one frame's length at that rate (1/60 s for a rate of 0 or less).
    double EndFrame(int framesPerSecond, bool sleep);

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point mLastEnd;
    Clock::time_point mNextDue;
    bool mStarted = false;
};

}  // namespace engine
