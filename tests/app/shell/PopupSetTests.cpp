#include <gtest/gtest.h>

#include "app/shell/PopupSet.h"
#include "tests/app/shell/CoordinatorFixture.h"

namespace tamsel::test {
namespace {

using Kind = HitTarget::Kind;

struct Popups : ::testing::Test {
    sim::SimMac mac;
    DiagnosticsCenter diagnostics{mac.platform()};
    RecordingFactory factory{mac.platform(), diagnostics};
    SettingsStore store{mac.platform(), diagnostics};
    SearchModelSeam searchModel;
    MemoryTrim trim{*mac.platform().mainLoop, *mac.platform().allocator};
    // The search model comes through a function that returns the fixture's own member, which is
    // declared earlier and so outlives the set.
    PopupSet popups{factory, store, trim, [this]() -> SearchModelSeam& { return searchModel; }};
    FakeBar bar{factory.calls, DisplayInfo{}, true};

    // Every popup made and showing.
    void showAll() {
        popups.windowList().show(TaskbarItem{}, bar, true, {});
        popups.startMenu().show(bar);
        popups.search().show(bar, "");
        for (TrayPopupSeam* p : {&popups.calendar(), &popups.quickSettings(), &popups.weather(), &popups.hiddenIcons()})
            p->show(bar);
        // Drops what showing recorded, so the next closed() sees only the closing.
        factory.calls.clear();
    }
    // What closed since the last look.
    std::set<std::string> closed() {
        // Takes the log and leaves it empty, so each call reports only new lines. A line such as
        // "quick settings closed" yields "quick settings"; lines with neither suffix are dropped,
        // and the set ignores order and repeats.
        std::set<std::string> result;
        for (const std::string& line : std::exchange(factory.calls.log, {})) {
            for (const char* suffix : {" closed", " hidden"})
                if (line.ends_with(suffix)) result.insert(line.substr(0, line.size() - std::string(suffix).size()));
        }
        return result;
    }
};

const std::set<std::string> everyPopup = {"window list", "start menu", "search", "calendar",
                                          "quick settings", "weather popup", "hidden icons"};

TEST_F(Popups, ClosingReachesEveryPopupAndMakesNone) {
    popups.closePopups();
    EXPECT_TRUE(factory.calls.log.empty());
    EXPECT_EQ(factory.windowList, nullptr) << "a popup never made was never shown";
    EXPECT_FALSE(popups.isAnyPopupVisible());

    showAll();
    popups.closePopups();
    EXPECT_EQ(closed(), everyPopup);
    EXPECT_FALSE(popups.isAnyPopupVisible());
    // Quick settings is ordered out only while it shows: it records when it was hidden.
    popups.closePopups();
    // The closed() call above emptied the log, so a line here could come only from the second
    // closePopups().
    EXPECT_EQ(factory.calls.count("quick settings closed"), 0u);
}

// The one list: any popup showing on its own counts as visible, and closing all closes it.
TEST_F(Popups, EachPopupOnItsOwnIsVisibleUntilClosed) {
    const std::pair<const char*, std::function<void(Popups&)>> shows[] = {
        {"window list", [](Popups& t) { t.popups.windowList().show(TaskbarItem{}, t.bar, true, {}); }},
        {"start menu", [](Popups& t) { t.popups.startMenu().show(t.bar); }},
        {"search", [](Popups& t) { t.popups.search().show(t.bar, ""); }},
        {"calendar", [](Popups& t) { t.popups.calendar().show(t.bar); }},
        {"quick settings", [](Popups& t) { t.popups.quickSettings().show(t.bar); }},
        {"weather popup", [](Popups& t) { t.popups.weather().show(t.bar); }},
        {"hidden icons", [](Popups& t) { t.popups.hiddenIcons().show(t.bar); }},
    };
    // Makes all seven popups first, so each round below tests one visible popup among six that
    // exist but are hidden, not among ones never made.
    showAll();
    popups.closePopups();
    for (const auto& [name, show] : shows) {
        SCOPED_TRACE(name);
        show(*this);
        EXPECT_TRUE(popups.isAnyPopupVisible());
        popups.closePopups();
        EXPECT_FALSE(popups.isAnyPopupVisible());
    }
}

TEST_F(Popups, APartKeepsItsOwnPopupsAndTheWindowListIsLeftToIt) {
    // Search keeps the start menu as well as itself, but the start button keeps only the start
    // menu. Items and resources own no popup here, so they keep none.
    const std::pair<Kind, std::set<std::string>> kept[] = {
        {Kind::clock, {"calendar"}},
        {Kind::quickSettings, {"quick settings"}},
        {Kind::search, {"search", "start menu"}},
        {Kind::start, {"start menu"}},
        {Kind::weather, {"weather popup"}},
        {Kind::hiddenIcons, {"hidden icons"}},
        {Kind::item, {}},
        {Kind::resources, {}},
    };
    for (const auto& [kind, keeps] : kept) {
        SCOPED_TRACE(static_cast<int>(kind));
        showAll();
        popups.closeOthers(kind);
        std::set<std::string> expected = everyPopup;
        // closeOthers() never closes the window list, so it must not be reported for any part. For
        // search that leaves calendar, quick settings, weather popup and hidden icons.
        expected.erase("window list");
        for (const std::string& k : keeps) expected.erase(k);
        EXPECT_EQ(closed(), expected);
    }
}

TEST_F(Popups, AFullScreenWindowClosesThePopupsAgainstTheBarsButNotTheStartMenu) {
    showAll();
    popups.closeForFullScreen();
    // The comparison is exact, so the weather popup and hidden icons must not be closed either.
    EXPECT_EQ(closed(), (std::set<std::string>{"window list", "calendar", "quick settings", "search"}));
    EXPECT_TRUE(popups.startMenu().isVisible());
}

}  // namespace
}  // namespace tamsel::test
