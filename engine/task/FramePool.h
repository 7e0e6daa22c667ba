#pragma once
// Storage for coroutine frames. Every frame task allocates its frame when the routine is called
// (the game starts one for each score count-up, merge and pop-up); the pool keeps freed frames in
// free lists by size class, so once a game has warmed up, starting a task allocates nothing.
// Lists are per thread (frames are made and freed on the main thread; a frame freed on another
// thread simply joins that thread's list). Frames larger than the largest class go to the heap.
#include <cstddef>

namespace engine {

class FramePool {
public:
    static void* Allocate(std::size_t size);
    static void Free(void* block, std::size_t size) noexcept;
};

}  // namespace engine
