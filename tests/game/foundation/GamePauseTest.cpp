// The game's time stands still while any reason holds it; letting go of one reason never restarts time
// another still holds.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "game/foundation/GamePause.h"

namespace game {
namespace {

// Replays short scripts of holds and releases against the game's pause state and checks the time
// scale after every step. Hold and Release build the steps, so a row reads as a sequence of events
// with the scale expected after each. The pause state is shared by the whole process, which is why
// it is reset around the rows. Reasons are a set, not a count: a repeated hold needs one release,
// and releasing a reason that is not held changes nothing.
struct Step {
    bool hold;
    PauseReason reason;
    float scaleAfter;
};

Step Hold(PauseReason reason, float scaleAfter) { return {true, reason, scaleAfter}; }
Step Release(PauseReason reason, float scaleAfter) { return {false, reason, scaleAfter}; }

TEST(GamePause, TimeRunsOnlyWhenNoReasonHoldsIt) {
    using R = PauseReason;
    struct Row {
        const char* what;
        std::vector<Step> steps;
    };
    const Row rows[] = {
        {"a pop-up alone", {Hold(R::Popup, 0), Release(R::Popup, 1)}},
        {"an ad ends while a pop-up shows",
         {Hold(R::Popup, 0), Hold(R::Ad, 0), Release(R::Ad, 0), Release(R::Popup, 1)}},
        {"the pop-up closes while the ad is up",
         {Hold(R::Popup, 0), Hold(R::Ad, 0), Release(R::Popup, 0), Release(R::Ad, 1)}},
        {"back from the background while an ad shows",
         {Hold(R::Ad, 0), Hold(R::Background, 0), Release(R::Background, 0), Release(R::Ad, 1)}},
        {"the overlay hides under a pop-up",
         {Hold(R::StatusOverlay, 0), Hold(R::Popup, 0), Release(R::StatusOverlay, 0), Release(R::Popup, 1)}},
        {"holding twice is holding once", {Hold(R::Ad, 0), Hold(R::Ad, 0), Release(R::Ad, 1)}},
        {"letting go of what nobody holds", {Release(R::Ad, 1), Hold(R::Popup, 0), Release(R::Background, 0)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Rows must not inherit reasons from each other; the last one, for instance, ends with the
        // pop-up still holding time.
        GamePause::Reset();
        ASSERT_EQ(engine::Time::TimeScale(), 1.0f);
        for (const Step& step : row.steps) {
            if (step.hold) {
                GamePause::Hold(step.reason);
            } else {
                GamePause::Release(step.reason);
            }
            EXPECT_EQ(engine::Time::TimeScale(), step.scaleAfter);
            // The flag and the time scale must agree after every step, not just at the end of a
            // row.
            EXPECT_EQ(GamePause::IsPaused(), step.scaleAfter == 0.0f);
        }
    }
    // The last row leaves time stopped, so this sets it running again for tests that follow in the
    // same process.
    GamePause::Reset();
}

}  // namespace
}  // namespace game
