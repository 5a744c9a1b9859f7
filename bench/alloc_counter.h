#pragma once
// Counts the program's heap allocations so a benchmark can show how many its hot path
// makes. Replaces the global operator new/delete and, with glibc outside the sanitizers,
// malloc and its kin too: Qt's strings and containers take their memory from malloc, not
// from operator new, and would otherwise go unseen. Include it in exactly one source file
// of a benchmark program.

#include <atomic>
#include <cstdlib>
#include <new>

namespace benchalloc {
inline std::atomic<long long> count{0};
inline long long now() { return count.load(std::memory_order_relaxed); }
inline void counted() { count.fetch_add(1, std::memory_order_relaxed); }
} // namespace benchalloc

// The sanitizers bring their own malloc, which a definition here would shadow.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define BENCHALLOC_COUNTS_MALLOC 1
extern "C" {
void* __libc_malloc(std::size_t size) noexcept;
void* __libc_calloc(std::size_t n, std::size_t size) noexcept;
void* __libc_realloc(void* p, std::size_t size) noexcept;
void* __libc_memalign(std::size_t alignment, std::size_t size) noexcept;
void __libc_free(void* p) noexcept;

void* malloc(std::size_t size) noexcept {
    benchalloc::counted();
    return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) noexcept {
    benchalloc::counted();
    return __libc_calloc(n, size);
}
// A resize may move the block; it is counted as one allocation unless it frees.
void* realloc(void* p, std::size_t size) noexcept {
    if (size) benchalloc::counted();
    return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
    benchalloc::counted();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    benchalloc::counted();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return 22; // EINVAL
    benchalloc::counted();
    void* p = __libc_memalign(alignment, size);
    if (!p) return 12; // ENOMEM
    *out = p;
    return 0;
}
void free(void* p) noexcept { __libc_free(p); }
}
#endif

void* operator new(std::size_t size) {
#ifndef BENCHALLOC_COUNTS_MALLOC
    benchalloc::counted();
#endif
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
