#pragma once
// Marking memory that our own pools hold as off limits to AddressSanitizer, so that a use after
// free inside a pool is reported as surely as one on the heap. Without the sanitizer every call
// is empty and IsMemoryPoisoned is always false.
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define TV_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TV_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef TV_ADDRESS_SANITIZER
#define TV_ADDRESS_SANITIZER 0
#endif

#if TV_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace engine {

inline constexpr bool kAddressSanitizer = TV_ADDRESS_SANITIZER != 0;

// Any touch of [memory, memory + bytes) is reported until it is unpoisoned.
inline void PoisonMemory([[maybe_unused]] const void* memory, [[maybe_unused]] std::size_t bytes) {
#if TV_ADDRESS_SANITIZER
    __asan_poison_memory_region(memory, bytes);
#endif
}

inline void UnpoisonMemory([[maybe_unused]] const void* memory, [[maybe_unused]] std::size_t bytes) {
#if TV_ADDRESS_SANITIZER
    __asan_unpoison_memory_region(memory, bytes);
#endif
}

inline bool IsMemoryPoisoned([[maybe_unused]] const void* address) {
#if TV_ADDRESS_SANITIZER
    return __asan_address_is_poisoned(address) != 0;
#else
    return false;
#endif
}

}  // namespace engine
