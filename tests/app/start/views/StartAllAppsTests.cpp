// The shell's own headers come before Qt's: Qt defines `emit` as a macro.
#include "platform/sim/SimMac.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/SettingsStore.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "app/shell/support/IconCache.h"
#include "app/start/SearchModel.h"
#include "app/start/StartMenuController.h"
#include "app/start/views/StartMenuLayout.h"
#include "app/start/views/StartMenuPanel.h"
#include "app/start/views/StartMenuRoot.h"
#include "app/start/views/StartPageLayout.h"
#include "app/start/views/StartPageView.h"
#include "app/start/views/ThinScrollBar.h"
#include "app/tracking/AppCatalog.h"
#include "tests/support/InertBar.h"
#include "tests/support/SimFixture.h"

#include <QApplication>
#include <QScrollBar>

#include "tests/app/taskbar/FixedMeasure.h"
#include "tests/app/taskbar/QtTestApp.h"

namespace tamsel::test {
namespace {

using PageKind = StartPageLayout::PageItem::Kind;
using Names = std::vector<std::string>;
using Action = StartMenuLayout::ChromeButton::Action;

// A Mac with the named applications and the Start menu on its panel, opened against a bottom
// bar; the menu's requests are recorded.
struct StartAllApps : SimTest {
    // Members are constructed in declaration order, so the application exists before any widget
    // does. Qt needs that: a QWidget cannot be made without a QApplication.
    QApplication& app = qtTestApp();
    DiagnosticsCenter diagnostics{mac.platform()};
    SettingsStore store{mac.platform(), diagnostics};
    AppCatalog catalog{mac.platform()};
    IconCache icons{mac.icons};
    SearchModel search{mac.platform(), store, catalog, icons};
    // Borrowed from the controller, which gets the owning pointer. It stands before `menu` so that
    // its null initialiser has run before the factory can write to it; declared after, it could
    // wipe what the factory stored.
    StartMenuPanel* panel = nullptr;
    // The factory keeps a raw pointer to the panel and then moves ownership out through the return
    // value. The references it captures belong to members declared above, which outlive the
    // controller because destruction runs in reverse.
    StartMenuController menu{mac.platform(), store, search, catalog, [] {}, [this](StartMenuModel& m) {
                                 auto made = std::make_unique<StartMenuPanel>(mac.platform(), store, catalog, icons, m);
                                 panel = made.get();
                                 return made;
                             }};
    // Requests in the order they arrive. An entry ends in " (hidden)" when the panel was no longer
    // visible at that moment, so the tests can tell what ran before the menu went away and what
    // ran after.
    Names asked;
    struct Bar : InertBar {
        // The origin is at the bottom left: the 48 pt bar starts at y 0, and the visible frame
        // gives up 982 - 958 = 24 pt at the top.
        Bar() {
            info.screen.frame = {0, 0, 1512, 982};
            info.screen.visibleFrame = {0, 0, 1512, 958};
        }
        Rect barFrame() const override { return {0, 0, 1512, 48}; }
        Rect panelFrame() const override { return barFrame(); }
    } bar;

    // Puts the named applications on the Mac and brings the catalog up to date, then replaces the
    // model's callbacks with recording ones. Call it before open(), since the tests read the
    // catalog's applications from the pages. Motion is reduced so that the menu stands in its
    // final place at once, with no slide to step through.
    void install(const Names& names) {
        sim::Scenario s;
        // The scenario starts from the displays already there, so loading it changes the
        // applications and not the screens.
        s.displays = mac.desktop.displays();
        int i = 0;
        for (const auto& name : names) {
            sim::InstalledApp a;
            // Numbered by position, not by name: the first name becomes app0, the third app2. The
            // overflow test pins applications by these numbers.
            a.bundleID = "com.example.app" + std::to_string(i++);
            a.name = name;
            a.path = "/Applications/" + name + ".app";
            s.installed.push_back(a);
        }
        mac.load(s);
        mac.appearance.motionReduced = true;
        catalog.refresh(true);
        settle();
        StartMenuModel& m = menu.model();
        m.onClose = [this] {
            // Recorded before hiding. The other way round, each close would read as "(hidden)" and
            // no longer show that the menu was still up when it was asked to close.
            asked.push_back(std::string("close") + (panel->isVisible() ? "" : " (hidden)"));
            menu.hide();
        };
        m.onOpenSettings = [this] { asked.push_back("settings"); };
        // Stands in for the real action, so nothing sleeps or restarts; the title and the panel's
        // visibility are noted instead.
        m.performPowerAction = [this](PowerAction a) {
            asked.push_back(PowerActions::title(a) + (panel->isVisible() ? "" : " (hidden)"));
        };
    }
    // A destructor's body runs before the members are destroyed, so the menu is hidden while the
    // store, catalog and panel it refers to are still alive.
    ~StartAllApps() override { menu.hide(); }

