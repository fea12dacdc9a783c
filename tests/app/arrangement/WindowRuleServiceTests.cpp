/*
 * Checks how WindowRuleService places windows by rules: newly opened ones after a short delay,
 * matching ones after a display change, and all matching ones on request. Changes on the simulated
 * desktop reach the window registry, whose `onChange` hook tells the service to look again; the
 * service's tracker then decides which windows are new. Tests therefore settle the registry after
 * changing a window and advance the clock past the delay before they read frames. Rules live in
 * "rules.json", which each new service reads.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/arrangement/WindowRuleService.h"
#include "app/shell/support/AppSupportDirectory.h"
#include "tests/app/arrangement/ArrangementFixture.h"

namespace tamsel::test {
namespace {

const char* const mail = "com.example.Mail";

// An empty `titleContains` makes the rule apply to the whole application. The id is random, and
// saving a changed copy with the same id replaces the stored rule.
WindowRule ruleFor(const std::string& bundleID, NormalizedRect frame, std::string titleContains = "") {
    WindowRule rule;
    rule.id = Uuid::random();
    rule.bundleID = bundleID;
    rule.appName = bundleID;
    rule.titleContains = std::move(titleContains);
    rule.frame = frame;
    return rule;
}

// Fractions of a display's work area in the order x, y, width, height, so the same rule fits
// displays of different sizes.
const NormalizedRect leftHalf{0, 0, 0.5, 1};
const NormalizedRect rightHalf{0.5, 0, 0.5, 1};

struct Rules : TrackedDesk {
    std::unique_ptr<WindowRuleService> service;
    bool active = true;

    // Tracking is not started here, unlike the service itself: a test can save rules first and
    // then call start(), which leads to the first look.
    Rules() { make(); }
    // A new service, reading "rules.json" as it stands; the registry tells it every change.
    void make() {
        service = std::make_unique<WindowRuleService>(mac.platform(), diagnostics, windows, apps, actions, displays);
        service->isActive = [this] { return active; };
        windows.onChange = [this] { service->windowsChanged(); };
    }
    void start() { startTracking(); }
    // The frame in points that a rule should give on display A, worked out from that display's
    // current work area.
    Rect onA(NormalizedRect frame) { return frame.frame(area("A").visibleFrame); }
    std::optional<std::string> rulesFile() { return mac.files.read(appSupportDirectory(mac.files) + "/rules.json"); }
};

TEST_F(Rules, OnlyWindowsOpenedAfterTheFirstLookAreAppliedOnceAfterTheDelay) {
    service->save(ruleFor(mail, leftHalf));
    start();
    advance(1);
    // The first look only records the windows it finds, so "Inbox" stays although the rule matches
    // it.
    EXPECT_EQ(frameOf(501, "Inbox"), Rect(100, 80, 800, 600));  // open at start: never placed

    open(501, "Draft", {600, 300, 500, 400});
    // Still waiting at 0.3 s; the window is placed by 0.35 s.
    advance(0.3);
    EXPECT_EQ(frameOf(501, "Draft"), Rect(600, 300, 500, 400));
    advance(0.05);
    EXPECT_EQ(frameOf(501, "Draft"), onA(leftHalf));

    // The user may move it freely afterwards.
    place(501, "Draft", {700, 100, 400, 300});
    // The move causes another look, but "Draft" is no longer new and is left where the user put
    // it.
    settleRegistry();
    advance(1);
    EXPECT_EQ(frameOf(501, "Draft"), Rect(700, 100, 400, 300));
}

// Each look gives the tracker only the processes whose windows changed since, and leaves it as
// a tracker given every window at every look would be, whatever changed in between.
TEST_F(Rules, TheTrackerSeesWhatATrackerGivenEveryWindowSees) {
    // Kept across all the steps below, so a difference that arises in one step would also show in
    // later ones.
    NewWindowTracker reference;
    int looks = 0;
    windows.onChange = [&] {
        // The service must look first, because its tracker is compared with the reference just
        // below.
        service->windowsChanged();
        // Before the registry has loaded, its list may be incomplete, and the reference would take
        // that as its baseline.
        if (!windows.isRunning() || !windows.hasLoaded()) return;
        const std::vector<int32_t>& order = apps.order();
        reference.newWindows(windows.records(false), std::set<int32_t>(order.begin(), order.end()));
        EXPECT_EQ(service->tracker().seen, reference.seen);
        EXPECT_EQ(service->tracker().hasBaseline, reference.hasBaseline);
        ++looks;
    };
    start();
    // The steps run in this order and build on each other. Windows are looked up by their current
    // title, so a step must use the name an earlier one gave: "Inbox" becomes "Inbox (1)" and then
    // "Inbox (2)". After process 502 has quit, the remaining steps use 501 alone.
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"a window opened", [&] { open(501, "Draft", {600, 300, 500, 400}); }},
        {"a title", [&] { mac.desktop.setTitle(serial(502, "Shopping"), "List"); }},
        {"another application's window opened", [&] { open(502, "Ideas", {1700, 300, 500, 400}); }},
        {"a window closed", [&] { mac.desktop.closeWindow(serial(501, "Draft")); }},
        {"a move", [&] { place(501, "Inbox", {120, 90, 800, 600}); }},
        {"tracking reset", [&] {
             // Both trackers forget in the same step; the title change then causes the look that
             // gives each its new baseline.
             service->resetTracking();
             reference = NewWindowTracker{};
             mac.desktop.setTitle(serial(501, "Sent"), "Sent items");
         }},
        {"a window opened after the reset", [&] { open(501, "Reply", {300, 200, 500, 400}); }},
        {"an application quit while its windows are listed", [&] {
             // The title change in the other application brings a look right after the quit, when
             // the registry may still list the windows of 502.
             mac.desktop.quit(502);
             mac.desktop.setTitle(serial(501, "Inbox"), "Inbox (1)");
         }},
        {"a look while it is gone", [&] { mac.desktop.setTitle(serial(501, "Inbox (1)"), "Inbox (2)"); }},
        {"a raise", [&] { mac.desktop.raise(serial(501, "Inbox (2)")); }},
        {"a resize", [&] { mac.desktop.resizeWindow(serial(501, "Reply"), Size(640, 420)); }},
        {"a minimise", [&] { mac.desktop.setMinimized(serial(501, "Sent items"), true); }},
        {"a window opened while inactive", [&] {
             // The reference keeps looking here, so the comparison also demands that the service
             // goes on recording windows while it is inactive.
             active = false;
             open(501, "Later", {400, 200, 500, 400});
         }},
        {"a title while inactive", [&] { mac.desktop.setTitle(serial(501, "Later"), "Later 2"); }},
        {"a window opened once active again", [&] {
             active = true;
             open(501, "Notes", {500, 300, 500, 400});
         }},
        {"an application hidden", [&] { mac.desktop.hide(501); }},
        {"an application shown again", [&] { mac.desktop.unhide(501); }},
        {"a window closed and another opened", [&] {
             mac.desktop.closeWindow(serial(501, "Notes"));
             open(501, "Outbox", {500, 300, 500, 400});
         }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        const int before = looks;
        change();
        settleRegistry();
        advance(1);
        // Without a look in this step the comparisons in the hook would not have run and the step
        // would pass unchecked.
        EXPECT_GT(looks, before);
    }
}

TEST_F(Rules, WindowsFirstSeenMinimizedOrWhileInactiveAreNeverPlaced) {
    service->save(ruleFor(mail, leftHalf));
    start();
    // The last argument opens the window minimized. It counts as seen from then on, so showing it
    // later does not make it new.
    const uint64_t hidden = open(501, "Hidden", {600, 300, 500, 400}, true);
    mac.desktop.setMinimized(hidden, false);
    settleRegistry();
    active = false;
    // This window is opened while the service is inactive, and it is not made up for once the
    // service is active again.
    open(501, "Quiet", {610, 310, 500, 400});
    active = true;
    settleRegistry();
    advance(1);
    EXPECT_EQ(frameOf(501, "Hidden"), Rect(600, 300, 500, 400));
    EXPECT_EQ(frameOf(501, "Quiet"), Rect(610, 310, 500, 400));
}

TEST_F(Rules, TheChosenRuleDecidesEvenWhenItDoesNotPlaceNewWindows) {
    // The filter "draft" matches the title "Draft 1", so case does not matter.
    WindowRule drafts = ruleFor(mail, rightHalf, "draft");
    drafts.applyToNewWindows = false;
    service->save(drafts);
    // This rule also matches "Draft 1", but it is not used as a second choice when the chosen rule
    // declines to place the window.
    service->save(ruleFor(mail, leftHalf));
    start();
    open(501, "Draft 1", {600, 300, 500, 400});
    open(501, "Other", {610, 310, 500, 400});
    advance(0.35);
    EXPECT_EQ(frameOf(501, "Draft 1"), Rect(600, 300, 500, 400));
    EXPECT_EQ(frameOf(501, "Other"), onA(leftHalf));
}

TEST_F(Rules, DisplayChangesWithinTheWaitReapplyOnce) {
    start();
    service->displaysChanged();
    EXPECT_FALSE(service->hasPendingReapply());  // no rule asks for it

    WindowRule rule = ruleFor(mail, leftHalf, "Inbox");
    rule.applyOnDisplayChange = true;
    service->save(rule);
    // Every change starts the wait of 1.5 s again. The changes come at 0, 1 and 2 s, so nothing
    // has moved at 3.4 s and the rule is applied at 3.5 s; a wait counted from the first change
    // would have ended at 1.5 s.
    service->displaysChanged();
    advance(1);
    service->displaysChanged();
    advance(1);
    service->displaysChanged();
    advance(1.4);
    EXPECT_EQ(frameOf(501, "Inbox"), Rect(100, 80, 800, 600));
    advance(0.1);
    EXPECT_EQ(frameOf(501, "Inbox"), onA(leftHalf));
    EXPECT_EQ(frameOf(501, "Sent"), Rect(200, 100, 700, 500));  // its chosen rule is another's

    place(501, "Inbox", {100, 80, 800, 600});
    // Once the rule has been applied nothing is left waiting, so the window stays where it was put
    // back.
    advance(5);
    EXPECT_EQ(frameOf(501, "Inbox"), Rect(100, 80, 800, 600));

    // Losing the permission forgets what was seen and drops a pending re-placing.
    service->displaysChanged();
    service->resetTracking();
    advance(2);
    EXPECT_EQ(frameOf(501, "Inbox"), Rect(100, 80, 800, 600));
    EXPECT_FALSE(service->tracker().hasBaseline);
}

TEST_F(Rules, ApplyNowCountsWindowsThatStandWhereTheRuleSays) {
    start();
    const WindowRule rule = ruleFor(mail, leftHalf);
    const Rect target = onA(leftHalf);
    // Each of the four values is off by 3 or 4 pt, which is just inside the tolerance.
    const Rect nearly(target.minX() + 4, target.minY() + 3, target.width() - 4, target.height() + 4);
    place(501, "Inbox", nearly);
    settleRegistry();

    // The rule was never saved; applyNow() works with the one it is given. "Inbox" counts although
    // it is not moved, and "Sent" is moved, which makes 2.
    EXPECT_EQ(service->applyNow(rule), 2);
    EXPECT_EQ(frameOf(501, "Inbox"), nearly);  // within 4 pt: untouched
    EXPECT_EQ(frameOf(501, "Sent"), target);

    WindowRule off = rule;
    off.isEnabled = false;
    // A rule that is switched off places nothing, even on request.
    EXPECT_EQ(service->applyNow(off), 0);
    EXPECT_EQ(service->applyNow(ruleFor("com.example.None", leftHalf)), 0);
}

TEST_F(Rules, MakeRuleTakesTheWindowsPlaceAndKeepsAnAppWideRulesId) {
    start();
    // Display B begins at x = 1440, so the window stands 480 pt from its left side.
    place(502, "Shopping", {1440 + 480, 200, 960, 500});
    settleRegistry();
    const auto b = area("B");
    const auto made = service->makeRule(id(502, "Shopping"));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->bundleID, "com.example.Notes");
    EXPECT_EQ(made->appName, "Notes");
    EXPECT_EQ(made->displayChoice, WindowRule::DisplayChoice::specific);
    EXPECT_EQ(made->display, (DisplayHint{"B", b.name, false}));
    // The fractions are taken from B's work area, the display the window is on, and not from A's.
    EXPECT_EQ(made->frame, NormalizedRect(windowOf(502, "Shopping").frame, b.visibleFrame));
    EXPECT_TRUE(made->isEnabled && made->applyToNewWindows && !made->applyOnDisplayChange);
    EXPECT_TRUE(service->rules->empty());  // not stored

    // A rule whose filter is only spaces is the application-wide one: its id is kept.
    WindowRule spaces = ruleFor("com.example.Notes", rightHalf, "   ");
    spaces.applyOnDisplayChange = true;
    spaces.isEnabled = false;
    // Saved first and for the same application, but its filter names a title, so its id must not
    // be the one that is reused.
    service->save(ruleFor("com.example.Notes", rightHalf, "List"));
    service->save(spaces);
    const auto again = service->makeRule(id(502, "Shopping"));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->id, spaces.id);
    // The display setting is taken over from the old rule, while the new one is switched on
    // although the old one was off.
    EXPECT_TRUE(again->applyOnDisplayChange && again->isEnabled);
    service->save(*again);
    // The id is the same, so the save replaced the rule with the spaces and added none.
    EXPECT_EQ(service->rules->size(), 2u);

    // No window has this id, so there is nothing to make a rule from.
    EXPECT_FALSE(service->makeRule("501:0"));

    // With one display the rule follows the window's current display.
    mac.desktop.unplugDisplay(2);
    displays.refresh(false);
    settleRegistry();
    EXPECT_EQ(service->makeRule(id(501, "Inbox"))->displayChoice, WindowRule::DisplayChoice::current);
}

TEST_F(Rules, CurrentPlacementIsTheApplicationsFrontWindow) {
    start();
    const auto placed = service->currentPlacement(mail);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->frame, NormalizedRect(Rect(100, 80, 800, 600), area("A").visibleFrame));
    EXPECT_EQ(placed->display->id, "A");
    // The front window is decided by the stacking order, so raising "Sent" changes the answer once
    // the registry has settled.
    mac.desktop.raise(serial(501, "Sent"));
    settleRegistry();
    EXPECT_EQ(service->currentPlacement(mail)->frame, NormalizedRect(Rect(200, 100, 700, 500), area("A").visibleFrame));
    // An application without windows has no placement.
    EXPECT_FALSE(service->currentPlacement("com.example.None"));
}

TEST_F(Rules, TheRulesFileIsWrittenOnEveryChangeAndReadBack) {
    const WindowRule first = ruleFor(mail, leftHalf);
    WindowRule second = ruleFor("com.example.Notes", rightHalf);
    // The rule exists only in this test so far, so the service does not know its id.
    service->setEnabled(first.id, false);
    EXPECT_FALSE(rulesFile());  // unknown id: nothing written

    service->save(first);
    service->save(second);
    second.titleContains = "List";
    // Saved under the id it already has, so the list keeps two rules in the same order.
    service->save(second);  // replaced in place
    service->setEnabled(first.id, false);
    const auto written = rulesFile();
    service->deleteRule(Uuid::random());
    // Deleting an unknown id leaves the content of the file as it was.
    EXPECT_EQ(rulesFile(), written);  // rewritten unchanged

    make();
    ASSERT_EQ(service->rules->size(), 2u);
    // Only the stored rule was switched off; the local `first` is unchanged and serves for its id
    // alone.
    EXPECT_FALSE(service->rules.get()[0].isEnabled);
    EXPECT_EQ(service->rules.get()[1], second);
    service->deleteRule(first.id);
    // Another new service shows that the deletion reached the file as well.
    make();
    EXPECT_EQ(service->rules.get(), std::vector<WindowRule>{second});
}

}  // namespace
}  // namespace tamsel::test
