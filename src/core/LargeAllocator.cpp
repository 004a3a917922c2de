#include "core/LargeAllocator.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

// Under AddressSanitizer every block comes from the heap it watches, so that
// reading past the end of a file's buffer is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define MV_PLAIN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MV_PLAIN_HEAP 1
#endif
#endif
#if defined(__linux__) && !defined(MV_PLAIN_HEAP)
#define MV_HUGE_PAGES 1
#endif

namespace mv {

namespace {

#ifdef MV_HUGE_PAGES
constexpr std::size_t HugePage = std::size_t(2) << 20;

std::size_t mappedSize(std::size_t bytes) {
    return (bytes + HugePage - 1) & ~(HugePage - 1);
}

// A few freed blocks are kept for the next block of the same size: a program
// that loads and saves the same file again and again would otherwise have
// the system clear fresh pages every time.
struct Spare {
    void* block = nullptr;
    std::size_t size = 0;
};
std::mutex spareLock;
std::array<Spare, 4> spares;

void* takeSpare(std::size_t size) {
    const std::lock_guard lock(spareLock);
    for (Spare& spare : spares)
        if (spare.block && spare.size == size) return std::exchange(spare.block, nullptr);
    return nullptr;
}

bool keepSpare(void* block, std::size_t size) {
    const std::lock_guard lock(spareLock);
    for (Spare& spare : spares)
        if (!spare.block) {
            spare = {block, size};
            return true;
        }
    return false;
}
#endif

}  // namespace

void* allocateLarge(std::size_t bytes) {
#ifdef MV_HUGE_PAGES
    if (bytes >= LargeBlockThreshold) {
        const std::size_t size = mappedSize(bytes);
        if (void* spare = takeSpare(size)) return spare;
        // Map one huge page more than needed, then give back the unaligned
        // head and the tail, so the block starts on a huge-page boundary.
        void* raw =
            ::mmap(nullptr, size + HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED) throw std::bad_alloc();
        const auto start = reinterpret_cast<std::uintptr_t>(raw);
        const std::uintptr_t aligned = (start + HugePage - 1) & ~(std::uintptr_t(HugePage) - 1);
        if (aligned > start) ::munmap(raw, aligned - start);
        const std::uintptr_t end = start + size + HugePage;
        if (end > aligned + size) ::munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
        // Only advice: without huge pages the block works all the same.
        ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
        return reinterpret_cast<void*>(aligned);
    }
#endif
    return ::operator new(bytes);
}

void deallocateLarge(void* block, [[maybe_unused]] std::size_t bytes) noexcept {
    if (!block) return;
#ifdef MV_HUGE_PAGES
    if (bytes >= LargeBlockThreshold) {
        if (!keepSpare(block, mappedSize(bytes))) ::munmap(block, mappedSize(bytes));
        return;
    }
#endif
    ::operator delete(block);
}

bool largeBlocksAreMapped() {
#ifdef MV_HUGE_PAGES
    return true;
#else
    return false;
#endif
}

void preferHugePagesForTheHeap() {
#if defined(MV_HUGE_PAGES) && defined(__GLIBC__)
    static bool done = false;
    if (done) return;
    done = true;
    // The heap then grows (and is trimmed back) 64 MB at a time; those 64 MB
    // cost nothing until touched. One growth is made now, by taking small
    // blocks until the break moves, and its huge-page-aligned interior is
    // offered for huge pages before any of it is used.
    constexpr std::size_t Pad = std::size_t(64) << 20;
    if (::mallopt(M_TOP_PAD, static_cast<int>(Pad)) == 0) return;
    const auto breakAt = [] { return reinterpret_cast<std::uintptr_t>(::sbrk(0)); };
    const std::uintptr_t before = breakAt();
    std::vector<void*> held;
    held.reserve(64);
    while (breakAt() == before && held.size() < 64) held.push_back(std::malloc(std::size_t(64) << 10));
    const std::uintptr_t after = breakAt();
    const std::uintptr_t from = (before + HugePage - 1) & ~(std::uintptr_t(HugePage) - 1);
    const std::uintptr_t to = after & ~(std::uintptr_t(HugePage) - 1);
    if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
    for (void* block : held) std::free(block);
#endif
}

}  // namespace mv