    // Works on a copy of the current settings because setSettings takes the whole set; starting
    // from a fresh one would drop the other values.
    void theme(TaskbarTheme t) {
        TaskbarSettings s = store.settings();
        s.theme = t;
        store.setSettings(s);
    }
    // The simulated clock moves on first, so an opening never falls on the same instant as the
    // hide before it. The Qt events are then run, so that layout and visibility can be read
    // straight away.
    void open() {
        mac.loop.advance(1);
        menu.show(bar);
        QApplication::processEvents();
    }
    StartMenuRoot& root() { return panel->root(); }
    // The pointers lead into the page's own layout, in layout order. They hold for as long as the
    // page keeps that layout, so fetch them again after anything that may lay it out anew.
    static std::vector<const StartPageLayout::PageItem*> itemsOf(StartPageView& page, PageKind kind) {
        std::vector<const StartPageLayout::PageItem*> found;
        for (const auto& item : page.layout().items)
            if (item.kind == kind) found.push_back(&item);
        return found;
    }
    static Names textsOf(StartPageView& page, PageKind kind) {
        Names texts;
        for (const auto* item : itemsOf(page, kind)) texts.push_back(item->text);
        return texts;
    }
    static Point middle(const StartPageLayout::PageItem& item) { return {item.frame.midX(), item.frame.midY()}; }
    // Builds the button list again from the open root's frames and the stored theme, and returns
    // the position that clickChromeButton takes. The menu must be open, as the frames are
    // dereferenced. An action the theme lacks marks the test as failed and gives 0, so the test
    // runs on to its end.
    size_t buttonIndex(Action action) {
        FixedMeasure measure;
        const auto buttons = StartMenuLayout::chromeButtons(*root().frames(), store.settings().theme, "", measure);
        for (size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i].action == action) return i;
        ADD_FAILURE() << "no such button";
        return 0;
    }
};

// The names are installed out of order on purpose: "7-Zip" comes second but must be listed first,
// under "#", ahead of C and S.
TEST_F(StartAllApps, TheAllAppsPageListsLetterSectionsAndBackReturnsToThePinnedPage) {
    install({"Safari", "7-Zip", "Calendar"});
    open();
    ASSERT_TRUE(root().page()->isVisible());
    root().page()->clickAt(middle(*itemsOf(*root().page(), PageKind::allApps).front()));
    StartPageView& list = *root().appsList();
    ASSERT_TRUE(list.isVisible());
    EXPECT_FALSE(root().page()->isVisible());
    EXPECT_EQ(textsOf(list, PageKind::letterHeading), (Names{"#", "C", "S"}));
    // The first text drawn in the list is the first heading, which is how the accent colour is
    // checked without searching for it.
    const auto headings = list.drawing().itemsOf<TextItem>();
    ASSERT_FALSE(headings.empty());
    EXPECT_EQ(headings.front().color, root().style()->accent);
    ASSERT_EQ(itemsOf(list, PageKind::row).size(), 3u);
    EXPECT_EQ(itemsOf(list, PageKind::row).front()->entry->name, "7-Zip");
    EXPECT_FALSE(list.menuAt(middle(*itemsOf(list, PageKind::row).front()))->find({"Move Left"})) << "no group";

    // The header: the Back capsule on the left, the title on the right, both inside the drawing.
    FixedMeasure measure;
    // Computed from the same layout functions and the root's body frame, not read from the
    // widgets. The drawing has its own origin at 0, 0, hence the containment check against its
    // size.
    const auto header = StartMenuLayout::allAppsFrames(root().frames()->body, measure);
    const auto drawn = StartMenuLayout::allAppsHeaderDrawing(header, *root().style(), measure);
    const auto texts = drawn.itemsOf<TextItem>();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "Back");
    EXPECT_EQ(texts[1].text, "All apps");
    EXPECT_LT(texts[0].frame.maxX(), texts[1].frame.minX());
    EXPECT_TRUE(Rect(Point{0, 0}, drawn.size).contains(texts[1].frame));

