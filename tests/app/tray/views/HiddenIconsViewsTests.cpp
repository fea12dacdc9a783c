// The shell's own headers come before Qt's: Qt defines `emit` as a macro.
#include "app/shell/SettingsStore.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "app/tray/HiddenIconsPopup.h"
#include "app/tray/MenuBarExtras.h"
#include "app/tray/views/HiddenIconsPanel.h"
#include "app/tray/views/HiddenIconsRoot.h"
#include "tests/support/SimFixture.h"

#include <cmath>
#include <functional>

#include <QApplication>
#include <QMouseEvent>

#include "tests/app/taskbar/QtTestApp.h"

namespace tamsel::test {
namespace {

// The ids run app|0, app|1 and so on, so a test can name a cell by its index. The last flag is set
// on even entries, which makes the first one a template image.
std::vector<HiddenIconsModel::Entry> entries(int count) {
    std::vector<HiddenIconsModel::Entry> result;
    for (int i = 0; i < count; ++i)
        result.push_back({"app|" + std::to_string(i), HiddenIconsModel::Entry::Kind::extra, "Item", {}, i % 2 == 0});
    return result;
}

TEST(HiddenIconsRootLayout, AtMostFiveColumnsOf34PointCellsInsideAnInset) {
    struct Case {
        const char* name;
        int entries, columns, rows;
        Size size;
    };
    // A side is 8 of inset, the cells of 34 with 2 between them, and 8 again. Three columns give 8
    // + 3 * 34 + 2 * 2 + 8 = 122, five give 194, and two rows give 86. Without entries the width
    // still holds one column, but the height is just the two insets, 16.
    const Case cases[] = {
        {"none: one column, no row", 0, 1, 0, {50, 16}},
        {"three: one row of three", 3, 3, 1, {122, 50}},
        {"seven: rows of five and two", 7, 5, 2, {194, 86}},
    };
    const ThemeStyle style(TaskbarTheme::windows11, platform::ColorScheme::light);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto l = HiddenIconsRoot::layout(entries(c.entries), style, false, std::nullopt);
        EXPECT_EQ(l.columns, c.columns);
        EXPECT_EQ(l.rows, c.rows);
        EXPECT_EQ(l.size, c.size);
        EXPECT_EQ(l.cells.size(), static_cast<size_t>(c.entries));
    }
    const auto seven = HiddenIconsRoot::layout(entries(7), style, false, "app|6");
    // Index 6 is the second cell of the second row: one step of 36 from the inset of 8, both
    // across and down, gives 44.
    EXPECT_EQ(seven.cells[6].second, Rect(44, 44, 34, 34)) << "the second row starts at the left";
    const auto shapes = seven.content.itemsOf<ShapeItem>();
    ASSERT_EQ(shapes.size(), 1u) << "only the hovered cell is filled";
    EXPECT_EQ(shapes[0].frame, seven.cells[6].second);
    EXPECT_EQ(shapes[0].fill, Fill{style.hoverFill});
    const auto images = seven.content.itemsOf<ImageItem>();
    ASSERT_EQ(images.size(), 7u);
    // The icon is 18 wide and centred in its cell: 8 + (34 - 18) / 2 = 16.
    EXPECT_EQ(images[0].frame, Rect(16, 16, 18, 18));
    EXPECT_TRUE(images[0].isTemplate);
    EXPECT_EQ(images[0].tint, style.popupForeground);
}

TEST(HiddenIconsRootLayout, LeavingACellKeepsTheHighlightOfTheCellEnteredSince) {
    HiddenIconsModel model;
    HiddenIconsRoot::hoverChange(model, "a", true);
    HiddenIconsRoot::hoverChange(model, "b", true);
    // When the pointer moves between neighbours, the new cell may report its entry before the old
    // one reports the exit. An exit therefore clears the highlight just when the leaving cell
    // still holds it.
    HiddenIconsRoot::hoverChange(model, "a", false);
    EXPECT_EQ(model.hoveredID.get(), "b");
    HiddenIconsRoot::hoverChange(model, "b", false);
    EXPECT_EQ(model.hoveredID.get(), std::nullopt);
}

// The factory fills the panel pointer during the popup's construction, so panel is declared ahead
// of popup and its initializer cannot overwrite the pointer. The popup takes ownership of the
// object; the tests reach it through the borrowed pointer.
struct Panel : SimTest {
    QApplication& qt = qtTestApp();
    DiagnosticsCenter diagnostics{mac.platform()};
    SettingsStore store{mac.platform(), diagnostics};
    MenuBarExtras extras{mac.platform(), diagnostics};
    HiddenIconsPanel* panel = nullptr;
    HiddenIconsPopup popup{mac.platform(), store, extras, [this](HiddenIconsPopup& shown) {
                               auto made = std::make_unique<HiddenIconsPanel>(mac.platform(), store, shown);
                               panel = made.get();
                               return made;
                           }};

