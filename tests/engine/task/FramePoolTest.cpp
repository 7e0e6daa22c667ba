// Under AddressSanitizer the frame pool fences off what it holds (freed frames, and the part of a
// frame's size class the frame does not use) and catches a frame freed twice.
#include "engine/task/FramePool.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AddressSanitizer.h"
#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/task/Awaitables.h"
#include "engine/task/Task.h"
#include "engine/task/TaskScheduler.h"

namespace {
using engine::FramePool;
using engine::IsMemoryPoisoned;

// Which of these byte offsets into `block` are poisoned.
std::vector<bool> Poisoned(const void* block, std::initializer_list<std::size_t> offsets) {
    std::vector<bool> poisoned;
    for (std::size_t offset : offsets) poisoned.push_back(IsMemoryPoisoned(static_cast<const char*>(block) + offset));
    return poisoned;
}

TEST(FramePool, FreedFrameStaysPoisonedUntilItIsHandedOutAgain) {
    if (!engine::kAddressSanitizer) GTEST_SKIP() << "built without AddressSanitizer";
    // 200 and 230 bytes share the 256-byte class.
    void* frame = FramePool::Allocate(200);
    EXPECT_EQ(Poisoned(frame, {0, 8, 199, 200, 255}), (std::vector<bool>{false, false, false, true, true}));

    FramePool::Free(frame, 200);
    EXPECT_EQ(Poisoned(frame, {0, 8, 199, 200, 255}), (std::vector<bool>{true, true, true, true, true}));

    void* again = FramePool::Allocate(230);
    ASSERT_EQ(again, frame);  // the pool hands back the frame freed last
    EXPECT_EQ(Poisoned(again, {0, 8, 199, 229, 230}), (std::vector<bool>{false, false, false, false, true}));
    FramePool::Free(again, 230);
}

TEST(FramePool, FreeingAFrameTwiceIsReportedAndLeavesThePoolSound) {
    if (!engine::kAddressSanitizer) GTEST_SKIP() << "built without AddressSanitizer";
    std::string message;
    auto previous = engine::SetAssertHandler(
        [&](std::string_view, std::string_view m, std::string_view, int) { message = std::string(m); });
    void* frame = FramePool::Allocate(100);
    FramePool::Free(frame, 100);
    FramePool::Free(frame, 100);
    engine::SetAssertHandler(previous);
    EXPECT_NE(message.find("free each coroutine frame once"), std::string::npos);
    // Listed once: the next two frames of its class are different blocks.
    void* first = FramePool::Allocate(100);
    void* second = FramePool::Allocate(100);
    EXPECT_EQ(first, frame);
    EXPECT_NE(second, frame);
    FramePool::Free(second, 100);
    FramePool::Free(first, 100);
}

engine::Task HoldOneFrame(const int** counter) {
    int count = 0;  // lives in the frame: it is used across the suspension
    *counter = &count;
    co_await engine::NextFrame();
    ++count;
}

TEST(FramePool, FrameOfAnEndedTaskIsPoisoned) {
    if (!engine::kAddressSanitizer) GTEST_SKIP() << "built without AddressSanitizer";
    engine::Engine e;
    engine::TaskScheduler::Install(e);
    const int* counter = nullptr;
    engine::TaskHandle task = engine::StartTask(nullptr, HoldOneFrame(&counter));
    ASSERT_NE(counter, nullptr);
    EXPECT_FALSE(IsMemoryPoisoned(counter));
    e.Step(1.0 / 60.0);
    e.Step(1.0 / 60.0);
    EXPECT_FALSE(task.IsRunning());
    EXPECT_TRUE(IsMemoryPoisoned(counter));
}
}  // namespace
