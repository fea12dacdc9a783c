#pragma once

#include <memory>

#include "app/shell/SettingsStore.h"
#include "app/tray/QuickSettingsSurface.h"
#include "app/tray/views/QuickSettingsRoot.h"
#include "app/windows/views/PopupHostingView.h"
#include "platform/Platform.h"

namespace tamsel {

class TamselPanel;
class TrayStatus;

// The quick-settings popup's panel on this machine: a non-activating panel at the pop-up-menu
// level on every desktop that may become key, with a shadow, holding a popup hosting view of a
// fresh root view for each opening.
class QuickSettingsPanel final : public QuickSettingsSurface {
public:
    static constexpr int popUpMenuLevel = 101;

    // The status and the store outlive the panel.
    QuickSettingsPanel(const platform::Platform& platform, SettingsStore& store, TrayStatus& status);
    ~QuickSettingsPanel() override;

    bool isVisible() const override;
    Size setContent(const QuickSettingsContent& content) override;
    void setFrame(const Rect& frame) override;
    void makeKeyAndOrderFront() override;
    void orderOut() override;

    TamselPanel& panel() { return *panel_; }
    // The current content; none before the first opening.
    QuickSettingsRoot* root() { return hosting_ ? &hosting_->root() : nullptr; }

private:
    platform::Platform platform_;
    SettingsStore& store_;
    TrayStatus& status_;
    std::unique_ptr<TamselPanel> panel_;
    PopupHostingView<QuickSettingsRoot>* hosting_ = nullptr;
};

}  // namespace tamsel
