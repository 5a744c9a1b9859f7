#pragma once
// Counts the program's heap allocations so a benchmark can show how many its hot path
// makes. Replaces the global operator new/delete: include it in exactly one source file
// of a benchmark program.

#include <atomic>
#include <cstdlib>
#include <new>

namespace benchalloc {
inline std::atomic<long long> count{0};
inline long long now() { return count.load(std::memory_order_relaxed); }
} // namespace benchalloc

void* operator new(std::size_t size) {
    benchalloc::count.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
