#pragma once
// Counts every operator new of the benchmark process (ours and the standard library's alike),
// so a benchmark can report heap allocations per frame or per step.
#include <cstdint>

namespace gw::bench {

/// Allocations made through operator new since the process started.
std::uint64_t AllocationCount();
/// While on, every allocation writes its call stack to stderr (to find a steady frame's
/// allocations: GW_BENCH_TRACE_ALLOCATIONS=1 in desk_bench).
void TraceAllocations(bool on);

}  // namespace gw::bench