    root().clickAllAppsBack();
    EXPECT_TRUE(root().page()->isVisible());
    // Going back hides the list without destroying it, so the reference taken earlier can still be
    // asked.
    EXPECT_FALSE(list.isVisible());
}

TEST_F(StartAllApps, Windows10LettersJumpThroughTheGridWhichStaysOpenAcrossOpenings) {
    // The two Korean names and the accented one need cells beyond A to Z. With three applications
    // for each letter but Q, 25 × 3 = 75 more names follow; the 21 from T to Z leave enough rows
    // below S for it to be scrolled right to the top.
    Names names{"가계부", "까치", "écrire"};
    for (char c = 'A'; c <= 'Z'; ++c)
        if (c != 'Q')
            for (int i = 0; i < 3; ++i) names.push_back(std::string(1, c) + "pp " + std::to_string(i));
    install(names);
    theme(TaskbarTheme::windows10);
    open();
    StartPageView& list = *root().appsList();
    // In this theme the list is there from the start, with no click on an All apps button first.
    ASSERT_TRUE(list.isVisible());
    const auto letters = textsOf(list, PageKind::letterButton);
    EXPECT_EQ(letters.front(), "A");
    // The lower-case name "écrire" gets the capital É as its heading, separate from E and just
    // once.
    EXPECT_EQ(std::count(letters.begin(), letters.end(), "É"), 1);

    list.clickAt(middle(*itemsOf(list, PageKind::letterButton).front()));
    StartPageView& grid = *root().letterGrid();
    ASSERT_TRUE(grid.isVisible());
    EXPECT_FALSE(list.isVisible());
    const auto cells = itemsOf(grid, PageKind::letterCell);
    // Finds a cell by its text. Letters without applications have cells too, which lets "#" and
    // "Q" be found here and checked as disabled.
    const auto cell = [&](const std::string& key) {
        return *std::find_if(cells.begin(), cells.end(), [&](const auto* c) { return c->text == key; });
    };
    EXPECT_EQ(cells.front()->text, "#");
    EXPECT_FALSE(cell("#")->enabled) << "no name starts with a digit";
    EXPECT_FALSE(cell("Q")->enabled);
    // 가계부 is filed under its first consonant, not its whole first syllable.
    EXPECT_TRUE(cell("ㄱ")->enabled);
    Names extra;
    // The cells up to ㅎ take indices 0 to 40. What follows was added for installed names: É for
    // "écrire" and ㄲ for 까치, and U+00C9 comes before U+3132.
    for (size_t i = 41; i < cells.size(); ++i) extra.push_back(cells[i]->text);
    EXPECT_EQ(extra, (Names{"É", "ㄲ"})) << "after ㅎ, in code-point order";
    // The four columns stand in the middle of the list column, clear of its scroll bar.
    QApplication::processEvents();
    const auto laidOut = itemsOf(grid, PageKind::letterCell);
    // Cells 0 and 3 are the ends of the first row of four. The grid is centred when the space left
    // of cell 0 equals the space right of cell 3, give or take a point.
    const double left = laidOut[0]->frame.minX(), right = laidOut[3]->frame.maxX();
    EXPECT_NEAR(left, grid.viewport()->width() - right, 1);
    EXPECT_GE(left, 16);
    EXPECT_EQ(grid.verticalScrollBar()->width(), ThinScrollBar::width);
    const auto q = std::find_if(laidOut.begin(), laidOut.end(), [](const auto* c) { return c->text == "Q"; });
    grid.clickAt(middle(**q));
    EXPECT_TRUE(grid.isVisible()) << "a letter without applications does nothing";
    const auto qText = grid.drawing().itemsOf<TextItem>();
    // A disabled letter is still drawn, faded to an opacity of 0.3.
    EXPECT_TRUE(std::any_of(qText.begin(), qText.end(), [](const TextItem& t) { return t.text == "Q" && t.color.opacity == 0.3; }));

    // The grid is root state: it is open again at the next opening, while the query is not.
    menu.model().setQuery("pp");
    menu.hide();
    open();
    EXPECT_EQ(menu.model().query(), "");
    ASSERT_TRUE(root().letterGrid()->isVisible());

    // A hidden root drops its content, so the views and their items are fetched afresh after an
    // opening.
    StartPageView& reopened = *root().letterGrid();
    const auto reopenedCells = itemsOf(reopened, PageKind::letterCell);
    const auto* s = *std::find_if(reopenedCells.begin(), reopenedCells.end(), [](const auto* c) { return c->text == "S"; });
    reopened.clickAt(middle(*s));
    StartPageView& back = *root().appsList();
    ASSERT_TRUE(back.isVisible());
    EXPECT_FALSE(root().showsLetterGrid());
    const auto top = StartPageLayout::sectionTop(back.layout(), "S");
    ASSERT_TRUE(top);
    // The scroll bar holds whole numbers, so the section's top is cut to an int: a top of 812.5
    // would be expected as 812.
    EXPECT_EQ(back.verticalScrollBar()->value(), static_cast<int>(*top)) << "S stands at the top";
}

