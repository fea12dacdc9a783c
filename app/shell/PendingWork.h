#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/RunLoop.h"

namespace tamsel {

// The delayed work of one owner on the main run loop. Whatever still waits is cancelled when the
// owner stops it or goes, so the closures may hold the owner plainly. Main thread.
class PendingWork {
public:
    explicit PendingWork(platform::RunLoop& loop) : loop_(loop) {}
    ~PendingWork() { cancelAll(); }
    PendingWork(const PendingWork&) = delete;
    PendingWork& operator=(const PendingWork&) = delete;

    void after(double seconds, std::function<void()> work) { keep(loop_.postAfter(seconds, std::move(work))); }
    // On a later turn of the main queue.
    void post(std::function<void()> work) { keep(loop_.post(std::move(work))); }
    void cancelAll() {
        for (const auto& item : items_)
            if (auto waiting = item.lock()) waiting->cancel();
        items_.clear();
    }

private:
    // The run loop keeps an item until it ran; only those are worth keeping here.
    void keep(const std::shared_ptr<platform::WorkItem>& item) {
        std::erase_if(items_, [](const std::weak_ptr<platform::WorkItem>& i) { return i.expired(); });
        items_.push_back(item);
    }

    platform::RunLoop& loop_;
    std::vector<std::weak_ptr<platform::WorkItem>> items_;
};

}  // namespace tamsel
