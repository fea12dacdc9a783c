#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/shell/BarFactory.h"

namespace tamsel::test {

// A bar without a panel for tests and benchmarks: a 48 pt band along the bottom of its screen
// showing `shown` and `overflowed` as they are set, answering every call that would move or
// hide a panel with nothing. Stand-ins override only what they watch.
struct InertBar : TaskbarBarSeam {
    DisplayInfo info;
    std::vector<TaskbarItem> shown, overflowed;

    const DisplayInfo& display() const override { return info; }
    void update(const DisplayInfo&, bool) override {}
    void orderFront() override {}
    void orderOut() override {}
    void startAutoHide() override {}
    void stopAutoHide() override {}
    void applyFrame(bool) override {}
    void applyMenuBarOffset(double) override {}
    bool isHiddenForFullScreen() const override { return false; }
    void setHiddenForFullScreen(bool) override {}
    bool isOnActiveSpace() const override { return true; }
    bool autoHides() const override { return false; }
    Rect barFrame() const override { return {info.screen.frame.minX(), 0, info.screen.frame.width(), 48}; }
    Rect panelFrame() const override { return barFrame(); }
    std::optional<Rect> screenFrame(const HitTarget&) const override { return std::nullopt; }
    bool isMainBar() const override { return true; }
    std::optional<std::string> draggingID() const override { return std::nullopt; }
    std::optional<double> measuredStartWidth() const override { return std::nullopt; }
    std::optional<double> measuredTrayWidth() const override { return std::nullopt; }
    const std::vector<TaskbarItem>& items() const override { return shown; }
    const std::vector<TaskbarItem>& overflow() const override { return overflowed; }
    double labeledWidth() const override { return 0; }
    std::optional<TaskbarItem> item(const std::string& id) const override {
        for (const auto* list : {&shown, &overflowed})
            for (const TaskbarItem& i : *list)
                if (i.id == id) return i;
        return std::nullopt;
    }
    void publish(TaskbarFit) override {}
};

}  // namespace tamsel::test
