/*
 * Checks where the search panels appear, which of them takes the keys, and how the query and
 * selection react to showing, hiding and key commands. SearchController gets a fake bar that
 * reports chosen rectangles and, through a factory, a fake surface that logs each request instead
 * of opening windows. A call to show reads the settings and the bar's frames, fills the
 * SearchModel and places the surface; hide undoes this and notes the time. SearchCommands works on
 * the model alone, so the last case needs no panel.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/SettingsStore.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "app/shell/support/IconCache.h"
#include "app/start/SearchCommands.h"
#include "app/start/SearchController.h"
#include "app/start/SearchModel.h"
#include "app/start/SearchPlacement.h"
#include "app/tracking/AppCatalog.h"
#include "platform/sim/SimMac.h"
#include "tests/support/InertBar.h"
#include "tests/support/SimFixture.h"

namespace tamsel::test {
namespace {

using Kind = HitTarget::Kind;

// A bar on a 1512 x 982 screen whose parts are where the test puts them.
struct PlacedBar : InertBar {
    Rect bar{0, 0, 1512, 48};
    // A kind missing from this map is reported as having no frame, which lets a case take away the
    // search control or the Start button by erasing its entry.
    std::map<Kind, Rect> parts;
    int reveals = 0;
    PlacedBar() {
        // y grows upwards here: the bar fills 0 to 48, and the visible frame ends 24 pt below the
        // top of the screen.
        info.screen.frame = {0, 0, 1512, 982};
        info.screen.visibleFrame = {0, 0, 1512, 958};
    }
    void revealFromAutoHide() override { ++reveals; }
    Rect barFrame() const override { return bar; }
    Rect panelFrame() const override { return bar; }
    std::optional<Rect> screenFrame(const HitTarget& target) const override {
        const auto it = parts.find(target.kind);
        return it == parts.end() ? std::nullopt : std::optional<Rect>(it->second);
    }
};

// Two panels that write down what the controller asked of them.
struct RecordingPanels : SearchSurface {
    // A reference to the fixture's log, which is declared before the controller and so outlives
    // the panels that the controller owns.
    std::vector<std::string>& log;
    bool results = false, input = false;
    bool showsField = false;
    Rect resultsFrame, fieldFrame;
    explicit RecordingPanels(std::vector<std::string>& log) : log(log) {}
    bool isResultsVisible() const override { return results; }
    bool isInputVisible() const override { return input; }
    Size setResultsContent(bool field) override {
        showsField = field;
        log.push_back(field ? "content with field" : "content");
        return SearchPlacement::panelSize;
    }
    void setResultsFrame(const Rect& frame) override { resultsFrame = frame; }
    void showResultsWithField() override {
        input = false;
        results = true;
        log.push_back("results key");
    }
    void showInputField(const Rect& frame) override {
        fieldFrame = frame;
        // The input field comes on top of the results, so both count as visible;
        // showResultsWithField leaves the results alone to take the keys.
        results = input = true;
        log.push_back("input key");
    }
    void orderOut() override {
        // The key panel resigns as it goes, as a panel does.
        const bool wasShown = results || input;
        input = false;
        // The callback runs while results is still true, so the controller is called back in the
        // middle of its own hide with a panel that still looks visible. It has to cope with that
        // without starting a second hide.
        if (wasShown && onResignKey) onResignKey();
        results = false;
        log.push_back("out");
    }
};

struct SearchControllerTest : SimTest {
    DiagnosticsCenter diagnostics{mac.platform()};
    SettingsStore store{mac.platform(), diagnostics};
    AppCatalog catalog{mac.platform()};
    IconCache icons{mac.icons};
    SearchModel model{mac.platform(), store, catalog, icons};
    std::vector<std::string> log;
    // A view of the surface made by the factory below, which hands ownership to the controller. It
    // is null until the factory has run.
    RecordingPanels* panels = nullptr;
    SearchController search{mac.platform(), store, model, catalog, [this](SearchModel&) {
                                auto made = std::make_unique<RecordingPanels>(log);
                                panels = made.get();
                                return made;
                            }};
    PlacedBar bar;

    SearchControllerTest() {
        sim::Scenario s;
        // The scenario takes over the displays that are already there, so loading it changes the
        // applications and not the screens.
        s.displays = mac.desktop.displays();
        sim::InstalledApp safari;
        safari.bundleID = "com.apple.Safari";
        safari.path = "/Applications/Safari.app";
        safari.name = "Safari";
        s.installed = {safari};
        mac.load(s);
        bar.parts[Kind::start] = {100, 4, 40, 40};
        bar.parts[Kind::search] = {144, 6, 200, 36};
    }
    void setSettings(TaskbarTheme theme, TaskbarEdge edge, SearchStyle style) {
        // Starts from the current settings, so preferences other than these three keep their
        // values.
        TaskbarSettings s = store.settings();
        s.theme = theme;
        s.edge = edge;
        s.searchStyle = style;
        store.setSettings(s);
    }
};

TEST_F(SearchControllerTest, TheBoxLookTypesIntoAFieldOverTheBarsBoxAndOtherLooksIntoTheirOwnRow) {
    struct Case {
        const char* name;
        TaskbarTheme theme;
        TaskbarEdge edge;
        SearchStyle style;
        double barWidth;
        Rect box;
        bool showsField;
        Rect field;
    };
    // The field's frame comes from the box. With windows11, {144, 6, 200, 36} gives x 144 + 37 =
    // 181, width 200 - 37 - 14 = 149 and y 6 + (36 - 20) / 2 = 14; windows10 insets the left by 31
    // instead. A box of 80 would leave 80 - 37 - 14 = 29, so the minimum of 40 applies. A bar of
    // exactly 900 still takes the field over its box, while 899 does not.
    const Case cases[] = {
        {"box on a wide bar", TaskbarTheme::windows11, TaskbarEdge::bottom, SearchStyle::box, 1512, {144, 6, 200, 36},
         false, {181, 14, 149, 20}},
        {"windows10 box", TaskbarTheme::windows10, TaskbarEdge::bottom, SearchStyle::box, 1512, {144, 6, 200, 36},
         false, {175, 14, 155, 20}},
        {"narrow box keeps 40 pt", TaskbarTheme::windows11, TaskbarEdge::bottom, SearchStyle::box, 900, {144, 6, 80, 36},
         false, {181, 14, 40, 20}},
        {"bar under 900 pt", TaskbarTheme::windows11, TaskbarEdge::bottom, SearchStyle::box, 899, {144, 6, 200, 36},
         true, {}},
        {"icon style", TaskbarTheme::windows11, TaskbarEdge::bottom, SearchStyle::icon, 1512, {144, 6, 40, 36}, true, {}},
        {"vertical bar", TaskbarTheme::windows11, TaskbarEdge::left, SearchStyle::box, 1512, {4, 800, 40, 40}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setSettings(c.theme, c.edge, c.style);
        bar.bar = {0, 0, c.barWidth, 48};
        bar.parts[Kind::search] = c.box;
        // Cleared for each case so that log.back() tells which panel took the keys in this show
        // and not in an earlier one.
        log.clear();
        search.show(bar, "");
        EXPECT_EQ(panels->showsField, c.showsField);
        EXPECT_EQ(log.back(), c.showsField ? "results key" : "input key");
        EXPECT_EQ(panels->isInputVisible(), !c.showsField);
        if (!c.showsField) {
            EXPECT_EQ(panels->fieldFrame, c.field);
        }
        search.hide();
    }

    // A bar that reported no search control: the panel's own field, against the Start button.
    setSettings(TaskbarTheme::windows11, TaskbarEdge::bottom, SearchStyle::box);
    bar.bar = {0, 0, 1512, 48};
    bar.parts.erase(Kind::search);
    search.show(bar, "");
    EXPECT_TRUE(panels->showsField);
    // Start begins at x 100, so the panel begins at 100 - 24 = 76, and at y 48 + 8 = 56 above the
    // bar.
    EXPECT_EQ(panels->resultsFrame, (Rect{76, 56, 640, 560}));
}

TEST_F(SearchControllerTest, ThePanelStandsOffTheBarBeforeTheControlAndInsideTheScreen) {
    setSettings(TaskbarTheme::windows11, TaskbarEdge::bottom, SearchStyle::box);
    search.show(bar, "");
    EXPECT_EQ(panels->resultsFrame, (Rect{120, 56, 640, 560})) << "24 pt before the control, 8 pt off the bar";
    search.hide();

    // A control near the left edge: 6 pt inside the screen instead.
    bar.parts[Kind::search] = {10, 6, 200, 36};
    search.show(bar, "");
    // 10 - 24 would be -14, outside the screen, so the margin decides.
    EXPECT_EQ(panels->resultsFrame.minX(), 6);
    search.hide();

    // Neither control reported: against the bar's panel.
    bar.parts.clear();
    search.show(bar, "");
    // The bar's panel begins at x 0, and 24 pt before that is again outside, which gives the same
    // 6.
    EXPECT_EQ(panels->resultsFrame, (Rect{6, 56, 640, 560}));
}

TEST_F(SearchControllerTest, ShowingFillsTheModelRevealsTheBarAndFocusesAndHidingClearsIt) {
    // The token is compared with its earlier value, not with a fixed number: a rise by one is what
    // asks for the focus again. The selection is set to 3 first so that its return to 0 can be
    // seen.
    const int token = model.focusToken.get();
    model.selection.set(3);
    search.show(bar, "saf");
    EXPECT_EQ(model.query(), "saf");
    EXPECT_EQ(model.selection.get(), 0);
    EXPECT_TRUE(model.isActive.get());
    EXPECT_EQ(model.focusToken.get(), token + 1);
    EXPECT_EQ(bar.reveals, 1);
    EXPECT_TRUE(search.isVisible());
    EXPECT_FALSE(search.hiddenAt());

    mac.loop.advance(2);
    search.hide();
    EXPECT_FALSE(search.isVisible());
    EXPECT_EQ(search.hiddenAt(), mac.loop.uptime());
    EXPECT_FALSE(model.isActive.get());
    EXPECT_EQ(model.query(), "");
    EXPECT_EQ(std::count(log.begin(), log.end(), "out"), 1) << "the resign while ordering out hides nothing more";

    // Hidden already: nothing, not even a new time.
    mac.loop.advance(1);
    search.hide();
    // The time of the first hide stays. Overwriting it would make a search that closed a second
    // ago look as if it had closed just now.
    EXPECT_EQ(search.hiddenAt(), mac.loop.uptime() - 1);

    // A key panel resigning hides the search.
    search.show(bar, "");
    panels->onResignKey();
    EXPECT_FALSE(search.isVisible());
}

TEST_F(SearchControllerTest, KeysMoveWithinTheRowsAndEscapeClearsThenCloses) {
    int closed = 0;
    model.onClose = [&closed] { ++closed; };
    SearchCommands::moveSelection(model, 1);
    EXPECT_EQ(model.selection.get(), 0) << "no rows, no move";

    settle();
    catalog.refresh(true);
    settle();
    model.setQuery("a");
    const int rows = static_cast<int>(model.visibleRows().size());
    // With a single row, the first and the last would be the same and the limits below could not
    // be told apart.
    ASSERT_GE(rows, 2);
    SearchCommands::moveSelection(model, -1);
    EXPECT_EQ(model.selection.get(), 0);
    for (int i = 0; i < rows + 2; ++i) SearchCommands::moveSelection(model, 1);
    EXPECT_EQ(model.selection.get(), rows - 1) << "Down on the last row stays there";
    // A selection can lie beyond the rows when they have changed under it. A step down from there
    // lands on rows - 1, not on rows + 6.
    model.selection.set(rows + 5);
    SearchCommands::moveSelection(model, 1);
    EXPECT_EQ(model.selection.get(), rows - 1) << "beyond the rows comes back to the last";

    // The first cancel finds text and clears it without closing; the second finds none and calls
    // onClose.
    SearchCommands::cancelSearch(model);
    EXPECT_EQ(model.query(), "");
    EXPECT_EQ(closed, 0);
    SearchCommands::cancelSearch(model);
    EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace tamsel::test
