// The shell's own headers come before Qt's: Qt defines `emit` as a macro.
#include "platform/sim/SimMac.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/SettingsStore.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "app/shell/support/IconCache.h"
#include "app/start/SearchModel.h"
#include "app/start/StartMenuController.h"
#include "app/start/views/StartMenuPanel.h"
#include "app/start/views/StartMenuRoot.h"
#include "app/start/views/StartPageLayout.h"
#include "app/start/views/StartPageView.h"
#include "app/tracking/AppCatalog.h"
#include "tests/support/InertBar.h"
#include "tests/support/SimFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

#include "tests/app/taskbar/FixedMeasure.h"
#include "tests/app/taskbar/QtTestApp.h"

namespace tamsel::test {
namespace {

using Item = StartPageLayout::PageItem;
using ItemKind = StartPageLayout::PageItem::Kind;

// The path comes first in an AppEntry, while the pinned apps further down are written with the
// bundle ID first.
AppEntry pageEntry(const std::string& name) { return {"/Applications/" + name + ".app", "com.example." + name, name, name}; }

// Entry i carries the bundle ID com.example.App<i>, the same one pageGroup gives its member i, so
// entries and stored members of a group match by index.
std::vector<AppEntry> pageEntries(int count) {
    std::vector<AppEntry> entries;
    for (int i = 0; i < count; ++i) entries.push_back(pageEntry("App" + std::to_string(i)));
    return entries;
}

// The pointers reach into the layout's own items and keep their order. They hold only while that
// layout lives and its items stay unchanged, so callers keep the layout in a variable.
std::vector<const Item*> itemsOfKind(const StartPageLayout::PageLayout& layout, ItemKind kind) {
    std::vector<const Item*> found;
    for (const auto& item : layout.items)
        if (item.kind == kind) found.push_back(&item);
    return found;
}

StartGroup pageGroup(const std::string& name, int members, bool collapsed) {
    StartGroup g;
    // The member count doubles as the last digit of the ID: 7 members give an ID ending in 0007.
    // Groups in one test therefore need different counts, and a count must stay below 10, or the
    // last block grows to 13 digits.
    g.id = *Uuid::parse("00000000-0000-4000-8000-00000000000" + std::to_string(members));
    g.name = name;
    for (int i = 0; i < members; ++i) g.apps.push_back({"com.example.App" + std::to_string(i), "", ""});
    g.isCollapsed = collapsed;
    return g;
}

TEST(StartPageLayoutTest, TheGridsKeepTheirColumnsAndGroupsShowTilesHintOrCount) {
    FixedMeasure measure;
    StartPageLists lists;
    lists.pinned = pageEntries(3);
    lists.groups.push_back({pageGroup("Work", 7, false), 0, pageEntries(7)});
    // Three members are stored but only two have an entry, so a count of 3 in the header can come
    // only from the stored members.
    lists.groups.push_back({pageGroup("  ", 3, true), 1, pageEntries(2)});
    // Expanded, with stored members but no entry for them: this is the one group of the three that
    // shows the hint.
    lists.groups.push_back({pageGroup("Gone", 2, false), 2, {}});
    lists.recent = pageEntries(6);
    // The nullopt says that no group is being renamed; further down the same lists are laid out
    // with a group's ID in its place.
    const auto page = StartPageLayout::pinnedPage(lists, 560, std::nullopt, measure);

    const auto tiles = itemsOfKind(page, ItemKind::tile);
    ASSERT_EQ(tiles.size(), 3u + 7u) << "the collapsed group shows no tiles";
    // The content is 560 - 2 * 28 = 504 wide. Five gaps of 4 leave 484 for six columns, about
    // 80.67 each.
    const double column = (504 - 5 * 4) / 6.0;
    EXPECT_DOUBLE_EQ(tiles[0]->frame.width(), column) << "six columns even for three pins";
    EXPECT_DOUBLE_EQ(tiles[0]->frame.minX(), 28);
    EXPECT_EQ(tiles[0]->frame.height(), 80);
    // Seven members: a full row of six, then one tile below the first.
    EXPECT_DOUBLE_EQ(tiles[8]->frame.minX(), 28 + 5 * (column + 4));
    // Tiles 0 to 2 are the pins, so the group's own tiles run from 3 to 9. Tile 8 ends its first
    // row and tile 9 wraps to the left margin, 10 below the row above.
    EXPECT_DOUBLE_EQ(tiles[9]->frame.minX(), 28);
    EXPECT_DOUBLE_EQ(tiles[9]->frame.minY(), tiles[3]->frame.maxY() + 10);
    // A tile names its group by index into the lists, and a pinned tile has none. Since 0 is a
    // valid group, the test compares with an optional instead of checking for a value that counts
    // as true.
    EXPECT_EQ(tiles[3]->group, std::optional<size_t>(0));
    EXPECT_FALSE(tiles[0]->group);

    const auto headers = itemsOfKind(page, ItemKind::groupHeader);
    ASSERT_EQ(headers.size(), 3u);
    EXPECT_EQ(headers[1]->text, "Group") << "a blank name shows as Group";
    EXPECT_EQ(itemsOfKind(page, ItemKind::groupOptions).size(), 3u);
    const auto hints = itemsOfKind(page, ItemKind::hint);
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0]->text, "Right-click an app ▸ Add to group to fill this group.");
    // The hint tells what a click will do, not the present state: the collapsed group offers to
    // show its apps, the expanded one to hide them.
    EXPECT_EQ(StartPageLayout::accessibilityHint(*headers[1], lists), "Show the group's apps");
    EXPECT_EQ(StartPageLayout::accessibilityHint(*headers[0], lists), "Hide the group's apps");

