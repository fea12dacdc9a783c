/*
 * Compares the source's current panel with the remembered one on a repeating timer and reports
 * only differences.
 */
#include "app/shell/QuickLookPoll.h"

namespace tamsel {

QuickLookPoll::QuickLookPoll(platform::RunLoop& loop, QuickLookPanelSeam& source) : loop_(loop), source_(source) {}

QuickLookPoll::~QuickLookPoll() {
    if (timer_) timer_->invalidate();
}

void QuickLookPoll::setQuickLookTimer(bool on) {
    if (!timer_ && on) {
        // The timer is invalidated before this object goes.
        timer_ = loop_.scheduleTimer(interval, true, [this] { quickLookTick(); });
    } else if (timer_ && !on) {
        timer_->invalidate();
        // The timer goes before `onChange` is called, so a listener already sees the poll as
        // stopped. Without a remembered panel nothing is reported.
        timer_.reset();
        if (panel_) {
            panel_.reset();
            if (onChange) onChange();
        }
    }
}

void QuickLookPoll::quickLookTick() {
    std::optional<QuickLookPanel> now = source_.current();
    if (now == panel_) return;
    panel_ = std::move(now);
    if (onChange) onChange();
}

}  // namespace tamsel
