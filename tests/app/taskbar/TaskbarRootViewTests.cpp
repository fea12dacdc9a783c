/*
 * Checks how the whole bar is put together: which parts stand in the leading strip and the tray,
 * in what order, where the layout places them and what a screen reader hears. The fixture holds a
 * bar model, settings and a tray with fixed values; tests change these and then ask for a new
 * view, which yields lists of parts or a complete layout with frames by hit target. The last three
 * tests start a layout from a previous one and compare it with a layout made from nothing, since
 * reuse must not alter the result. In them the baseline has to be laid out before the change is
 * applied.
 */
#include "app/taskbar/TaskbarRootView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/app/taskbar/FixedMeasure.h"

namespace tamsel {
namespace {

using PK = BarPart::Kind;
using HK = HitTarget::Kind;

// Launchers are pinned and carry a bundle ID but no application key. Their item IDs come out as
// "ql:" plus the bundle ID, which is what the hit targets in the tests spell out.
TaskbarItem launcher(const std::string& bundleID, const std::string& title) {
    TaskbarItem item;
    item.id = TaskbarItem::launcherItemID(bundleID);
    item.kind = TaskbarItem::Kind::launcher;
    item.bundleID = bundleID;
    item.title = title;
    item.isPinned = true;
    return item;
}

// Pinned is set to the opposite of running, so an application that does not run is on the bar
// because of its pin and reads as "Notes, pinned". A running and pinned application has to be set
// up by the test itself.
TaskbarItem app(const std::string& key, const std::string& title, bool running = true) {
    TaskbarItem item;
    item.id = TaskbarItem::appItemID(key);
    item.kind = TaskbarItem::Kind::app;
    item.appKey = key;
    item.title = title;
    item.isRunning = running;
    item.isPinned = !running;
    return item;
}

// A tray whose services publish fixed values.
class FixedTray final : public TraySources {
public:
    std::vector<MenuBarExtra> list;
    // Without a value the resource meter shows a dash in place of the percentage.
    std::optional<double> cpuValue;
    bool searchOpen = false;
    DockBadgeTexts badgeTexts;

    std::vector<MenuBarExtra> extras() const override { return list; }
    DockBadgeTexts badges() const override { return badgeTexts; }
    std::optional<double> cpu() const override { return cpuValue; }
    bool searchIsActive() const override { return searchOpen; }
};

// Kind, hit target and accessibility label of one part: what a test compares.
struct Child {
    PK kind;
    // Empty for parts the pointer cannot address, such as the quick launch divider.
    std::optional<HitTarget> target;
    std::string label;
    friend bool operator==(const Child&, const Child&) = default;
};

// Lets a failed comparison print readable parts. It has to stand in the namespace of Child so that
// GoogleTest finds it by argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, const Child& c) {
    out << toString(c.kind);
    if (c.target) out << " target " << static_cast<int>(c.target->kind) << ":" << c.target->id;
    return out << " \"" << c.label << "\"";
}

// Reduces parts to the fields that a test spells out, leaving frames, drawings and views aside, so
// that one comparison covers order, targets and labels.
std::vector<Child> children(const std::vector<BarPart>& parts) {
    std::vector<Child> result;
    for (const auto& p : parts) result.push_back({p.kind, p.target, p.accessibilityLabel});
    return result;
}

std::vector<PK> kinds(const std::vector<BarPart>& parts) {
    std::vector<PK> result;
    for (const auto& p : parts) result.push_back(p.kind);
    return result;
}

// Mail (active), Notes and a pinned Maps that is not running, each with its application path.
std::vector<TaskbarItem> threeApps() {
    std::vector<TaskbarItem> list{app("mail", "Mail"), app("notes", "Notes"), app("maps", "Maps", false)};
    // The path is built from the title before any test renames an item, so a renamed Notes keeps
    // its path. The badge case relies on Mail's path being "/Applications/Mail.app".
    for (auto& item : list) item.appPath = "/Applications/" + item.title + ".app";
    list[0].isActive = true;
    return list;
}

// Each call of view() builds a new root view from the present bar, settings and tray, so a test
// edits those and simply asks again. A test that loops over cases has to reset what earlier cases
// changed, as the fixture is rebuilt per test and not per case.
class RootView : public ::testing::Test {
protected:
    // A width of 1440 is above the 900-point limit under which a search box shrinks to an icon, so
    // tests meet that rule only when they set a smaller width.
    RootView() {
        in.settings.theme = TaskbarTheme::windows11;
        in.settings.edge = TaskbarEdge::bottom;
        bar.width.set(1440);
    }

    TaskbarRootView view() const { return TaskbarRootView(bar, in, tray); }
    // The size is passed separately from the edge in the settings and the width in the bar model.
    // A test that turns the bar vertical must pass a matching size itself, for instance {80, 800}.
    BarLayout layout(Size size = {1440, 48}) const { return view().layout(size, measure, {}); }

    using Changes = std::vector<std::pair<const char*, std::function<void()>>>;
    // The changes of `threeApps` that every table of layouts taken from the previous one starts
    // with; a title change gives Notes `newTitle`.
    Changes itemChanges(std::string newTitle) {
        // Each change starts from a fresh threeApps() list and replaces the bar's items, so the
        // cases do not build on one another. The closures run later and keep their own copy of the
        // new title. The first case changes nothing and covers full reuse.
        return {
            {"nothing changes", [] {}},
            {"the active button changes",
             [this] {
                 auto list = threeApps();
                 list[0].isActive = false;
                 list[1].isActive = true;
                 bar.items.set(list);
             }},
            {"a title changes",
             [this, newTitle] {
                 auto list = threeApps();
                 list[1].title = newTitle;
                 bar.items.set(list);
             }},
            {"a button comes first",
             [this] {
                 auto list = threeApps();
                 list.insert(list.begin(), app("photos", "Photos"));
                 bar.items.set(list);
             }},
        };
    }

