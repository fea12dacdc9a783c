/*
 * Checks how much of the taskbar is repainted after a change, and that painting less still shows
 * the right picture. A change to the model or the settings leads to a new layout, and the view
 * then tells which region differs from the one before: no value stands for the whole bar, an empty
 * region for nothing. The tests compare that region with the frames of the parts, and the kept
 * layout with a fresh one. The last two check that the accessible elements, which are kept between
 * layouts, still read the right labels.
 */
#include "tests/app/taskbar/BarFixture.h"

#include <functional>
#include <string>
#include <vector>

#include "app/taskbar/BarPartElement.h"
#include "app/taskbar/TaskbarHostingView.h"

#include <QImage>
#include <QPainter>

namespace tamsel {
namespace {

using test::runningItem;

class BarRepaint : public test::BarTest {
protected:
    BarRepaint() {
        // The settings are in place before the bar is made. Labels are shown so that a new title
        // changes what a button draws.
        change([](TaskbarSettings& s) {
            s.showLabels = true;
            s.reduceMotion = true;
        });
        makeBar({runningItem("a"), runningItem("b"), runningItem("c")});
    }

    TaskbarHostingView& view() { return bar->hostingView(); }
    // Works on a copy and sets it once, so several edits in one call reach the bar as a single
    // change.
    void setItems(const std::function<void(std::vector<TaskbarItem>&)>& edit) {
        auto items = bar->model.items.get();
        edit(items);
        bar->model.items.set(std::move(items));
    }
    QRect rectOf(const HitTarget& target) const {
        const Rect r = frameOf(target);
        // Rounds outwards to whole pixels, so the rectangle covers the part even where its frame
        // has fractions.
        return QRectF(r.minX(), r.minY(), r.width(), r.height()).toAlignedRect();
    }
};

TEST_F(BarRepaint, AChangeOfSomeButtonsRepaintsThemAndNothingElse) {
    const auto a = HitTarget::item("app:a"), b = HitTarget::item("app:b"), c = HitTarget::item("app:c");
    const auto start = HitTarget::plain(HitTarget::Kind::start);
    struct Case {
        const char* name;
        std::function<void()> change;
        std::vector<HitTarget> repainted;
        std::vector<HitTarget> kept;
    };
    // The second case needs two steps: the first makes b active, and the second must repaint both
    // b, which loses the highlight, and c, which gains it.
    const std::vector<Case> cases = {
        {"one becomes active", [this] { setItems([](auto& items) { items[1].isActive = true; }); }, {b},
         {a, c, start}},
        {"the active one moves on",
         [this] {
             setItems([](auto& items) { items[1].isActive = true; });
             setItems([](auto& items) {
                 items[1].isActive = false;
                 items[2].isActive = true;
             });
         },
         {b, c}, {a, start}},
        {"a title changes", [this] { setItems([](auto& items) { items[0].title = "renamed"; }); }, {a},
         {b, c, start}},
        {"the pointer enters", [this, c] { bar->model.hovered.set(c); }, {c}, {a, b, start}},
    };
    for (const auto& test : cases) {
        // Each case starts from a new bar with the same three buttons, so the positions used in
        // the edits hold and no earlier change adds to the region.
        makeBar({runningItem("a"), runningItem("b"), runningItem("c")});
        test.change();
        const auto region = view().changedRegion();
        ASSERT_TRUE(region) << test.name;
        // With a rectangle, QRegion::contains() is true for any overlap. With a point it asks for
        // that very point, so the parts to be kept are tested at their centres, where a repainted
        // neighbour that merely touches their edge does not count.
        for (const auto& target : test.repainted) EXPECT_TRUE(region->contains(rectOf(target))) << test.name;
        for (const auto& target : test.kept) EXPECT_FALSE(region->contains(rectOf(target).center())) << test.name;
    }
}

TEST_F(BarRepaint, ChangesThatMoveOrRestyleTheBarRepaintItWhole) {
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"a button comes", [this] { setItems([](auto& items) { items.push_back(runningItem("d")); }); }},
        {"a button goes", [this] { setItems([](auto& items) { items.pop_back(); }); }},
        {"the theme changes",
         [this] { change([](TaskbarSettings& s) { s.theme = TaskbarTheme::windowsXP; }); }},
    };
    for (const auto& [name, edit] : cases) {
        makeBar({runningItem("a"), runningItem("b"), runningItem("c")});
        edit();
        // No region at all means the whole bar; an empty region would mean that nothing is
        // repainted.
        EXPECT_FALSE(view().changedRegion()) << name;
    }
}

