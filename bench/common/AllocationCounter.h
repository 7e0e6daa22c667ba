#pragma once
// Counts heap allocations made through operator new in a benchmark binary, for the "0 allocations
// per frame after warm-up" figures. Linking the bench_allocation_counter library replaces the global
// operator new and delete of that binary (malloc and free underneath).
namespace bench {

// Allocations since the program started.
long long AllocationCount();

}  // namespace bench