TEST_F(StartAllApps, FooterRailAndBarButtonsActThroughTheModelAndThePowerMenusRunAfterTheMenuHides) {
    install({"Safari"});
    mac.processInfo.userName = "Ada Lovelace";
    open();
    const Names full{"Sleep", "Lock Screen", "Log Out…", "Restart…", "Shut Down…"};

    // windows11: settings and the power menu, each entry with its symbol.
    root().clickChromeButton(buttonIndex(Action::settings));
    EXPECT_EQ(asked, Names{"settings"});
    asked.clear();
    // The answer is queued before the click, because the click shows the menu and takes the choice
    // within the same call.
    mac.menus.choose({"Sleep"});
    root().clickChromeButton(buttonIndex(Action::power));
    // A reference into the record of shown menus, read before the next click adds to that record.
    const auto& shown = mac.menus.shown.back().menu.items;
    Names titles, symbols;
    for (const auto& item : shown) {
        titles.push_back(item.title);
        symbols.push_back(item.symbolName);
    }
    EXPECT_EQ(titles, full);
    EXPECT_EQ(symbols, (Names{"moon", "lock", "rectangle.portrait.and.arrow.right", "arrow.clockwise", "power"}));
    EXPECT_EQ(asked, Names{"close"}) << "the action waits for the next turn";
    // Runs the waiting turn. "Sleep (hidden)" then proves the order: close first, the action once
    // the panel is gone.
    deliver();
    EXPECT_EQ(asked, (Names{"close", "Sleep (hidden)"}));

    // windowsXP: Turn Off Computer without Log Out…, and Log Off logs out the same way.
    asked.clear();
    theme(TaskbarTheme::windowsXP);
    open();
    // Closing the popup without a choice records nothing and leaves the Start menu open, so Log
    // Off can be clicked next without another open().
    mac.menus.dismiss();
    root().clickChromeButton(buttonIndex(Action::turnOff));
    Names xp;
    for (const auto& item : mac.menus.shown.back().menu.items) xp.push_back(item.title);
    EXPECT_EQ(xp, (Names{"Sleep", "Lock Screen", "Restart…", "Shut Down…"}));
    root().clickChromeButton(buttonIndex(Action::logOff));
    deliver();
    EXPECT_EQ(asked, (Names{"close", "Log Out… (hidden)"}));

    // windows10's rail: Start does nothing, the user opens Users & Groups, the folders open and
    // close the menu, also without a folder.
    asked.clear();
    // From here on the workspace notes what it is asked to open, to be compared at the end.
    mac.workspace.record();
    theme(TaskbarTheme::windows10);
    open();
    const auto rail = root().chromeButtons();
    ASSERT_EQ(rail.size(), 6u);
    EXPECT_EQ(rail[0]->toolTip(), "Start");
    EXPECT_EQ(rail[1]->toolTip(), "Ada Lovelace");
    EXPECT_EQ(rail[1]->accessibleName(), "Ada Lovelace");
    root().clickChromeButton(0);
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(menu.isVisible());
    root().clickChromeButton(buttonIndex(Action::userAccounts));
    // Each of these buttons closes the menu, so it is opened again before the next one.
    open();
    root().clickChromeButton(buttonIndex(Action::documents));
    // Without a pictures folder the click still closes the menu but opens nothing, which is why
    // three closes go with two requests.
    mac.files.setPicturesDirectory(std::nullopt);
    open();
    root().clickChromeButton(buttonIndex(Action::pictures));
    EXPECT_EQ(asked, (Names{"close", "close", "close"}));
    const auto requests = mac.workspace.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].urls, Names{"x-apple.systempreferences:com.apple.Users-Groups-Settings.extension"});
    EXPECT_EQ(requests[1].urls, Names{Text::fileURL(*mac.files.documentsDirectory())});
}

