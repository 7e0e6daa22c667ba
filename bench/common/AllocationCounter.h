#pragma once
// Counts heap allocations in a benchmark binary, for the "0 allocations per frame after warm-up" figures.
// Linking the bench_allocation_counter library replaces the global operator new and delete of that binary
// and counts, beside them, every block taken from the C heap (malloc, calloc, realloc, the aligned forms),
// which is what SQLite, Bullet and the C library use: a frame can be free of `new` and still allocate.
//
// Without sanitizers the counter defines malloc and its kin itself and forwards to glibc's own entry points
// (__libc_malloc, ...). Under AddressSanitizer, which owns malloc, it counts through the sanitizer's
// allocation hook instead. Counts cover every thread.
namespace bench {

// operator new calls since the program started.
long long AllocationCount();
// Blocks taken from the C heap since the program started (operator new included, since it takes its
// memory from malloc). A realloc counts when it moves the block.
long long MallocCount();

}  // namespace bench
