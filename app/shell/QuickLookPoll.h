#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "app/shell/TrackingSeam.h"
#include "platform/RunLoop.h"

namespace tamsel {

// While tracking runs, polls for the system Quick Look panel every 0.5 s and remembers the one on
// screen, so that the bars can show it as a button. Main thread.
class QuickLookPoll {
public:
    static constexpr double interval = 0.5;

    QuickLookPoll(platform::RunLoop& loop, QuickLookPanelSeam& source);
    ~QuickLookPoll();
    QuickLookPoll(const QuickLookPoll&) = delete;
    QuickLookPoll& operator=(const QuickLookPoll&) = delete;

    // The remembered panel appeared, changed or went.
    std::function<void()> onChange;

    // Starts or stops the poll; stopping forgets the panel. An unchanged wish changes nothing.
    void setQuickLookTimer(bool on);
    void quickLookTick();

    bool isRunning() const { return timer_ != nullptr; }
    const std::optional<QuickLookPanel>& panel() const { return panel_; }

private:
    platform::RunLoop& loop_;
    QuickLookPanelSeam& source_;
    std::optional<QuickLookPanel> panel_;
    std::shared_ptr<platform::Timer> timer_;
};

}  // namespace tamsel
