#pragma once
// Counts every operator new of the benchmark process (ours and the standard library's alike),
// so a benchmark can report heap allocations per frame or per step.
#include <cstdint>

namespace gw::bench {

/// Allocations made through operator new since the process started.
std::uint64_t AllocationCount();

}  // namespace gw::bench
