#pragma once

#include <memory>

#include "app/shell/SettingsStore.h"
#include "app/windows/WindowListSurface.h"
#include "app/windows/views/PopupHostingView.h"
#include "app/windows/views/WindowListView.h"
#include "platform/Platform.h"

namespace tamsel {

class TamselPanel;

// The window list's panel on this machine: a non-activating panel at the pop-up-menu level on
// every desktop that never becomes key, whose content is a popup hosting view over the window
// list's root view.
class WindowListPanel final : public WindowListSurface {
public:
    // The pop-up-menu window level.
    static constexpr int popUpMenuLevel = 101;

    WindowListPanel(const platform::Platform& platform, SettingsStore& store, WindowListModel& model);
    ~WindowListPanel() override;

    bool isVisible() const override;
    void orderFrontRegardless() override;
    void orderOut() override;
    Rect frame() const override;
    void setFrame(const Rect& frame) override;
    Size fittingSize(Size room) override;

    TamselPanel& panel() { return *panel_; }
    WindowListView& view() { return hosting_->root(); }
    PopupHosting& hosting() { return *hosting_; }

private:
    platform::Platform platform_;
    std::unique_ptr<TamselPanel> panel_;
    PopupHostingView<WindowListView>* hosting_ = nullptr;
};

}  // namespace tamsel
