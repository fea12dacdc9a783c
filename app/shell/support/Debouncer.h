#pragma once

#include <functional>
#include <memory>

#include "platform/RunLoop.h"

namespace tamsel {

// Runs the last scheduled closure `delay` seconds after it was scheduled, on the main run
// loop; scheduling again within the delay cancels the pending one. Destroying the debouncer
// cancels what is pending.
class Debouncer {
public:
    Debouncer(platform::RunLoop& mainLoop, double delay) : delay(delay), mainLoop_(mainLoop) {}
    ~Debouncer() {
        if (work) work->cancel();
    }
    Debouncer(const Debouncer&) = delete;
    Debouncer& operator=(const Debouncer&) = delete;

    const double delay;
    // The pending work item, kept after it ran until the next schedule. A caller may cancel
    // it and clear it itself (to save at once instead).
    std::shared_ptr<platform::WorkItem> work;

    void schedule(std::function<void()> closure) {
        if (work) work->cancel();
        work = std::make_shared<platform::WorkItem>(std::move(closure));
        mainLoop_.submitAfter(delay, work);
    }

private:
    platform::RunLoop& mainLoop_;
};

}  // namespace tamsel
