/*
 * Recycles coroutine frames through per-thread free lists, one for each 64-byte size class; the
 * size passed on freeing must equal the one allocated, since it selects the list.
 */
#include "engine/task/FramePool.h"

#include <array>
#include <new>

namespace engine {

namespace {
// 64-byte classes up to 4 KB cover the game's routines (a few hundred bytes each).
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 64;

// The link overwrites the start of the freed frame, so a list needs no memory of its own.
struct FreeBlock {
    FreeBlock* next;
};

struct Lists {
    std::array<FreeBlock*, kClasses> heads{};
    ~Lists() {
        for (FreeBlock*& head : heads) {
            while (head) {
                FreeBlock* next = head->next;
                ::operator delete(static_cast<void*>(head));
                head = next;
            }
        }
    }
};

Lists& ThreadLists() {
    thread_local Lists lists;
    return lists;
}

// 1 to 64 bytes give class 0, 65 gives 1 and 4096 gives 63; 0 wraps to a huge value and so goes to
// the heap.
std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }
}  // namespace

void* FramePool::Allocate(std::size_t size) {
    std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    FreeBlock*& head = ThreadLists().heads[c];
    if (head) {
        FreeBlock* block = head;
        head = block->next;
        return block;
    }
    // The full class size, so a 200-byte frame gets 256 bytes and can later serve a 250-byte one.
    return ::operator new((c + 1) * kGranule);
}

void FramePool::Free(void* block, std::size_t size) noexcept {
    if (block == nullptr) return;
    std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(block);
        return;
    }
    auto* free = static_cast<FreeBlock*>(block);
    FreeBlock*& head = ThreadLists().heads[c];
    free->next = head;
    head = free;
}

}  // namespace engine
