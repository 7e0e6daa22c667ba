#include "engine/task/FramePool.h"

#include <array>
#include <new>

#include "engine/core/AddressSanitizer.h"
#include "engine/core/Assert.h"

namespace engine {

namespace {
// 64-byte classes up to 4 KB cover the game's routines (a few hundred bytes each).
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 64;

// The link overwrites the start of the freed frame, so a list needs no memory of its own.
struct FreeBlock {
    FreeBlock* next;
};

std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }
constexpr std::size_t BytesOf(std::size_t sizeClass) { return (sizeClass + 1) * kGranule; }

// Under AddressSanitizer a block in a free list is poisoned, its link included, so that a frame
// touched after its task ended is reported; a handed-out block is open only up to the size asked
// for, so that an overrun into the rest of its class is reported too.
struct Lists {
    std::array<FreeBlock*, kClasses> heads{};
    ~Lists() {
        for (std::size_t c = 0; c < kClasses; ++c) {
            while (FreeBlock* block = heads[c]) {
                UnpoisonMemory(block, BytesOf(c));
                heads[c] = block->next;
                ::operator delete(static_cast<void*>(block));
            }
        }
    }
};

Lists& ThreadLists() {
    thread_local Lists lists;
    return lists;
}
}  // namespace

void* FramePool::Allocate(std::size_t size) {
    std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    FreeBlock*& head = ThreadLists().heads[c];
    void* block;
    if (head) {
        FreeBlock* reused = head;
        UnpoisonMemory(reused, sizeof(FreeBlock));
        head = reused->next;
        block = reused;
    } else {
        block = ::operator new(BytesOf(c));
    }
    PoisonMemory(block, BytesOf(c));
    UnpoisonMemory(block, size);
    return block;
}

void FramePool::Free(void* block, std::size_t size) noexcept {
    if (block == nullptr) return;
    std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(block);
        return;
    }
    // Only under AddressSanitizer can a block already in a free list be told apart.
    if (IsMemoryPoisoned(block)) {
        TV_ASSERT(false, "free each coroutine frame once: destroy a task's coroutine only through its scheduler");
        return;
    }
    UnpoisonMemory(block, sizeof(FreeBlock));
    auto* free = static_cast<FreeBlock*>(block);
    FreeBlock*& head = ThreadLists().heads[c];
    free->next = head;
    head = free;
    PoisonMemory(block, BytesOf(c));
}

}  // namespace engine
