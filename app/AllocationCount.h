#pragma once
// Heap allocations made through operator new by this process, for --stats. The binary
// replaces the global operators to count them (a relaxed atomic add per allocation).

namespace app {

/// False in a build made without the counting allocator (STILLHOUSE_COUNT_ALLOCATIONS=OFF).
bool AllocationsCounted();
/// Allocations so far; 0 when not counted.
long long AllocationCount();

}  // namespace app