    // The collapsed header draws its right chevron and all three stored members.
    const ThemeStyle style(TaskbarTheme::windows11, platform::ColorScheme::light);
    // Handing over the second header's frame as the area to draw leaves out the rest of the page,
    // so the first symbol and both texts must belong to that header.
    const auto drawing = StartPageLayout::pageDrawing(page, lists, style, 560, std::nullopt, headers[1]->frame,
                                                      [](const std::string&) { return platform::Image{}; }, measure);
    const auto symbols = drawing.itemsOf<SymbolItem>();
    ASSERT_FALSE(symbols.empty());
    EXPECT_EQ(symbols.front().name, "chevron.right");
    const auto texts = drawing.itemsOf<TextItem>();
    ASSERT_EQ(texts.size(), 2u) << "only the header is in view";
    EXPECT_EQ(texts[1].text, "3");

    const auto rows = itemsOfKind(page, ItemKind::row);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[1]->frame.minY(), rows[0]->frame.minY()) << "two columns, filled row by row";
    EXPECT_EQ(rows[2]->frame.minY(), rows[0]->frame.maxY() + 4);
    // Six rows in two columns make three lines, so the last row item has the lowest edge of the
    // page, and 12 of padding follows it.
    EXPECT_DOUBLE_EQ(page.height, rows[5]->frame.maxY() + 12);
    EXPECT_EQ(itemsOfKind(page, ItemKind::title).size(), 2u) << "Pinned and Recent";

    // Without recent applications there is no Recent header; renaming replaces the header.
    lists.recent.clear();
    // The same lists with the first group being renamed: its header gives way to the field, which
    // leaves two of the three headers. With no recent applications, Pinned is the only title.
    const auto renaming = StartPageLayout::pinnedPage(lists, 560, lists.groups[0].group.id, measure);
    EXPECT_EQ(itemsOfKind(renaming, ItemKind::title).size(), 1u);
    ASSERT_EQ(itemsOfKind(renaming, ItemKind::renameField).size(), 1u);
    // An upper bound only: the field must not stretch across the 504 of content.
    EXPECT_LE(itemsOfKind(renaming, ItemKind::renameField)[0]->frame.width(), 240);
    EXPECT_EQ(itemsOfKind(renaming, ItemKind::groupHeader).size(), 2u);
}

