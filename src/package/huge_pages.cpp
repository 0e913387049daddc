// The BDD package's node table and operation caches on the kernel's huge
// pages.
//
// The package reaches its tables at random: every node it makes hashes into
// the node table and every operation into a cache, so a table of megabytes
// misses the processor's address translation cache on almost every step,
// and on a virtual machine every 4 KB page the package first touches costs a
// fault. Where transparent huge pages are left to the program ("madvise",
// the common default), a table on 2 MB pages starts with one fault per 2 MB
// and is translated from a handful of entries. The package allocates with
// malloc, calloc and realloc and offers no allocator of its own, so the
// executable is linked with those three wrapped (-Wl,--wrap=...).
//
// A new block of 1 MB or more is allocated on a huge-page boundary and
// rounded up to whole huge pages, and advised, and so is a block that
// realloc grows to between 1 and 64 MB; other blocks that calloc or realloc
// return are advised on the whole huge pages inside them. Every block is
// still the C library's and is freed as before. Small blocks, most of the
// program's, pass through with one comparison. The sizes are in tuning.h.

#include <malloc.h>
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "package/tuning.h"

extern "C" {
void* __real_malloc(std::size_t size);
void* __real_calloc(std::size_t count, std::size_t size);
void* __real_realloc(void* block, std::size_t size);
}

namespace {

namespace tuning = korvel::package::tuning;
using tuning::huge_block_size;
using tuning::huge_page_size;
using tuning::moved_block_limit;

// Only whole huge pages inside the block are advised: the kernel applies the
// advice to whole pages, and the block's neighbours are none of its business.
void* advise_huge_pages(void* block, std::size_t size) {
    if (block == nullptr || size < huge_block_size) return block;
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (start + huge_page_size - 1) & ~(huge_page_size - 1);
    const std::uintptr_t last = (start + size) & ~(huge_page_size - 1);
    // Advice the kernel does not take (no huge pages configured) changes
    // nothing but speed, so its result is not checked.
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    return block;
}

} // namespace

extern "C" {

void* __wrap_malloc(std::size_t size) {
    if (size < huge_block_size) return __real_malloc(size);
    // Unaligned ends would be faulted in one small page at a time, every
    // time the package resizes a cache.
    const std::size_t whole_pages = (size + huge_page_size - 1) & ~(huge_page_size - 1);
    if (whole_pages < size) return __real_malloc(size); // fails as malloc does
    // The aligned block takes up to two huge pages more address space; where
    // a limit leaves no room for that, the block as asked for may still fit.
    void* block = std::aligned_alloc(huge_page_size, whole_pages);
    if (block == nullptr) return __real_malloc(size);
    return advise_huge_pages(block, whole_pages);
}

void* __wrap_calloc(std::size_t count, std::size_t size) {
    // The product is only used when calloc succeeded, which it checks for
    // overflow.
    return advise_huge_pages(__real_calloc(count, size), count * size);
}

void* __wrap_realloc(void* block, std::size_t size) {
    // A table that grows into huge-page sizes (the node table of a run that
    // started small) moves to a block of whole huge pages: copying it costs
    // less than the small pages it would keep. Larger tables are left to the
    // C library, which remaps them without a copy and without holding the
    // old and the new table at once.
    if (block != nullptr && size >= huge_block_size && size <= moved_block_limit) {
        void* moved = __wrap_malloc(size);
        if (moved == nullptr) return nullptr; // the old block stays, as realloc leaves it
        const std::size_t old_size = malloc_usable_size(block);
        std::memcpy(moved, block, old_size < size ? old_size : size);
        std::free(block);
        return moved;
    }
    return advise_huge_pages(__real_realloc(block, size), size);
}

} // extern "C"
