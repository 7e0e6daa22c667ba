#include "bench/common/AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define TARVELO_BENCH_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARVELO_BENCH_ASAN 1
#endif
#endif

namespace {
// Plain atomics: constant-initialised, so counting works before any constructor has run.
std::atomic<long long> gNewCalls{0};
std::atomic<long long> gMallocCalls{0};

void CountMalloc() { gMallocCalls.fetch_add(1, std::memory_order_relaxed); }
}  // namespace

void* operator new(std::size_t size) {
    gNewCalls.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Libraries that allocate with the nothrow form (simdjson) must be counted, and must free through the same
// allocator, or the sanitizer reports a mismatch.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    gNewCalls.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

#if defined(TARVELO_BENCH_ASAN)

// The sanitizer runtime's allocation hook (declared here: g++ ships no header for it).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, std::size_t),
                                                         void (*onFree)(const volatile void*));

namespace {
void OnMalloc(const volatile void*, std::size_t) { CountMalloc(); }
void OnFree(const volatile void*) {}

// Installed before main, so start-up allocations count too (they are outside every measured window).
const int gHooksInstalled = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
}  // namespace

#else

// glibc's own allocator entry points; defining malloc and its kin here makes every library of the
// process allocate through these, glibc's internal calls included.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);

void* malloc(std::size_t size) {
    CountMalloc();
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
    CountMalloc();
    return __libc_calloc(count, size);
}

void* realloc(void* p, std::size_t size) {
    void* moved = __libc_realloc(p, size);
    if (moved != p) CountMalloc();
    return moved;
}

void free(void* p) { __libc_free(p); }

void* memalign(std::size_t alignment, std::size_t size) {
    CountMalloc();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    CountMalloc();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
    CountMalloc();
    void* p = __libc_memalign(alignment, size);
    if (p == nullptr && size != 0) return ENOMEM;
    *out = p;
    return 0;
}
}

#endif

namespace bench {

long long AllocationCount() { return gNewCalls.load(std::memory_order_relaxed); }
long long MallocCount() { return gMallocCalls.load(std::memory_order_relaxed); }

}  // namespace bench
