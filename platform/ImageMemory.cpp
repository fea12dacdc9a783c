#include "platform/ImageMemory.h"

#include <new>

#include <sys/mman.h>
#include <unistd.h>

namespace tamsel::platform {

namespace {

size_t wholePages(size_t bytes) {
    static const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

}  // namespace

ImageMemory::~ImageMemory() { releaseKept(); }

ImageMemory& ImageMemory::shared() {
    // Never destroyed: images may be freed by other statics' destructors at exit.
    static ImageMemory* store = new ImageMemory;
    return *store;
}

void* ImageMemory::allocate(size_t bytes) {
    if (bytes < largeBytes) return ::operator new(bytes);
    const size_t size = wholePages(bytes);
    {
        std::lock_guard lock(mutex_);
        // The last freed of the size first: it is the likeliest to hold its pages.
        for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) {
            if (it->bytes != size) continue;
            void* buffer = it->buffer;
            kept_.erase(std::next(it).base());
            return buffer;
        }
    }
    void* buffer = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (buffer == MAP_FAILED) throw std::bad_alloc();
    return buffer;
}

void ImageMemory::release(void* buffer, size_t bytes) noexcept {
    if (!buffer) return;
    if (bytes < largeBytes) {
        ::operator delete(buffer);
        return;
    }
    Kept dropped{nullptr, 0, false};
    {
        std::lock_guard lock(mutex_);
        if (kept_.size() == keptBuffers) {
            dropped = kept_.front();
            kept_.erase(kept_.begin());
        }
        kept_.push_back({buffer, wholePages(bytes), true});
        // The one that falls behind the last few freed hands its pages back; its range stays for
        // a buffer of its size, which then reads fresh zeroed pages. Under the lock, so that no
        // one takes the range meanwhile.
        if (kept_.size() > residentBuffers) {
            Kept& behind = kept_[kept_.size() - residentBuffers - 1];
            if (behind.resident) ::madvise(behind.buffer, behind.bytes, MADV_DONTNEED);
            behind.resident = false;
        }
    }
    if (dropped.buffer) munmap(dropped.buffer, dropped.bytes);
}

void ImageMemory::releaseKept() noexcept {
    std::vector<Kept> kept;
    {
        std::lock_guard lock(mutex_);
        kept.swap(kept_);
    }
    for (const Kept& k : kept) munmap(k.buffer, k.bytes);
}

size_t ImageMemory::keptBytes() const {
    std::lock_guard lock(mutex_);
    size_t total = 0;
    for (const Kept& k : kept_) total += k.bytes;
    return total;
}

size_t ImageMemory::residentKeptBytes() const {
    std::lock_guard lock(mutex_);
    size_t total = 0;
    for (const Kept& k : kept_)
        if (k.resident) total += k.bytes;
    return total;
}

}  // namespace tamsel::platform
