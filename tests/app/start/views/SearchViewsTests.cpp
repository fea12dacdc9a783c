// The shell's own headers come before Qt's: Qt defines `emit` as a macro.
#include "platform/sim/SimMac.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/shell/SettingsStore.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "app/shell/support/IconCache.h"
#include "app/start/SearchController.h"
#include "app/start/SearchModel.h"
#include "app/start/views/SearchLayout.h"
#include "app/start/views/SearchPanels.h"
#include "app/start/views/SearchViews.h"
#include "app/start/views/StartSearchField.h"
#include "app/taskbar/TamselPanel.h"
#include "app/tracking/AppCatalog.h"
#include "tests/support/InertBar.h"
#include "tests/support/SimFixture.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QScrollBar>

#include "tests/app/taskbar/FixedMeasure.h"
#include "tests/app/taskbar/QtTestApp.h"

namespace tamsel::test {
namespace {

using Kind = SearchHistoryEntry::Kind;

// The event lives on the stack, so it is sent and handled before this returns. Posting it would
// need a heap event that Qt's queue could own.
void pressSearchKey(QWidget& widget, int qtKey) {
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
}

// Text that is only in preedit is still being composed. An empty preedit with a commit string ends
// the composition and inserts the committed text.
void composeSearchText(QWidget& widget, const QString& preedit, const QString& commit = {}) {
    QInputMethodEvent event(preedit, {});
    if (!commit.isEmpty()) event.setCommitString(commit);
    QApplication::sendEvent(&widget, &event);
}

SearchResult searchRow(Kind kind, std::string title, std::optional<std::string> symbol = std::nullopt) {
    SearchResult r;
    r.kind = kind;
    // The target is copied before the title is moved from; the other way round it would be empty.
    r.target = title;
    r.title = std::move(title);
    r.subtitle = "Subtitle";
    r.symbol = std::move(symbol);
    return r;
}

TEST(SearchLayoutTest, TextsFollowTheQueryAndAgesAreCoarse) {
    EXPECT_EQ(SearchLayout::headerTitle(""), "Recent searches");
    EXPECT_EQ(SearchLayout::headerTitle("  "), "Results") << "spaces are characters";
    EXPECT_EQ(SearchLayout::emptyText(""), "Nothing searched yet.");
    EXPECT_EQ(SearchLayout::emptyText("  "), "No results");
    const Date now = Date{1e9};
    // One second short of an hour still counts as just now, and so does a time in the future, as
    // the next check shows.
    EXPECT_EQ(SearchLayout::relativeAgeText(now.addingTimeInterval(-3599), now), "Just now");
    EXPECT_EQ(SearchLayout::relativeAgeText(now.addingTimeInterval(60), now), "Just now");
    // Ages are rounded down: 7300 s is a little over two hours, and three days and five seconds
    // are still three days.
    EXPECT_EQ(SearchLayout::relativeAgeText(now.addingTimeInterval(-7300), now), "2 hours ago");
    EXPECT_EQ(SearchLayout::relativeAgeText(now.addingTimeInterval(-3 * 86400 - 5), now), "3 days ago");

    // The box field's text stands out against its box.
    EXPECT_EQ(SearchLayout::boxTextColor(TaskbarTheme::windows10, platform::ColorScheme::dark), Color::black());
    // Theme and colour scheme decide together: the same dark scheme gives black text in one theme
    // and white in the other.
    EXPECT_EQ(SearchLayout::boxTextColor(TaskbarTheme::windows11, platform::ColorScheme::dark), Color::white());
    EXPECT_EQ(SearchLayout::boxTextColor(TaskbarTheme::windows11, platform::ColorScheme::light), Color::black());
}

TEST(SearchLayoutTest, RowsShowTheirSymbolOrIconTheirAgeAndSquareCornersInWindows10) {
    FixedMeasure measure;
    const Date now = Date{1e9};
    const ThemeStyle light(TaskbarTheme::windows11, platform::ColorScheme::light);
    // Draws one row into a fresh drawing, so that the item counts and indexes below belong to that
    // row alone.
    const auto draw = [&](const SearchResult& r, const ThemeStyle& style, bool selected = false) {
        Drawing d;
        SearchLayout::drawRow(d, r, {16, 0}, 600, selected, false, style, now, measure);
        return d;
    };

    const auto symbols = [](const Drawing& d) {
        std::vector<std::string> names;
        for (const auto& s : d.itemsOf<SymbolItem>()) names.push_back(s.name);
        return names;
    };
    EXPECT_EQ(symbols(draw(searchRow(Kind::setting, "Sound", "speaker.wave.2"), light)), std::vector<std::string>{"speaker.wave.2"});
    // A result with neither icon nor symbol gets a question mark instead of an empty space.
    EXPECT_EQ(symbols(draw(searchRow(Kind::app, "Odd"), light)), std::vector<std::string>{"questionmark"});
    // Has both a symbol and an icon, to show which one wins.
    SearchResult app = searchRow(Kind::app, "Safari", "globe");
    app.icon = platform::Image{platform::Image::Kind::fileIcon, "/Applications/Safari.app"};
    const Drawing withIcon = draw(app, light);
    EXPECT_TRUE(symbols(withIcon).empty()) << "an icon takes the symbol's place";
    ASSERT_EQ(withIcon.itemsOf<ImageItem>().size(), 1u);
    EXPECT_EQ(withIcon.itemsOf<ImageItem>()[0].frame.size, (Size{26, 26}));

    // Only history rows show an age.
    SearchResult history = searchRow(Kind::web, "weather");
    history.date = now.addingTimeInterval(-2 * 86400);
    const auto texts = [](const Drawing& d) {
        std::vector<std::string> out;
        for (const auto& t : d.itemsOf<TextItem>()) out.push_back(t.text);
        return out;
    };
    // Texts come in drawing order, with the age before the title and subtitle. The same row
    // without a date has just the last two.
    EXPECT_EQ(texts(draw(history, light)), (std::vector<std::string>{"2 days ago", "weather", "Subtitle"}));
    EXPECT_EQ(texts(draw(searchRow(Kind::web, "weather"), light)).size(), 2u);

    // Highlight, tile and corners.
    const auto shapes = draw(history, light, true).itemsOf<ShapeItem>();
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0].cornerRadius, 6);
    EXPECT_TRUE(shapes[0].fill.has_value()) << "the selected row is filled";
    EXPECT_EQ(shapes[1].cornerRadius, 8);
    // An unselected row still draws its highlight shape, only without a fill, so index 0 means the
    // same shape in both states.
    EXPECT_FALSE(draw(history, light).itemsOf<ShapeItem>()[0].fill.has_value()) << "a plain row is clear";
    const ThemeStyle ten(TaskbarTheme::windows10, platform::ColorScheme::dark);
    for (const auto& shape : draw(history, ten, true).itemsOf<ShapeItem>()) EXPECT_EQ(shape.cornerRadius, 0);
    const auto field = SearchLayout::rootDrawing(SearchLayout::rootFrames(true), "", ten, measure).itemsOf<ShapeItem>();
    ASSERT_EQ(field.size(), 1u);
    EXPECT_EQ(field[0].cornerRadius, 0);

