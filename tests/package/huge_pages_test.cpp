// The allocator wrappers that put the package's large tables on huge pages:
// the blocks they hand out hold what the C library's would, however they
// are placed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "package/tuning.h"

namespace {

namespace tuning = korvel::package::tuning;

bool on_huge_page_boundary(const void* block) {
    return reinterpret_cast<std::uintptr_t>(block) % tuning::huge_page_size == 0;
}

// volatile: the compiler may not pair a malloc with its free and drop both.
void* volatile kept;

TEST(huge_pages, large_blocks_start_on_a_huge_page_and_small_ones_pass_through) {
    const std::size_t sizes[] = {tuning::huge_block_size, 3 * tuning::huge_page_size + 1};
    for (const std::size_t size : sizes) {
        SCOPED_TRACE(size);
        kept = std::malloc(size);
        ASSERT_NE(kept, nullptr);
        EXPECT_TRUE(on_huge_page_boundary(kept));
        std::memset(kept, 0xab, size);  // every byte asked for is there
        std::free(kept);
    }
    // A failing request fails as malloc does, past the rounding up.
    volatile std::size_t too_large = SIZE_MAX - tuning::huge_page_size / 4;
    kept = std::malloc(too_large);
    EXPECT_EQ(kept, nullptr);
}

TEST(huge_pages, calloc_gives_zeros) {
    const std::size_t count = tuning::huge_page_size;  // 4 bytes each: 8 MB
    auto* block = static_cast<int*>(std::calloc(count, sizeof(int)));
    ASSERT_NE(block, nullptr);
    const std::vector<int> zeros(count, 0);
    EXPECT_EQ(std::memcmp(block, zeros.data(), count * sizeof(int)), 0);
    std::free(block);
}

// A table that grows (the package's node table) keeps its contents, whether
// it moves to whole huge pages or is left to the C library.
TEST(huge_pages, realloc_keeps_the_contents) {
    const std::size_t old_size = 64 * 1024;
    const std::size_t new_sizes[] = {tuning::huge_block_size, 5 * tuning::huge_page_size,
                                     tuning::moved_block_limit + tuning::huge_page_size, 100};
    for (const std::size_t new_size : new_sizes) {
        SCOPED_TRACE(new_size);
        auto* block = static_cast<unsigned char*>(std::malloc(old_size));
        ASSERT_NE(block, nullptr);
        for (std::size_t i = 0; i < old_size; ++i) block[i] = static_cast<unsigned char>(i * 7);
        auto* grown = static_cast<unsigned char*>(std::realloc(block, new_size));
        ASSERT_NE(grown, nullptr);
        if (new_size >= tuning::huge_block_size && new_size <= tuning::moved_block_limit) {
            EXPECT_TRUE(on_huge_page_boundary(grown));
        }
        bool same = true;
        for (std::size_t i = 0; i < std::min(old_size, new_size); ++i)
            same = same && grown[i] == static_cast<unsigned char>(i * 7);
        EXPECT_TRUE(same);
        std::free(grown);
    }
}

} // namespace
