#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace tamsel::platform {

// Memory for the pixels of captured images. A window's thumbnail is captured again and again at
// the same size and kept for minutes. Taken from the ordinary heap, each new capture lands in
// whatever space small objects have left of the holes older ones made, and the heap keeps
// growing by a picture now and then. Large buffers get whole pages of their own instead, and the
// address ranges of the few last freed are kept for the next capture of the same size, so a
// refresh does not fragment the heap. A page touched afresh costs far more than the pixels
// written to it (a fault, the page zeroed), so the two last freed keep their pages for the next
// capture or backdrop of their size, which mostly follows at once; the ranges behind them hand
// their pages back, and all go back under memory pressure.
class ImageMemory {
public:
    // Below this a buffer comes from the ordinary heap.
    static constexpr size_t largeBytes = 256 * 1024;
    // Freed large buffers kept for reuse, and how many of the last freed keep their pages.
    static constexpr size_t keptBuffers = 4;
    static constexpr size_t residentBuffers = 2;

    ImageMemory() { kept_.reserve(keptBuffers); }
    ~ImageMemory();
    ImageMemory(const ImageMemory&) = delete;
    ImageMemory& operator=(const ImageMemory&) = delete;

    // The process's store: every captured image's pixels live in it.
    static ImageMemory& shared();

    void* allocate(size_t bytes);
    void release(void* buffer, size_t bytes) noexcept;
    // Hands every kept buffer back to the system (memory pressure).
    void releaseKept() noexcept;
    // The address ranges kept, and the bytes of them that still hold their pages.
    size_t keptBytes() const;
    size_t residentKeptBytes() const;

private:
    struct Kept {
        void* buffer;
        size_t bytes;  // whole pages
        bool resident;
    };

    mutable std::mutex mutex_;
    std::vector<Kept> kept_;  // the last freed at the back
};

// The checking build fills pixel memory with this opaque magenta whenever it is handed out,
// fresh or reused, so that a picture showing it left pixels unwritten (which elsewhere would show
// whatever an earlier picture, another window's, left there).
inline constexpr uint32_t unwrittenPixel = 0xFFFF00FF;
#ifdef TAMSEL_MARK_UNWRITTEN_PIXELS
inline constexpr bool marksUnwrittenPixels = true;
#else
inline constexpr bool marksUnwrittenPixels = false;
#endif

// Allocates from the shared store; every instance is interchangeable. A pixel made without a
// value is left as its memory holds it: a picture writes every pixel it makes room for, and
// zeroing them first would touch each twice. Pixels meant to be zero are made with a value.
template <typename T>
struct ImageAllocator {
    using value_type = T;
    ImageAllocator() noexcept = default;
    template <typename U>
    ImageAllocator(const ImageAllocator<U>&) noexcept {}
    T* allocate(size_t n) {
        void* memory = ImageMemory::shared().allocate(n * sizeof(T));
        if constexpr (marksUnwrittenPixels)
            std::fill_n(static_cast<uint32_t*>(memory), n * sizeof(T) / sizeof(uint32_t), unwrittenPixel);
        return static_cast<T*>(memory);
    }
    void deallocate(T* p, size_t n) noexcept { ImageMemory::shared().release(p, n * sizeof(T)); }
    template <typename U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <typename U>
    friend bool operator==(const ImageAllocator&, const ImageAllocator<U>&) noexcept {
        return true;
    }
};

using Pixels = std::vector<uint32_t, ImageAllocator<uint32_t>>;

}  // namespace tamsel::platform
