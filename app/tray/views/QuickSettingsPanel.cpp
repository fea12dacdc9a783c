/*
 * Keeps one overlay panel for the popup's whole life and puts new content into it for each
 * opening. The constructor sets the panel up and passes its loss of key on to onResignKey.
 * setContent builds the content widget as a child of the panel and returns the size its layout
 * asks for, and setFrame then places the panel on the desktop.
 */
#include "app/tray/views/QuickSettingsPanel.h"

#include <cmath>

#include "app/taskbar/BarPlacement.h"
#include "app/taskbar/TamselPanel.h"
#include "app/taskbar/ViewMenus.h"
#include "core/Localization.h"
#include "platform/Screens.h"

namespace tamsel {

QuickSettingsPanel::QuickSettingsPanel(const platform::Platform& platform, SettingsStore& store, TrayStatus& status)
    : platform_(platform), store_(store), status_(status), panel_(std::make_unique<TamselPanel>(platform)) {
    panel_->setUpAsOverlay(popUpMenuLevel);
    panel_->setAllowsKey(true);
    panel_->hasShadow = true;
    panel_->setAccessibleName(QString::fromStdString(tr("Quick settings")));
    // The handler is looked up when the key goes, so onResignKey may be set or replaced after
    // construction.
    panel_->windowDidResignKey = [this] {
        if (onResignKey) onResignKey();
    };
}

QuickSettingsPanel::~QuickSettingsPanel() = default;

bool QuickSettingsPanel::isVisible() const { return panel_->isVisible(); }

Size QuickSettingsPanel::setContent(const QuickSettingsContent& content) {
    // The previous content goes now, not when the panel hides.
    if (hosting_) ViewMenus::letGo(*hosting_);
    hosting_ = new PopupHostingView<QuickSettingsRoot>(platform_, status_, store_, platform_, content);
    hosting_->setParent(panel_.get());
    const Size size = hosting_->root().layout().size;
    // Rounded up so a fractional layout isn't cut: 300.2 wide gives 301.
    hosting_->setGeometry(0, 0, static_cast<int>(std::ceil(size.width)), static_cast<int>(std::ceil(size.height)));
    hosting_->show();
    return size;
}

void QuickSettingsPanel::setFrame(const Rect& frame) {
    const double primaryHeight = platform_.screens ? BarPlacement::primaryHeight(platform_.screens->screens()) : 0;
    panel_->setFrame(frame, primaryHeight);
}

void QuickSettingsPanel::makeKeyAndOrderFront() { panel_->makeKeyAndOrderFront(); }

void QuickSettingsPanel::orderOut() { panel_->orderOut(); }

}  // namespace tamsel
