/*
 * Ties the switcher's view to its panel and to the model. Installing content builds a fresh view
 * and hooks the model's change callback to it; removing content undoes both, and moving the panel
 * resizes the view with it. The callback holds `this`, so it is cleared before the view or the
 * panel goes away.
 */
#include "app/windows/views/WindowSwitcherPanel.h"

#include <cmath>

#include "app/taskbar/BarPlacement.h"
#include "app/taskbar/TamselPanel.h"

namespace tamsel {

WindowSwitcherPanel::WindowSwitcherPanel(const platform::Platform& platform, SettingsStore& store,
                                         WindowSwitcherModel& model)
    : platform_(platform), store_(store), model_(model), panel_(std::make_unique<TamselPanel>(platform)) {
    TamselPanel& p = *panel_;
    p.setUpAsOverlay(popUpMenuLevel);
    p.hasShadow = true;
    p.setAccessibleName(QStringLiteral("Window switcher"));
}

// The view needs no delete here: it is a Qt child of the panel and goes with it.
WindowSwitcherPanel::~WindowSwitcherPanel() { model_.onChange = nullptr; }

bool WindowSwitcherPanel::isVisible() const { return panel_->isVisible(); }

Size WindowSwitcherPanel::installContent(Size room) {
    removeContent();
    view_ = new WindowSwitcherView(model_, store_, platform_, panel_.get());
    // The room must be known before the first relayout, as a new view starts with an unbounded one
    // and would show all rows.
    view_->setRoom(room);
    view_->show();
    model_.onChange = [this] {
        if (!view_) return;
        view_->relayout();
        view_->update();
    };
    const Size size = view_->relayout();
    // Whole points, so the panel shows all of its content.
    return {std::ceil(size.width), std::ceil(size.height)};
}

std::pair<int, int> WindowSwitcherPanel::shownItems() const {
    if (!view_) return {0, 0};
    const WindowSwitcherLayout& layout = view_->lastLayout();
    return {layout.firstItem, layout.firstItem + static_cast<int>(layout.cells.size())};
}

void WindowSwitcherPanel::removeContent() {
    model_.onChange = nullptr;
    // Deleting null does nothing, so this may run with no content installed.
    delete view_;
    view_ = nullptr;
}

void WindowSwitcherPanel::setFrame(const Rect& frame) {
    panel_->setFrame(frame, BarPlacement::primaryHeight(platform_.screens->screens()));
    if (view_) view_->setGeometry(0, 0, static_cast<int>(std::ceil(frame.width())), static_cast<int>(std::ceil(frame.height())));
}

void WindowSwitcherPanel::orderFrontRegardless() { panel_->orderFrontRegardless(); }

void WindowSwitcherPanel::orderOut() { panel_->orderOut(); }

}  // namespace tamsel
