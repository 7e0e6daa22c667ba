// Sequences: exact timing however the frames fall, item order, joins, nesting, control.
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

TEST_F(TweenTest, SequenceCompletesExactlyAtTheSumOfItsItems) {
    struct Case {
        double frameSeconds;
        int completeFrame;  // 0.3 + 0.2 + 0.5 = 1.0 s
    };
    // The frame lengths differ in how they meet the item ends at 0.3, 0.5 and 1.0 s. Frames of 0.1
    // s land on each of them, while a 0.25 s frame steps over 0.3 s, so the time left over must
    // carry into the next item. In all cases the frames add up to 1 s, and rounding in that sum
    // must not move the completion by a frame.
    for (Case c : {Case{1.0 / 60.0, 60}, Case{0.02, 50}, Case{0.1, 10}, Case{0.25, 4}, Case{1.0 / 30.0, 30}}) {
        SCOPED_TRACE("frame " + std::to_string(c.frameSeconds));
        engine::Transform& t = NewTransform();
        // The fixture's frame counter runs on from case to case, so it is set back here to make
        // completedAt comparable with completeFrame.
        frame = 0;
        int completedAt = 0;
        Sequence::Create()
            .Append(Tween::LocalMove(t, {1.0f, 0.0f, 0.0f}, 0.3f))
            .AppendInterval(0.2f)
            .Append(Tween::LocalMove(t, {1.0f, 2.0f, 0.0f}, 0.5f))
            .OnComplete([&] { completedAt = frame; });
        // Stopping one frame short shows that the sequence does not end early; the single frame
        // after it shows that it does not end late.
        Frames(c.completeFrame - 1, c.frameSeconds);
        EXPECT_EQ(completedAt, 0);
        EXPECT_NE(t.LocalPosition(), Vector3(1.0f, 2.0f, 0.0f));
        Frames(1, c.frameSeconds);
        EXPECT_EQ(completedAt, c.completeFrame);
        EXPECT_EQ(t.LocalPosition(), Vector3(1.0f, 2.0f, 0.0f));
        EXPECT_EQ(Tweens::ActiveCount(), 0);
    }
}

TEST_F(TweenTest, SequenceRunsItemsInTimelineOrderWithinAFrame) {
    engine::Transform& t = NewTransform();
    std::vector<std::string> events;
    // The returned callback reads the frame number when it runs, not when it is made. It copies
    // the text, because the parameter is gone by then, but refers to events, which lives as long
    // as the test.
    auto log = [&](std::string what) { return [this, &events, what] { events.push_back(what + "@" + std::to_string(frame)); }; };
    // On the timeline a runs from 0 to 0.5 s, b joins it from 0 to 0.25 s, the call sits at 0.5 s,
    // c moves from 0.75 to 1.0 s, and the inserted callback sits at 0.1 s although it is added
    // last. Frame 1 ends at 0.2 s and so covers both starts and the insertion; frame 3 ends at 0.6
    // s and covers the end of a and then the call.
    Sequence::Create()
        .Append(Tween::LocalMove(t, {1.0f, 0.0f, 0.0f}, 0.5f).OnStart(log("a start")).OnComplete(log("a done")))
        .Join(Tween::Scale(t, 2.0f, 0.25f).OnComplete(log("b done")))
        .AppendCallback(log("call"))
        .Append(Tween::LocalMoveY(t, 3.0f, 0.25f).SetDelay(0.25f).OnStart(log("c start")).OnComplete(log("c done")))
        .InsertCallback(0.1f, log("inserted"))
        .OnStart(log("seq start"))
        .OnComplete(log("seq done"));
    Frames(5, 0.2);
    // The 0.2 s frames land at 0.2 0.4 0.6 0.8 1.0: c waits 0.25 s after a, then takes 0.25 s.
    EXPECT_EQ(events, (std::vector<std::string>{"seq start@1", "a start@1", "inserted@1", "b done@2", "a done@3",
                                                "call@3", "c start@4", "c done@5", "seq done@5"}));
    EXPECT_EQ(t.LocalPosition(), Vector3(1.0f, 3.0f, 0.0f));
    EXPECT_EQ(t.LocalScale(), Vector3(2.0f, 2.0f, 2.0f));
}

TEST_F(TweenTest, TweenInASequenceReadsItsStartWhenReached) {
    engine::Transform& t = NewTransform();
    Sequence::Create().AppendInterval(0.5f).Append(Tween::LocalMoveX(t, 10.0f, 1.0f).SetEase(Ease::Linear));
    Frames(15);
    // Written at 0.25 s, while the interval is still running. The move begins at 0.5 s and must
    // take x = 6 as its start, so halfway to 10 it stands at 8. A start read at creation would
    // give 5.
    t.SetLocalPosition({6.0f, 0.0f, 0.0f});
    Frames(45);  // 0.5 s into the move
    EXPECT_NEAR(t.LocalPosition().x, 8.0f, 1.0e-4f);
}

