// Penner's equations against values worked out by hand, at the ends, the middle and inside each
// piece of the piecewise eases.
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

namespace {
using engine::Ease;
using engine::Easing;

// One sample of a curve: the ease, the time put in and the value that must come out.
struct Point {
    Ease ease;
    float t;
    float expected;
};

TEST(Easing, MatchesPennersEquations) {
    // Two entries traced: InOutQuad at 0.25 is 2 * 0.25^2 = 0.125, and OutBounce at 0.5 is 7.5625
    // * (0.5 - 1.5/2.75)^2 + 0.75 = 0.765625. OutBounce changes formula at 1/2.75, 2/2.75 and
    // 2.5/2.75 (about 0.364, 0.727 and 0.909), so 0.25, 0.5, 0.9 and 0.95 take one sample from
    // each of its four pieces.
    const Point points[] = {
        {Ease::Linear, 0.5f, 0.5f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.5f, 0.5f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InSine, 0.5f, 0.29289322f},
        {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutSine, 0.25f, 0.14644661f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::InOutBack, 0.25f, -0.0996818f},
        {Ease::OutBounce, 0.25f, 0.47265625f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.9f, 0.988125f},
        {Ease::OutBounce, 0.95f, 0.98453125f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InBounce, 0.25f, 0.02734375f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
        {Ease::InOutBounce, 0.5f, 0.5f},
        {Ease::InOutBounce, 0.75f, 0.8828125f},
        {Ease::InCirc, 0.5f, 0.13397460f},
        {Ease::OutCirc, 0.5f, 0.86602540f},
        {Ease::InOutCirc, 0.25f, 0.0669873f},
        {Ease::InOutCirc, 0.5f, 0.5f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InOutElastic, 0.5f, 0.5f},
    };
    for (const Point& p : points) {
        // The tolerance leaves room for float rounding and for expected values written to seven or
        // eight digits. The message names the ease by its number, since the loop runs through the
        // whole table in one test.
        EXPECT_NEAR(Easing::Evaluate(p.ease, p.t), p.expected, 2.0e-6f)
            << "ease " << static_cast<int>(p.ease) << " at t=" << p.t;
    }
}

TEST(Easing, EveryEaseRunsFromZeroToOne) {
    // Walking the enum by number relies on Linear being the first value, InOutElastic the last,
    // and no gaps between them. An ease added after InOutElastic would not be visited until this
    // bound is moved.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutElastic); ++e) {
        Ease ease = static_cast<Ease>(e);
        // The ends are compared with a tolerance because a formula may miss 0 or 1 by a rounding
        // error. The clamping checks below can ask for equality, as both sides should evaluate the
        // same clamped time.
        EXPECT_NEAR(Easing::Evaluate(ease, 0.0f), 0.0f, 1.0e-6f) << "ease " << e;
        EXPECT_NEAR(Easing::Evaluate(ease, 1.0f), 1.0f, 1.0e-6f) << "ease " << e;
        // Outside 0..1 the time is clamped.
        EXPECT_EQ(Easing::Evaluate(ease, -0.5f), Easing::Evaluate(ease, 0.0f)) << "ease " << e;
        EXPECT_EQ(Easing::Evaluate(ease, 1.5f), Easing::Evaluate(ease, 1.0f)) << "ease " << e;
    }
}

TEST(Easing, OvershootScalesTheBackEases) {
    // With overshoot 0 the curve is 1 - (1 - t)^3, which gives 1 - 0.125 = 0.875 at the middle.
    EXPECT_NEAR(Easing::Evaluate(Ease::OutBack, 0.5f, 0.0f), 0.875f, 1.0e-6f);  // no overshoot: OutCubic
    // At 0.8 the curve is already above 1: about 1.088 with overshoot 3 against about 1.046 with
    // the default.
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.8f, 3.0f), Easing::Evaluate(Ease::OutBack, 0.8f));
}

}  // namespace
