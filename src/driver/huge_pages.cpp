// The BDD package's node table and operation caches on the kernel's huge
// pages.
//
// The package reaches its tables at random: every node it makes hashes into
// the node table and every operation into a cache, so a table of tens of
// megabytes misses the processor's address translation cache on almost every
// step, and on a virtual machine every 4 KB page the package first touches
// costs a fault. Where transparent huge pages are left to the program
// ("madvise", the common default), asking for them on the large blocks cut
// Milner's scheduler and the counter by 9-16%. The package allocates with
// malloc, calloc and realloc and offers no allocator of its own, so the
// executable is linked with those three wrapped (-Wl,--wrap=...): each still
// allocates as before and only advises the kernel about a large block.
//
// Small blocks, most of the program's, pass through with one comparison.

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

extern "C" {
void* __real_malloc(std::size_t size);
void* __real_calloc(std::size_t count, std::size_t size);
void* __real_realloc(void* block, std::size_t size);
}

namespace {

constexpr std::uintptr_t huge_page_size = std::uintptr_t{2} << 20;
// Blocks from this size on hold at least one whole aligned huge page.
constexpr std::size_t advised_block_size = 2 * huge_page_size;

// Only whole huge pages inside the block are advised: the kernel applies the
// advice to whole pages, and the block's neighbours are none of its business.
void* advise_huge_pages(void* block, std::size_t size) {
    if (block == nullptr || size < advised_block_size) return block;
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

void* __wrap_malloc(std::size_t size) { return advise_huge_pages(__real_malloc(size), size); }

void* __wrap_calloc(std::size_t count, std::size_t size) {
    // The product cannot wrap when calloc succeeds: calloc checks it.
    void* block = __real_calloc(count, size);
    return block == nullptr ? nullptr : advise_huge_pages(block, count * size);
}

void* __wrap_realloc(void* block, std::size_t size) { return advise_huge_pages(__real_realloc(block, size), size); }

} // extern "C"