TEST_F(StartAllApps, AnOverflowingPageScrollsWithAThinBarWithoutArrowsThatKeepsClearOfTheTiles) {
    Names names;
    // One application for each letter gives 26 headings with a row each, more than the page can
    // show at once.
    for (char c = 'A'; c <= 'Z'; ++c) names.push_back(std::string(1, c) + "pp");
    install(names);
    std::vector<PinnedApp> pins;
    // These ids match install()'s numbering, so the pins are the applications "App" to "Ipp".
    for (size_t i = 0; i < 9; ++i) pins.push_back({"com.example.app" + std::to_string(i), "", ""});
    store.setStartPins(pins);
    for (const TaskbarTheme t : {TaskbarTheme::windows10, TaskbarTheme::windowsXP}) {
        theme(t);
        open();
        StartPageView& page = t == TaskbarTheme::windows10 ? *root().appsList() : *root().page();
        // windowsXP opens on the pinned page and has to be taken to the list; windows10 shows the
        // list already.
        if (t == TaskbarTheme::windowsXP) page.clickAt(middle(*itemsOf(page, PageKind::allApps).front()));
        StartPageView& list = *root().appsList();
        ASSERT_TRUE(list.isVisible());
        QScrollBar& bar = *list.verticalScrollBar();
        QApplication::processEvents();
        ASSERT_TRUE(bar.isVisible()) << "26 letters overflow the page";
        EXPECT_EQ(bar.width(), ThinScrollBar::width);
        const QImage drawn = bar.grab().toImage();
        // Arrow buttons or a track would paint into these corners. Full transparency means that
        // nothing but the handle is drawn.
        for (const QPoint corner : {QPoint(0, 0), QPoint(drawn.width() - 1, 0), QPoint(0, drawn.height() - 1)})
            EXPECT_EQ(drawn.pixelColor(corner).alpha(), 0) << "no arrow buttons and no track, so the frame shows";
        // A fresh opening is scrolled to the top, so the handle covers the middle of the bar 8
        // pixels down.
        EXPECT_GT(drawn.pixelColor(drawn.width() / 2, 8).alpha(), 0) << "the handle at the top";
        menu.hide();
    }
    // windows10: the tiles end short of where the bar stands.
    theme(TaskbarTheme::windows10);
    open();
    StartPageView& tiles = *root().page();
    double right = 0;
    for (const auto* tile : itemsOf(tiles, PageKind::windows10Tile)) right = std::max(right, tile->frame.maxX());
    // The bar's left edge would be at the page's width less the bar's width; the rightmost tile
    // must end at least 4 pt before it.
    EXPECT_LE(right + 4, tiles.width() - ThinScrollBar::width);
}

}  // namespace
}  // namespace tamsel::test
