#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/Appearance.h"
#include "platform/MenuPresenter.h"
#include "platform/NotificationCenter.h"
#include "platform/RunLoop.h"
#include "platform/Screens.h"

class QKeyEvent;
class QMenu;
class QWidget;

namespace tamsel::host {

// Menu models shown as Qt menus on the screens of the platform (the simulated Mac's displays,
// which stand at the same place on this machine's screen): a menu is kept inside the display
// that holds its corner, and bottom-left points are flipped with that platform's primary
// screen, not with this machine's. While a menu tracks, the default centre hears
// "NSMenuDidBeginTrackingNotification" and, after it closed, "NSMenuDidEndTrackingNotification".
// A menu draws in its own appearance, or else in the system's.
class QtMenus final : public platform::MenuPresenter {
public:
    QtMenus(platform::RunLoop& mainLoop, const platform::Screens& screens, platform::NotificationCenter& notifications,
            const platform::Appearance* appearance = nullptr)
        : mainLoop_(mainLoop), screens_(screens), notifications_(notifications), appearance_(appearance) {}

    // The widest a menu or submenu grows, in points: a quarter of a small display (1512 points
    // wide) and a sixth of a large one, room for some sixty characters of a title. A title that
    // would make it wider is cut in its middle, so its start and end still tell it apart, and a
    // menu with a title cut is that wide.
    static constexpr int maxWidth = 400;

    void popUp(const platform::Menu& menu, Point location) override;
    void cancelTracking() override;
    Size size(const platform::Menu& menu) const override;

    // The Qt menu of a model, at most `maxWidth` wide; triggering an item stores it in `*chosen`
    // (its handler runs only after the menu has closed). Items point into `menu`, which must
    // outlive the Qt menu. The menu and its submenus take the palette of the menu's appearance;
    // without one, of the system's scheme in `appearance`, or the application's where that is not
    // given either.
    static QMenu* build(const platform::Menu& menu, const platform::MenuItem** chosen, QWidget* parent = nullptr,
                        const platform::Appearance* appearance = nullptr);

    // The frame, top-left origin, of a menu of `size` whose top-left corner is asked at `location`
    // (bottom-left origin), inside the screen that holds the point, else the nearest one: above
    // the point when there is no room below it, then moved the least to lie inside. One taller
    // than the screen's visible frame keeps the part of it that lies there, which it scrolls
    // through (all of the visible frame when less than half of it remains on its side).
    static Rect placement(Size size, Point location, const std::vector<platform::Screen>& screens);

    // The heights of a menu's entries, added up once: a menu of thousands of entries finds each
    // run without adding them all again.
    struct Heights {
        Heights(const std::vector<int>& each);  // not explicit: a list of heights serves as one
        size_t count() const { return sums.size() - 1; }
        int of(size_t entry) const { return sums[entry + 1] - sums[entry]; }
        std::vector<int> sums;  // of the entries before each, then of all
    };

    // The entries a menu shows when they do not fit in `room` points (its height less its
    // margins), as the Mac's menus do: a run of them from `first` (kept from running short of the
    // last one), with an arrow `arrow` points high at each end that has more beyond it.
    struct Run {
        size_t first = 0;
        size_t end = 0;  // one past the last shown
        bool arrowUp = false;
        bool arrowDown = false;
        friend bool operator==(const Run&, const Run&) = default;
    };
    static Run shownRun(const Heights& heights, int room, int arrow, size_t first);
    // The run that shows entry `index` scrolled the least from the run from `first`: from the
    // entry when it lies above that run, else ending with it (from it, when it alone fills the room).
    static Run runShowing(const Heights& heights, int room, int arrow, size_t first, size_t index);

    // Places a menu `build` made whose top-left corner is asked at `location` (bottom-left
    // origin), as `popUp` shows it: its frame, top-left origin, from `placement`, and the menu
    // fitted to that frame's height.
    static Rect place(QMenu& menu, Point location, const std::vector<platform::Screen>& screens);

    // Lets a menu made by `build` be at most `height` points high: a taller one shows a run of
    // its entries between scroll arrows, and scrolls while the pointer rests on an arrow, with the
    // wheel and with the keys.
    static void fit(QMenu& menu, int height);
    // Scrolls a menu `fit` made shorter by `entries` (up when negative).
    static void scroll(QMenu& menu, int entries);

    // The frame, top-left origin, of a submenu that Qt put at `submenu` beside its menu's frame
    // `parent` (both top-left origin): inside the display that holds the menu, on the menu's
    // other side when this side has no room there. Qt places submenus against this machine's
    // screens, which the displays stand on side by side, so a submenu would cross onto the next.
    static Rect submenuPlacement(const Rect& submenu, const Rect& parent, const std::vector<platform::Screen>& screens);

    // Told of each key pressed while a menu is open, before the menu sees it (as the system's
    // event taps are); true takes the key from the menu.
    std::function<bool(const QKeyEvent& event)> onKeyPress;

    // The widths of the titles measured for one menu.
    struct TitleWidths;

private:
    // As `build`, with titles measured before in `memo`, which takes those measured now, and the
    // titles too wide cut as they come into sight; only measuring (`cutting` false), they are
    // left standing in for their cuts.
    static QMenu* build(const platform::Menu& menu, const platform::MenuItem** chosen, QWidget* parent,
                        const platform::Appearance* appearance, TitleWidths* memo, bool cutting);

    platform::RunLoop& mainLoop_;
    const platform::Screens& screens_;
    platform::NotificationCenter& notifications_;
    const platform::Appearance* appearance_;
    QMenu* open_ = nullptr;
    // The titles the last measuring measured, for showing that menu next.
    mutable std::shared_ptr<TitleWidths> measured_;
};

}  // namespace tamsel::host
