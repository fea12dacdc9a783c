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
#include "app/start/views/StartMenuLayout.h"
#include "app/start/views/StartMenuPanel.h"
#include "app/start/views/StartMenuRoot.h"
#include "app/taskbar/TamselPanel.h"
#include "app/tracking/AppCatalog.h"
#include "tests/support/InertBar.h"
#include "tests/support/SimFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QParallelAnimationGroup>

#include "tests/app/taskbar/FixedMeasure.h"
#include "tests/app/taskbar/QtTestApp.h"

namespace tamsel::test {
namespace {

// Sends the key straight to the widget, whether or not it has the focus, and returns once it has
// been handled. That is why the event can live on the stack and the results can be checked on the
// next line. No release follows.
void pressStartKey(QWidget& widget, int qtKey) {
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
}

// Checks the layout functions on their own, with fixed text measures and no widgets: first the
// rules the looks share, run over a table, then the columns of windows10.
TEST(StartMenuLayoutTest, EachLookHasItsFrameSearchBoxAndHeader) {
    FixedMeasure measure;
    using Theme = TaskbarTheme;
    struct Case {
        const char* name;
        Theme theme;
        platform::ColorScheme scheme;
        Size size;
        // Also picks the gap below the search box: 10 pt in the square look, 16 in the others.
        bool square;
        bool band;
        const char* placeholder;
        // Empty means that the look sets no colour, and the field keeps the light text of the dark
        // menu.
        std::optional<Color> text;
        ShapeKind box;
        Color boxFill;
    };
    const auto dark = platform::ColorScheme::dark, light = platform::ColorScheme::light;
    const Case cases[] = {
        {"windows11 light", Theme::windows11, light, {560, 620}, false, false, "Search apps and files", Color::black(),
         ShapeKind::capsule, Color::white()},
        {"windows11 dark", Theme::windows11, dark, {560, 620}, false, false, "Search apps and files", std::nullopt,
         ShapeKind::capsule, Color::white(0.08)},
        {"windows10", Theme::windows10, light, {740, 600}, true, false, "Search apps and files", Color::black(),
         ShapeKind::rectangle, Color::white()},
        {"windows7", Theme::windows7, light, {560, 620}, false, false, "Search apps and files", Color::black(),
         ShapeKind::roundedRectangle, Color::white()},
        {"windowsXP", Theme::windowsXP, light, {560, 620}, false, true, "Search", Color::black(), ShapeKind::rectangle,
         Color::white()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ThemeStyle style(c.theme, c.scheme);
        EXPECT_EQ(StartMenuLayout::rootSize(c.theme), c.size);
        EXPECT_EQ(StartMenuLayout::cornerRadius(style) == 0, c.square);
        EXPECT_EQ(StartMenuLayout::placeholder(c.theme), c.placeholder);
        EXPECT_EQ(StartMenuLayout::fieldTextColor(style), c.text);

        const auto frames = StartMenuLayout::rootFrames(c.theme, measure);
        EXPECT_EQ(frames.headerBand.has_value(), c.band);
        EXPECT_EQ(frames.field.height(), 22);
        // The field starts after the search symbol and ends at least 14 pt before the box does, so
        // text never runs under either.
        EXPECT_GT(frames.field.minX(), frames.searchSymbol.maxX());
        EXPECT_LE(frames.field.maxX(), frames.searchBox.maxX() - 14);
        EXPECT_EQ(frames.body.minY(), frames.searchBox.maxY() + (c.square ? 10 : 16));
        // The body takes the rest, down to the footer of the single column.
        EXPECT_EQ(frames.body.maxY(), frames.footer ? frames.footer->minY() : c.size.height);
        EXPECT_EQ(frames.footer.has_value(), c.theme != Theme::windows10);
        const auto drawing = StartMenuLayout::chromeDrawing(frames, style, measure);
        const auto shapes = drawing.itemsOf<ShapeItem>();
        ASSERT_FALSE(shapes.empty());
        // The drawing order is relied on here: the search box is the last shape painted, on top of
        // the rest, and for windowsXP the header band is the first.
        const ShapeItem& box = shapes.back();
        EXPECT_EQ(box.frame, frames.searchBox);
        EXPECT_EQ(box.shape, c.box);
        EXPECT_EQ(box.fill, std::optional<Fill>(Fill(c.boxFill)));
        EXPECT_EQ(box.stroke.has_value(), c.theme != Theme::windows10) << "windows10's box has no border";
        if (c.band) {
            ASSERT_TRUE(frames.headerBand);
            EXPECT_EQ(frames.headerBand->height(), 62) << "a 42 pt picture, 10 above and below";
            // The box keeps the 16 pt gap below the band as well, so it starts at 78.
            EXPECT_EQ(frames.searchBox.minY(), 62 + 16);
            EXPECT_EQ(shapes.front().fill, std::optional<Fill>(Fill(StartMenuLayout::xpHeaderGradient())));
        }
    }

    // windows10: a 48 pt rail, a 300 pt list column holding the search, a divider and the tiles.
    const auto columns = StartMenuLayout::rootFrames(Theme::windows10, measure);
    // The columns add up to the root's width: 48 + 300 + 1 + 391 = 740. The search box sits 10 pt
    // inside the list column on both sides, so it starts at 48 + 10 = 58 and is 300 - 20 = 280
    // wide.
    EXPECT_EQ(columns.rail, (Rect{0, 0, 48, 600}));
    EXPECT_EQ(columns.searchBox.minX(), 58);
    EXPECT_EQ(columns.searchBox.width(), 280);
    EXPECT_EQ(columns.body.width(), 300);
    EXPECT_EQ(columns.divider, (Rect{348, 0, 1, 600}));
    EXPECT_EQ(columns.tiles, (Rect{349, 0, 391, 600}));
}

// A bottom bar across a 1512 x 982 screen with its Start button at the left.
struct LeadingBar : InertBar {
    LeadingBar() {
        info.screen.frame = {0, 0, 1512, 982};
        info.screen.visibleFrame = {0, 0, 1512, 958};
    }
    Rect barFrame() const override { return {0, 0, 1512, 48}; }
    Rect panelFrame() const override { return barFrame(); }
    // The Start button alone has a place on this bar; for other targets there is nothing to anchor
    // to. Its left edge at 100 is the x of the menu frames expected below.
    std::optional<Rect> screenFrame(const HitTarget& t) const override {
        return t.kind == HitTarget::Kind::start ? std::optional<Rect>(Rect{100, 4, 40, 40}) : std::nullopt;
    }
};

// A Mac with Calendar and Notes and the Start menu on its panel.
struct StartOnPanel : SimTest {
    QApplication& app = qtTestApp();
    DiagnosticsCenter diagnostics{mac.platform()};
    SettingsStore store{mac.platform(), diagnostics};
    AppCatalog catalog{mac.platform()};
    IconCache icons{mac.icons};
    SearchModel search{mac.platform(), store, catalog, icons};
    // Owned by the controller once the factory returns. It is declared before `menu` so that its
    // own initialiser cannot overwrite the pointer the factory stores.
    StartMenuPanel* panel = nullptr;
    // Counts the runs of the callback given to the controller below; one hide is expected to run
    // it once.
    int trims = 0;
    StartMenuController menu{mac.platform(), store, search, catalog, [this] { ++trims; }, [this](StartMenuModel& m) {
                                 auto made = std::make_unique<StartMenuPanel>(mac.platform(), store, catalog, icons, m);
                                 panel = made.get();
                                 return made;
                             }};
    std::vector<std::string> launched;
    // Counts the model's requests to close. A direct menu.hide(), as after a launch, does not pass
    // through here.
    int closes = 0;
    int32_t other = 0;
    LeadingBar bar;

    // Loads the two applications and a running third one, refreshes the catalog so they can be
    // found, and then swaps in callbacks that record. The settings come last and fix where the
    // menu opens.
    StartOnPanel() {
        sim::Scenario s;
        s.displays = mac.desktop.displays();
        for (const auto& [id, name] : {std::pair{"com.apple.iCal", "Calendar"}, {"com.apple.Notes", "Notes"}}) {
            sim::InstalledApp a;
            a.bundleID = id;
            a.name = name;
            a.path = std::string("/System/Applications/") + name + ".app";
            s.installed.push_back(a);
        }
        mac.load(s);
        // Kept so that a test can bring this application to the front.
        other = addApp(300, "Other");
        catalog.refresh(true);
        settle();
        // Nothing is really started: the target is noted and the menu hidden, so the tests can
        // check that a launch ends the opening.
        search.onLaunchApp = [this](const std::string& target, const std::optional<std::string>&) {
            launched.push_back(target);
            menu.hide();
        };
        menu.model().onClose = [this] {
            ++closes;
            menu.hide();
        };
        TaskbarSettings settings = store.settings();
        // The expected frames depend on these two settings: a menu starting at the Start button's
        // left edge, x 100, and standing above a bar at the bottom.
        settings.alignment = TaskbarAlignment::leading;
        settings.edge = TaskbarEdge::bottom;
        store.setSettings(settings);
    }
    ~StartOnPanel() override { menu.hide(); }

    void setTheme(TaskbarTheme theme) {
        TaskbarSettings settings = store.settings();
        settings.theme = theme;
        store.setSettings(settings);
    }
    // Qt events can queue work on the simulated Mac, and delivering that work can post new Qt
    // events, so Qt gets a pass on either side.
    void turn() {
        QApplication::processEvents();
        deliver();
        QApplication::processEvents();
    }
    StartMenuRoot& root() { return panel->root(); }
    // For use while the menu is open: a hidden root has no content, and so no field to
    // dereference.
    StartSearchField& field() { return *root().field(); }
};

TEST_F(StartOnPanel, TheHiddenRootHoldsNothingAndEachOpeningBuildsTheThemesMenu) {
    // The panel exists before the first opening, but its root is empty and shrunk to 1 x 1.
    EXPECT_FALSE(root().hasContent());
    EXPECT_EQ(root().fittingSize(), (Size{1, 1}));
    EXPECT_EQ(root().size(), QSize(1, 1));

    mac.appearance.motionReduced = true;
    setTheme(TaskbarTheme::windows10);
    menu.show(bar);
    ASSERT_TRUE(root().hasContent());
    // The bar's top is at 48 and the menu leaves 8 pt above it, hence y 56; frames count upwards
    // from the bottom.
    EXPECT_EQ(panel->panel().frame(), (Rect{100, 56, 740, 600}));
    EXPECT_EQ(root().style()->theme, TaskbarTheme::windows10);
    menu.hide();
    EXPECT_FALSE(root().hasContent());
    EXPECT_EQ(root().size(), QSize(1, 1));

    // Changed while hidden, so the next opening must take both the size and the contents from the
    // new theme, with nothing left over from windows10.
    setTheme(TaskbarTheme::windowsXP);
    menu.show(bar);
    EXPECT_EQ(panel->panel().frame(), (Rect{100, 56, 560, 620}));
    EXPECT_EQ(field().placeholderText().toStdString(), "Search");
}

TEST_F(StartOnPanel, TheOpeningFadesAndSlidesUpIntoPlaceAsTheKeyWindow) {
    // Motion is not reduced here, unlike in the other tests that open the menu, so show() leaves
    // the panel at the start of its slide.
    menu.show(bar);
    TamselPanel& p = panel->panel();
    EXPECT_TRUE(p.isVisible());
    EXPECT_DOUBLE_EQ(p.windowOpacity(), 0);
    // 24 pt below the target: the widget's top-left y grows downwards.
    const double primary = mac.screens.screens().front().frame.height();
    // On a screen 982 pt high the menu ends with its top at 982 - 56 - 620 = 306 and starts 24
    // lower, at 330.
    EXPECT_EQ(p.geometry(), QRect(100, static_cast<int>(primary - 56 - 620 + 24), 560, 620));
    EXPECT_EQ(panel->slide().state(), QAbstractAnimation::Running);
    EXPECT_EQ(panel->slide().duration(), 160);
    // The key state is read after Qt has handled its pending events, not straight after show().
    QApplication::processEvents();
    EXPECT_TRUE(p.isKeyWindow());

    // Qt's clock is not moved by the test: the slide is taken to its end.
    panel->slide().setCurrentTime(panel->slide().duration());
    EXPECT_DOUBLE_EQ(p.windowOpacity(), 1);
    EXPECT_EQ(p.geometry(), QRect(100, static_cast<int>(primary - 56 - 620), 560, 620));
    // The same place in the other coordinate system: frame() counts from the bottom of the screen,
    // geometry() from the top.
    EXPECT_EQ(p.frame(), (Rect{100, 56, 560, 620}));

    // Hidden halfway, the next opening starts afresh.
    menu.hide();
    mac.loop.advance(1);
    menu.show(bar);
    panel->slide().setCurrentTime(80);
    menu.hide();
    // Hiding has to stop the slide, or it would go on moving and fading a panel that is no longer
    // shown.
    EXPECT_EQ(panel->slide().state(), QAbstractAnimation::Stopped);
    EXPECT_FALSE(p.isVisible());
}

TEST_F(StartOnPanel, TypingShowsTheResultListAndReturnOpensTheFirstRow) {
    mac.appearance.motionReduced = true;
    menu.show(bar);
    // The field receives the keyboard through events, so a turn has to pass before the focus can
    // be checked.
    turn();
    EXPECT_TRUE(field().hasFocus()) << "the focus token gave it the keyboard";
    EXPECT_FALSE(root().resultsList()->isVisible()) << "the page while nothing is typed";

    field().insert(" ");
    QApplication::processEvents();
    // The query is not trimmed when choosing between page and results.
    EXPECT_TRUE(root().resultsList()->isVisible()) << "one space is text";
    // Without this the text would become " cal" instead of "cal".
    field().clear();
    field().insert("cal");
    QApplication::processEvents();
    EXPECT_EQ(menu.model().query(), "cal");
    // What is typed reaches both the menu's model and the search it shares, and the rows come from
    // the latter.
    EXPECT_EQ(search.query(), "cal");
    ASSERT_TRUE(root().resultsList()->isVisible());
    ASSERT_FALSE(root().resultsList()->rows().empty());
    EXPECT_EQ(root().resultsList()->rows().front().title, "Calendar");

    // Up on the first row stays there; with wrapping it would jump to the last result and Return
    // would open something else.
    pressStartKey(field(), Qt::Key_Up);
    EXPECT_EQ(search.selection.get(), 0);
    pressStartKey(field(), Qt::Key_Return);
    EXPECT_EQ(launched, std::vector<std::string>{"com.apple.iCal"});
    EXPECT_FALSE(menu.isVisible());
    EXPECT_FALSE(root().hasContent());
    turn();  // the field goes once its key is done

    // The next opening starts empty.
    mac.loop.advance(1);
    menu.show(bar);
    // The query and the field are both fresh, although the last opening ended by a launch and not
    // by clearing the text.
    EXPECT_EQ(field().text(), "");
    EXPECT_FALSE(root().resultsList()->isVisible());
}

// The first Escape is used up by clearing the text and must not reach the close request. The
// second finds the field empty and asks to close exactly once.
TEST_F(StartOnPanel, EscapeClearsTheTextThenClosesTheMenu) {
    mac.appearance.motionReduced = true;
    menu.show(bar);
    turn();
    field().insert("no");
    pressStartKey(field(), Qt::Key_Escape);
    EXPECT_EQ(menu.model().query(), "");
    EXPECT_EQ(field().text(), "");
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(closes, 0);
    pressStartKey(field(), Qt::Key_Escape);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(menu.isVisible());
    turn();
}

// With nothing typed the keys still act on the shared search's rows, then its history, although
// the menu shows its own page.
TEST_F(StartOnPanel, WithAnEmptyBoxTheKeysActOnTheSearchHistory) {
    mac.appearance.motionReduced = true;
    // Both entries carry the same time, so their order comes from the order of adding: Calendar,
    // added last, is row 0 and Notes is row 1.
    search.addHistory({SearchHistoryEntry::Kind::app, "com.apple.Notes", "Notes", mac.loop.now()});
    search.addHistory({SearchHistoryEntry::Kind::app, "com.apple.iCal", "Calendar", mac.loop.now()});
    menu.show(bar);
    turn();
    pressStartKey(field(), Qt::Key_Down);
    // There is no third row, so the second Down leaves the selection at 1, and Return opens Notes.
    pressStartKey(field(), Qt::Key_Down);
    EXPECT_EQ(search.selection.get(), 1) << "two rows, no wrap";
    pressStartKey(field(), Qt::Key_Return);
    EXPECT_EQ(launched, std::vector<std::string>{"com.apple.Notes"});
    turn();
}

TEST_F(StartOnPanel, AnotherApplicationComingToTheFrontClosesTheMenu) {
    mac.appearance.motionReduced = true;
    menu.show(bar);
    turn();
    // Checked first, so that the close below is known to come from a menu that really held the
    // keyboard.
    ASSERT_TRUE(panel->panel().isKeyWindow());
    mac.desktop.activate(other);
    turn();
    EXPECT_FALSE(menu.isVisible());
    // The clock has not been moved since the hide, so the recorded time equals the current one
    // exactly.
    EXPECT_EQ(menu.hiddenAt(), mac.loop.uptime());
    EXPECT_FALSE(menu.model().isActive.get());
    EXPECT_EQ(trims, 1);
}

TEST_F(StartOnPanel, TheFrameIsDrawnInTheLooksColoursAndCorners) {
    mac.appearance.motionReduced = true;
    // Shows the menu in one theme and returns its picture. The image is a copy, so it outlives the
    // root's content, which goes when the menu is hidden. The clock moves on before the next
    // opening.
    const auto grab = [&](TaskbarTheme theme) {
        setTheme(theme);
        menu.show(bar);
        QApplication::processEvents();
        QImage image = root().grab().toImage();
        menu.hide();
        mac.loop.advance(1);
        return image;
    };
    const QImage xp = grab(TaskbarTheme::windowsXP);
    // The middle of the 560 pt width, 5 down: well inside the 62 pt band and clear of the corners.
    const QColor band = xp.pixelColor(280, 5);
    EXPECT_GT(band.blue(), 200) << "the blue header band";
    EXPECT_LT(band.red(), 120);

    const QImage ten = grab(TaskbarTheme::windows10);
    EXPECT_EQ(ten.size(), QSize(740, 600));
    // Something is painted right in the corner here, while the rounded look leaves the same pixel
    // fully transparent.
    EXPECT_GT(ten.pixelColor(0, 0).alpha(), 0) << "square corners";
    const QImage eleven = grab(TaskbarTheme::windows11);
    EXPECT_EQ(eleven.pixelColor(0, 0).alpha(), 0) << "rounded corners";

    // The result list lets the dark popup background through below its rows.
    setTheme(TaskbarTheme::windows10);
    menu.show(bar);
    // Text is put straight into the field, so there is no need to wait for the focus.
    field().insert("cal");
    QApplication::processEvents();
    ASSERT_TRUE(root().resultsList()->isVisible());
    const QImage results = root().grab().toImage();
    menu.hide();
    const Rect body = StartMenuLayout::rootFrames(TaskbarTheme::windows10, FixedMeasure()).body;
    // Both points are 20 left of the body's right edge, x 348 - 20 = 328, one just under its top
    // and one 10 above its bottom at 590. A light page showing through would give a high red value
    // at either.
    for (const double y : {body.minY() + 2, body.maxY() - 10})
        EXPECT_LT(results.pixelColor(static_cast<int>(body.maxX()) - 20, static_cast<int>(y)).red(), 100) << y;
}

TEST_F(StartOnPanel, TheEmptyFieldsHintStandsClearOfTheCaretAndTheTextTakesTheMenusColour) {
    mac.appearance.motionReduced = true;
    struct Case {
        TaskbarTheme theme;
        platform::ColorScheme scheme;
    };
    // The three cases cover both sources of the colour: the dark windows11 menu sets none, while
    // the two light ones set black.
    for (const Case c : {Case{TaskbarTheme::windows11, platform::ColorScheme::dark},
                         Case{TaskbarTheme::windows11, platform::ColorScheme::light},
                         Case{TaskbarTheme::windowsXP, platform::ColorScheme::light}}) {
        // The scheme and theme are set while the menu is hidden, because each opening builds its
        // field from them.
        mac.appearance.scheme = c.scheme;
        setTheme(c.theme);
        menu.show(bar);
        turn();
        const QColor text = field().palette().color(QPalette::Text);
        if (c.theme == TaskbarTheme::windows11 && c.scheme == platform::ColorScheme::dark)
            EXPECT_GT(text.lightness(), 200) << "no colour of its own: the dark menu's light text";
        else
            EXPECT_EQ(text, QColor(Qt::black));
        EXPECT_GT(field().placeholderColor().alphaF(), 0.7) << "a hint that reads";
        // The hint starts at least 3 to the right of the caret: with the caret at 10, its left
        // edge may be 13 or more.
        EXPECT_GE(field().placeholderRect().left(), field().caretX() + 3)
            << "the caret of the empty field stands before the hint's first letter";
        // Ends this opening so that the next case gets a new field and not one still wearing the
        // last colours.
        menu.hide();
        mac.loop.advance(1);
    }
}

}  // namespace
}  // namespace tamsel::test
