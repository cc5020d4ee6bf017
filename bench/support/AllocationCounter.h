#pragma once
// Counts heap allocations for the benchmarks that report allocations per frame or per call.
// The replaced global operators may not be inline, so each benchmark (its own executable)
// writes STILLHOUSE_COUNT_ALLOCATIONS() once at namespace scope in its source.

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {

inline std::atomic<long long> g_allocations{0};

/// Allocations made so far by this process through operator new.
inline long long AllocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}

/// What the replaced operator new does: count, then malloc (at least one byte), never null.
inline void* CountedAllocate(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

/// What the replaced operator delete does.
inline void CountedFree(void* p) noexcept {
    std::free(p);
}

}  // namespace bench

// The replacement pair is malloc/free, which GCC cannot see matches.
#define STILLHOUSE_COUNT_ALLOCATIONS()                                                                 \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wmismatched-new-delete\"") void* \
    operator new(std::size_t size) {                                                                   \
        return bench::CountedAllocate(size);                                                           \
    }                                                                                                  \
    void operator delete(void* p) noexcept {                                                           \
        bench::CountedFree(p);                                                                         \
    }                                                                                                  \
    void operator delete(void* p, std::size_t) noexcept {                                              \
        bench::CountedFree(p);                                                                         \
    }                                                                                                  \
    _Pragma("GCC diagnostic pop")
