/*
 * Turns a frame rate into a schedule on the steady clock: EndFrame sleeps until the due time if
 * asked, then returns the measured gap since its last call.
 */
#include "engine/platform/FramePacer.h"

#include <thread>

namespace engine {

double FramePacer::EndFrame(int framesPerSecond, bool sleep) {
    const bool paced = framesPerSecond > 0;
    const std::chrono::duration<double> period(paced ? 1.0 / framesPerSecond : 1.0 / 60.0);
    const auto step = std::chrono::duration_cast<Clock::duration>(period);
    Clock::time_point now = Clock::now();
    if (!mStarted) {
        mStarted = true;
        mLastEnd = now;
        mNextDue = now + step;
        return period.count();
    }
    if (sleep && paced && now < mNextDue) {
        std::this_thread::sleep_until(mNextDue);
        now = Clock::now();
    }
    const std::chrono::duration<double> elapsed = now - mLastEnd;
    mLastEnd = now;
    // Steps from the due time, not from now, so small oversleeps do not add up: at 50 frames a
    // second, waking at 21 ms still makes 40 ms the next due time.
    mNextDue += step;
    // Late by more than a frame: start the schedule again from now.
    if (mNextDue < now) mNextDue = now + step;
    return elapsed.count();
}

}  // namespace engine
