/*
 * Keeps one process-wide count of heap allocations, raised by the replaced allocation functions
 * and read through countedAllocations(). Where the C allocator is replaced, its functions raise
 * the count and forward to glibc's own entry points; elsewhere operator new raises it itself, and
 * direct malloc calls go uncounted. Frees never lower it, so a caller takes the difference of two
 * readings.
 */
#include "CountedAllocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Initialised at compile time, so allocations made by static constructors of other files already
// find it ready.
std::atomic<long long> allocations{0};
}

long long countedAllocations() {
    return allocations.load(std::memory_order_relaxed);
}

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
// The C allocator is counted too: Qt's containers and strings allocate with malloc, not with operator new. Every
// operator new below goes through malloc, so each allocation counts once.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void __libc_free(void* pointer);

void* malloc(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* pointer, std::size_t size) {
    // A realloc counts as one allocation even if the block stays where it is.
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(pointer, size);
}
void free(void* pointer) {
    __libc_free(pointer);
}
}
#define QUAYLINE_COUNT_IN_NEW 0
#else
#define QUAYLINE_COUNT_IN_NEW 1
#endif

void* operator new(std::size_t size) {
    if (QUAYLINE_COUNT_IN_NEW) allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like exhausted memory here, so a request for
    // zero bytes asks for one.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
