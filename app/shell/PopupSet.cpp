/*
 * Keeps seven popups as lazy members and describes each by a table row of closures, owners and two
 * flags. The constructor stores the recipes for making them and fills the table; the closing and
 * visibility methods mostly just walk the rows. Rows look through `ifMade`, so neither asking nor
 * closing creates a popup.
 */
#include "app/shell/PopupSet.h"

#include <algorithm>

namespace tamsel {

namespace {

using Kind = HitTarget::Kind;

// The window list tells its state by the item it shows. This plain overload wins over the template
// for that type; the other popups use `isVisible`.
bool shows(const WindowListControllerSeam& popup) { return popup.visibleItemID().has_value(); }
template <class T>
bool shows(const T& popup) {
    return popup.isVisible();
}

void closeTray(TrayPopupSeam& popup) { popup.close(); }
template <class T>
void hide(T& popup) {
    popup.hide();
}

}  // namespace

// The closures hold a reference to the lazy member, not to the popup, because the popup may not
// exist yet. They stay valid as the set cannot be copied or moved.
template <class T, class Close>
PopupSet::Row PopupSet::row(Lazy<T>& popup, Close close, std::vector<Kind> owners, bool closedByOtherParts,
                            bool closedForFullScreen) {
    return {[&popup] { return popup.ifMade() && shows(*popup.ifMade()); },
            [&popup, close] {
                if (T* made = popup.ifMade()) close(*made);
            },
            std::move(owners), closedByOtherParts, closedForFullScreen};
}

// The factory, store and trim are captured by reference and used at the first `get`, so they must
// outlive this set. `searchModel` is copied and called when the Start menu or the search is made.
PopupSet::PopupSet(ServiceFactorySeam& factory, SettingsStore& store, MemoryTrim& trim,
                   std::function<SearchModelSeam&()> searchModel)
    : windowList_([&factory, &store] { return factory.makeWindowList(store); }),
      startMenu_([&factory, &store, &trim, searchModel] { return factory.makeStartMenu(store, searchModel(), trim); }),
      search_([&factory, &store, searchModel] { return factory.makeSearch(store, searchModel()); }),
      calendar_([&factory, &store] { return factory.makePopup(ServiceFactorySeam::Popup::calendar, store); }),
      quickSettings_([&factory, &store] { return factory.makePopup(ServiceFactorySeam::Popup::quickSettings, store); }),
      weather_([&factory, &store] { return factory.makePopup(ServiceFactorySeam::Popup::weather, store); }),
      hiddenIcons_([&factory, &store] { return factory.makePopup(ServiceFactorySeam::Popup::hiddenIcons, store); }) {
    table_ = {
        row(calendar_, closeTray, {Kind::clock}, true, true),
        // It records when it was ordered out, for its own re-open guard: only while it shows.
        row(quickSettings_, [](TrayPopupSeam& p) { if (p.isVisible()) p.close(); }, {Kind::quickSettings}, true, true),
        row(search_, hide<SearchControllerSeam>, {Kind::search}, true, true),
        row(weather_, closeTray, {Kind::weather}, true, false),
        row(hiddenIcons_, closeTray, {Kind::hiddenIcons}, true, false),
        row(startMenu_, hide<StartMenuControllerSeam>, {Kind::start, Kind::search}, true, false),
        // Every part decides about the window list itself.
        row(windowList_, hide<WindowListControllerSeam>, {}, false, true),
    };
}

void PopupSet::closePopups() {
    for (const Row& r : table_) r.close();
}

bool PopupSet::isAnyPopupVisible() const {
    return std::any_of(table_.begin(), table_.end(), [](const Row& r) { return r.isVisible(); });
}

// For example, `Kind::search` closes the calendar, quick settings, weather and hidden icons, but
// leaves both the search and the Start menu, since each lists it as an owner.
void PopupSet::closeOthers(Kind target) {
    for (const Row& r : table_)
        if (r.closedByOtherParts && std::find(r.owners.begin(), r.owners.end(), target) == r.owners.end()) r.close();
}

void PopupSet::closeSearch() {
    if (auto* search = search_.ifMade()) search->hide();
    if (auto* startMenu = startMenu_.ifMade()) startMenu->hide();
}

void PopupSet::closeForFullScreen() {
    for (const Row& r : table_)
        if (r.closedForFullScreen) r.close();
}

}  // namespace tamsel
