#include "platform/ImageMemory.h"

#include <gtest/gtest.h>

#include <cstring>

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