// The bar shows how many buttons overflow, not which: a change of which alone may leave the
// layout as it is, but only where a layout now would make the same.
TEST_F(BarRepaint, AChangeOfTheOverflowLaysTheBarOutAsAFreshLayoutWould) {
    struct Case {
        const char* name;
        std::function<void()> before;
        std::vector<TaskbarItem> overflow;
        bool repaints;
    };
    // Each case starts with d and e overflowing. Swapping them or adding f needs no repaint;
    // dropping to none does. In the later cases the surroundings change first, and the new
    // overflow must then not hide that the kept layout is out of date.
    const std::vector<Case> cases = {
        {"other buttons overflow", [] {}, {runningItem("e"), runningItem("d")}, false},
        // Its button reads the count but draws the same.
        {"a button overflows as well", [] {}, {runningItem("d"), runningItem("e"), runningItem("f")}, false},
        {"nothing overflows any more", [] {}, {}, true},
        {"the colour scheme turned dark", [this] { mac.appearance.scheme = platform::ColorScheme::dark; },
         {runningItem("e"), runningItem("d")}, true},
        {"motion came to be reduced", [this] { mac.appearance.motionReduced = true; },
         {runningItem("e"), runningItem("d")}, false},
        {"the clock moved on", [this] { mac.loop.setNow(mac.loop.now().addingTimeInterval(5 * 60)); },
         {runningItem("e"), runningItem("d")}, true},
    };
    for (const auto& test : cases) {
        // Undoes the dark scheme or reduced motion of the case before. The clock is not set back,
        // which matters to no other case as the one that moves it comes last.
        mac.appearance = {};
        makeBar({runningItem("a"), runningItem("b"), runningItem("c")});
        bar->model.overflow.set({runningItem("d"), runningItem("e")});
        test.before();
        bar->model.overflow.set(test.overflow);
        // Both the layout, as a copy, and the region are taken before layoutNow(), which lays the
        // bar out anew and so replaces what the view last held.
        const BarLayout shown = view().lastLayout();
        const auto region = view().changedRegion();
        // A repaint is either the whole bar, shown by no region, or a region that is not empty.
        EXPECT_EQ(!region || !region->isEmpty(), test.repaints) << test.name;
        view().layoutNow();
        EXPECT_TRUE(shown == view().lastLayout()) << test.name;
    }
}

// As a window with an alpha channel does: the changed region is cleared, then painted again.
TEST_F(BarRepaint, ARepaintOfTheChangedRegionShowsWhatARepaintOfTheWholeBarShows) {
    auto full = [this] {
        QImage image = transparentCanvas(view().width(), view().height());
        view().render(&image);
        return image;
    };
    setItems([](auto& items) { items[0].isActive = true; });
    // The picture before the change, on which only the changed region is painted again.
    QImage partly = full();
    setItems([](auto& items) {
        items[0].isActive = false;
        items[1].isActive = true;
        items[2].title = "a much longer title than the button has room for";
    });
    const auto region = view().changedRegion();
    ASSERT_TRUE(region);
    {
        QPainter clear(&partly);
        // Source mode writes the transparent pixels over the old ones. The default mode would
        // blend them in and leave the old picture standing. The painter's block ends before the
        // view renders, as an image takes one painter at a time.
        clear.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& r : *region) clear.fillRect(r, Qt::transparent);
    }
    // The region's top-left corner lands on the offset.
    view().render(&partly, region->boundingRect().topLeft(), *region);
    EXPECT_EQ(partly, full());
}

// The clock's element reads the time shown, however the layout that follows the time comes
// about, and keeps it through layouts that leave the clock alone.
TEST_F(BarRepaint, TheClocksElementReadsTheTimeItShows) {
    const auto clockName = [this] {
        for (const BarPartElement* element : view().elements())
            if (element->target == HitTarget::plain(HitTarget::Kind::clock)) return element->accessibleName().toStdString();
        // Records the failure without stopping the test; the empty name then goes on to the
        // checks.
        ADD_FAILURE() << "no clock element";
        return std::string();
    };
    const std::string nine = clockName();
    EXPECT_NE(nine.find("9:00"), std::string::npos) << nine;
    setItems([](auto& items) { items[1].isActive = true; });
    EXPECT_EQ(clockName(), nine);

    // Moving the clock on is followed by a change of the buttons, and the layout this causes must
    // pick up the new time too.
    mac.loop.setNow(mac.loop.now().addingTimeInterval(5 * 60));
    setItems([](auto& items) { items[1].isActive = false; });
    const std::string later = clockName();
    EXPECT_NE(later.find("9:05"), std::string::npos) << later;
    change([](TaskbarSettings& s) { s.size = TaskbarSize::small; });
    // The shorter name must be the beginning of the longer one, so the time comes first and the
    // date after it. The next check makes sure that something was in fact dropped.
    EXPECT_EQ(later.find(clockName()), 0u) << "a bar too low for the date reads the time alone: " << clockName();
    EXPECT_NE(clockName(), later);
}


// The elements are kept from layout to layout and renamed only where their part's label
// changed, so each must still read its own part however the buttons change.
TEST_F(BarRepaint, EveryElementReadsTheLabelOfItsPartAfterEachChange) {
    const auto mismatches = [this] {
        std::vector<std::string> wrong;
        const auto& parts = view().lastLayout().parts;
        // Parts without a target have no element, so the index moves on only for parts that have
        // one.
        size_t index = 0;
        for (const auto& part : parts) {
            if (!part.target) continue;
            const BarPartElement* element = view().elements().at(index++);
            // The clock reads its time, as a test above shows.
            if (part.kind != BarPart::Kind::clock && element->accessibleName().toStdString() != part.accessibilityLabel)
                wrong.push_back(part.accessibilityLabel + " read as " + element->accessibleName().toStdString());
        }
        return wrong;
    };
    // The edits shift, swap or relabel the buttons, so an element kept at its place may come to
    // stand for another part and has to take over that part's label.
    const std::vector<std::pair<const char*, std::function<void(std::vector<TaskbarItem>&)>>> cases = {
        {"a title changes", [](auto& items) { items[1].title = "renamed"; }},
        {"the first button goes", [](auto& items) { items.erase(items.begin()); }},
        {"a button comes first", [](auto& items) { items.insert(items.begin(), runningItem("d")); }},
        {"two buttons swap", [](auto& items) { std::swap(items[0], items[2]); }},
        {"an application quits and stays pinned", [](auto& items) { items[0].isRunning = false; }},
    };
    for (const auto& [name, edit] : cases) {
        makeBar({runningItem("a"), runningItem("b"), runningItem("c")});
        setItems(edit);
        EXPECT_EQ(mismatches(), std::vector<std::string>{}) << name;
    }
}

}  // namespace
}  // namespace tamsel
