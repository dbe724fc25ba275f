// Interposes the C allocator for this executable and every library it loads, forwarding to
// glibc's own entry points. Only calls made on the counting thread while it counts are
// counted, so Qt's event-reader thread and Mesa's threads do not disturb the figure.
#include "AllocCount.h"

// A sanitizer brings its own allocator; replacing malloc under it would split the heap in two.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define BENCH_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define BENCH_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef BENCH_COUNT_ALLOCATIONS
#define BENCH_COUNT_ALLOCATIONS 1
#endif

#if BENCH_COUNT_ALLOCATIONS

#include <cerrno>
#include <cstddef>
#include <malloc.h>
#include <stdlib.h>

extern "C" {
void *__libc_malloc(std::size_t size);
void *__libc_calloc(std::size_t count, std::size_t size);
void *__libc_realloc(void *pointer, std::size_t size);
void *__libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void *pointer);
}

namespace {

// Initial-exec TLS in the executable: touching it never allocates.
thread_local bool counting = false;
thread_local unsigned long count = 0;

inline void note()
{
    if (counting)
        ++count;
}

} // namespace

namespace Bench {

bool allocCountingAvailable()
{
    return true;
}

void setAllocCounting(bool on)
{
    counting = on;
}

unsigned long allocations()
{
    return count;
}

} // namespace Bench

extern "C" {

void *malloc(std::size_t size) noexcept
{
    note();
    return __libc_malloc(size);
}

void *calloc(std::size_t count, std::size_t size) noexcept
{
    note();
    return __libc_calloc(count, size);
}

void *realloc(void *pointer, std::size_t size) noexcept
{
    note();
    return __libc_realloc(pointer, size);
}

void *memalign(std::size_t alignment, std::size_t size) noexcept
{
    note();
    return __libc_memalign(alignment, size);
}

void *aligned_alloc(std::size_t alignment, std::size_t size) noexcept
{
    note();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void **result, std::size_t alignment, std::size_t size) noexcept
{
    note();
    void *pointer = __libc_memalign(alignment, size);
    if (!pointer)
        return ENOMEM;
    *result = pointer;
    return 0;
}

void free(void *pointer) noexcept
{
    __libc_free(pointer);
}

} // extern "C"

#else // no allocation counting

namespace Bench {

bool allocCountingAvailable()
{
    return false;
}

void setAllocCounting(bool)
{
}

unsigned long allocations()
{
    return 0;
}

} // namespace Bench

#endif
