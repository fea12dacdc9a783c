/*
 * Sets up one bar on a simulated Mac and puts a recorder in the place of its delegate, so that a
 * test can push input in and read back what the bar asked for as strings. makeBar builds the
 * controller from the platform and the store, attaches the recorder, fills the items and applies
 * the frame; after it, frameOf and centre give the places to press. The store and the recorder
 * belong to the fixture and outlast a single bar, so settings changed with change reach the next
 * one built.
 */
#pragma once

#include "platform/sim/SimMac.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/shell/SettingsStore.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "app/taskbar/TaskbarBarController.h"
#include "tests/app/taskbar/QtTestApp.h"

namespace tamsel::test {

// Targets without an ID are written as the number of their kind, so that text shifts when the
// enumeration is reordered.
inline std::string describe(const std::optional<HitTarget>& target) {
    if (!target) return "none";
    return target->carriesID() ? target->id : std::to_string(static_cast<int>(target->kind));
}

// The comma goes before a part once the text is no longer empty: a and b give a,b, an empty list
// gives an empty text, and a leading empty part leaves no trace.
inline std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const auto& part : parts) text += (text.empty() ? "" : ",") + part;
    return text;
}

// Writes down every report of a bar, as "operation arguments".
class RecordingBarDelegate final : public TaskbarBarDelegate {
public:
    std::vector<std::string> calls;
    // The answer to contextMenu. While it is empty the request is recorded but no menu comes up.
    std::optional<platform::Menu> menu;
    bool popupVisible = false;

    std::optional<platform::MenuAppearance> menuAppearance() override { return platform::MenuAppearance::darkAqua; }
    void activate(TaskbarBarController&, const HitTarget& target, uint64_t flags) override {
        calls.push_back("activate " + describe(target) + " " + std::to_string(flags));
    }
    void openNewWindow(const TaskbarItem& item) override { calls.push_back("openNewWindow " + item.id); }
    void closePopups() override { calls.push_back("closePopups"); }
    bool isAnyPopupVisible() override { return popupVisible; }
    void hoverChanged(TaskbarBarController&, const std::optional<HitTarget>& target) override {
        calls.push_back("hover " + describe(target));
    }
    std::optional<platform::Menu> contextMenu(TaskbarBarController&, const std::optional<HitTarget>& target) override {
        calls.push_back("contextMenu " + describe(target));
        return menu;
    }
    void pinDraggedButton(TaskbarBarController&, const std::string& id, int index) override {
        calls.push_back("pinDraggedButton " + id + " " + std::to_string(index));
    }
    void commitButtonDrag(const std::string& id, const std::vector<TaskbarItem>& order) override {
        std::vector<std::string> ids;
        for (const auto& item : order) ids.push_back(item.id);
        calls.push_back("commitButtonDrag " + id + " " + joined(ids));
    }
    void taskbarDraggedToEdge(TaskbarEdge edge) override {
        calls.push_back("taskbarDraggedToEdge " + std::string(toString(edge)));
    }
    void dragHoverActivate(const std::string& itemID) override { calls.push_back("dragHoverActivate " + itemID); }
    void openDroppedFiles(const std::vector<std::string>& files, const std::string& itemID) override {
        calls.push_back("openDroppedFiles " + joined(files) + " " + itemID);
    }
    void pinDroppedApps(const std::vector<std::string>& applications, int index) override {
        calls.push_back("pinDroppedApps " + joined(applications) + " " + std::to_string(index));
    }
};

// One key fills the names, and the ID is derived from it: key a gives app:a, the form the tests
// look up.
inline TaskbarItem runningItem(const std::string& key) {
    TaskbarItem item;
    item.id = TaskbarItem::appItemID(key);
    item.appKey = key;
    item.bundleID = key;
    item.appName = key;
    item.appPath = "/Applications/" + key + ".app";
    item.title = key;
    item.isRunning = true;
    return item;
}

inline TaskbarItem pinnedItem(const std::string& key) {
    TaskbarItem item = runningItem(key);
    item.isPinned = true;
    item.isRunning = false;
    return item;
}

// The ID is replaced as well as the kind: key p gives ql:p, so a launcher and a button of the same
// application can stand side by side.
inline TaskbarItem launcherItem(const std::string& key) {
    TaskbarItem item = pinnedItem(key);
    item.kind = TaskbarItem::Kind::launcher;
    item.id = TaskbarItem::launcherItemID(key);
    return item;
}

// One offscreen bar on the simulated Mac's only display (1440 × 900, the Dock at the bottom),
// reporting to a recording delegate.
class BarTest : public ::testing::Test {
protected:
    // Qt needs its application object before the first widget. Base constructors run first, so
    // derived fixtures may call makeBar in theirs.
    BarTest() { qtTestApp(); }

    void makeBar(std::vector<TaskbarItem> items, bool isMainBar = true) {
        bar = std::make_unique<TaskbarBarController>(mac.platform(), display(), isMainBar, store);
        bar->delegate = delegate;
        bar->model.items.set(std::move(items));
        bar->applyFrame(false);
    }
    DisplayInfo display() { return *DisplayInfo::make(0, mac.screens.screens().front(), 900, mac.windowServer); }
    void change(const std::function<void(TaskbarSettings&)>& edit) {
        auto s = store.settings();
        edit(s);
        store.setSettings(s);
    }
    // Throws for a target that has no frame, which fails the test at once. The result is a copy
    // and goes stale when the bar is laid out again.
    Rect frameOf(const HitTarget& target) const { return bar->model.frames.at(target); }
    Point centre(const HitTarget& target) const {
        const Rect r = frameOf(target);
        return {r.midX(), r.midY()};
    }
    Point centre(const std::string& itemID) const { return centre(HitTarget::item(itemID)); }
    // Puts the pointer at a point of AppKit's bottom-left-origin screen space.
    void pointAt(Point screen) { mac.events.setPointer({screen.x, 900 - screen.y}); }
    // Empties the list as it hands it over, so each check sees the calls made since the last one.
    std::vector<std::string> takeCalls() { return std::exchange(delegate->calls, {}); }
    std::vector<std::string> itemIDs() const {
        std::vector<std::string> ids;
        for (const auto& item : bar->model.items.get()) ids.push_back(item.id);
        return ids;
    }

    // Order matters: later members are built from earlier ones, and destruction runs backwards, so
    // the bar goes before its delegate, the store and the simulated Mac.
    sim::SimMac mac;
    DiagnosticsCenter diagnostics{mac.platform()};
    SettingsStore store{mac.platform(), diagnostics};
    std::shared_ptr<RecordingBarDelegate> delegate = std::make_shared<RecordingBarDelegate>();
    std::unique_ptr<TaskbarBarController> bar;
};

}  // namespace tamsel::test
