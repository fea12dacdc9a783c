#pragma once

#include <memory>

#include "app/shell/BarFactory.h"
#include "app/taskbar/TaskbarBarController.h"
#include "app/taskbar/TaskbarBarDelegate.h"
#include "app/taskbar/TaskbarStatus.h"
#include "platform/Platform.h"

namespace tamsel {

// One bar as the coordinator holds it: the bar controller, and the delegate through which the
// controller reports to the coordinator. Main thread only.
class TaskbarBar final : public TaskbarBarSeam {
public:
    TaskbarBar(const platform::Platform& platform, const DisplayInfo& display, bool isMainBar, SettingsStore& store,
               BarSources sources, TaskbarBarOwner& owner);
    ~TaskbarBar() override;

    TaskbarBarController& controller() { return *controller_; }
    // Tells the coordinator nothing more.
    void stopReporting() { delegate_.reset(); }

    const DisplayInfo& display() const override { return controller_->display; }
    void update(const DisplayInfo& display, bool isMainBar) override;
    void orderFront() override;
    void orderOut() override;
    void startAutoHide() override { controller_->startAutoHide(); }
    void stopAutoHide() override;
    void revealFromAutoHide() override { controller_->revealFromAutoHide(); }
    void focusForKeyboard() override { controller_->focusForKeyboard(); }
    void applyFrame(bool animated) override { controller_->applyFrame(animated); }
    void applyMenuBarOffset(double push) override { controller_->applyMenuBarOffset(push); }
    double menuBarPush() const override { return controller_->menuBarPush; }
    bool isHiddenForFullScreen() const override { return controller_->isHiddenForFullScreen; }
    void setHiddenForFullScreen(bool hidden) override { controller_->isHiddenForFullScreen = hidden; }
    bool isOnActiveSpace() const override;
    // While its auto-hide poll runs the bar slides off its band whenever the pointer leaves it.
    bool autoHides() const override { return controller_->autoHideTimer != nullptr; }

    Rect barFrame() const override { return controller_->barFrame(); }
    Rect panelFrame() const override { return controller_->panel().frame(); }
    std::optional<Rect> screenFrame(const HitTarget& target) const override { return controller_->screenFrame(target); }

    bool isMainBar() const override { return controller_->model.isMainBar.get(); }
    std::optional<std::string> draggingID() const override { return controller_->model.draggingID.get(); }
    std::optional<double> measuredStartWidth() const override { return controller_->model.measuredStartWidth(); }
    std::optional<double> measuredTrayWidth() const override { return controller_->model.measuredTrayWidth(); }
    const std::vector<TaskbarItem>& items() const override { return controller_->model.items.get(); }
    const std::vector<TaskbarItem>& overflow() const override { return controller_->model.overflow.get(); }
    double labeledWidth() const override { return controller_->model.labeledWidth.get(); }
    std::optional<TaskbarItem> item(const std::string& id) const override { return controller_->model.item(id); }
    void publish(TaskbarFit fit) override { exchange(fit); }
    void exchange(TaskbarFit& fit) override;

private:
    class Delegate;

    std::unique_ptr<TaskbarBarController> controller_;
    // Held strongly here and weakly by the controller.
    std::shared_ptr<Delegate> delegate_;
};

// Makes the bars of the running program and owns the clock they share.
class TaskbarBarFactory final : public BarFactory {
public:
    // The bars show the permission's state; `tray` is the tray's shared sources, when the
    // program has them. Both outlive the bars.
    TaskbarBarFactory(const platform::Platform& platform, AccessibilityPermission& permission,
                      TraySources* tray = nullptr);

    std::unique_ptr<TaskbarBarSeam> makeBar(const DisplayInfo& display, bool isMainBar, SettingsStore& store,
                                            TaskbarBarOwner& owner) override;
    void letGo(std::unique_ptr<TaskbarBarSeam> bar) override;
    void startClock() override { status.startClock(); }

    TaskbarStatus status;

private:
    platform::Platform platform_;
    AccessibilityPermission& permission_;
    TraySources* tray_ = nullptr;
};

}  // namespace tamsel