    // A deep folder keeps its beginning and its end.
    SearchResult deep = searchRow(Kind::file, "Report.txt");
    // 10 + 300 + 14 = 324 characters, far more than the row can show.
    deep.subtitle = "/Users/me/" + std::string(300, 'x') + "/Report folder";
    // The subtitle is the last text drawn. It is shortened in the middle, so its first and last
    // four characters survive.
    const std::string shown = texts(draw(deep, light)).back();
    EXPECT_LT(shown.size(), deep.subtitle.size());
    EXPECT_EQ(shown.substr(0, 4), "/Use");
    EXPECT_EQ(shown.substr(shown.size() - 4), "lder");
}

// A bottom bar across a 1512 x 982 screen with its search box where the test puts it.
struct BoxBar : InertBar {
    // Wide enough for the search to type into the box on the bar. Tests that want the field inside
    // the results panel narrow it to 800.
    Rect bar{0, 0, 1512, 48};
    std::optional<Rect> box = Rect{144, 6, 200, 36};
    BoxBar() {
        info.screen.frame = {0, 0, 1512, 982};
        info.screen.visibleFrame = {0, 0, 1512, 958};
    }
    Rect barFrame() const override { return bar; }
    Rect panelFrame() const override { return bar; }
    std::optional<Rect> screenFrame(const HitTarget& t) const override {
        return t.kind == HitTarget::Kind::search ? box : std::nullopt;
    }
};

// A Mac with Safari and Notes and the search over them on its two panels.
struct SearchOnPanels : SimTest {
    // Comes first because Qt needs its application object before any widget is created.
    QApplication& app = qtTestApp();
    DiagnosticsCenter diagnostics{mac.platform()};
    SettingsStore store{mac.platform(), diagnostics};
    AppCatalog catalog{mac.platform()};
    IconCache icons{mac.icons};
    SearchModel model{mac.platform(), store, catalog, icons};
    // Points at the panels that the controller owns. The factory below sets it, so it must not be
    // used before the controller has made them.
    SearchPanels* panels = nullptr;
    SearchController search{mac.platform(), store, model, catalog, [this](SearchModel& m) {
                                auto made = std::make_unique<SearchPanels>(mac.platform(), store, m);
                                panels = made.get();
                                return made;
                            }};
    std::vector<std::string> launched;
    int settingsOpened = 0;
    int32_t other = 0;

