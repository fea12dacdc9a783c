#pragma once

#include <cmath>
#include <memory>

// The shell's own headers come before Qt's: Qt defines `emit` as a macro.
#include "app/shell/SettingsStore.h"
#include "app/taskbar/BarPlacement.h"
#include "app/taskbar/TamselPanel.h"
#include "app/taskbar/ViewMenus.h"
#include "app/tray/PopupSurface.h"
#include "app/windows/views/PopupHostingView.h"
#include "platform/Platform.h"
#include "platform/Screens.h"

namespace tamsel {

// A tray popup's panel: a non-activating panel at the pop-up-menu level on every desktop that
// never becomes key. Each opening installs a fresh hosting view over a fresh `Root`, made from
// the popup, the settings and the platform, so the content starts anew (the calendar on today).
template <class Root, class Popup>
class PopupPanel final : public PopupSurface {
public:
    static constexpr int popUpMenuLevel = 101;

    PopupPanel(const platform::Platform& platform, SettingsStore& store, Popup& popup)
        : platform_(platform), store_(store), popup_(popup), panel_(std::make_unique<TamselPanel>(platform)) {
        panel_->setUpAsOverlay(popUpMenuLevel);
        panel_->hasShadow = true;
    }

    bool isVisible() const override { return panel_->isVisible(); }
    void orderFrontRegardless() override { panel_->orderFrontRegardless(); }
    void orderOut() override { panel_->orderOut(); }

    void setFrame(const Rect& frame) override {
        panel_->setFrame(frame, BarPlacement::primaryHeight(platform_.screens->screens()));
        if (hosting_)
            hosting_->setGeometry(0, 0, static_cast<int>(std::ceil(frame.width())),
                                  static_cast<int>(std::ceil(frame.height())));
    }

    Size freshContent() override {
        if (hosting_) ViewMenus::letGo(*hosting_);
        hosting_ = new PopupHostingView<Root>(platform_, popup_, store_, platform_);
        hosting_->setParent(panel_.get());
        hosting_->show();
        const Size size = hosting_->root().relayout();
        return {std::ceil(size.width), std::ceil(size.height)};
    }

    TamselPanel& panel() { return *panel_; }
    // None before the first opening.
    Root* view() { return hosting_ ? &hosting_->root() : nullptr; }

private:
    platform::Platform platform_;
    SettingsStore& store_;
    Popup& popup_;
    std::unique_ptr<TamselPanel> panel_;
    PopupHostingView<Root>* hosting_ = nullptr;  // a child of the panel
};

}  // namespace tamsel
