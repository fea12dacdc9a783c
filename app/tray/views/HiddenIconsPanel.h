#pragma once

#include <memory>

#include "app/shell/SettingsStore.h"
#include "app/tray/HiddenIconsSurface.h"
#include "app/tray/views/HiddenIconsView.h"
#include "app/windows/views/PopupHostingView.h"
#include "platform/Platform.h"

namespace tamsel {

class TamselPanel;

// The hidden-icons popup's panel on this machine: a non-activating panel at the pop-up-menu
// level on every desktop that never becomes key, whose content is a popup hosting view over the
// grid.
class HiddenIconsPanel final : public HiddenIconsSurface {
public:
    static constexpr int popUpMenuLevel = 101;

    HiddenIconsPanel(const platform::Platform& platform, SettingsStore& store, HiddenIconsPopup& popup);
    ~HiddenIconsPanel() override;

    bool isVisible() const override;
    void orderFrontRegardless() override;
    void orderOut() override;
    void setFrame(const Rect& frame) override;
    Size fittingSize() override;

    TamselPanel& panel() { return *panel_; }
    HiddenIconsView& view() { return hosting_->root(); }
    PopupHosting& hosting() { return *hosting_; }

private:
    platform::Platform platform_;
    std::unique_ptr<TamselPanel> panel_;
    PopupHostingView<HiddenIconsView>* hosting_ = nullptr;
};

}  // namespace tamsel
