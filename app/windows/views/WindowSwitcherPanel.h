#pragma once

#include <memory>

#include "app/shell/SettingsStore.h"
#include "app/windows/WindowSwitcherSurface.h"
#include "app/windows/views/WindowSwitcherView.h"
#include "platform/Platform.h"

namespace tamsel {

class TamselPanel;

// The switcher's panel on this machine: a non-activating panel at the pop-up-menu level on
// every desktop that never becomes key; its content view is made at each show and redraws as
// the model changes.
class WindowSwitcherPanel final : public WindowSwitcherSurface {
public:
    static constexpr int popUpMenuLevel = 101;

    WindowSwitcherPanel(const platform::Platform& platform, SettingsStore& store, WindowSwitcherModel& model);
    ~WindowSwitcherPanel() override;

    bool isVisible() const override;
    Size installContent(Size room) override;
    std::pair<int, int> shownItems() const override;
    void removeContent() override;
    void setFrame(const Rect& frame) override;
    void orderFrontRegardless() override;
    void orderOut() override;

    TamselPanel& panel() { return *panel_; }
    // None while hidden.
    WindowSwitcherView* view() { return view_; }

private:
    platform::Platform platform_;
    SettingsStore& store_;
    WindowSwitcherModel& model_;
    std::unique_ptr<TamselPanel> panel_;
    WindowSwitcherView* view_ = nullptr;
};

}  // namespace tamsel
