// Stopping tweens: by id, by target, by handle, by the target's destruction, and from callbacks.
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenTestFixture.h"

namespace {
using engine::Ease;
using engine::Sequence;
using engine::Tween;
using engine::Tweens;
using engine::Vector3;
using tweentest::TweenTest;

// A bare component to serve as a tween's target; alpha starts at 1, so a fade to 0 has something
// to change.
struct Probe : engine::Component {
    float alpha = 1.0f;
};

TEST_F(TweenTest, CompleteByIdJumpsToTheEndEvenDuringTheDelay) {
    struct Case {
        float delay;
        int framesBefore;
    };
    // Ten frames are 1/6 s, so the first case is still inside its 0.5 s delay, the second is under
    // way and the third has not been stepped at all.
    for (Case c : {Case{0.5f, 10}, Case{0.0f, 10}, Case{0.0f, 0}}) {
        SCOPED_TRACE("delay " + std::to_string(c.delay) + ", frames " + std::to_string(c.framesBefore));
        engine::Transform& t = NewTransform();
        engine::Transform& other = NewTransform();
        t.SetLocalPosition({0.0f, 1.0f, 0.0f});
        std::vector<std::string> events;
        Tween::LocalMove(t, {4.0f, 1.0f, 0.0f}, 1.0f)
            .SetDelay(c.delay)
            .SetId("jump")
            .OnStart([&] { events.push_back("start"); })
            .OnComplete([&] { events.push_back("complete"); });
        Tween::LocalMove(other, {4.0f, 0.0f, 0.0f}, 1.0f).SetId("stay");
        Frames(c.framesBefore);
        // The count covers only tweens with this id, so "stay" is left out. The end value and both
        // callbacks must be there when the call returns, as no frame runs before the checks; a
        // tween that had not begun still reports its start first.
        EXPECT_EQ(Tweens::Complete("jump"), 1);
        EXPECT_EQ(t.LocalPosition(), Vector3(4.0f, 1.0f, 0.0f));
        EXPECT_EQ(events, (std::vector<std::string>{"start", "complete"}));
        EXPECT_TRUE(Tweens::IsTweening("stay"));
        EXPECT_EQ(Tweens::Complete("jump"), 0);
        Frames(1);
        EXPECT_EQ(events.size(), 2u);
        // Ends "stay", which has most of its second left; otherwise it would still answer to its
        // id in the next pass and hide a failure there.
        Tweens::KillAll();
    }
}

TEST_F(TweenTest, DelayedCallWithIdFiresOnceWhenCompletedById) {
    int calls = 0;
    engine::Tween call = Tweens::DelayedCall(0.3f, [&] { ++calls; }).SetId("CreateInitBlock");
    Frames(5);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Tweens::Complete("CreateInitBlock"), 1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(call.IsActive());
    // Thirty frames are 0.5 s, well past the 0.3 s at which the call would have fired by itself,
    // so a second firing would show.
    Frames(30);
    EXPECT_EQ(calls, 1);

    // Left alone it fires after 0.3 s of game time: on frame 18.
    std::vector<int> firedAt;
    Tweens::DelayedCall(0.3f, [&] { firedAt.push_back(frame); }).SetId(7);
    Frames(30);
    // The fixture has already stepped 5 + 30 = 35 frames when this call is made, and 0.3 s is 18
    // frames of 1/60 s, so it fires on frame 53.
    EXPECT_EQ(firedAt, (std::vector<int>{18 + 35}));
    EXPECT_EQ(Tweens::Complete(7), 0);
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweens) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "with completion" : "without completion");
        engine::Transform& a = NewTransform("a");
        engine::Transform& b = NewTransform("b");
        int completedA = 0;
        int completedB = 0;
        Tween::LocalMove(a, {2.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] { ++completedA; });
        Tween::Scale(a, 3.0f, 1.0f).SetDelay(0.6f).OnComplete([&] { ++completedA; });
        Tween::LocalMove(b, {2.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completedB; });
        // Half a second in, the move of `a` is halfway through its time while its scale still
        // waits out the 0.6 s delay. The kill must count both, hence 2, and without completion the
        // scale must still be one.
        Frames(30);
        const Vector3 heldAt = a.LocalPosition();
        EXPECT_EQ(Tweens::Kill(a, complete), 2);
        // Asks by the scene object although the tweens were made on its transform.
        EXPECT_FALSE(Tweens::IsTweening(&a.Owner()));
        // Gives a tween that had wrongly survived the chance to move `a` away from the expected
        // values.
        Frames(1);
        if (complete) {
            EXPECT_EQ(a.LocalPosition(), Vector3(2.0f, 0.0f, 0.0f));
            EXPECT_EQ(a.LocalScale(), Vector3(3.0f, 3.0f, 3.0f));
            EXPECT_EQ(completedA, 2);
        } else {
            EXPECT_EQ(a.LocalPosition(), heldAt);
            EXPECT_EQ(a.LocalScale(), Vector3::One());
            EXPECT_EQ(completedA, 0);
        }
        // A linear move over 2 units in 60 frames stands at 2 * 31 / 60 = 31/30 after the 30 + 1
        // frames stepped in this pass.
        EXPECT_NEAR(b.LocalPosition().x, 31.0f / 30.0f, 1.0e-5f);  // b goes on
        Frames(30);
        EXPECT_EQ(completedB, 1);
    }
}

