#include "platform/ImageMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace tamsel::platform {
namespace {

constexpr size_t large = ImageMemory::largeBytes;

TEST(ImageMemory, AFreedLargeBufferServesTheNextOfItsSizeOnly) {
    ImageMemory store;
    void* first = store.allocate(large + 100);
    std::memset(first, 0x5A, large + 100);
    store.release(first, large + 100);
    EXPECT_GT(store.keptBytes(), large);

    void* other = store.allocate(3 * large);
    EXPECT_NE(other, first) << "another size gets pages of its own";
    // Sizes are kept in whole pages: a request a few bytes off takes the same buffer.
    void* again = store.allocate(large + 90);
    EXPECT_EQ(again, first);
    store.release(again, large + 90);
    store.release(other, 3 * large);
}

// A buffer kept for reuse holds no memory while it waits: with the window previews' budget full,
// a freed capture would otherwise stay resident beside every capture held.
TEST(ImageMemory, AKeptBufferHoldsNoResidentPages) {
    ImageMemory store;
    const size_t bytes = 4 * large;
    void* buffer = store.allocate(bytes);
    std::memset(buffer, 0x5A, bytes);
    const auto residentPages = [&] {
        const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        std::vector<unsigned char> resident((bytes + page - 1) / page);
        EXPECT_EQ(mincore(buffer, bytes, resident.data()), 0);
        return std::count_if(resident.begin(), resident.end(), [](unsigned char r) { return r & 1; });
    };
    EXPECT_EQ(residentPages(), static_cast<long>(bytes / static_cast<size_t>(sysconf(_SC_PAGESIZE))));
    store.release(buffer, bytes);
    EXPECT_EQ(residentPages(), 0);
    // Reused, it reads as fresh memory.
    auto* again = static_cast<unsigned char*>(store.allocate(bytes));
    ASSERT_EQ(static_cast<void*>(again), buffer);
    EXPECT_EQ(again[bytes / 2], 0);
    store.release(again, bytes);
}

TEST(ImageMemory, KeepsAFewBuffersAndGivesThemBackUnderPressure) {
    ImageMemory store;
    std::vector<std::pair<void*, size_t>> buffers;
    for (size_t i = 0; i < ImageMemory::keptBuffers + 3; ++i) {
        const size_t bytes = large + i * 8192;
        buffers.emplace_back(store.allocate(bytes), bytes);
    }
    size_t newest = 0;
    for (const auto& [buffer, bytes] : buffers) store.release(buffer, bytes);
    for (size_t i = 3; i < buffers.size(); ++i) newest += buffers[i].second;
    EXPECT_EQ(store.keptBytes(), newest) << "the last freed are kept";

    store.releaseKept();
    EXPECT_EQ(store.keptBytes(), 0u);
}

TEST(ImageMemory, PixelsGrowAcrossTheLargeSizeAndCopy) {
    Pixels pixels;
    const size_t count = 2 * large / sizeof(uint32_t);
    for (size_t i = 0; i < count; ++i) pixels.push_back(static_cast<uint32_t>(i * 2654435761u));
    const Pixels copy = pixels;
    ASSERT_EQ(copy.size(), count);
    for (size_t i = 0; i < count; i += 997) EXPECT_EQ(copy[i], static_cast<uint32_t>(i * 2654435761u)) << i;
    EXPECT_EQ(copy, pixels);
}

}  // namespace
}  // namespace tamsel::platform
