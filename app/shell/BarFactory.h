#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/shell/HitTarget.h"
#include "app/shell/InertNotice.h"
#include "app/tracking/DisplayInfo.h"
#include "core/Geometry.h"
#include "core/TaskbarEnums.h"
#include "core/TaskbarFit.h"
#include "core/TaskbarItem.h"
#include "platform/Menu.h"

namespace tamsel {

class SettingsStore;

// One taskbar as the coordinator holds it: its display, its panel and its published model. The
// bar views implement it; the shell does not depend on them. Main thread only.
class TaskbarBarSeam {
public:
    virtual ~TaskbarBarSeam() = default;

    virtual const DisplayInfo& display() const = 0;
    // A rebuild found the bar's display again: the display is replaced, the main-bar flag set,
    // the panel's desktop behaviour and frame applied again and auto-hide restarted.
    virtual void update(const DisplayInfo& display, bool isMainBar) = 0;
    virtual void orderFront() = 0;
    virtual void orderOut() = 0;
    // Starts or stops the auto-hide poll for the setting.
    virtual void startAutoHide() = 0;
    // Invalidates and clears the auto-hide poll.
    virtual void stopAutoHide() = 0;
    // Slides an auto-hidden bar back in; the Start menu and the search do before they open.
    virtual void revealFromAutoHide() {}
    // Puts the bar into keyboard-focus mode (the focus-taskbar shortcut).
    virtual void focusForKeyboard() {}
    virtual void applyFrame(bool animated) = 0;
    // How far the revealed menu bar pushes a top bar down.
    virtual void applyMenuBarOffset(double push) = 0;
    // The push the bar last took; 0 when it is not moved.
    virtual double menuBarPush() const { return 0; }
    virtual bool isHiddenForFullScreen() const = 0;
    virtual void setHiddenForFullScreen(bool hidden) = 0;
    // Whether the panel stands on the active desktop Space.
    virtual bool isOnActiveSpace() const = 0;
    // Whether the bar hides itself now rather than keep its band of the display: then windows
    // need not be kept clear of it.
    virtual bool autoHides() const = 0;

    // The shown band in screen coordinates (bottom-left origin).
    virtual Rect barFrame() const = 0;
    virtual Rect panelFrame() const = 0;
    // A part's frame in screen coordinates; none until the part reported one.
    virtual std::optional<Rect> screenFrame(const HitTarget& target) const = 0;

    // The model.
    virtual bool isMainBar() const = 0;
    virtual std::optional<std::string> draggingID() const = 0;
    virtual std::optional<double> measuredStartWidth() const = 0;
    virtual std::optional<double> measuredTrayWidth() const = 0;
    virtual const std::vector<TaskbarItem>& items() const = 0;
    virtual const std::vector<TaskbarItem>& overflow() const = 0;
    virtual double labeledWidth() const = 0;
    // The button with this id among the shown ones, else among the overflow.
    virtual std::optional<TaskbarItem> item(const std::string& id) const = 0;
    // Publishes the shown buttons, the overflow and the labelled width, each only when it
    // differs from the value already published, so an unchanged refresh redraws nothing.
    virtual void publish(TaskbarFit fit) = 0;
    // Publishes as `publish` does and leaves in `fit` values the bar no longer holds, whose
    // storage the caller may fill again.
    virtual void exchange(TaskbarFit& fit) {
        publish(std::move(fit));
        fit = {};
    }
};

// What a bar reports to the coordinator. Each bar holds it weakly through the bar views'
// delegate; operations of subsystems not built yet keep their neutral answers here.
class TaskbarBarOwner {
public:
    virtual ~TaskbarBarOwner() = default;

    virtual std::optional<platform::MenuAppearance> menuAppearance() const = 0;
    // A part's primary action, with the event's modifier flags (0 without an event).
    virtual void activate(TaskbarBarSeam& bar, const HitTarget& target, uint64_t modifierFlags) = 0;
    virtual void openNewWindow(const TaskbarItem& item) = 0;
    virtual void closePopups() = 0;
    virtual bool isAnyPopupVisible() = 0;
    // Before a middle click opens a new window.
    virtual void hideWindowList() = 0;
    // The start group or the tray of a bar changed size.
    virtual void scheduleRebuild() = 0;

    virtual void hoverChanged(TaskbarBarSeam&, const std::optional<HitTarget>&) {}
    virtual std::optional<platform::Menu> contextMenu(TaskbarBarSeam&, const std::optional<HitTarget>&) {
        return std::nullopt;
    }
    // A running button released over the quick-launch strip at `index`.
    virtual void pinDraggedButton(TaskbarBarSeam& bar, const std::string& id, int index) = 0;
    // The end of any other button drag, with the bar's final order.
    virtual void commitButtonDrag(const std::string& id, const std::vector<TaskbarItem>& order) = 0;
    // A bar drag came nearest to another edge of its display.
    virtual void taskbarDraggedToEdge(TaskbarEdge edge) = 0;
    // A file drag rested on a button of the bar; files dropped on it; bundles dropped on the
    // bar to be pinned from `index` on. Paths are file-system paths.
    virtual void dragHoverActivate(TaskbarBarSeam& bar, const std::string& itemID) = 0;
    virtual void openDroppedFiles(TaskbarBarSeam& bar, const std::vector<std::string>& files,
                                  const std::string& itemID) = 0;
    virtual void pinDroppedApps(const std::vector<std::string>& applications, int index) = 0;
};

// Makes the taskbars and keeps their shared clock.
class BarFactory {
public:
    virtual ~BarFactory() = default;
    // A new bar on the display, not yet ordered front and reporting to `owner`; null when no
    // bar can be made.
    virtual std::unique_ptr<TaskbarBarSeam> makeBar(const DisplayInfo& display, bool isMainBar, SettingsStore& store,
                                                    TaskbarBarOwner& owner) = 0;
    // A bar no display wants any more, ordered out: it reports nothing more and goes once the
    // event being delivered, and any menu or alert opened from the bar meanwhile, is over.
    virtual void letGo(std::unique_ptr<TaskbarBarSeam> bar) { bar.reset(); }
    virtual void startClock() = 0;
};

class InertBarFactory : public BarFactory {
public:
    explicit InertBarFactory(DiagnosticsCenter& diagnostics) : notice_(diagnostics, "taskbar bars") {}
    std::unique_ptr<TaskbarBarSeam> makeBar(const DisplayInfo&, bool, SettingsStore&, TaskbarBarOwner&) override {
        notice_();
        return nullptr;
    }
    void startClock() override {}

private:
    InertNotice notice_;
};

}  // namespace tamsel
