/*
 * Builds bars for the coordinator and carries traffic both ways between it and each bar's
 * controller. Coordinator calls go straight to the controller or its model; the controller's
 * reports come back through a delegate, which puts the bar the coordinator knows in place of the
 * controller. Reporting lasts as long as that delegate, because the controller and the model's
 * resize callback refer to it weakly. The bars also share the factory's status object, so the
 * factory has to outlive them.
 */
#include "app/taskbar/TaskbarBarFactory.h"

#include <utility>

#include "app/taskbar/ViewMenus.h"

namespace tamsel {

// Passes the controller's reports on to the coordinator, naming the bar as the coordinator
// knows it.
class TaskbarBar::Delegate final : public TaskbarBarDelegate {
public:
    Delegate(TaskbarBar& bar, TaskbarBarOwner& owner) : bar_(bar), owner_(owner) {}

    std::optional<platform::MenuAppearance> menuAppearance() override { return owner_.menuAppearance(); }
    void activate(TaskbarBarController&, const HitTarget& target, uint64_t modifierFlags) override {
        owner_.activate(bar_, target, modifierFlags);
    }
    void openNewWindow(const TaskbarItem& item) override { owner_.openNewWindow(item); }
    void closePopups() override { owner_.closePopups(); }
    bool isAnyPopupVisible() override { return owner_.isAnyPopupVisible(); }
    void hideWindowList() override { owner_.hideWindowList(); }
    void hoverChanged(TaskbarBarController&, const std::optional<HitTarget>& target) override {
        owner_.hoverChanged(bar_, target);
    }
    std::optional<platform::Menu> contextMenu(TaskbarBarController&, const std::optional<HitTarget>& target) override {
        return owner_.contextMenu(bar_, target);
    }
    void pinDraggedButton(TaskbarBarController&, const std::string& id, int index) override {
        owner_.pinDraggedButton(bar_, id, index);
    }
    void commitButtonDrag(const std::string& id, const std::vector<TaskbarItem>& order) override {
        owner_.commitButtonDrag(id, order);
    }
    void taskbarDraggedToEdge(TaskbarEdge edge) override { owner_.taskbarDraggedToEdge(edge); }
    // The controller's call carries no bar here, so the stored one is added to tell the owner
    // where the drag rests.
    void dragHoverActivate(const std::string& itemID) override { owner_.dragHoverActivate(bar_, itemID); }
    void openDroppedFiles(const std::vector<std::string>& files, const std::string& itemID) override {
        owner_.openDroppedFiles(bar_, files, itemID);
    }
    void pinDroppedApps(const std::vector<std::string>& applications, int index) override {
        owner_.pinDroppedApps(applications, index);
    }

private:
    TaskbarBar& bar_;
    TaskbarBarOwner& owner_;
};

TaskbarBar::TaskbarBar(const platform::Platform& platform, const DisplayInfo& display, bool isMainBar,
                       SettingsStore& store, BarSources sources, TaskbarBarOwner& owner)
    : controller_(std::make_unique<TaskbarBarController>(platform, display, isMainBar, store, sources)),
      delegate_(std::make_shared<Delegate>(*this, owner)) {
    controller_->delegate = delegate_;
    // The weak pointer serves as a liveness check: once stopReporting() drops the delegate, a late
    // resize no longer touches `owner`. A strong capture would keep the delegate alive and defeat
    // that.
    controller_->model.onFixedPartsResized = [delegate = std::weak_ptr<Delegate>(delegate_), &owner] {
        if (!delegate.expired()) owner.scheduleRebuild();
    };
}

// Members go in reverse order of declaration, delegate_ before controller_, so the controller is
// torn down with its reporting already cut.
TaskbarBar::~TaskbarBar() = default;

void TaskbarBar::update(const DisplayInfo& display, bool isMainBar) {
    // Comes first because the frame applied below is worked out for the controller's current
    // display.
    controller_->display = display;
    controller_->model.isMainBar.set(isMainBar);
    controller_->applyCollectionBehavior();
    controller_->applyFrame(false);
    startAutoHide();
}

void TaskbarBar::orderFront() { controller_->panel().orderFrontRegardless(); }

void TaskbarBar::orderOut() { controller_->panel().orderOut(); }

void TaskbarBar::stopAutoHide() {
    if (controller_->autoHideTimer) controller_->autoHideTimer->invalidate();
    // Clearing the pointer also makes autoHides() false. A bar already slid away is not brought
    // back here; revealFromAutoHide() does that.
    controller_->autoHideTimer.reset();
}

bool TaskbarBar::isOnActiveSpace() const {
    // A panel that joins every desktop is on the active one; one kept to its own desktop is
    // taken to have stayed behind after a desktop switch.
    return (controller_->panel().collectionBehavior() & TamselPanel::canJoinAllSpaces) != 0;
}

// Works on the caller's `fit` itself, whereas publish() passes its own copy. The width is only
// set, so the previous one is not handed back.
void TaskbarBar::exchange(TaskbarFit& fit) {
    BarModel& model = controller_->model;
    model.items.exchange(fit.shown);
    model.overflow.exchange(fit.overflow);
    model.labeledWidth.set(fit.labeledWidth);
}

TaskbarBarFactory::TaskbarBarFactory(const platform::Platform& platform, AccessibilityPermission& permission,
                                     TraySources* tray)
    : status(platform), platform_(platform), permission_(permission), tray_(tray) {}

std::unique_ptr<TaskbarBarSeam> TaskbarBarFactory::makeBar(const DisplayInfo& display, bool isMainBar,
                                                           SettingsStore& store, TaskbarBarOwner& owner) {
    // Points into this factory; tray_ may be null, in which case the bar has no tray sources.
    BarSources sources{&status, &permission_, tray_};
    return std::make_unique<TaskbarBar>(platform_, display, isMainBar, store, sources, owner);
}

void TaskbarBarFactory::letGo(std::unique_ptr<TaskbarBarSeam> bar) {
    if (!bar) return;
    // The cast relies on the bar coming from makeBar(). Reporting ends before ownership becomes
    // shared, so a bar that outlives this call no longer reaches its owner.
    static_cast<TaskbarBar&>(*bar).stopReporting();
    ViewMenus::letGo(std::shared_ptr<TaskbarBarSeam>(std::move(bar)));
}

}  // namespace tamsel
