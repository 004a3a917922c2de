#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "core/LargeAllocator.h"

using mv::LargeBlockThreshold;

// Blocks on both sides of the size where they stop coming from the heap,
// freed and taken again (a freed block may be handed out once more).
TEST(LargeAllocator, BlocksOfEverySizeHoldWhatIsWritten) {
    const std::size_t sizes[] = {1,
                                 LargeBlockThreshold - 1,
                                 LargeBlockThreshold,
                                 2 * LargeBlockThreshold + 1,
                                 (std::size_t(2) << 20) + 7,
                                 std::size_t(5) << 20};
    for (int round = 0; round < 3; ++round) {
        for (std::size_t size : sizes) {
            mv::LargeString text(size, static_cast<char>('a' + round));
            EXPECT_EQ(text.front(), 'a' + round);
            EXPECT_EQ(text.back(), 'a' + round);
            EXPECT_EQ(text.find_first_not_of(static_cast<char>('a' + round)), mv::LargeString::npos);
            if (mv::largeBlocksAreMapped() && size >= LargeBlockThreshold) {  // on a huge-page boundary
                EXPECT_EQ(reinterpret_cast<std::uintptr_t>(text.data()) % (std::uintptr_t(2) << 20), 0u);
            }
        }
    }
}

TEST(LargeAllocator, AGrowingVectorKeepsItsElements) {
    mv::LargeVector<std::uint64_t> numbers;
    for (std::uint64_t n = 0; n < 700000; ++n) numbers.push_back(n);  // grows past the threshold
    EXPECT_EQ(std::accumulate(numbers.begin(), numbers.end(), std::uint64_t(0)), 700000ull * 699999ull / 2);
}

// Advice to the heap changes nothing that a program can see.
TEST(LargeAllocator, HugePagesForTheHeapLeaveAllocationsWorking) {
    mv::preferHugePagesForTheHeap();
    mv::preferHugePagesForTheHeap();
    std::vector<std::string> strings;
    for (int i = 0; i < 100000; ++i)
        strings.push_back("a string longer than the small-string buffer " + std::to_string(i));
    EXPECT_EQ(strings[99999], "a string longer than the small-string buffer 99999");
}
