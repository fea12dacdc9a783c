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

size_t residentPages(const void* buffer, size_t bytes) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> resident((bytes + page - 1) / page);
    EXPECT_EQ(mincore(const_cast<void*>(buffer), bytes, resident.data()), 0);
    return static_cast<size_t>(std::count_if(resident.begin(), resident.end(), [](unsigned char r) { return r & 1; }));
}

size_t pages(size_t bytes) { return bytes / static_cast<size_t>(sysconf(_SC_PAGESIZE)); }

// The next capture or backdrop of a size mostly follows the last freed at once: it takes that
// buffer with its pages and touches none afresh (each would be a fault and a page zeroed).
TEST(ImageMemory, TheLastFreedKeepTheirPagesForTheNextOfTheirSize) {
    ImageMemory store;
    const size_t bytes = 4 * large;
    std::vector<void*> buffers;
    for (size_t i = 0; i < ImageMemory::residentBuffers; ++i) {
        buffers.push_back(store.allocate(bytes));
        std::memset(buffers.back(), 0x5A, bytes);
    }
    for (void* buffer : buffers) store.release(buffer, bytes);
    for (void* buffer : buffers) EXPECT_EQ(residentPages(buffer, bytes), pages(bytes));
    EXPECT_EQ(store.residentKeptBytes(), buffers.size() * bytes);

    void* again = store.allocate(bytes);
    EXPECT_EQ(again, buffers.back()) << "the last freed first";
    EXPECT_EQ(residentPages(again, bytes), pages(bytes));
    store.release(again, bytes);
}

// A kept buffer behind the last few freed holds no memory: with the window previews' budget
// full, every capture freed would otherwise stay resident beside those held. Its range still
// serves the next of its size, which reads fresh memory.
TEST(ImageMemory, AKeptBufferBehindTheLastFreedHandsItsPagesBack) {
    for (size_t freedAfter = 0; freedAfter <= ImageMemory::residentBuffers; ++freedAfter) {
        SCOPED_TRACE(freedAfter);
        const bool keepsPages = freedAfter < ImageMemory::residentBuffers;
        ImageMemory store;
        const size_t bytes = 4 * large;
        auto* buffer = static_cast<unsigned char*>(store.allocate(bytes));
        std::memset(buffer, 0x5A, bytes);
        std::vector<void*> others;
        for (size_t i = 0; i < freedAfter; ++i) others.push_back(store.allocate(2 * large));
        store.release(buffer, bytes);
        for (void* other : others) store.release(other, 2 * large);
        EXPECT_EQ(residentPages(buffer, bytes), keepsPages ? pages(bytes) : 0);
        EXPECT_EQ(store.keptBytes(), bytes + freedAfter * 2 * large) << "every range is kept";

        auto* again = static_cast<unsigned char*>(store.allocate(bytes));
        ASSERT_EQ(again, buffer);
        EXPECT_EQ(again[bytes / 2], keepsPages ? 0x5A : 0);
        store.release(again, bytes);
    }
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
