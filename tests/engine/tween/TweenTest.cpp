// Single tweens: reaching the end, timing of delay and callbacks, time scale, settings.
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenTestFixture.h"

namespace {
using engine::Color;
using engine::Ease;
using engine::Time;
using engine::Tween;
using engine::Vector2;
using engine::Vector3;
using tweentest::TweenTest;

TEST_F(TweenTest, MoveWritesExactlyItsEndValueOnTheLastFrame) {
    engine::Transform& t = NewTransform();
    t.SetPosition({1.0f, 0.5f, -3.0f});
    // Values such as 1.1 and 2.3 have no exact float form, so start + (end - start) could miss
    // them by a rounding error. The comparison for equality asks for the end value itself to be
    // written.
    const Vector3 end(1.1f, 2.3f, -3.7f);
    // OutBack runs past the end and comes back, so the last frame has to settle the value from
    // beyond it.
    Tween tween = Tween::Move(t, end, 0.5f).SetEase(Ease::OutBack);
    Frames(29);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_NE(t.Position(), end);
    Frames(1);  // 30 frames of 1/60 s make 0.5 s
    EXPECT_EQ(t.Position(), end);
    EXPECT_FALSE(tween.IsActive());
    Frames(5);
    EXPECT_EQ(t.Position(), end);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    float value = 0.0f;
    Tween::Float(0.0f, 10.0f, 1.0f, [&](float v) { value = v; });
    Frames(30);
    // OutQuad gives 0.75 at half time, so 7.5 out of 10; a linear default would give 5.
    EXPECT_NEAR(value, 7.5f, 1.0e-4f);
}

TEST_F(TweenTest, ShortcutsAndGenericValuesReachTheirEnds) {
    engine::Transform& t = NewTransform();
    auto* holder = engine.GetWorld().CreateObject("holder");
    t.SetLocalPosition({5.0f, 5.0f, 5.0f});
    float f = 1.0f;
    Vector2 v2(1.0f, 1.0f);
    Color c = Color::White();
    // The move and the later MoveY both write the position. MoveY changes y alone, so x = 1 and z
    // = 3 from the move remain in the final (1, 9, 3).
    Tween::LocalMove(t, {1.0f, 2.0f, 3.0f}, 0.2f);
    Tween::Scale(t, 0.5f, 0.3f);
    Tween::MoveY(t, 9.0f, 0.4f).SetDelay(0.2f);  // after the LocalMove has finished
    // Here holder serves as the target only; the animated values are locals of the test, reached
    // through the getter and setter.
    Tween::To(holder, [&] { return f; }, [&](float v) { f = v; }, 4.0f, 0.1f);
    Tween::To(holder, [&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2(-2.0f, 3.0f), 0.1f);
    Tween::To(holder, [&] { return c; }, [&](Color v) { c = v; }, Color(0.2f, 0.4f, 0.6f, 0.0f), 0.1f);
    // The longest of these, MoveY with its delay, ends at 0.6 s or frame 36, so all are done by
    // now.
    Frames(60);
    EXPECT_EQ(t.LocalPosition(), Vector3(1.0f, 9.0f, 3.0f));
    EXPECT_EQ(t.LocalScale(), Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(f, 4.0f);
    EXPECT_EQ(v2, Vector2(-2.0f, 3.0f));
    EXPECT_EQ(c, Color(0.2f, 0.4f, 0.6f, 0.0f));
    EXPECT_EQ(engine::Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, TransformShortcutsWriteTheirOwnSpaceAndAxis) {
    using engine::Transform;
    // One row for each shortcut: how to start it, which property to read back and where that
    // property must end. The lambdas capture nothing, so they convert to plain function pointers.
    struct Case {
        const char* name;
        Tween (*start)(Transform&);
        Vector3 (*read)(const Transform&);
        Vector3 expected;
    };
    // The child sits at local (1, 2, 3) under a parent at (10, 0, 0): world (11, 2, 3).
    const Case cases[] = {
        {"Move", [](Transform& t) { return Tween::Move(t, {20.0f, 5.0f, 6.0f}, 0.5f); },
         [](const Transform& t) { return t.Position(); }, {20.0f, 5.0f, 6.0f}},
        {"MoveX", [](Transform& t) { return Tween::MoveX(t, 20.0f, 0.5f); },
         [](const Transform& t) { return t.Position(); }, {20.0f, 2.0f, 3.0f}},
        {"MoveY", [](Transform& t) { return Tween::MoveY(t, 5.0f, 0.5f); },
         [](const Transform& t) { return t.Position(); }, {11.0f, 5.0f, 3.0f}},
        {"MoveZ", [](Transform& t) { return Tween::MoveZ(t, 6.0f, 0.5f); },
         [](const Transform& t) { return t.Position(); }, {11.0f, 2.0f, 6.0f}},
        {"LocalMove", [](Transform& t) { return Tween::LocalMove(t, {4.0f, 5.0f, 6.0f}, 0.5f); },
         [](const Transform& t) { return t.LocalPosition(); }, {4.0f, 5.0f, 6.0f}},
        {"LocalMoveX", [](Transform& t) { return Tween::LocalMoveX(t, 4.0f, 0.5f); },
         [](const Transform& t) { return t.LocalPosition(); }, {4.0f, 2.0f, 3.0f}},
        {"LocalMoveY", [](Transform& t) { return Tween::LocalMoveY(t, 5.0f, 0.5f); },
         [](const Transform& t) { return t.LocalPosition(); }, {1.0f, 5.0f, 3.0f}},
        {"LocalMoveZ", [](Transform& t) { return Tween::LocalMoveZ(t, 6.0f, 0.5f); },
         [](const Transform& t) { return t.LocalPosition(); }, {1.0f, 2.0f, 6.0f}},
        {"Scale", [](Transform& t) { return Tween::Scale(t, {2.0f, 3.0f, 4.0f}, 0.5f); },
         [](const Transform& t) { return t.LocalScale(); }, {2.0f, 3.0f, 4.0f}},
        {"Rotate", [](Transform& t) { return Tween::Rotate(t, {0.0f, 90.0f, 0.0f}, 0.5f); },
         [](const Transform& t) { return t.EulerAngles(); }, {0.0f, 90.0f, 0.0f}},
        {"LocalRotate", [](Transform& t) { return Tween::LocalRotate(t, {0.0f, 0.0f, 45.0f}, 0.5f); },
         [](const Transform& t) { return t.LocalEulerAngles(); }, {0.0f, 0.0f, 45.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& parent = NewTransform("parent");
        parent.SetPosition({10.0f, 0.0f, 0.0f});
        Transform& child = NewTransform("child");
        child.SetParent(&parent, false);
        // Set after the parenting, so the child stands at the intended local position whatever
        // SetParent did to it.
        child.SetLocalPosition({1.0f, 2.0f, 3.0f});
        // The tolerance allows for rounding where world values pass through the parent and angles
        // through a rotation.
        auto expectNear = [](Vector3 actual, Vector3 expected) {
            EXPECT_NEAR(actual.x, expected.x, 1.0e-3f);
            EXPECT_NEAR(actual.y, expected.y, 1.0e-3f);
            EXPECT_NEAR(actual.z, expected.z, 1.0e-3f);
        };
        // Read with the row's own reader, so the start is in the same space as the expected end.
        const Vector3 before = c.read(child);
        c.start(child).SetEase(Ease::Linear);
        Frames(15);
        // For MoveX this is ((11, 2, 3) + (20, 2, 3)) / 2 = (15.5, 2, 3), so the check also
        // catches a change to the other axes. The rotation rows turn about a single axis, where
        // half the turn is half the angle.
        expectNear(c.read(child), (before + c.expected) * 0.5f);  // halfway, from where it stood
        Frames(15);
        expectNear(c.read(child), c.expected);
    }
}

TEST_F(TweenTest, OneAxisShortcutKeepsWhatOthersWriteToTheOtherAxes) {
    engine::Transform& t = NewTransform();
    Tween::LocalMoveX(t, 4.0f, 0.5f);
    Frames(10);
    // Written in the middle of the tween. If the shortcut wrote back a whole position remembered
    // from its start, y and z would return to 0 on the next frame.
    t.SetLocalPosition({t.LocalPosition().x, 7.0f, -2.0f});
    // With the 10 frames before, this makes 31, one more than the 0.5 s needs.
    Frames(21);
    EXPECT_EQ(t.LocalPosition(), Vector3(4.0f, 7.0f, -2.0f));
}

TEST_F(TweenTest, DelayThenStartThenCompleteAtTheirFrames) {
    engine::Transform& t = NewTransform();
    std::vector<std::string> events;
    Tween::LocalMove(t, {1.0f, 0.0f, 0.0f}, 0.2f)
        .SetDelay(0.1f)
        .OnStart([&] { events.push_back("start@" + std::to_string(frame)); })
        .OnComplete([&] { events.push_back("complete@" + std::to_string(frame)); });
    // Three frames are 0.05 s, half of the delay.
    Frames(3);
    // Moved by someone else during the delay: the tween starts from here, not from where it was made.
    t.SetLocalPosition({0.0f, 7.0f, 0.0f});
    Frames(3);
    EXPECT_NEAR(t.LocalPosition().y, 7.0f, 1.0e-4f);  // just started, at frame 6
    Frames(30);
    // The 0.1 s delay takes 6 frames and the 0.2 s move 12 more, hence 6 and 18.
    EXPECT_EQ(events, (std::vector<std::string>{"start@6", "complete@18"}));
    EXPECT_EQ(t.LocalPosition(), Vector3(1.0f, 0.0f, 0.0f));
}

TEST_F(TweenTest, GameTimeStandsStillAtTimeScaleZeroWhileRealTimeRuns) {
    engine::Transform& game = NewTransform("game");
    engine::Transform& real = NewTransform("real");
    int realCalls = 0;
    Tween::LocalMove(game, {1.0f, 0.0f, 0.0f}, 0.5f);
    Tween::LocalMove(real, {1.0f, 0.0f, 0.0f}, 0.5f).SetUpdate(true);
    engine::Tweens::DelayedCall(0.1f, [&] { ++realCalls; }, true);
    // The three tweens are made before the scale changes, so it has to act on tweens that already
    // exist.
    Time::SetTimeScale(0.0f);
    Frames(30);
    EXPECT_EQ(game.LocalPosition(), Vector3::Zero());
    EXPECT_EQ(real.LocalPosition(), Vector3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(realCalls, 1);
    Time::SetTimeScale(2.0f);
    // At scale 2, 15 frames of 1/60 s make 0.5 s of game time, the full length of the game tween.
    // It had not advanced at all during the 30 frames before.
    Frames(15);
    EXPECT_EQ(game.LocalPosition(), Vector3(1.0f, 0.0f, 0.0f));
}

TEST_F(TweenTest, RelativeFromLoopsAndCustomCurve) {
    float relative = 2.0f;
    float from = 2.0f;
    float yoyo = 0.0f;
    float restart = 0.0f;
    float curved = 0.0f;
    auto* holder = engine.GetWorld().CreateObject("holder");
    // Each helper makes a closure over the caller's variable. Capturing the reference parameter by
    // reference binds to that variable, so the closure stays valid after the helper returns.
    auto get = [](float& v) { return [&v] { return v; }; };
    auto set = [](float& v) { return [&v](float x) { v = x; }; };
    // SetRelative takes 3 as a distance from the start, so the value goes from 2 to 5.
    Tween::To(holder, get(relative), set(relative), 3.0f, 0.5f).SetRelative();
    // From swaps the direction: the tween begins at the given 10 and ends at the 2 the variable
    // held.
    Tween::To(holder, get(from), set(from), 10.0f, 0.5f).From().SetEase(Ease::Linear);
    Tween::To(holder, get(yoyo), set(yoyo), 1.0f, 0.25f).SetLoops(2, engine::LoopType::Yoyo).SetEase(Ease::Linear);
    // After 15 frames, or 0.25 s, 1.25 cycles of 0.2 s have passed, which leaves 0.25 in the
    // second one. The third cycle ends at 0.6 s, on frame 36.
    Tween::To(holder, get(restart), set(restart), 1.0f, 0.2f).SetLoops(3).SetEase(Ease::Linear);
    Tween::To(holder, get(curved), set(curved), 8.0f, 0.5f).SetEase([](float t) { return t * t * t; });
    Frames(15);
    EXPECT_NEAR(from, 6.0f, 1.0e-4f);      // halfway from 10 back to 2
    EXPECT_NEAR(yoyo, 1.0f, 1.0e-4f);      // at the turn
    EXPECT_NEAR(restart, 0.25f, 1.0e-4f);  // second cycle, a quarter in
    EXPECT_NEAR(curved, 1.0f, 1.0e-4f);    // 8 * 0.5^3
    // Now at 0.75 s, past the end of each tween. The yoyo ran up and back down, so it ends at 0,
    // while the restarting tween ends at 1.
    Frames(30);
    EXPECT_EQ(relative, 5.0f);
    EXPECT_EQ(from, 2.0f);
    EXPECT_EQ(yoyo, 0.0f);
    EXPECT_EQ(restart, 1.0f);
    EXPECT_EQ(curved, 8.0f);
}

TEST_F(TweenTest, InfiniteLoopsRunUntilCompleted) {
    float v = 0.0f;
    // A loop count of -1 repeats without end; the 600 frames below cover 100 cycles of 0.1 s.
    Tween loop = Tween::Float(0.0f, 1.0f, 0.1f, [&](float x) { v = x; }).SetLoops(-1, engine::LoopType::Yoyo);
    Frames(600);
    EXPECT_TRUE(loop.IsPlaying());
    loop.Complete();
    EXPECT_FALSE(loop.IsActive());
    // With no last cycle to take the value from, completing leaves the yoyo at its end value of 1,
    // not back at its start.
    EXPECT_EQ(v, 1.0f);
}

TEST_F(TweenTest, RotateTakesTheShortWayRound) {
    engine::Transform& t = NewTransform();
    t.SetLocalEulerAngles({0.0f, 350.0f, 0.0f});
    Tween::LocalRotate(t, {0.0f, 10.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    Frames(30);
    // The short way from 350 to 10 degrees is a 20 degree arc whose middle is 0, where |w| =
    // cos(0) = 1. The long way would pass through 180, where w is 0. The absolute value is needed
    // because a quaternion and its negative are the same rotation.
    EXPECT_NEAR(std::abs(t.LocalRotation().w), 1.0f, 1.0e-5f);  // through 0 degrees, not 180
}

TEST_F(TweenTest, PausedTweenHoldsUntilPlayed) {
    float v = 0.0f;
    Tween tween = Tween::Float(0.0f, 1.0f, 0.5f, [&](float x) { v = x; }).SetEase(Ease::Linear);
    Frames(15);
    tween.Pause();
    const float held = v;
    // These 30 frames are twice what the tween has left, so a pause that did not hold would let it
    // finish here.
    Frames(30);
    EXPECT_EQ(v, held);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    tween.Play();
    // Exactly the other half of the 0.5 s; the paused time must not count towards it, nor may any
    // of the first half be lost.
    Frames(15);
    EXPECT_EQ(v, 1.0f);
}

TEST_F(TweenTest, CreatedDuringTheUpdateStartsNextFrame) {
    std::vector<int> startFrames;
    Tween::Float(0.0f, 1.0f, 0.1f, nullptr).OnComplete([&] {
        // Both are created while the first tween completes on frame 6, in the middle of the
        // update. They must wait for the next update, and so must the delayed call, even though
        // its delay of 0 is already over.
        Tween::Float(0.0f, 1.0f, 0.1f, nullptr).OnStart([&] { startFrames.push_back(frame); });
        engine::Tweens::DelayedCall(0.0f, [&] { startFrames.push_back(frame); });
    });
    Frames(10);
    EXPECT_EQ(startFrames, (std::vector<int>{7, 7}));  // the first completed at frame 6
}

}  // namespace
