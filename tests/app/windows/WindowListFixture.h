#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/shell/SettingsStore.h"
#include "app/windows/WindowListController.h"
#include "tests/support/InertBar.h"
#include "tests/support/SimFixture.h"

namespace tamsel::test {

// A bar at the bottom of a 1512 x 982 screen whose Dock leaves 1512 x 900 above it.
struct StillBar : InertBar {
    StillBar() {
        info.screen.frame = {0, 0, 1512, 982};
        info.screen.visibleFrame = {0, 0, 1512, 958};
    }
};

// A panel that records what the controller did with it; its content is `content` big.
struct RecordingSurface : WindowListSurface {
    std::vector<std::string>& log;
    bool visible = false;
    Rect shownFrame;
    Size content{240, 120};
    int layouts = 0;
    Size room;
    explicit RecordingSurface(std::vector<std::string>& log) : log(log) {}
    bool isVisible() const override { return visible; }
    void orderFrontRegardless() override {
        visible = true;
        log.push_back("front");
    }
    void orderOut() override {
        visible = false;
        log.push_back("out");
    }
    Rect frame() const override { return shownFrame; }
    void setFrame(const Rect& frame) override {
        shownFrame = frame;
        log.push_back("placed");
    }
    Size fittingSize(Size given) override {
        ++layouts;
        room = given;
        return content;
    }
};

// An application button with `windows` windows "w1", "w2", ... of pid 501.
inline TaskbarItem button(const std::string& id, int windows) {
    TaskbarItem item;
    item.id = id;
    item.kind = TaskbarItem::Kind::app;
    item.appName = "Mail";
    item.title = "Mail";
    item.processID = 501;
    item.isRunning = true;
    for (int i = 1; i <= windows; ++i) {
        WindowRecord w;
        w.id = "w" + std::to_string(i);
        w.processID = 501;
        w.title = "Inbox " + std::to_string(i);
        item.windows.push_back(w);
    }
    return item;
}

struct WindowListFixture : ::testing::Test {
    sim::SimMac mac;
    DiagnosticsCenter diagnostics{mac.platform()};
    SettingsStore store{mac.platform(), diagnostics};
    std::vector<std::string> log;
    RecordingSurface* surface = nullptr;
    StillBar bar;
    std::vector<TaskbarBarSeam*> bars{&bar};
    WindowListController list{mac.platform(), store, [this](WindowListModel&) {
                                  auto made = std::make_unique<RecordingSurface>(log);
                                  surface = made.get();
                                  return made;
                              }};
    // Button frames in screen coordinates, on the bar.
    const Rect mailButton{700, 4, 44, 40};
    const Rect notesButton{748, 4, 44, 40};

    WindowListFixture() {
        list.liveBars = [this] { return bars; };
    }
    void advance(double seconds) { test::advance(mac, seconds); }
    // The pointer at a point of the screen (bottom-left origin).
    void pointAt(Point p) {
        const auto displays = mac.desktop.displays();
        const double primaryHeight = displays.empty() ? 0 : displays.front().frame.height();
        mac.events.setPointer({p.x, primaryHeight - p.y});
    }
    std::optional<std::string> shown() const { return list.visibleItemID(); }
};

}  // namespace tamsel::test
