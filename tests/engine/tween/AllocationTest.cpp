// After warm-up, a frame of 500 tweens allocates nothing, and finished records are reused.
#include <cstdlib>
#include <new>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenTestFixture.h"

namespace {
// Counted only between frame hooks placed around the tween phase.
bool sCounting = false;
// Total of counted requests; it keeps growing across frames until the test sets it back to zero.
long sAllocations = 0;
}  // namespace

// Replacing the global operator new sends the whole test binary's ordinary heap requests through
// here, so the count covers the engine and the standard library too. A size of zero becomes 1
// because malloc(0) may return null, which would then be thrown as bad_alloc.
void* operator new(std::size_t size) {
    if (sCounting) ++sAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The array form forwards to the single form, so an array request is counted once.
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {
using engine::Ease;
using engine::Tween;
using engine::Vector3;
using tweentest::TweenTest;

TEST_F(TweenTest, FiveHundredTweensAllocateNothingPerFrame) {
    engine.AddHook(engine::FramePhase::Tasks, [] { sCounting = true; });
    engine.AddHook(engine::FramePhase::LateUpdate, [] { sCounting = false; });
    auto spawn = [&] {
        for (int i = 0; i < 500; ++i) {
            engine::Transform& t = NewTransform();
            // Durations run from 0.2 s (i % 40 == 0) to 0.59 s (i % 40 == 39). Even with the 0.1 s
            // delay or the 0.05 s interval added, each tween ends well within the 120 frames, or 2
            // s, that follow a spawn.
            float d = 0.2f + 0.01f * static_cast<float>(i % 40);
            switch (i % 5) {
                case 0: Tween::Move(t, {1.0f, 2.0f, 3.0f}, d).SetEase(Ease::OutBounce); break;
                case 1: Tween::Scale(t, 2.0f, d).SetDelay(0.1f).OnComplete([] {}); break;
                case 2: engine::Tweens::DelayedCall(d, [] {}).SetId("call"); break;
                case 3:
                    engine::Sequence::Create()
                        .Append(Tween::LocalMoveY(t, 1.0f, d * 0.5f))
                        .AppendInterval(0.05f)
                        .Append(Tween::LocalMoveY(t, 0.0f, d * 0.5f));
                    break;
                default: Tween::Float(0.0f, 1.0f, d, [](float) {}).SetEase([](float x) { return x * x; }); break;
            }
        }
    };
    // The first batch is the warm-up: it brings the pool to the size that 500 tweens of this mix
    // need. The second, identical batch must then fit in the same records.
    spawn();
    Frames(120);
    ASSERT_EQ(engine::Tweens::ActiveCount(), 0);
    const int warmPool = manager.PoolSize();

    spawn();
    Frames(1);
    // The reset comes after one frame of the second batch, so that frame is left out of the count.
    // The spawning is left out too, as the LateUpdate hook has switched counting off by then.
    sAllocations = 0;
    Frames(120);
    EXPECT_EQ(sAllocations, 0);
    EXPECT_EQ(manager.PoolSize(), warmPool);

    // The counter does see allocations.
    sCounting = true;
    // A hundred characters do not fit the small-string buffer of the usual standard libraries, so
    // this must reach operator new. Without this check, a counter that never moved would also pass
    // the zero test above.
    std::string longText(100, 'x');
    sCounting = false;
    EXPECT_GT(sAllocations, 0);
    EXPECT_EQ(engine::Tweens::ActiveCount(), 0);
}

}  // namespace