TEST(StartPageLayoutTest, Windows10ShowsEveryGroupOpenInThreeColumnsOfBlueTiles) {
    FixedMeasure measure;
    StartPageLists lists;
    lists.pinned = pageEntries(4);
    // Collapsed and without a name, yet its two tiles are expected besides the four pins, and its
    // title falls back to Group.
    lists.groups.push_back({pageGroup("", 2, true), 0, pageEntries(2)});
    lists.groups.push_back({pageGroup("Empty", 0, false), 1, {}});
    const auto page = StartPageLayout::windows10Tiles(lists, 391, measure);
    const auto tiles = itemsOfKind(page, ItemKind::windows10Tile);
    ASSERT_EQ(tiles.size(), 6u) << "the collapsed group is shown open";
    // The tile's own minY goes into the expected frame, so this fixes x, width and height and
    // leaves the vertical position open. Three tiles of 118 with gaps of 4 end at 14 + 362 = 376,
    // inside the 391.
    EXPECT_EQ(tiles[0]->frame, (Rect{14, tiles[0]->frame.minY(), 118, 118}));
    EXPECT_EQ(tiles[2]->frame.minX(), 14 + 2 * 122);
    EXPECT_EQ(tiles[3]->frame.minX(), 14) << "three columns";
    std::vector<std::string> titles;
    for (const Item* t : itemsOfKind(page, ItemKind::title)) titles.push_back(t->text);
    // The titles come in page order. Groups use plain title items here, not group headers, and the
    // empty group keeps its title without a hint.
    EXPECT_EQ(titles, (std::vector<std::string>{"Pinned", "Group", "Empty"}));
    EXPECT_TRUE(itemsOfKind(page, ItemKind::hint).empty());
    EXPECT_TRUE(itemsOfKind(page, ItemKind::groupHeader).empty());

    // Only the hovered tile shows its white outline; its fill stays.
    Drawing plain, lit;
    // Both calls get the same frame and entry and differ only in the hover flag, so a difference
    // between the drawings comes from hovering.
    StartPageLayout::drawWindows10Tile(plain, tiles[0]->frame, *tiles[0]->entry, false, {});
    StartPageLayout::drawWindows10Tile(lit, tiles[0]->frame, *tiles[0]->entry, true, {});
    const auto plainShapes = plain.itemsOf<ShapeItem>(), litShapes = lit.itemsOf<ShapeItem>();
    EXPECT_EQ(plainShapes[0], litShapes[0]);
    // The outline is part of both drawings and merely has opacity 0 when not hovered, so index 1
    // means the same shape in each.
    EXPECT_EQ(plainShapes[1].stroke->color.opacity, 0);
    EXPECT_EQ(litShapes[1].stroke->color, Color::white(0.7));
}

TEST(StartPageLayoutTest, TileNamesTakeAtMostTwoLines) {
    FixedMeasure measure;  // 5.5 pt a character at 11 pt
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> lines;
    };
    // At 5.5 pt a character, 60 pt hold ten characters (55 pt) but not eleven (60.5 pt). "Very
    // Long" takes 49.5 pt and fits; the remaining "Application Name" needs 88 pt and still stays
    // whole on the second line. A single word is not broken, even at 110 pt.
    const Case cases[] = {
        {"fits", "Mail", {"Mail"}},
        {"two words", "Activity Monitor", {"Activity", "Monitor"}},
        {"the rest on the second line", "Very Long Application Name", {"Very Long", "Application Name"}},
        {"one long word", "Supercalifragilistic", {"Supercalifragilistic"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StartPageLayout::tileNameLines(c.text, 60, measure), c.lines);
    }
}

// A Mac with four applications and the Start menu on its panel, opened against a bottom bar.
struct StartPageOnPanel : SimTest {
    // Members are built in the order they are declared. The application comes first because Qt
    // needs it before a widget is made, and the later members take references to earlier ones, so
    // the order must be kept.
    QApplication& app = qtTestApp();
    DiagnosticsCenter diagnostics{mac.platform()};
    std::vector<PinnedApp> dock;
    // The store asks this function for the Dock's applications; it reads the member at each call,
    // and the tests here leave it empty.
    SettingsStore store{mac.platform(), diagnostics, [this] { return dock; }};
    AppCatalog catalog{mac.platform()};
    IconCache icons{mac.icons};
    SearchModel search{mac.platform(), store, catalog, icons};
    // Declared before the controller, whose factory fills it in: were it declared after, its
    // initializer would overwrite a pointer set while the controller is being built.
    StartMenuPanel* panel = nullptr;
    StartMenuController menu{mac.platform(), store, search, catalog, [] {}, [this](StartMenuModel& m) {
                                 auto made = std::make_unique<StartMenuPanel>(mac.platform(), store, catalog, icons, m);
                                 // The controller receives ownership with the returned pointer.
                                 // The fixture keeps only this plain pointer to reach the panel's
                                 // root and page.
                                 panel = made.get();
                                 return made;
                             }};
    std::vector<std::string> launched;
    struct Bar : InertBar {
        Bar() {
            // Coordinates count up from the bottom, so the bar from 0 to 48 lies along the lower
            // edge, and the 24 pt missing from the visible frame are at the top.
            info.screen.frame = {0, 0, 1512, 982};
            info.screen.visibleFrame = {0, 0, 1512, 958};
        }
        Rect barFrame() const override { return {0, 0, 1512, 48}; }
        Rect panelFrame() const override { return barFrame(); }
    } bar;

