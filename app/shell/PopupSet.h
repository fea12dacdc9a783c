#pragma once

#include <functional>
#include <vector>

#include "app/shell/HitTarget.h"
#include "app/shell/Lazy.h"
#include "app/shell/ServiceFactorySeam.h"

namespace tamsel {

// The popups of the taskbar, each made on first use: the window list, the Start menu, the search,
// and the tray's calendar, quick settings, weather and hidden icons. One table lists them with
// what closes them (activating another bar part, a bar giving way to a full-screen window);
// closing all and asking whether any shows go through the same table. A popup never made was
// never shown and is left alone. A new popup is a lazy member, its accessor and one row. Main
// thread.
class PopupSet {
public:
    // The window list draws in the theme of the store's settings; the search shows the one
    // search model `searchModel` gives.
    // Hiding the Start menu asks `trim` to run soon.
    PopupSet(ServiceFactorySeam& factory, SettingsStore& store, MemoryTrim& trim,
             std::function<SearchModelSeam&()> searchModel);
    PopupSet(const PopupSet&) = delete;
    PopupSet& operator=(const PopupSet&) = delete;

    WindowListControllerSeam& windowList() { return windowList_.get(); }
    // Wiring run once on the window list right after it was made.
    void whenMade(std::function<void(WindowListControllerSeam&)> hook) { windowList_.onMade = std::move(hook); }
    StartMenuControllerSeam& startMenu() { return startMenu_.get(); }
    // Wiring run once on the Start menu right after it was made.
    void whenMade(std::function<void(StartMenuControllerSeam&)> hook) { startMenu_.onMade = std::move(hook); }
    SearchControllerSeam& search() { return search_.get(); }
    TrayPopupSeam& calendar() { return calendar_.get(); }
    TrayPopupSeam& quickSettings() { return quickSettings_.get(); }
    TrayPopupSeam& weather() { return weather_.get(); }
    TrayPopupSeam& hiddenIcons() { return hiddenIcons_.get(); }

    // Hides every popup (the taskbar's `closePopups` and `hideAllPopups`).
    void closePopups();
    bool isAnyPopupVisible() const;
    // Before a bar part acts: closes the popups that do not belong to it. The window list is
    // left to the part's own action.
    void closeOthers(HitTarget::Kind target);
    // The search is done with: the search and the Start menu, whichever shows it, are hidden.
    void closeSearch();
    // A bar gave way to a full-screen window: the popups that stand against bars go; the Start
    // menu and the tray's other popups stay.
    void closeForFullScreen();

private:
    struct Row {
        std::function<bool()> isVisible;
        std::function<void()> close;
        // The bar parts that handle the popup themselves when activated.
        std::vector<HitTarget::Kind> owners;
        bool closedByOtherParts;
        bool closedForFullScreen;
    };
    template <class T, class Close>
    static Row row(Lazy<T>& popup, Close close, std::vector<HitTarget::Kind> owners, bool closedByOtherParts,
                   bool closedForFullScreen);

    Lazy<WindowListControllerSeam> windowList_;
    Lazy<StartMenuControllerSeam> startMenu_;
    Lazy<SearchControllerSeam> search_;
    Lazy<TrayPopupSeam> calendar_;
    Lazy<TrayPopupSeam> quickSettings_;
    Lazy<TrayPopupSeam> weather_;
    Lazy<TrayPopupSeam> hiddenIcons_;
    // In the order they are closed.
    std::vector<Row> table_;
};

}  // namespace tamsel
