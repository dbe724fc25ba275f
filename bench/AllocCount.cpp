// Interposes the C allocator for this executable and every library it loads, forwarding to
// glibc's own entry points. Only calls made on the counting thread while it counts are
// counted, so Qt's event-reader thread and Mesa's threads do not disturb the figure.
#include "AllocCount.h"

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