    StartPageOnPanel() {
        sim::Scenario s;
        // The scenario is a fresh one, so it takes over the displays the simulated Mac already
        // has.
        s.displays = mac.desktop.displays();
        for (const char* name : {"Mail", "Notes", "Safari", "Music"}) {
            sim::InstalledApp a;
            a.bundleID = std::string("com.example.") + name;
            a.name = name;
            a.path = std::string("/Applications/") + name + ".app";
            s.installed.push_back(a);
        }
        mac.load(s);
        mac.appearance.motionReduced = true;
        // The catalog is refreshed after the load, because the four applications are installed
        // only from then on.
        catalog.refresh(true);
        settle();
        // Tests read launches by name and in order from this list. The handler itself closes the
        // menu after a launch.
        menu.model().onLaunch = [this](const AppEntry& e) {
            launched.push_back(e.name);
            menu.hide();
        };
    }
    // This body runs before the members are destroyed. The bar is declared after the controller
    // and so goes before it; hiding here closes the menu while the bar it was shown against still
    // exists.
    ~StartPageOnPanel() override { menu.hide(); }

    void open() {
        // The clock moves on before each showing, so a reopening never falls in the same instant
        // as the hide before it.
        mac.loop.advance(1);
        menu.show(bar);
        QApplication::processEvents();
    }
    StartPageView& page() { return *panel->root().page(); }
    // nth counts from 0 within the kind, in layout order. The reference points into the page's
    // layout, so use it at once or copy it before doing something that can change the page.
    const Item& itemOf(ItemKind kind, size_t nth = 0) {
        const auto found = itemsOfKind(page().layout(), kind);
        EXPECT_GT(found.size(), nth);
        return *found[nth];
    }
    Point middle(const Item& item) { return {item.frame.midX(), item.frame.midY()}; }
    // sendEvent delivers the press straight to the widget before returning, whether or not it has
    // the focus. No release follows.
    void key(QWidget& widget, int qtKey, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
        QApplication::sendEvent(&widget, &press);
    }
};

TEST_F(StartPageOnPanel, TilesLightUpLaunchDragOutAsTheirFileAndRedrawWhenTheStoreChanges) {
    store.setStartPins({{"com.example.Mail", "/Applications/Mail.app", "Mail"},
                        {"com.example.Notes", "/Applications/Notes.app", "Notes"}});
    open();
    ASSERT_EQ(page().lists().pinned.size(), 2u);
    // A copy, so its frame stays the same while the hover, drag and menu steps below work on the
    // page. Index 1 is Notes, the second pin.
    const Item notes = itemOf(ItemKind::tile, 1);
    page().pointerAt(middle(notes));
    ASSERT_TRUE(page().hoveredItem());
    // The hovered item is an optional index into the layout's items, not among the tiles alone.
    EXPECT_EQ(page().layout().items[*page().hoveredItem()].entry->name, "Notes");

    const auto data = page().dragDataAt(middle(notes));
    ASSERT_TRUE(data);
    ASSERT_EQ(data->urls().size(), 1);
    EXPECT_EQ(data->urls().front(), QUrl::fromLocalFile("/Applications/Notes.app"));
    EXPECT_FALSE(page().dragDataAt({1, 1})) << "nothing to drag off the items";

    // A change of the store while the menu is open shows at once.
    mac.menus.choose({"Unpin from Start"});
    const auto notesMenu = page().menuAt(middle(notes));
    ASSERT_TRUE(notesMenu);
    // The choice was prepared above and is taken when the menu pops up. It unpins Notes in the
    // store, and the page's lists drop from two pins to one without a reopening.
    mac.menus.popUp(*notesMenu, {0, 0});
    EXPECT_EQ(page().lists().pinned.size(), 1u);
    EXPECT_TRUE(menu.isVisible());

    // The tile is looked up again, since Mail is now the only one left.
    page().clickAt(middle(itemOf(ItemKind::tile)));
    EXPECT_EQ(launched, std::vector<std::string>{"Mail"});
}