TEST_F(TweenTest, NestedSequencesAndRealTime) {
    engine::Transform& t = NewTransform();
    int inner = 0;
    int outer = 0;
    Sequence nested = Sequence::Create()
                          .Append(Tween::LocalMoveX(t, 1.0f, 0.25f))
                          .AppendCallback([&] { ++inner; })
                          .Append(Tween::LocalMoveX(t, 2.0f, 0.25f));
    // The nested sequence fills 0.5 to 1.0 s of the outer one and the last move 1.0 to 1.5 s. The
    // inner callback is therefore due at 0.75 s, on frame 45, and the outer completion at 1.5 s,
    // on frame 90.
    Sequence::Create()
        .AppendInterval(0.5f)
        .Append(nested)
        .Append(Tween::LocalMoveX(t, 3.0f, 0.5f))
        .SetUpdate(true)
        .OnComplete([&] { ++outer; });
    // Game time stands still from here on, so progress has to come from SetUpdate(true). It is set
    // on the outer sequence alone, and the nested one must follow it.
    engine::Time::SetTimeScale(0.0f);
    Frames(44);
    EXPECT_EQ(inner, 0);
    Frames(1);  // 0.5 s interval + 0.25 s into the nested sequence
    EXPECT_EQ(inner, 1);
    Frames(44);
    EXPECT_EQ(outer, 0);
    Frames(1);
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(t.LocalPosition().x, 3.0f);
}

TEST_F(TweenTest, CompletingASequenceByIdRunsEverythingLeftInOrder) {
    engine::Transform& t = NewTransform();
    std::vector<std::string> events;
    Sequence::Create()
        .Append(Tween::LocalMoveX(t, 1.0f, 0.5f).OnComplete([&] { events.push_back("first"); }))
        .AppendCallback([&] { events.push_back("call"); })
        .Append(Tween::Scale(t, 4.0f, 0.5f).OnStart([&] { events.push_back("second start"); }))
        .SetDelay(1.0f)
        .SetId("intro")
        .OnComplete([&] { events.push_back("done"); });
    // Ten frames are about 0.17 s, still inside the 1 s delay, so none of the items has started
    // when Complete is called.
    Frames(10);
    // The result is 1 because the sequence carries the id and counts as one; its items are not
    // counted. They are still run in timeline order before the call returns, including the start
    // callback of the second tween.
    EXPECT_EQ(Tweens::Complete("intro"), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"first", "call", "second start", "done"}));
    EXPECT_EQ(t.LocalPosition().x, 1.0f);
    EXPECT_EQ(t.LocalScale(), Vector3(4.0f, 4.0f, 4.0f));
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, SequenceGoesOnWhenAnItemsTargetIsDestroyed) {
    auto* doomed = engine.GetWorld().CreateObject("doomed");
    engine::Transform& survivor = NewTransform("survivor");
    int doomedCalls = 0;
    int completedAt = 0;
    Sequence::Create()
        .Append(Tween::Move(doomed->GetTransform(), {1.0f, 0.0f, 0.0f}, 0.5f).OnComplete([&] { ++doomedCalls; }))
        .Append(Tween::Move(survivor, {0.0f, 1.0f, 0.0f}, 0.5f))
        .OnComplete([&] { completedAt = frame; });
    Frames(10);
    // The first item is about 0.17 s into its 0.5 s when its target goes. It keeps its place on
    // the timeline: the second move still starts at 0.5 s, and the whole ends on frame 60 rather
    // than sooner. Its own completion callback must not run.
    engine::Destroy(doomed);
    Frames(60);
    EXPECT_EQ(doomedCalls, 0);
    EXPECT_EQ(completedAt, 60);
    EXPECT_EQ(survivor.Position(), Vector3(0.0f, 1.0f, 0.0f));
}

TEST_F(TweenTest, KillingASequenceFromItsOwnCallbackStopsTheRest) {
    engine::Transform& t = NewTransform();
    int laterCalls = 0;
    // The handle is declared before it is filled so that the callback can capture it by reference.
    // The assignment is done before the first frame runs, so the callback finds the finished
    // sequence in it.
    Sequence seq;
    seq = Sequence::Create()
              .Append(Tween::LocalMoveX(t, 1.0f, 0.1f))
              .AppendCallback([&] { seq.Kill(); })
              .Append(Tween::LocalMoveX(t, 5.0f, 0.1f).OnStart([&] { ++laterCalls; }))
              .AppendCallback([&] { ++laterCalls; })
              .OnComplete([&] { ++laterCalls; });
    // Both 0.1 s moves are due within this one 0.2 s frame, so the kill arrives while the sequence
    // is being advanced. The items after it must be dropped although their time has come, which
    // leaves x at 1 and not at 5.
    Frames(30, 0.2);  // one frame covers the whole sequence
    EXPECT_EQ(laterCalls, 0);
    EXPECT_EQ(t.LocalPosition().x, 1.0f);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

}  // namespace
