/*
 * Shows and hides the search panels over the shared model. Showing refreshes the catalogue, fills
 * the model and reveals the bar before reading the bar's frames, then sizes and places the results
 * and picks the field. Hiding orders the panels out and resets the model. The surface's resign-key
 * hook, connected in the constructor, leads to the same hide, which therefore has to cope with
 * being entered again.
 */
#include "app/start/SearchController.h"

#include "app/start/SearchModel.h"
#include "app/start/SearchPlacement.h"
#include "app/tracking/AppCatalog.h"
#include "platform/Clock.h"

namespace tamsel {

SearchController::SearchController(const platform::Platform& platform, SettingsStore& store, SearchModel& model,
                                   AppCatalog& catalog, const SurfaceMaker& makeSurface)
    : platform_(platform), store_(store), model_(model), catalog_(catalog), surface_(makeSurface(model)) {
    surface_->onResignKey = [this] { hide(); };
}

bool SearchController::isVisible() const { return surface_->isResultsVisible(); }

void SearchController::show(TaskbarBarSeam& bar, const std::string& query) {
    catalog_.refresh(false);
    model_.setQuery(query);
    // setQuery returns early for an unchanged text and then leaves the selection alone, so it is
    // reset here as well.
    model_.selection.set(0);
    model_.isActive.set(true);
    // The bar comes back with the search.
    bar.revealFromAutoHide();

    const TaskbarSettings& settings = store_.settings();
    const std::optional<Rect> box = bar.screenFrame(HitTarget::plain(HitTarget::Kind::search));
    const bool showsField = SearchPlacement::showsField(settings.searchStyle, settings.edge, bar.barFrame().width(),
                                                        box.has_value());
    const Size size = surface_->setResultsContent(showsField);

    const Rect panel = bar.panelFrame();
    Rect anchor = panel;
    if (box)
        anchor = *box;
    else if (const auto start = bar.screenFrame(HitTarget::plain(HitTarget::Kind::start)))
        anchor = *start;
    surface_->setResultsFrame(
        SearchPlacement::resultsFrame(size, anchor, settings.edge, panel, bar.display().screen.visibleFrame));

    // The else branch may dereference box: showsField is true whenever the bar gave no frame for
    // its search control.
    if (showsField)
        surface_->showResultsWithField();
    else
        surface_->showInputField(SearchPlacement::fieldFrame(*box, settings.theme));
    model_.focusToken.set(model_.focusToken.get() + 1);
}

void SearchController::hide() {
    // Returning before hiddenAt_ is written keeps the time of the actual hide when nothing is
    // shown or when orderOut leads back here.
    if (hiding_ || (!surface_->isResultsVisible() && !surface_->isInputVisible())) return;
    hiding_ = true;
    hiddenAt_ = platform_.clock->uptime();
    surface_->orderOut();
    model_.isActive.set(false);
    model_.setQuery("");
    hiding_ = false;
}

}  // namespace tamsel