    std::unique_ptr<BoxBar> bar = std::make_unique<BoxBar>();

    SearchOnPanels();
    // Runs before the members are destroyed, so the search closes while the bar, the model and the
    // panels still exist. The bar is declared after the controller and would otherwise go first.
    ~SearchOnPanels() override { search.hide(); }

    // Qt's queue is emptied on both sides of the simulated deliveries: what Qt has pending is
    // handled first, and whatever a delivery posts is handled before the test goes on.
    void turn() {
        QApplication::processEvents();
        deliver();
        QApplication::processEvents();
    }
    // The field that takes the typing depends on the look. With the box look the results panel has
    // no field, so its null pointer must not be dereferenced. Ask again after each opening, since
    // the look may have changed.
    StartSearchField& field() {
        return panels->isInputVisible() ? panels->boxField()->field() : *panels->root()->field();
    }
};

SearchOnPanels::SearchOnPanels() {
    sim::Scenario s;
    // Keeps the displays that the desktop already has, so the scenario only adds applications.
    s.displays = mac.desktop.displays();
    for (const auto& [id, name] : {std::pair{"com.apple.Safari", "Safari"}, {"com.apple.Notes", "Notes"}}) {
        sim::InstalledApp a;
        a.bundleID = id;
        a.name = name;
        a.path = std::string("/Applications/") + name + ".app";
        s.installed.push_back(a);
    }
    mac.load(s);
    other = addApp(300, "Other");
    // The catalogue is scanned and settled here, so that a test's first query already finds Safari
    // and Notes.
    catalog.refresh(true);
    settle();
    // Launching closes the search through this callback, as does a request to close through the
    // next one. The tests that expect a hidden search after Return or Escape rely on them.
    model.onLaunchApp = [this](const std::string& target, const std::optional<std::string>&) {
        launched.push_back(target);
        search.hide();
    };
    model.onClose = [this] { search.hide(); };
    model.onOpenSettings = [this] { ++settingsOpened; };
}

TEST_F(SearchOnPanels, TheBoxLookTypesIntoTheKeyInputPanelAndReturnOpensTheSelectedRow) {
    search.show(*bar, "");
    // The focus and the key window are settled through events, so they can be checked only after a
    // turn.
    turn();
    ASSERT_TRUE(panels->isInputVisible());
    EXPECT_TRUE(panels->inputPanel().isKeyWindow());
    EXPECT_FALSE(panels->resultsPanel().isKeyWindow());
    EXPECT_TRUE(panels->resultsPanel().isVisible());
    EXPECT_EQ(panels->root()->field(), nullptr) << "no field row";
    // The results stand 8 points above the bar, 48 + 8 = 56, and begin 24 points to the left of
    // the box at 144.
    EXPECT_EQ(panels->resultsPanel().frame(), (Rect{120, 56, 640, 560}));
    EXPECT_TRUE(field().hasFocus()) << "the focus token gave it the keyboard";

    // Typing writes the shared query; the rows follow.
    field().insert("saf");
    // Lets the list take up the new query before its rows are read.
    QApplication::processEvents();
    EXPECT_EQ(model.query(), "saf");
    ASSERT_FALSE(panels->root()->list().rows().empty());
    EXPECT_EQ(panels->root()->list().rows().front().title, "Safari");

    pressSearchKey(field(), Qt::Key_Return);
    // The launch gets the bundle identifier, while the history entry made by the same key press
    // carries the visible title.
    EXPECT_EQ(launched, std::vector<std::string>{"com.apple.Safari"});
    EXPECT_FALSE(search.isVisible());
    ASSERT_FALSE(model.history().empty());
    EXPECT_EQ(model.history().front().title, "Safari");
}

TEST_F(SearchOnPanels, TheFieldRowLookMakesTheResultsPanelKeyAndEscapeClearsThenCloses) {
    // On this narrower bar the separate input panel is not used, although the bar still reports a
    // frame for its box. The results panel therefore has to become key itself, or the field in it
    // could not be typed into.
    bar->bar = {0, 0, 800, 48};
    search.show(*bar, "");
    turn();
    EXPECT_FALSE(panels->isInputVisible());
    EXPECT_TRUE(panels->resultsPanel().isKeyWindow());
    ASSERT_NE(panels->root()->field(), nullptr);
    EXPECT_TRUE(field().hasFocus());

    field().insert("no");
    // Escape has two steps: with text in the field it clears the text and leaves the search open,
    // and with an empty field it closes.
    pressSearchKey(field(), Qt::Key_Escape);
    EXPECT_EQ(model.query(), "");
    EXPECT_TRUE(search.isVisible());
    pressSearchKey(field(), Qt::Key_Escape);
    EXPECT_FALSE(search.isVisible());

    // The settings button.
    search.show(*bar, "");
    // The origin is the button's corner, and the edge counts as inside.
    panels->root()->clickAt(panels->root()->frames().settingsButton.origin);
    EXPECT_EQ(settingsOpened, 1);
}