TEST_F(StartPageOnPanel, NewGroupOpensItsNameFieldWhichReturnSavesAndEscapeLeaves) {
    store.setStartPins({{"com.example.Mail", "/Applications/Mail.app", "Mail"}});
    open();
    // Two titles form a path: the submenu first, then the entry inside it.
    mac.menus.choose({"Add to group", "New Group"});
    mac.menus.popUp(*page().menuAt(middle(itemOf(ItemKind::tile))), {0, 0});
    ASSERT_EQ(store.startGroups().size(), 1u);
    // The name field and its focus are checked only after the pending events have run.
    QApplication::processEvents();
    QLineEdit* field = page().renameField();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), "Group");
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->placeholderText(), "Group name");

    struct Case {
        const char* name;
        QString typed;
        int key;
        std::string stored;
    };
    // The cases share one group and build on each other: the first stores "Work", which the next
    // two must leave alone. Changing their order changes the names to expect.
    const Case cases[] = {
        {"Return trims", "  Work  ", Qt::Key_Return, "Work"},
        {"an empty name keeps the old one", "", Qt::Key_Return, "Work"},
        {"Escape keeps the old one", "Play", Qt::Key_Escape, "Work"},
        {"cut to 40 characters", QString(50, 'x'), Qt::Key_Return, std::string(40, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The choice has to be in place before the click, which opens the options menu.
        mac.menus.choose({"Rename Group"});
        page().clickAt(middle(itemOf(ItemKind::groupOptions)));
        QApplication::processEvents();
        // Each round fetches the field anew, because the one before is gone once its renaming has
        // ended.
        field = page().renameField();
        ASSERT_TRUE(field);
        // The old name is removed first; otherwise the inserted text would join it.
        field->clear();
        field->insert(c.typed);
        key(*field, c.key);
        QApplication::processEvents();
        // Return and Escape must both end the renaming, in the model as well as on the page.
        EXPECT_FALSE(menu.model().renamingGroup.get());
        EXPECT_FALSE(page().renameField());
        EXPECT_EQ(store.startGroups()[0].name, c.stored);
    }
}

TEST_F(StartPageOnPanel, AGroupStaysCollapsedAcrossOpeningsAndCountsItsMissingMembers) {
    const auto id = store.newStartGroup(PinnedApp{"com.example.Mail", "/Applications/Mail.app", "Mail"});
    // Gone is not among the installed applications, so the group stores two members but has an
    // entry for one.
    store.addAppToStartGroup({"com.example.Gone", "/Applications/Gone.app", "Gone"}, *id);
    open();
    EXPECT_EQ(itemsOfKind(page().layout(), ItemKind::tile).size(), 1u) << "the missing member is left out";
    // The click writes the collapsed flag to the store, which is why the state survives the hide
    // and the second opening.
    page().clickAt(middle(itemOf(ItemKind::groupHeader)));
    EXPECT_TRUE(store.startGroups()[0].isCollapsed);
    EXPECT_TRUE(itemsOfKind(page().layout(), ItemKind::tile).empty());
    menu.hide();
    open();
    EXPECT_TRUE(itemsOfKind(page().layout(), ItemKind::tile).empty());
    // The count includes Gone: "2" is the number of stored members, though only Mail would get a
    // tile.
    const auto texts = page().drawing().itemsOf<TextItem>();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const TextItem& t) { return t.text == "2"; }));

    // Uninstalled members only: the hint once it is expanded again.
    store.removeAppFromStartGroup("com.example.Mail", *id);
    page().clickAt(middle(itemOf(ItemKind::groupHeader)));
    EXPECT_EQ(itemsOfKind(page().layout(), ItemKind::hint).size(), 1u);
}

TEST_F(StartPageOnPanel, ThePageIsDrawnWithItsTilesAndTheAllAppsButtonLeavesIt) {
    store.setStartPins({{"com.example.Mail", "/Applications/Mail.app", "Mail"}});
    // Recent applications are stored as bundle IDs only; both are installed, so both show up in
    // the lists.
    store.setRecentApps({"com.example.Safari", "com.example.Music"});
    open();
    EXPECT_EQ(page().lists().recent.size(), 2u);
    const QImage image = panel->root().grab().toImage();
    const Item& tile = itemOf(ItemKind::tile);
    // The image covers the whole root, so the point is mapped from page to root coordinates. 20
    // below the top of the tile falls on the icon, above the name.
    const QPoint icon = page().mapTo(&panel->root(), QPoint(static_cast<int>(tile.frame.midX()),
                                                          static_cast<int>(tile.frame.minY() + 20)));
    EXPECT_GT(image.pixelColor(icon).alpha(), 0);
    page().clickAt(middle(itemOf(ItemKind::allApps)));
    // The button only switches the model to the list of all apps; the page hides in response while
    // the menu's model stays the same.
    EXPECT_TRUE(menu.model().showAllApps.get());
    EXPECT_FALSE(page().isVisible());
}

}  // namespace
}  // namespace tamsel::test
