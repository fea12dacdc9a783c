#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/app/shell/LiveShellFixture.h"

namespace tamsel::test {
namespace {

using Clicks = LiveShell;

TEST_F(Clicks, ClicksFollowTheClickPolicyAndTheModifiers) {
    struct Case {
        const char* name;
        std::function<void(TaskbarSettings&)> edit;
        int32_t front;
        // Target and expected lines are functions because window buttons and ids can only be asked
        // of the fixture once the case has launched.
        std::function<HitTarget(Clicks&)> target;
        uint64_t flags;
        std::function<std::vector<std::string>(Clicks&)> expected;
        std::vector<std::string> handleRequests;
    };
    auto mail = [](Clicks&) { return HitTarget::item(TaskbarItem::appItemID("com.example.Mail")); };
    auto notes = [](Clicks&) { return HitTarget::item(TaskbarItem::appItemID("com.example.Notes")); };
    auto shopping = [](Clicks& t) { return HitTarget::item(t.windowButton(502, "Shopping")); };
    auto grouped = [](TaskbarSettings& s) { s.grouping = GroupingMode::groupByApp; };
    const Case cases[] = {
        {"the active window minimizes", {}, 502, shopping, 0,
         [](Clicks& t) { return std::vector<std::string>{"minimize window " + t.windowID(502, "Shopping")}; }, {}},
        {"an only window hides its application instead",
         [](TaskbarSettings& s) { s.hideInsteadOfMinimize = true; }, 502, shopping, 0,
         [](Clicks&) { return std::vector<std::string>{}; }, {"hide 502"}},
        {"an inactive window comes forward", {}, 501, shopping, 0,
         [](Clicks& t) { return std::vector<std::string>{"activate window " + t.windowID(502, "Shopping")}; }, {}},
        {"Control on one window is a plain click", grouped, 501, notes, platform::EventFlag::control,
         [](Clicks& t) { return std::vector<std::string>{"activate window " + t.windowID(502, "Shopping")}; }, {}},
        {"Control brings the next window forward", grouped, 501, mail, platform::EventFlag::control,
         [](Clicks& t) { return std::vector<std::string>{"activate window " + t.windowID(501, "Sent")}; }, {}},
        {"Shift activates and asks for a new window", grouped, 501, notes, platform::EventFlag::shift,
         [](Clicks&) { return std::vector<std::string>{"activate app 502"}; }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The front process is set before launch, since it decides the outcome: with 502 in front
        // a click on its window minimizes it, with 501 in front the same click activates it.
        mac.desktop.activate(c.front);
        launch(c.edit);
        // The simulated workspace lives through all the cases and its requests pile up, so the
        // count taken after launch marks where this case's own requests begin.
        const size_t handled = mac.workspace.handleRequests().size();
        activate(c.target(*this), c.flags);
        EXPECT_EQ(calls({"activate", "minimize", "launch"}), c.expected(*this));
        const auto requests = mac.workspace.handleRequests();
        EXPECT_EQ(std::vector<std::string>(requests.begin() + static_cast<long>(handled), requests.end()),
                  c.handleRequests);
        coordinator->stop();
    }
}

TEST_F(Clicks, AButtonWithSeveralWindowsTogglesItsWindowListWhichHidesWhenTheButtonGoes) {
    launch([](TaskbarSettings& s) { s.grouping = GroupingMode::groupByApp; });
    const HitTarget mail = HitTarget::item(TaskbarItem::appItemID("com.example.Mail"));
    activate(mail);
    EXPECT_TRUE(calls({"window list"}).empty()) << "no frame reported yet: nothing opens";

    // The fake bar answers `screenFrame` from this map by item id, so this entry is what gives the
    // second click a place to open the list.
    bar().frames[mail.id] = Rect(100, 0, 48, 48);
    activate(mail);
    EXPECT_EQ(calls({"window list"}), (std::vector<std::string>{"window list shown app:com.example.Mail in click mode"}));
    activate(mail);
    EXPECT_EQ(calls({"window list"}), (std::vector<std::string>{"window list hidden"}));

    // Opens the list a third time, so that the empty id below comes from the button going away and
    // not from the earlier toggle.
    activate(mail);
    calls();
    mac.desktop.quit(501);
    settle();
    EXPECT_EQ(factory.windowList->visibleItemID(), std::nullopt);
}

TEST_F(Clicks, TheOverflowMenuListsTheButtonsThatDidNotFitAndClicksTheChosenOne) {
    launch();
    const auto shopping = bar().item(windowButton(502, "Shopping"));
    ASSERT_TRUE(shopping);
    // Written straight into the fake bar; the next `publish` would replace it, so nothing may
    // rebuild the buttons before the click.
    bar().overflowed = {*shopping};
    // The choice is queued before the click, because the menu has been shown and answered by the
    // time `activate` returns.
    mac.menus.choose({"Shopping"});
    activate(HitTarget::plain(HitTarget::Kind::overflow));
    ASSERT_EQ(mac.menus.shown.size(), 1u);
    const auto& shown = mac.menus.shown[0];
    ASSERT_EQ(shown.menu.items.size(), 1u);
    EXPECT_TRUE(shown.menu.items[0].icon.has_value());
    // Centred over the bar without an overflow frame, 4 pt above it.
    EXPECT_EQ(shown.location, (Point{720 - 100, 48 + 4 + 22 + 10}));
    EXPECT_EQ(calls({"activate"}), (std::vector<std::string>{"activate window " + windowID(502, "Shopping")}));
}

TEST_F(Clicks, StartOpensAndClosesButNotWithinAQuarterSecondOfHiding) {
    launch();
    const HitTarget start = HitTarget::plain(HitTarget::Kind::start);
    activate(start);
    EXPECT_TRUE(factory.startMenu->isVisible());
    activate(start);
    EXPECT_FALSE(factory.startMenu->isVisible());

    // The outside click that hid it is followed by the release on the Start button.
    activate(start);
    factory.startMenu->hide();
    // The two advances add up to exactly the guard: the first click falls 0.01 s short and is
    // refused, the second lands on the limit and opens the menu.
    mac.loop.advance(ClickRouter::reopenGuard - 0.01);
    activate(start);
    EXPECT_FALSE(factory.startMenu->isVisible());
    mac.loop.advance(0.01);
    activate(start);
    EXPECT_TRUE(factory.startMenu->isVisible());

    // Other parts close the Start menu; the clock shows the calendar again without closing it.
    calls();
    activate(HitTarget::plain(HitTarget::Kind::clock));
    // Kept in a variable because three expectations look at the same lines; their order is not
    // checked.
    const auto log = calls();
    EXPECT_NE(std::find(log.begin(), log.end(), "start menu hidden"), log.end());
    // The fake popup logs every `close`, even when it is already closed, so a missing line proves
    // that no close was asked for.
    EXPECT_EQ(std::find(log.begin(), log.end(), "calendar closed"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "calendar shown"), log.end());
}

}  // namespace
}  // namespace tamsel::test
