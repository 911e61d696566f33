// Wraps glibc's allocator to keep the heap's peak. glibc routes its own
// internal calls through these symbols too (see "Replacing malloc" in its
// manual), and forwards to its implementation under the __libc_ names.
#include "bench/child/heap.h"

#include <atomic>
#include <cerrno>
#include <malloc.h>
#include <unistd.h>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* pointer);
}

namespace {

// Signed: a block that glibc handed out before these counted is subtracted
// when it is freed.
std::atomic<long> live{0};
std::atomic<long> peak{0};

void* counted(void* pointer)
{
    if (pointer) {
        const auto size = static_cast<long>(malloc_usable_size(pointer));
        const long now = live.fetch_add(size, std::memory_order_relaxed) + size;
        for (long seen = peak.load(std::memory_order_relaxed);
             now > seen && !peak.compare_exchange_weak(seen, now, std::memory_order_relaxed);) {
        }
    }
    return pointer;
}

void uncount(void* pointer)
{
    if (pointer)
        live.fetch_sub(static_cast<long>(malloc_usable_size(pointer)), std::memory_order_relaxed);
}

}  // namespace

std::size_t heapPeakBytes() { return static_cast<std::size_t>(peak.load()); }

extern "C" {

void* malloc(std::size_t size) { return counted(__libc_malloc(size)); }

void* calloc(std::size_t count, std::size_t size) { return counted(__libc_calloc(count, size)); }

void* realloc(void* pointer, std::size_t size)
{
    uncount(pointer);
    void* moved = __libc_realloc(pointer, size);
    if (!moved && pointer && size != 0)
        return counted(pointer);  // failed: the old block stays
    return counted(moved);
}

void free(void* pointer)
{
    uncount(pointer);
    __libc_free(pointer);
}

void* memalign(std::size_t alignment, std::size_t size) { return counted(__libc_memalign(alignment, size)); }

void* aligned_alloc(std::size_t alignment, std::size_t size) { return memalign(alignment, size); }

int posix_memalign(void** result, std::size_t alignment, std::size_t size)
{
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void* pointer = memalign(alignment, size);
    if (!pointer && size != 0)
        return ENOMEM;
    *result = pointer;
    return 0;
}

void* valloc(std::size_t size) { return memalign(static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), size); }

void* pvalloc(std::size_t size)
{
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return memalign(page, (size + page - 1) / page * page);
}

}  // extern "C"
