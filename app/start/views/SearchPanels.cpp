/*
 * Builds and shows the two search panels, and swaps their content on request. setResultsContent
 * has to run before the results panel has anything to show, while showInputField makes its own
 * field on each call. The two show methods are alternatives: one leaves the results panel with key
 * status, the other the input panel, and orderOut hides both.
 */
#include "app/start/views/SearchPanels.h"

#include <cmath>

#include "app/start/views/SearchLayout.h"
#include "app/taskbar/BarPlacement.h"
#include "app/taskbar/DrawingPainter.h"
#include "app/taskbar/TamselPanel.h"
#include "app/taskbar/ViewMenus.h"
#include "core/Localization.h"
#include "platform/Appearance.h"
#include "platform/Screens.h"

namespace tamsel {

namespace {

std::unique_ptr<TamselPanel> makeSearchPanel(const platform::Platform& platform) {
    auto panel = std::make_unique<TamselPanel>(platform);
    TamselPanel& p = *panel;
    p.setUpAsOverlay(SearchPanels::popUpMenuLevel);
    return panel;
}

// Rounds up so a fractional size is not cut: 200.2 by 30 becomes 201 by 30.
QRect searchContentRect(Size size) {
    return QRect(0, 0, static_cast<int>(std::ceil(size.width)), static_cast<int>(std::ceil(size.height)));
}

}  // namespace

SearchPanels::SearchPanels(const platform::Platform& platform, SettingsStore& store, SearchModel& model)
    : platform_(platform), store_(store), model_(model), results_(makeSearchPanel(platform)), input_(makeSearchPanel(platform)) {
    results_->hasShadow = true;
    results_->setAccessibleName(QString::fromStdString(tr("Search")));
    input_->setAllowsKey(true);
    // The bare field shows the bar's box it lies on.
    input_->showsPanelsBelow = true;
    // Both panels share this handler, and onResignKey is looked up at the time of the call, so it
    // may be set after construction.
    const auto resigned = [this] {
        if (onResignKey) onResignKey();
    };
    results_->windowDidResignKey = resigned;
    input_->windowDidResignKey = resigned;
}

// Defined here because the header only declares TamselPanel, and unique_ptr needs the complete
// type to destroy it.
SearchPanels::~SearchPanels() = default;

double SearchPanels::primaryHeight() const {
    return platform_.screens ? BarPlacement::primaryHeight(platform_.screens->screens()) : 0;
}

bool SearchPanels::isResultsVisible() const { return results_->isVisible(); }

bool SearchPanels::isInputVisible() const { return input_->isVisible(); }

Size SearchPanels::setResultsContent(bool showsField) {
    // A menu opened from the old content may still be open.
    if (hosting_) ViewMenus::letGo(*hosting_);
    // The old view must be let go before this line overwrites the one pointer kept to it. The new
    // view belongs to the results panel through its Qt parent.
    hosting_ = new PopupHostingView<SearchRoot>(platform_, model_, store_, platform_, showsField);
    hosting_->setParent(results_.get());
    hosting_->setGeometry(searchContentRect(SearchLayout::rootSize));
    hosting_->show();
    return SearchLayout::rootSize;
}

void SearchPanels::setResultsFrame(const Rect& frame) {
    results_->setFrame(frame, primaryHeight());
    if (hosting_) hosting_->setGeometry(searchContentRect(frame.size));
}

void SearchPanels::showResultsWithField() {
    input_->orderOut();
    results_->setAllowsKey(true);
    results_->makeKeyAndOrderFront();
}

void SearchPanels::showInputField(const Rect& fieldFrame) {
    const platform::ColorScheme scheme = platform::colorSchemeOf(platform_.appearance);
    // The colour is fixed when the field is made, so a new theme or colour scheme shows at the
    // next call.
    const QColor colour = DrawingPainter::qColor(SearchLayout::boxTextColor(store_.settings().theme, scheme));
    if (boxField_) ViewMenus::letGo(*boxField_);
    boxField_ = new SearchBoxField(model_, colour, platform_);
    boxField_->setParent(input_.get());
    input_->setFrame(fieldFrame, primaryHeight());
    boxField_->setGeometry(searchContentRect(fieldFrame.size));
    boxField_->show();
    // Key status is refused to the results before they come forward, so that typing goes to the
    // input panel, which is made key last.
    results_->setAllowsKey(false);
    results_->orderFrontRegardless();
    input_->makeKeyAndOrderFront();
}

void SearchPanels::orderOut() {
    input_->orderOut();
    results_->orderOut();
}

}  // namespace tamsel