TEST_F(TweenTest, HandleKillWithAndWithoutCompletion) {
    float v = 0.0f;
    int completes = 0;
    Tween plain = Tween::Float(0.0f, 1.0f, 1.0f, [&](float x) { v = x; }).OnComplete([&] { ++completes; });
    Frames(10);
    plain.Kill();
    EXPECT_FALSE(plain.IsActive());
    EXPECT_LT(v, 1.0f);
    plain.Kill(true);  // already dead: nothing happens
    EXPECT_EQ(completes, 0);

    Tween completed = Tween::Float(0.0f, 1.0f, 1.0f, [&](float x) { v = x; }).OnComplete([&] { ++completes; });
    Frames(10);
    completed.Kill(true);
    // No frame runs between the kill and this check, so the setter must receive the end value
    // inside Kill itself.
    EXPECT_EQ(v, 1.0f);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, TweenDiesSilentlyWithItsDestroyedTarget) {
    auto* object = engine.GetWorld().CreateObject("doomed");
    Probe* probe = object->AddComponent<Probe>();
    int callbacks = 0;
    auto count = [&] { ++callbacks; };
    Tween move = Tween::Move(object->GetTransform(), {5.0f, 0.0f, 0.0f}, 1.0f).OnUpdate(count).OnComplete(count);
    // With a 2 s delay this tween has not begun when its target goes, which covers the death of a
    // waiting tween; the getter and setter hold a raw pointer to the component.
    Tween fade = Tween::To(probe, [probe] { return probe->alpha; }, [probe](float a) { probe->alpha = a; }, 0.0f, 1.0f)
                     .SetDelay(2.0f)
                     .OnStart(count)
                     .OnComplete(count);
    Tween call = Tweens::DelayedCall(0.5f, count).SetTarget(probe);
    // No handle is kept for the sequence, so its end shows only in the active count and in the
    // silence of the nested tween's callback.
    Sequence::Create().Append(Tween::Scale(object->GetTransform(), 2.0f, 0.5f).OnComplete(count));
    Frames(10);
    engine::Destroy(object);
    Frames(1);  // deleted at the end of this frame
    // The move has been counting its updates up to now, so the count restarts here and must stay
    // at zero.
    callbacks = 0;
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(call.IsActive());
    fade.Complete();  // the handle is dead: nothing is written to the freed component
    // Three seconds outlast every tween made above, the longest being the fade with 2 s of delay
    // and 1 s of run, so a late callback would be counted.
    Frames(180);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// A shortcut given another target (as SetTarget(this) for a callback's sake) still dies with the object
// whose transform it moves, and also with its new target.
TEST_F(TweenTest, RetargetedShortcutDiesWithItsTransformOrItsTarget) {
    auto* keeper = engine.GetWorld().CreateObject("keeper");
    Probe* probe = keeper->AddComponent<Probe>();
    auto* moved = engine.GetWorld().CreateObject("moved");
    engine::Transform& scaled = NewTransform("scaled");
    Tween move = Tween::Move(moved->GetTransform(), {5.0f, 0.0f, 0.0f}, 1.0f).SetTarget(probe);
    // Clearing the target must not cut the tie to the transform the tween writes to.
    Tween lift = Tween::LocalMoveY(moved->GetTransform(), 3.0f, 1.0f).SetTarget(nullptr);
    Tween scale = Tween::Scale(scaled, 2.0f, 1.0f).SetTarget(probe);
    Frames(10);

    engine::Destroy(moved);
    Frames(2);  // the moved transform is freed at the end of the first
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(lift.IsActive());
    EXPECT_TRUE(scale.IsActive());

    engine::Destroy(keeper);
    Frames(1);
    // Read after the frame that deletes the keeper. Only about 13 of the tween's 60 frames have
    // passed, so a scale tween still alive would change this value in the next ten.
    const Vector3 scaleThen = scaled.LocalScale();
    Frames(10);
    EXPECT_FALSE(scale.IsActive());
    EXPECT_EQ(scaled.LocalScale(), scaleThen);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, KillingFromInsideCallbacksIsSafe) {
    engine::Transform& t = NewTransform();
    std::vector<std::string> events;
    // Builds a callback that appends a fixed text; it holds `events` by reference, so the list has
    // to outlive the tweens.
    auto log = [&](const char* what) { return [&events, what] { events.push_back(what); }; };

    // A tween killing another and itself from OnUpdate, before either could complete.
    Tween victim = Tween::Float(0.0f, 1.0f, 0.5f, nullptr).OnComplete(log("victim complete"));
    // Declared before it is assigned because the update callback captures the handle by reference
    // and must find it filled in when it runs.
    Tween killer;
    killer = Tween::Float(0.0f, 1.0f, 0.5f, nullptr).OnUpdate([&] {
        victim.Kill();
        killer.Kill(true);  // completes from inside its own update: once only
    }).OnComplete(log("killer complete"));

    // Completing by target from an OnComplete reaches the target's other tweens, not the caller.
    Tween::LocalMove(t, {1.0f, 0.0f, 0.0f}, 0.1f).OnComplete([&] {
        events.push_back("first complete");
        Tweens::Kill(t, true);
    });
    // Left alone this would end at frame 60; the first move completes it at about frame 6, which
    // is why it comes before "chain 1" in the log.
    Tween::Scale(t, 2.0f, 1.0f).OnComplete(log("scale complete"));

    // Completing by id from the OnComplete of a tween with the same id (nested completion).
    Tween::Float(0.0f, 1.0f, 0.2f, nullptr).SetId("chain").OnComplete([&] {
        events.push_back("chain 1");
        Tweens::Complete("chain");
    });
    // Runs for 2 s, or 120 frames, but only 60 are stepped, so "chain 2" can appear only through
    // the nested Complete.
    Tween::Float(0.0f, 1.0f, 2.0f, nullptr).SetId("chain").OnComplete(log("chain 2"));

    Frames(60);
    // The order follows the time of each trigger: the killer in its first update, the move at 0.1
    // s, the chain at 0.2 s. "victim complete" must be missing, since a plain kill reports
    // nothing.
    EXPECT_EQ(events, (std::vector<std::string>{"killer complete", "first complete", "scale complete", "chain 1",
                                                "chain 2"}));
    EXPECT_EQ(t.LocalScale(), Vector3(2.0f, 2.0f, 2.0f));
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, CounterWithoutTargetLivesUntilKilledById) {
    int updates = 0;
    // With a length of 1000 s it cannot end by itself here, and it has no target to die with; the
    // setter runs once a frame, which makes 120 updates in 120 frames.
    Tween counter = Tween::Float(0.0f, 100.0f, 1000.0f, [&](float) { ++updates; }).SetId("counter");
    Frames(120);
    EXPECT_EQ(updates, 120);
    EXPECT_EQ(Tweens::KillById("counter"), 1);
    Frames(10);
    EXPECT_EQ(updates, 120);
    EXPECT_FALSE(counter.IsActive());
}

TEST_F(TweenTest, StaleHandleNeverControlsARecycledRecord) {
    Tween old = Tween::Float(0.0f, 1.0f, 0.1f, nullptr);
    Frames(10);
    EXPECT_FALSE(old.IsActive());
    float v = 0.0f;
    Tween fresh = Tween::Float(0.0f, 1.0f, 1.0f, [&](float x) { v = x; });
    // Asserted, because without a shared index the calls below would prove nothing about reuse.
    ASSERT_EQ(fresh.Handle().index, old.Handle().index);  // the record was reused
    old.Kill();
    // Were the old handle to reach the new record, the kill would stop it or the delay would hold
    // it back, and `v` could not be 1 after 60 frames.
    old.SetDelay(5.0f);
    Frames(60);
    EXPECT_EQ(v, 1.0f);
}

}  // namespace
