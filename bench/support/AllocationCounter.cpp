/*
 * Replaces the global operator new and delete with versions built on malloc and free, so
 * allocations can be counted. Requests go through Counted, which raises an atomic total and, while
 * tracing is on, writes the size and call stack to stderr. Frees leave the total alone: it counts
 * allocations made, not live blocks.
 */
#include "AllocationCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::uint64_t> gAllocations{0};
std::atomic<bool> gTrace{false};
// Set per thread while a stack is printed: an allocation made by the printing itself is still
// counted, but does not start another trace.
thread_local bool tInTrace = false;

void Counted(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (!gTrace.load(std::memory_order_relaxed) || tInTrace) return;
    tInTrace = true;
    void* frames[24];
    const int n = backtrace(frames, 24);
    char head[64];
    // With a 64-bit size this is at most 14 + 20 + 8 = 42 characters, so len stays within head.
    const int len = __builtin_snprintf(head, sizeof head, "allocation of %zu bytes:\n", size);
    if (write(2, head, static_cast<std::size_t>(len)) < 0) {
    }
    backtrace_symbols_fd(frames, n, 2);
    tInTrace = false;
}
}  // namespace

std::uint64_t gw::bench::AllocationCount() { return gAllocations.load(std::memory_order_relaxed); }
void gw::bench::TraceAllocations(bool on) { gTrace.store(on, std::memory_order_relaxed); }

// GCC cannot see that these replacements pair malloc with free and warns once inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    Counted(size);
    // malloc(0) may return null, which would be mistaken for exhaustion and throw.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, std::align_val_t align) {
    Counted(size);
    std::size_t a = static_cast<std::size_t>(align);
    // aligned_alloc wants a multiple of the alignment: 100 bytes at 64 become 163 / 64 * 64 = 128.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
