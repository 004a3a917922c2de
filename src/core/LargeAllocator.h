#pragma once
// Memory for whole-file buffers. A profile of several megabytes is read,
// split and written once per action, touching every page of its buffers just
// once; with 4 KB pages that is a trip into the kernel every 4 KB, which on a
// virtual machine costs more than reading the file. Blocks of a megabyte or
// more are therefore mapped on their own, 2 MB aligned, and offered to the
// system for huge pages. Smaller blocks come from the ordinary heap.
#include <cstddef>
#include <string>
#include <vector>

namespace mv {

inline constexpr std::size_t LargeBlockThreshold = std::size_t(1) << 20;

// Throws std::bad_alloc when the memory cannot be had.
void* allocateLarge(std::size_t bytes);
void deallocateLarge(void* block, std::size_t bytes) noexcept;
// Whether large blocks are mapped on their own (not on Windows, nor under
// AddressSanitizer, which must see every block).
bool largeBlocksAreMapped();

// For a program that builds a large document from nothing (the editor at its
// start, each command of the tool): lets the ordinary heap grow in large steps
// backed by huge pages as well, so that thousands of small objects do not
// each fault in a fresh 4 KB page. Call it first thing in main(). Only advice;
// calling it again does nothing more.
void preferHugePagesForTheHeap();

template <typename T>
struct LargeAllocator {
    using value_type = T;

    LargeAllocator() = default;
    template <typename U>
    LargeAllocator(const LargeAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) { return static_cast<T*>(allocateLarge(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { deallocateLarge(p, n * sizeof(T)); }

    template <typename U>
    bool operator==(const LargeAllocator<U>&) const noexcept {
        return true;
    }
};

using LargeString = std::basic_string<char, std::char_traits<char>, LargeAllocator<char>>;

template <typename T>
using LargeVector = std::vector<T, LargeAllocator<T>>;

}  // namespace mv