TEST_F(SearchOnPanels, AnotherApplicationComingToTheFrontClosesTheSearch) {
    search.show(*bar, "");
    turn();
    ASSERT_TRUE(panels->inputPanel().isKeyWindow());
    mac.desktop.activate(other);
    turn();
    EXPECT_FALSE(search.isVisible());
    EXPECT_FALSE(panels->isInputVisible());
    // The clock has not been advanced, so the time of closing equals the current one.
    EXPECT_EQ(search.hiddenAt(), mac.loop.uptime());
    EXPECT_FALSE(model.isActive.get());
}

TEST_F(SearchOnPanels, ACompositionKeepsItsKeysAndIsNotOverwritten) {
    search.show(*bar, "");
    turn();
    // Preedit without a commit: the text is marked as unfinished, yet it is already searched for.
    composeSearchText(field(), "ㅅ");
    EXPECT_TRUE(field().hasMarkedText());
    EXPECT_EQ(model.query(), "ㅅ") << "the search follows the composition";

    // During a composition these keys belong to the input method. Handled by the search, Return
    // would launch a result, Escape would clear the text or close the search, and Down would move
    // the selection.
    pressSearchKey(field(), Qt::Key_Return);
    pressSearchKey(field(), Qt::Key_Escape);
    pressSearchKey(field(), Qt::Key_Down);
    EXPECT_TRUE(launched.empty());
    EXPECT_TRUE(search.isVisible());
    EXPECT_EQ(model.selection.get(), 0);

    // A bound-text update during the composition leaves it alone.
    model.setQuery("x");
    // Replacing the text now would break off the composition, so the field keeps the marked text
    // although the query has become "x".
    EXPECT_EQ(field().fullText(), "ㅅ");

    // Committing ends the composition, and the field writes its text to the query again, replacing
    // the "x".
    composeSearchText(field(), "", "사");
    EXPECT_FALSE(field().hasMarkedText());
    EXPECT_EQ(model.query(), "사");
}

TEST_F(SearchOnPanels, TheListScrollsToTheSelectionAndHistoryRowsCanBeRemoved) {
    // Twenty different titles, so that each makes its own row and the list is taller than its
    // panel.
    for (int i = 0; i < 20; ++i)
        model.addHistory({Kind::web, "query " + std::to_string(i), "query " + std::to_string(i), mac.loop.now()});
    bar->bar = {0, 0, 800, 48};
    search.show(*bar, "");
    turn();
    SearchResultsList& list = panels->root()->list();
    ASSERT_EQ(list.rows().size(), 20u);
    EXPECT_EQ(list.verticalScrollBar()->value(), 0);
    // The selection starts at 0, so 19 steps reach the last of the 20 rows.
    for (int i = 0; i < 19; ++i) pressSearchKey(field(), Qt::Key_Down);
    EXPECT_EQ(model.selection.get(), 19);
    EXPECT_GT(list.verticalScrollBar()->value(), 0) << "the last row scrolled into view";

    // The first row's menu: "Open" and "Remove from history".
    const Point first{SearchLayout::listPaddingX + 5, 5};
    // The list is scrolled down by now, yet this point still means the first row: it is counted
    // from the top of the content, not of the visible part.
    const auto menu = list.menuAt(first);
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->items.size(), 2u);
    EXPECT_EQ(menu->items[0].title, "Open");
    ASSERT_EQ(menu->items[1].title, "Remove from history");
    // Copied before the handler runs, because removing the entry changes the rows.
    const std::string removed = list.rows().front().title;
    menu->items[1].handler();
    EXPECT_EQ(list.rows().size(), 19u);
    EXPECT_NE(list.rows().front().title, removed);
    // The stored history lost it too.
    const SearchModel reread{mac.platform(), store, catalog, icons};
    // A second model on the same store starts from what was saved, so a removal made only in the
    // first model's memory would show up here.
    EXPECT_EQ(reread.history().size(), 19u);
    for (const auto& entry : reread.history()) EXPECT_NE(entry.title, removed);

    // An application row has "Open" only.
    field().insert("saf");
    // With text in the field the rows are results instead of history, and the same point now hits
    // Safari, which has no history entry to remove.
    const auto appMenu = list.menuAt(first);
    ASSERT_TRUE(appMenu);
    EXPECT_EQ(appMenu->items.size(), 1u);
}

}  // namespace
}  // namespace tamsel::test