    Panel() {
        sim::SimApp sync = test::app(20, "Sync");
        sync.policy = platform::ActivationPolicy::accessory;
        // The list of extras is optional and has to be created before items are pushed through it.
        sync.menuBarExtras.emplace();
        for (double x : {1100, 1130, 1160}) {
            sim::SimMenuBarExtra e;
            e.frame = Rect(x, 0, 24, 24);
            sync.menuBarExtras->push_back(e);
        }
        addApp(sync);
        // The reader starts once the application is in place, and settling lets it publish, so a
        // test body begins with three entries.
        extras.start();
        settle();
    }
};

TEST_F(Panel, TheGridFollowsTheReaderAndAClickChoosesTheCellsEntry) {
    EXPECT_EQ(panel->fittingSize(), (Size{122, 50}));
    std::vector<std::string> chosen;
    popup.onSelect = [&](const std::string& id, bool) { chosen.push_back(id); };
    // The point is the centre of the second cell, which spans 44 to 78 across and 8 to 42 down.
    // Ids count from 0, so it belongs to the entry ending in 1.
    panel->view().pointerAt(Point{8 + 36 + 17, 25});
    EXPECT_EQ(popup.model.hoveredID.get(), "com.example.Sync|1");
    EXPECT_EQ(panel->view().toolTip().toStdString(), "Sync");
    panel->view().clickAt({8 + 36 + 17, 25});
    EXPECT_EQ(chosen, (std::vector<std::string>{"com.example.Sync|1"}));

    mac.desktop.quit(20);
    // The reader takes up the quit after a delay, so the clock must pass it before the grid can be
    // empty.
    advance(MenuBarExtras::launchRefreshDelay);
    EXPECT_EQ(panel->view().lastLayout().cells.size(), 0u) << "redrawn when the reader publishes";
}

TEST_F(Panel, WhileHiddenTheGridIsWhatAFreshLayoutOfTheEntriesGives) {
    // Computes the expected grid from the current entries, settings and hover, apart from what the
    // panel has kept. A missing appearance counts as transparency not reduced.
    const auto fresh = [&] {
        const auto scheme = platform::colorSchemeOf(mac.platform().appearance);
        const auto* appearance = mac.platform().appearance;
        return HiddenIconsRoot::layout(popup.entries(), ThemeStyle(store.settings().theme, scheme),
                                       appearance && appearance->reduceTransparency(),
                                       popup.model.hoveredID.get());
    };
    struct Case {
        const char* name;
        std::function<void(Panel&)> change;
    };
    // Changes a copy and stores it whole, so that the edit goes through the store's setter as a
    // real change of settings does.
    const auto edit = [](Panel& t, const std::function<void(TaskbarSettings&)>& apply) {
        TaskbarSettings s = t.store.settings();
        apply(s);
        t.store.setSettings(s);
    };
    // The cases run in order on one fixture, each starting from the state the previous one left.
    // Reordering them changes what they cover: the third clears the pin made by the first, and the
    // hover is set after the application has quit.
    const Case cases[] = {
        {"an item pinned", [&](Panel& t) { edit(t, [](TaskbarSettings& s) { s.trayPinnedExtras.push_back("com.example.Sync|0"); }); }},
        {"another theme", [&](Panel& t) { edit(t, [](TaskbarSettings& s) { s.applyTheme(TaskbarTheme::windows7); }); }},
        {"a companion application installed, then a setting changed",
         [&](Panel& t) {
             t.mac.files.createDirectory("/Applications/TamselKit.app");
             edit(t, [](TaskbarSettings& s) { s.trayPinnedExtras.clear(); });
         }},
        {"the item's application quit", [](Panel& t) {
             t.mac.desktop.quit(20);
             t.advance(MenuBarExtras::launchRefreshDelay);
         }},
        {"hovered", [](Panel& t) { t.popup.model.hoveredID.set("org.tamsel.Kit"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(*this);
        const auto expected = fresh();
        // The popup is not shown in this test, so the layout must have been kept up to date while
        // hidden.
        const auto& shown = panel->view().lastLayout();
        EXPECT_EQ(shown.cells, expected.cells);
        EXPECT_EQ(shown.size, expected.size);
        EXPECT_EQ(panel->fittingSize(), (Size{std::ceil(expected.size.width), std::ceil(expected.size.height)}));
    }
}

}  // namespace
}  // namespace tamsel::test