    // Starts as the main bar. The divider, the menu bar icons and the weather button depend on
    // that, and tests switch it off to see them go.
    BarModel bar{"display-1", true};
    TaskbarRootInputs in;
    FixedTray tray;
    FixedMeasure measure;
};

// The divider shows even with no launcher on the bar, marked as empty and without a hit target. It
// takes both the main bar and a separate quick launch; turning off either removes it.
TEST_F(RootView, EmptyBarHasStartAndSearchAndTheDividerOnlyOnTheMainBarWithSeparateQuickLaunch) {
    const HitTarget start = HitTarget::plain(HK::start), search = HitTarget::plain(HK::search);
    EXPECT_EQ(children(view().leadingStrip()),
              (std::vector<Child>{{PK::start, start, "Start"}, {PK::search, search, "Search"}}));

    in.settings.separateQuickLaunch = true;
    auto strip = view().leadingStrip();
    ASSERT_EQ(kinds(strip), (std::vector<PK>{PK::start, PK::search, PK::quickLaunchDivider}));
    EXPECT_TRUE(std::get<QuickLaunchDivider>(strip[2].view).empty);
    EXPECT_FALSE(strip[2].target);

    bar.isMainBar.set(false);
    EXPECT_EQ(kinds(view().leadingStrip()), (std::vector<PK>{PK::start, PK::search}));

    in.settings.searchStyle = SearchStyle::hidden;
    EXPECT_EQ(kinds(view().leadingStrip()), (std::vector<PK>{PK::start})) << "no overflow, no search";
}

// Labels go to running task buttons alone. Launchers keep a labelled width of 0 even though the
// bar has 150, and a pinned application that is not running stays without a label. The active item
// is also the selected part.
TEST_F(RootView, QuickLaunchButtonsComeBeforeTheDividerAndTheTaskButtons) {
    in.settings.separateQuickLaunch = true;
    in.settings.showLabels = true;
    bar.labeledWidth.set(150);
    TaskbarItem mail = app("mail", "Mail");
    mail.isActive = true;
    bar.items.set({launcher("com.a", "Alpha"), launcher("com.b", "Beta"), mail, app("notes", "Notes", false)});

    const auto strip = view().leadingStrip();
    EXPECT_EQ(children(strip), (std::vector<Child>{
                                   {PK::start, HitTarget::plain(HK::start), "Start"},
                                   {PK::search, HitTarget::plain(HK::search), "Search"},
                                   {PK::quickLaunchButton, HitTarget::item("ql:com.a"), "Alpha, Quick Launch"},
                                   {PK::quickLaunchButton, HitTarget::item("ql:com.b"), "Beta, Quick Launch"},
                                   {PK::quickLaunchDivider, std::nullopt, ""},
                                   {PK::taskButton, HitTarget::item("app:mail"), "Mail"},
                                   {PK::taskButton, HitTarget::item("app:notes"), "Notes, pinned"},
                               }));
    // std::get throws when the part holds another kind of view, so this line checks the type as
    // well. The index counts from start and search at 0 and 1.
    const auto& quick = std::get<TaskbarButtonView>(strip[2].view);
    EXPECT_FALSE(quick.showLabel) << "quick launch never shows a label";
    EXPECT_EQ(quick.labeledWidth, 0);
    EXPECT_FALSE(std::get<QuickLaunchDivider>(strip[4].view).empty);
    const auto& running = std::get<TaskbarButtonView>(strip[5].view);
    EXPECT_TRUE(running.showLabel);
    EXPECT_EQ(running.labeledWidth, 150);
    EXPECT_TRUE(strip[5].selected);
    EXPECT_FALSE(std::get<TaskbarButtonView>(strip[6].view).showLabel) << "a pinned app that is not running";
}

// With three launchers the valid positions are 0 to 3, where 3 stands for the end, just before the
// divider. Values outside that range, here 4 and -1, draw no marker and leave the strip as if no
// index were set.
TEST_F(RootView, DropMarkerStandsBeforeTheButtonAtItsIndexOrAfterTheLast) {
    in.settings.separateQuickLaunch = true;
    bar.items.set({launcher("a", "A"), launcher("b", "B"), launcher("c", "C"), app("x", "X")});
    const struct {
        std::optional<int> index;
        std::vector<PK> expected;
    } cases[] = {
        {0, {PK::start, PK::search, PK::dropMarker, PK::quickLaunchButton, PK::quickLaunchButton, PK::quickLaunchButton,
             PK::quickLaunchDivider, PK::taskButton}},
        {3, {PK::start, PK::search, PK::quickLaunchButton, PK::quickLaunchButton, PK::quickLaunchButton, PK::dropMarker,
             PK::quickLaunchDivider, PK::taskButton}},
        {4, {PK::start, PK::search, PK::quickLaunchButton, PK::quickLaunchButton, PK::quickLaunchButton,
             PK::quickLaunchDivider, PK::taskButton}},
        {-1, {PK::start, PK::search, PK::quickLaunchButton, PK::quickLaunchButton, PK::quickLaunchButton,
              PK::quickLaunchDivider, PK::taskButton}},
        {std::nullopt, {PK::start, PK::search, PK::quickLaunchButton, PK::quickLaunchButton, PK::quickLaunchButton,
                        PK::quickLaunchDivider, PK::taskButton}},
    };
    for (const auto& c : cases) {
        bar.quickLaunchDropIndex.set(c.index);
        // The 99 appears just in the failure message and stands for a case without an index.
        EXPECT_EQ(kinds(view().leadingStrip()), c.expected) << c.index.value_or(99);
    }

    // Without a separate quick launch the end marker goes with the divider.
    in.settings.separateQuickLaunch = false;
    // Index 3 is the position after the last launcher. That marker belongs to the divider, so with
    // the divider gone the same index that worked above draws nothing.
    bar.quickLaunchDropIndex.set(3);
    EXPECT_EQ(kinds(view().leadingStrip()), (std::vector<PK>{PK::start, PK::search, PK::quickLaunchButton,
                                                              PK::quickLaunchButton, PK::quickLaunchButton, PK::taskButton}));
}

TEST_F(RootView, VerticalBarsShowNoLabelsAndSizeStartAndSearchToTheThickness) {
    in.settings.showLabels = true;
    bar.items.set({app("mail", "Mail")});
    for (const auto theme : allCases<TaskbarTheme>()) {
        in.settings.applyTheme(theme);
        // Set after applyTheme so that the settings under test hold whatever the theme writes.
        // Labels and the wide search style are requested on purpose, to show that a vertical bar
        // overrides both.
        in.settings.showLabels = true;
        in.settings.searchStyle = SearchStyle::iconAndLabel;
        in.settings.edge = TaskbarEdge::left;
        const double thickness = TaskbarMetrics(theme, in.settings.size).thickness(TaskbarEdge::left);
        const BarLayout laid = layout({thickness, 800});
        const bool older = theme == TaskbarTheme::windows7 || theme == TaskbarTheme::windowsXP;
        SCOPED_TRACE(std::string(toString(theme)));

        const BarPart* start = laid.find(PK::start);
        const BarPart* search = laid.find(PK::search);
        ASSERT_TRUE(start && search);
        EXPECT_EQ(start->frame.width(), thickness);
        EXPECT_EQ(search->frame.width(), thickness);
        EXPECT_EQ(std::get<SearchButtonView>(search->view).searchStyle, SearchStyle::icon);
        EXPECT_FALSE(std::get<TaskbarButtonView>(laid.find(PK::taskButton)->view).showLabel);

        const BarPart* gap = laid.find(PK::themeGap);
        ASSERT_EQ(gap != nullptr, older);
        if (gap) {
            EXPECT_EQ(gap->frame.height(), 6) << "along a vertical bar the gap is a height";
            // The gap follows the search button after one ordinary strip spacing, so its 6 points
            // come on top of the spacing and do not replace it.
            EXPECT_EQ(gap->frame.minY(), search->frame.maxY() + view().stripSpacing());
        }
    }
}

// Every part stands within the bar's thickness, the quick settings' row with a battery too,
// which is wider than the narrowest side bar.
TEST_F(RootView, EveryPartOfASideBarStandsWithinItsThickness) {
    // Supplies a network and a battery, which FixedTray leaves at their defaults, so the quick
    // settings row has more to draw and is at its widest in this test.
    class BatteryTray final : public TraySources {
    public:
        std::optional<TrayNetworkState> network() const override { return TrayNetworkState::wifi(3); }
        std::optional<TrayBattery> battery() const override { return TrayBattery{80, true, true}; }
    } batteryTray;
    bar.items.set({app("mail", "Mail")});
    for (const auto theme : allCases<TaskbarTheme>())
        for (const auto size : allCases<TaskbarSize>()) {
            in.settings.applyTheme(theme);
            in.settings.size = size;
            in.settings.edge = TaskbarEdge::left;
            in.settings.showQuickSettings = true;
            const double thickness = TaskbarMetrics(theme, size).thickness(TaskbarEdge::left);
            const BarLayout laid = TaskbarRootView(bar, in, batteryTray).layout({thickness, 900}, measure, {});
            SCOPED_TRACE(std::string(toString(theme)) + " " + std::string(toString(size)));
            // Makes sure that the widest part is present. Without it the loop below could pass on
            // a bar that lacks the part this test is about.
            ASSERT_TRUE(laid.find(PK::quickSettings));
            for (const BarPart& part : laid.parts) {
                EXPECT_GE(part.frame.minX(), 0) << toString(part.kind);
                EXPECT_LE(part.frame.maxX(), thickness) << toString(part.kind);
            }
        }
}

// windowsXP differs from the others twice: its parts stand 3 points apart and its strip starts at
// the very edge. Leading alignment is needed here, because a centred strip would start far from
// the edge and its first frame would not show the padding.
TEST_F(RootView, OlderThemesPutASixPointGapAlongAHorizontalBar) {
    const struct {
        TaskbarTheme theme;
        bool gap;
        double spacing, padding;
    } cases[] = {
        {TaskbarTheme::windows11, false, 2, 4},
        {TaskbarTheme::windows10, false, 2, 4},
        {TaskbarTheme::windows7, true, 2, 4},
        {TaskbarTheme::windowsXP, true, 3, 0},
    };
    in.settings.alignment = TaskbarAlignment::leading;
    for (const auto& c : cases) {
        in.settings.theme = c.theme;
        const BarLayout laid = layout();
        SCOPED_TRACE(std::string(toString(c.theme)));
        EXPECT_EQ(view().stripSpacing(), c.spacing);
        EXPECT_EQ(laid.find(PK::start)->frame.minX(), c.padding) << "the space before the strip";
        const BarPart* gap = laid.find(PK::themeGap);
        ASSERT_EQ(gap != nullptr, c.gap);
        if (gap) {
            EXPECT_EQ(gap->frame.width(), 6);
        }
    }
}

// The line is 1 point thick and lies on the side that faces the desktop. A top bar 48 high has it
// at 48 - 1 = 47, a left bar 80 wide at 80 - 1 = 79, while bottom and right bars have it at 0.
TEST_F(RootView, BorderLineRunsAlongTheInnerEdge) {
    const struct {
        TaskbarEdge edge;
        Size size;
        Rect line;
    } cases[] = {
        {TaskbarEdge::bottom, {1440, 48}, Rect(0, 0, 1440, 1)},
        {TaskbarEdge::top, {1440, 48}, Rect(0, 47, 1440, 1)},
        {TaskbarEdge::left, {80, 800}, Rect(79, 0, 1, 800)},
        {TaskbarEdge::right, {80, 800}, Rect(0, 0, 1, 800)},
    };
    for (const auto& c : cases) {
        in.settings.edge = c.edge;
        EXPECT_EQ(layout(c.size).borderLine, c.line) << toString(c.edge);
    }
}

// The limit is exclusive: 899 gives an icon, 900 keeps the box. A width of 0 is not treated as
// short and keeps the box too. The width affects the box style alone, whereas a vertical bar turns
// box and label styles into an icon but leaves a hidden search hidden.
TEST_F(RootView, BoxSearchFallsBackToAnIconOnBarsShorterThan900Points) {
    const struct {
        SearchStyle setting;
        TaskbarEdge edge;
        double width;
        SearchStyle shown;
    } cases[] = {
        {SearchStyle::box, TaskbarEdge::bottom, 899, SearchStyle::icon},
        {SearchStyle::box, TaskbarEdge::bottom, 900, SearchStyle::box},
        {SearchStyle::box, TaskbarEdge::bottom, 0, SearchStyle::box},
        {SearchStyle::iconAndLabel, TaskbarEdge::bottom, 899, SearchStyle::iconAndLabel},
        {SearchStyle::iconAndLabel, TaskbarEdge::left, 80, SearchStyle::icon},
        {SearchStyle::box, TaskbarEdge::right, 80, SearchStyle::icon},
        {SearchStyle::hidden, TaskbarEdge::left, 80, SearchStyle::hidden},
    };
    for (const auto& c : cases) {
        in.settings.searchStyle = c.setting;
        in.settings.edge = c.edge;
        // The style follows the width in the bar model, so this table needs no layout of a given
        // size.
        bar.width.set(c.width);
        EXPECT_EQ(view().effectiveSearchStyle(), c.shown) << toString(c.setting) << " " << c.width;
        const auto strip = view().leadingStrip();
        // A hidden search has no part in the strip, so index 1 would be something else or missing.
        if (c.shown == SearchStyle::hidden) continue;
        ASSERT_EQ(strip[1].kind, PK::search);
        EXPECT_EQ(std::get<SearchButtonView>(strip[1].view).searchStyle, c.shown);
    }
}

// Strip positions are start, search, A and B. Hover and press point at different parts here, so a
// flag that leaks from one part to its neighbour, or from hover to press, shows up.
TEST_F(RootView, HoverAndPressMarkOnlyTheirOwnPart) {
    bar.items.set({app("a", "A"), app("b", "B")});
    bar.hovered.set(HitTarget::item("app:b"));
    bar.pressed.set(HitTarget::plain(HK::start));
    tray.searchOpen = true;
    const auto strip = view().leadingStrip();
    EXPECT_FALSE(std::get<StartButtonView>(strip[0].view).hovered);
    EXPECT_TRUE(std::get<StartButtonView>(strip[0].view).pressed);
    EXPECT_TRUE(std::get<SearchButtonView>(strip[1].view).searchIsActive);
    EXPECT_FALSE(std::get<TaskbarButtonView>(strip[2].view).hovered);
    EXPECT_TRUE(std::get<TaskbarButtonView>(strip[3].view).hovered);
    EXPECT_FALSE(std::get<TaskbarButtonView>(strip[3].view).pressed);
}

// The chevron points away from the bar's own edge, towards where the hidden buttons can open: up
// from a bottom bar, right from a left one. The part comes last in the leading strip, and the
// number in its label is the count of overflowed items.
TEST_F(RootView, OverflowButtonCountsTheHiddenButtonsAndPointsIntoTheScreen) {
    bar.overflow.set({app("z", "Z")});
    const struct {
        TaskbarEdge edge;
        const char* symbol;
    } cases[] = {{TaskbarEdge::bottom, "chevron.up"},
                 {TaskbarEdge::top, "chevron.down"},
                 {TaskbarEdge::left, "chevron.right"},
                 {TaskbarEdge::right, "chevron.left"}};
    for (const auto& c : cases) {
        in.settings.edge = c.edge;
        const auto strip = view().leadingStrip();
        ASSERT_EQ(strip.back().kind, PK::overflow);
        EXPECT_EQ(strip.back().accessibilityLabel, "1 more apps");
        EXPECT_EQ(std::get<IconButtonView>(strip.back().view).systemName, c.symbol);
    }
}

TEST_F(RootView, LayoutReportsEveryPointableFrameAndTheStripIsCentredOrLeading) {
    bar.items.set({app("a", "A"), app("b", "B")});
    in.settings.alignment = TaskbarAlignment::leading;
    BarLayout laid = layout();
    // Frames are looked up with at(), which throws when a target is missing, so these lines also
    // prove that the layout reported both buttons.
    const Rect a = laid.frames.at(HitTarget::item("app:a")), b = laid.frames.at(HitTarget::item("app:b"));
    EXPECT_EQ(b.minX(), a.maxX() + 2) << "the strip's spacing";
    EXPECT_EQ(a.midY(), 24) << "centred across the bar";
    EXPECT_EQ(laid.frames.at(HitTarget::plain(HK::showDesktop)).maxX(), 1440) << "the tray ends the bar";
    for (const auto& p : laid.parts)
        EXPECT_EQ(p.target.has_value(), laid.frames.count(p.target.value_or(HitTarget::plain(HK::weather))) > 0);

    in.settings.alignment = TaskbarAlignment::center;
    laid = layout();
    // Centred means centred on the whole bar, not on what the tray leaves free. With 4 points of
    // padding before the start button, the space to the left equals the space to the right of the
    // last button, so the two terms add up to 1440.
    const Rect start = laid.frames.at(HitTarget::plain(HK::start));
    const Rect last = laid.frames.at(HitTarget::item("app:b"));
    EXPECT_DOUBLE_EQ((start.minX() - 4) + last.maxX(), 1440) << "the strip with its padding sits in the middle";
}

// Starts with everything the button needs and then takes the conditions away one at a time,
// putting each back before the next: centred alignment, a horizontal edge, the main bar. Without a
// report the label is the plain word "Weather".
TEST_F(RootView, WeatherButtonOnlyOnTheMainBarOfACentredHorizontalBar) {
    in.settings.weatherEnabled = true;
    in.settings.weatherPlace = WeatherPlace{"Seoul", 37.57, 126.98};
    BarLayout laid = layout();
    const BarPart* weather = laid.find(PK::weather);
    ASSERT_TRUE(weather);
    EXPECT_EQ(weather->frame.minX(), 6) << "6 points before it, outside its frame";
    EXPECT_EQ(weather->accessibilityLabel, "Weather") << "no report yet";

    in.settings.alignment = TaskbarAlignment::leading;
    EXPECT_FALSE(layout().find(PK::weather));
    in.settings.alignment = TaskbarAlignment::center;
    in.settings.edge = TaskbarEdge::left;
    EXPECT_FALSE(layout({80, 800}).find(PK::weather));
    in.settings.edge = TaskbarEdge::bottom;
    bar.isMainBar.set(false);
    EXPECT_FALSE(layout().find(PK::weather));
}

// The argument holds the item IDs shown before. Equal IDs give no duration, a difference gives
// 0.18. The system's reduced motion and the bar's own setting are switched on one after the other,
// because either is enough to stop the animation.
TEST_F(RootView, ItemChangesAnimateUnlessMotionIsReduced) {
    bar.items.set({app("a", "A")});
    EXPECT_FALSE(view().itemAnimationDuration({"app:a"})) << "same buttons";
    EXPECT_EQ(view().itemAnimationDuration({}), 0.18);
    in.systemReduceMotion = true;
    EXPECT_FALSE(view().itemAnimationDuration({}));
    in.systemReduceMotion = false;
    in.settings.reduceMotion = true;
    EXPECT_FALSE(view().itemAnimationDuration({}));
}

// The ID is what the pinned list and the hit target refer to, and the name made from it is what
// label and tooltip show, so both can be checked from one short string.
MenuBarExtra extra(const std::string& id, std::optional<std::string> bundleID, std::optional<std::string> identifier = {}) {
    MenuBarExtra e;
    e.id = id;
    e.bundleID = std::move(bundleID);
    e.name = "Item " + id;
    e.identifier = std::move(identifier);
    return e;
}

// The list shows the order of the tray, with the permission warning at the front while the
// application is not trusted. Parts stay in place when their service has reported nothing: missing
// readings become dashes, and the input source label ends after its colon.
TEST_F(RootView, TrayShowsThePermissionWarningFirstAndThePartsTheSettingsAskFor) {
    in.isTrusted = false;
    in.settings.showResourceMeter = true;
    const auto parts = view().trayArea();
    EXPECT_EQ(children(parts),
              (std::vector<Child>{
                  {PK::permission, HitTarget::plain(HK::permission), "Window switching needs the Accessibility permission"},
                  {PK::resources, HitTarget::plain(HK::resources), "CPU \u2014, memory \u2014"},
                  {PK::inputSource, HitTarget::plain(HK::inputSource), "Input source: "},
                  {PK::quickSettings, HitTarget::plain(HK::quickSettings), ""},
                  {PK::clock, HitTarget::plain(HK::clock), ""},
                  {PK::showDesktop, HitTarget::plain(HK::showDesktop), "Show desktop"},
              }));
    const auto& warning = std::get<IconButtonView>(parts[0].view);
    EXPECT_EQ(warning.systemName, "exclamationmark.triangle.fill");
    EXPECT_TRUE(warning.tint);

    // 42.6 percent is rounded to 43. Index 1 is the resource meter because the warning still takes
    // index 0.
    tray.cpuValue = 0.426;
    EXPECT_EQ(view().trayArea()[1].accessibilityLabel, "CPU 43%, memory \u2014");

    // Everything switched off, trusted, nothing to show: an empty tray.
    in.isTrusted = true;
    // Goes through the switches by pointer so that the list of optional parts stands in one place.
    // A new optional tray part that is on by default has to be added here, or the tray will not
    // come out empty.
    for (bool* flag : {&in.settings.showResourceMeter, &in.settings.showInputSource, &in.settings.showQuickSettings,
                       &in.settings.showAudioShortcut, &in.settings.showClock, &in.settings.showDesktopButton})
        *flag = false;
    EXPECT_TRUE(view().trayArea().empty());
    EXPECT_FALSE(layout().frames.count(HitTarget::plain(HK::clock))) << "a hidden part reports no frame";
}

// The chevron shows when something is left to hide: an eligible item that is not pinned, or the
// Tamsel applications. A bar that is not the main one shows no menu bar icons, so there only the
// Tamsel applications bring the chevron.
TEST_F(RootView, PinnedMenuBarItemsGetIconsAndTheOthersHideBehindTheChevron) {
    // Three ordinary items and two that are filtered out: "apple" has a bundle ID of the system,
    // while "time" is the one item with an identifier, which names a clock. Neither counts as
    // hidden, so pinning the other three leaves no chevron.
    tray.list = {extra("one", "org.one"), extra("two", "org.two"), extra("three", "org.three"),
                 extra("apple", "com.apple.Siri"), extra("time", "org.clocks", "com.org.Clock.item")};
    const struct {
        std::vector<std::string> pinned;
        bool mainBar, menuBarIcons, hasTamselApps;
        std::vector<std::string> icons;
        bool chevron;
    } cases[] = {
        {{"two"}, true, true, false, {"two"}, true},
        {{"one", "two", "three"}, true, true, false, {"one", "two", "three"}, false},
        {{"one", "two", "three"}, true, true, true, {"one", "two", "three"}, true},
        // The system's own items and clocks never show, pinned or not.
        {{"one", "two", "three", "apple", "time"}, true, true, false, {"one", "two", "three"}, false},
        {{"two"}, false, true, false, {}, false},
        {{"two"}, false, true, true, {}, true},
        {{"two"}, true, false, false, {}, false},
    };
    for (const auto& c : cases) {
        in.settings.trayPinnedExtras = c.pinned;
        bar.isMainBar.set(c.mainBar);
        in.settings.trayMenuBarIcons = c.menuBarIcons;
        in.hasTamselApps = c.hasTamselApps;
        const auto parts = view().trayArea();
        std::vector<std::string> icons;
        bool chevron = false;
        for (const auto& p : parts) {
            if (p.kind == PK::trayIcon) {
                icons.push_back(p.target->id);
                EXPECT_EQ(p.accessibilityLabel, "Item " + p.target->id);
                EXPECT_EQ(p.toolTip, p.accessibilityLabel);
            }
            chevron = chevron || p.kind == PK::hiddenIcons;
        }
        EXPECT_EQ(icons, c.icons) << c.pinned.size() << c.mainBar << c.menuBarIcons << c.hasTamselApps;
        EXPECT_EQ(chevron, c.chevron) << c.pinned.size() << c.mainBar << c.menuBarIcons << c.hasTamselApps;
        if (chevron) {
            EXPECT_EQ(parts.front().kind, PK::hiddenIcons) << "the chevron leads the tray";
            EXPECT_EQ(parts.front().accessibilityLabel, "Show hidden icons");
        }
    }
    // The last case left the menu bar icons switched off, so this chevron exists because of the
    // Tamsel applications alone. As with the overflow button, its arrow follows the edge of the
    // bar.
    in.hasTamselApps = true;
    in.settings.edge = TaskbarEdge::left;
    ASSERT_EQ(view().trayArea().front().kind, PK::hiddenIcons);
    EXPECT_EQ(std::get<IconButtonView>(view().trayArea().front().view).systemName, "chevron.right");
}

// No tray status has read the output yet: the speaker is not drawn as muted.
TEST_F(RootView, AVolumeNothingHasReadShowsTheSpeakerWithWaves) {
    // FixedTray does not supply a volume, so the view gets the default of the tray sources. The
    // symbol has to be the one with waves, as a muted speaker would state something that was not
    // read.
    const auto parts = view().trayArea();
    const auto quick = std::find_if(parts.begin(), parts.end(), [](const BarPart& p) { return p.kind == PK::quickSettings; });
    ASSERT_NE(quick, parts.end());
    const auto symbols = std::get<QuickSettingsButtonView>(quick->view).drawing(FixedMeasure()).itemsOf<SymbolItem>();
    ASSERT_EQ(symbols.size(), 1u) << "no network reported yet";
    EXPECT_EQ(symbols[0].name, "speaker.wave.3.fill");
}

// The first row meets all three conditions, and each of the others breaks exactly one, so a
// dropped condition fails in its own row.
TEST_F(RootView, AudioShortcutOnlyWithoutQuickSettingsAndWithTheCompanionInstalled) {
    const struct {
        bool shortcut, quickSettings, installed, shown;
    } cases[] = {
        {true, false, true, true},
        {true, true, true, false},
        {true, false, false, false},
        {false, false, true, false},
    };
    for (const auto& c : cases) {
        in.settings.showAudioShortcut = c.shortcut;
        in.settings.showQuickSettings = c.quickSettings;
        in.tamselKitInstalled = c.installed;
        const auto parts = view().trayArea();
        const auto audio = std::find_if(parts.begin(), parts.end(), [](const BarPart& p) { return p.kind == PK::audio; });
        ASSERT_EQ(audio != parts.end(), c.shown) << c.shortcut << c.quickSettings << c.installed;
        if (audio != parts.end()) {
            EXPECT_EQ(audio->accessibilityLabel, "Audio in TamselKit");
            EXPECT_EQ(std::get<IconButtonView>(audio->view).systemName, "speaker.wave.2.fill");
        }
    }
}

TEST_F(RootView, TrayKeepsItsLengthAtTheTrailingEndAndItsFramesMeasureTheTray) {
    tray.list = {extra("one", "org.one")};
    in.settings.trayPinnedExtras = {"one"};
    BarLayout laid = layout();
    const Rect icon = laid.frames.at(HitTarget::trayIcon("one"));
    const Rect showDesktop = laid.frames.at(HitTarget::plain(HK::showDesktop));
    EXPECT_EQ(showDesktop.maxX(), 1440);
    EXPECT_EQ(laid.frames.at(HitTarget::plain(HK::clock)).maxX() + 2, showDesktop.minX()) << "tray spacing 2";

    // The measured tray width is worked out from the frames stored in the bar, so the laid-out
    // frames have to be put there first. It is the distance from the first tray part to the end of
    // the bar, rounded to whole points.
    bar.frames = laid.frames;
    EXPECT_EQ(bar.measuredTrayWidth(), std::round(1440 - icon.minX()));

    // Vertical: the tray stacks at the bottom.
    in.settings.edge = TaskbarEdge::right;
    // On a vertical bar the order of the tray runs downwards: the show desktop button ends at 800
    // and the tray icon stands above the clock.
    laid = layout({80, 800});
    EXPECT_EQ(laid.frames.at(HitTarget::plain(HK::showDesktop)).maxY(), 800);
    EXPECT_LT(laid.frames.at(HitTarget::trayIcon("one")).maxY(), laid.frames.at(HitTarget::plain(HK::clock)).minY());
}

// Runs once without a callback, which must be harmless, and then checks that the callback gets the
// very target that was activated, once.
TEST_F(RootView, AccessibilityActionGoesThroughOnActivateWhenSet) {
    view().activate(HitTarget::plain(HK::start));  // no callback: nothing happens
    std::vector<HitTarget> activated;
    bar.onActivate = [&](const HitTarget& t) { activated.push_back(t); };
    view().activate(HitTarget::item("app:a"));
    EXPECT_EQ(activated, (std::vector<HitTarget>{HitTarget::item("app:a")}));
}

// A layout that starts from the previous one draws every part as a layout from nothing does.
TEST_F(RootView, ALayoutFromThePreviousOneKeepsOnlyDrawingsThatStillHold) {
    in.settings.showLabels = true;
    in.settings.showClock = true;
    // A pointer to the function, so each items() call builds a new unchanged list.
    const auto items = &threeApps;
    Changes cases = itemChanges("Notes — a much longer title");
    cases.insert(cases.end(), {
        {"the labelled width changes", [this] { bar.labeledWidth.set(90); }},
        {"the pointer enters a button", [this] { bar.hovered.set(HitTarget::item("app:notes")); }},
        {"the minute turns", [this] { in.now = in.now.addingTimeInterval(60); }},
        {"the theme changes", [this] { in.settings.theme = TaskbarTheme::windows7; }},
        {"the search opens", [this] { tray.searchOpen = true; }},
    });
    for (const auto& [name, change] : cases) {
        // Puts back what the cases change, so that each one starts from the same baseline. The
        // time is not reset, which does no harm: the earlier layout is made afterwards and so
        // holds the time from which the next change counts.
        bar.items.set(items());
        bar.hovered.set(std::nullopt);
        bar.labeledWidth.set(150);
        in.settings.theme = TaskbarTheme::windows11;
        tray.searchOpen = false;
        const BarLayout before = layout();
        change();
        // Both layouts are made after the change from the same state; they differ in the previous
        // layout being given or not. Any difference between them is therefore something kept that
        // no longer holds.
        const BarLayout reused = view().layout({1440, 48}, measure, {}, &before);
        const BarLayout fresh = layout();
        ASSERT_EQ(reused.parts.size(), fresh.parts.size()) << name;
        for (size_t i = 0; i < fresh.parts.size(); ++i) {
            EXPECT_EQ(reused.parts[i].drawing, fresh.parts[i].drawing) << name << ", part " << i;
            EXPECT_EQ(reused.parts[i].frame, fresh.parts[i].frame) << name << ", part " << i;
        }
    }
}


// A layout from the previous one takes over the screen-reader labels of buttons that read the
// same, and only those: every label must come out as a fresh layout says it.
TEST_F(RootView, ALayoutFromThePreviousOneKeepsOnlyLabelsThatStillHold) {
    in.settings.separateQuickLaunch = true;
    // Gives windows with the IDs "w0", "w1" and so on and nothing else set, since these cases vary
    // the number of windows.
    const auto windows = [](size_t count) {
        std::vector<WindowRecord> list(count);
        for (size_t i = 0; i < count; ++i) list[i].id = "w" + std::to_string(i);
        return WindowList(list);
    };
    const auto items = [&] {
        std::vector<TaskbarItem> list{launcher("com.mail", "Mail"), app("mail", "Mail"), app("notes", "Notes"),
                                      app("maps", "Maps", false)};
        // Mail starts with two windows and Notes with one, so that the cases can cross between one
        // and several in both directions, and can also go from two to three.
        list[1].windows = windows(2);
        list[2].windows = windows(1);
        list[1].isActive = true;
        return list;
    };
    using Edit = std::function<void(std::vector<TaskbarItem>&)>;
    const std::vector<std::pair<const char*, Edit>> cases = {
        {"the active button changes",
         [](auto& list) {
             list[1].isActive = false;
             list[2].isActive = true;
         }},
        {"a title changes", [](auto& list) { list[2].title = "Notes — renamed"; }},
        {"a launcher's title changes", [](auto& list) { list[0].title = "Post"; }},
        {"a second window opens", [&](auto& list) { list[2].windows = windows(2); }},
        {"a third window opens", [&](auto& list) { list[1].windows = windows(3); }},
        {"the last but one window closes", [&](auto& list) { list[1].windows = windows(1); }},
        {"an application quits and stays pinned", [](auto& list) { list[2].isRunning = false; }},
        {"a pinned application starts", [](auto& list) { list[3].isRunning = true; }},
        {"a window button takes an application's place",
         [&](auto& list) {
             // Kind and ID change together while title and windows stay, so a label matched by
             // title or position alone would be kept wrongly.
             list[1].kind = TaskbarItem::Kind::window;
             list[1].id = TaskbarItem::windowItemID("w0");
         }},
        {"the buttons swap", [](auto& list) { std::swap(list[1], list[2]); }},
    };
    for (const auto& [name, edit] : cases) {
        bar.items.set(items());
        const BarLayout before = layout();
        // The edit works on a new list, so the items behind the earlier layout stay as they were
        // when it was made.
        auto list = items();
        edit(list);
        bar.items.set(list);
        const BarLayout reused = view().layout({1440, 48}, measure, {}, &before);
        // Labels are compared together with kinds and targets, so a label that is right in itself
        // but stands on the wrong button fails too, as could happen when two buttons swap.
        EXPECT_EQ(children(reused.parts), children(layout().parts)) << name;
    }
}


// A layout that takes unchanged buttons over from the previous one comes out as a fresh layout
// does, whatever changed: only buttons that would look and read the same are taken.
TEST_F(RootView, ALayoutThatTakesButtonsOverMatchesAFreshOne) {
    in.settings.showLabels = true;
    const auto items = &threeApps;
    Changes cases = itemChanges("Notes — renamed");
    // Covers the inputs that show in a button: its item, the hover, press and drag state, the
    // labelled width, its badge, and the theme, edge and size of the bar. An input added to the
    // button view later needs a case here.
    cases.insert(cases.end(), {
        {"a button goes", [&] { bar.items.set({items()[1], items()[2]}); }},
        {"the pointer enters a button", [this] { bar.hovered.set(HitTarget::item("app:notes")); }},
        {"a button is pressed", [this] { bar.pressed.set(HitTarget::item("app:mail")); }},
        {"a button is dragged", [this] { bar.draggingID.set("app:notes"); }},
        {"the labelled width changes", [this] { bar.labeledWidth.set(90); }},
        {"a badge appears", [this] { tray.badgeTexts = {{"/Applications/Mail.app", "3"}}; }},
        {"the theme changes", [this] { in.settings.theme = TaskbarTheme::windows7; }},
        {"the bar moves to the top", [this] { in.settings.edge = TaskbarEdge::top; }},
        {"the size changes", [this] { in.settings.size = TaskbarSize::small; }},
    });
    for (const auto& [name, change] : cases) {
        // Every field that a case touches is reset here, the badges in the tray included. Leaving
        // one out would let an earlier change into the next baseline, where it would no longer
        // count as a change.
        bar.items.set(items());
        bar.hovered.set(std::nullopt);
        bar.pressed.set(std::nullopt);
        bar.draggingID.set(std::nullopt);
        bar.labeledWidth.set(150);
        tray.badgeTexts.clear();
        in.settings.theme = TaskbarTheme::windows11;
        in.settings.edge = TaskbarEdge::bottom;
        in.settings.size = TaskbarSize::large;
        BarLayout before = layout();
        change();
        std::vector<bool> taken;
        // This overload is given the earlier layout itself and reports through the flags which of
        // its parts were taken over. There is one flag for each part of the earlier layout, not of
        // the new one, which matters when a button was added or removed.
        const BarLayout took = view().layout({1440, 48}, measure, {}, before, taken);
        const BarLayout fresh = layout();
        EXPECT_EQ(taken.size(), before.parts.size()) << name;
        // The name is a C string, and comparing it directly with a literal would compare
        // addresses. The exact count is checked in this case alone: three buttons are taken, and
        // start, search and the tray are not counted among them.
        if (std::string_view(name) == "nothing changes") {
            EXPECT_EQ(std::count(taken.begin(), taken.end(), true), 3) << "every button is taken over";
        }
        // Stops before the loop when the sizes differ, as the loop reads both lists by the same
        // index.
        ASSERT_EQ(took.parts.size(), fresh.parts.size()) << name;
        EXPECT_EQ(children(took.parts), children(fresh.parts)) << name;
        // Goes beyond the drawing: a taken button must also have the right selection and the same
        // view, since two views can draw alike and still differ in state, as a pressed and a
        // released button do in windows7.
        for (size_t i = 0; i < fresh.parts.size(); ++i) {
            EXPECT_EQ(took.parts[i].drawing, fresh.parts[i].drawing) << name << ", part " << i;
            EXPECT_EQ(took.parts[i].frame, fresh.parts[i].frame) << name << ", part " << i;
            EXPECT_EQ(took.parts[i].selected, fresh.parts[i].selected) << name << ", part " << i;
            EXPECT_EQ(took.parts[i].view, fresh.parts[i].view) << name << ", part " << i;
        }
    }
}

}  // namespace
}  // namespace tamsel
