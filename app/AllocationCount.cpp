#include "AllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace app {

#ifdef STILLHOUSE_COUNT_ALLOCATIONS
namespace {
std::atomic<long long> g_allocations{0};
}

bool AllocationsCounted() {
    return true;
}
long long AllocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}

}  // namespace app

// The replacement pair is malloc/free, which GCC cannot see matches.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    app::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

#else

bool AllocationsCounted() {
    return false;
}
long long AllocationCount() {
    return 0;
}

}  // namespace app
#endif
