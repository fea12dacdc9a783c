/*
 * Follows a hover over a taskbar button to the popup listing the application's windows: what is
 * prepared ahead, when pictures are requested, and what the popup shows without them. The fakes
 * for the bar, the window list and the previews record their calls, and thumbnail answers are
 * given by hand, so a test decides when they arrive. Most tests go through start(), clear the
 * recorded calls, act, and compare the new calls or the list's model. Private applications,
 * missing permission and late answers each have a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/app/shell/LiveShellFixture.h"

namespace tamsel::test {
namespace {

using Mode = WindowListModel::Mode;
using Hint = WindowListModel::ThumbnailHint;

struct Hover : LiveShell {
    const HitTarget mail = HitTarget::item(TaskbarItem::appItemID("com.example.Mail"));
    const HitTarget notes = HitTarget::item(TaskbarItem::appItemID("com.example.Notes"));

    // Grouped buttons with reported frames and otherwise the settings as they come (not as an
    // earlier launch stored them); screen recording allowed unless a test says.
    void start(const std::function<void(TaskbarSettings&)>& edit = {}) {
        // Allowed before the launch, and set again by every start(), so a case that withdrew the
        // permission does not affect the next one.
        mac.screenCapture.setAllowed(true);
        launch([&](TaskbarSettings& s) {
            s = TaskbarSettings{};
            s.grouping = GroupingMode::groupByApp;
            if (edit) edit(s);
        });
        // Entered after the launch, when the bar exists. A button without a frame gets no popup,
        // as one of the hover cases shows.
        bar().frames[mail.id] = Rect(100, 0, 48, 48);
        bar().frames[notes.id] = Rect(150, 0, 48, 48);
    }
    HoverPreviews& hover() { return coordinator->hover(); }
    FakeWindowList& list() { return *factory.windowList; }
    WindowListModel& model() { return list().content; }
    // Opens the list without a hover before it, so nothing has been warmed up and the recorded
    // requests are the popup's own. The target must be on the bar, since the item is dereferenced
    // unchecked.
    void show(const HitTarget& target) { list().show(*bar().item(target.id), bar(), false, {}); }
    // Answers the thumbnail request at `index` with an image for each of the ids.
    void answer(size_t index, const std::vector<std::string>& ids) {
        // Requests are numbered in the order they were made, 0 being the first. Empty images are
        // enough, because the tests look only at which ids arrive.
        PreviewService::Images images;
        for (const auto& id : ids) images[id] = {};
        factory.previews->waiting.at(index)(images);
    }
};

TEST_F(Hover, RestingOnAButtonPreparesItsJumpListThumbnailsAndPopup) {
    struct Case {
        const char* name;
        std::function<void(TaskbarSettings&)> edit;
        // A function and not a value, because the case without a frame has to change the bar after
        // start() has filled it.
        std::function<std::optional<HitTarget>(Hover&)> target;
        std::vector<std::string> expected;
    };
    auto mailTarget = [](Hover& t) { return std::optional<HitTarget>(t.mail); };
    // Taken once before the first start(), so these ids have to stay the same over the relaunches
    // in the loop.
    const std::string inbox = windowID(501, "Inbox"), sent = windowID(501, "Sent");
    // The calls are compared in order: the jump list query, the thumbnails, then the popup.
    // Turning recent files off removes only the query; a private application loses the thumbnails
    // as well but still gets its popup. Where no popup is due, a pending one is cancelled.
    const Case cases[] = {
        {"an application button", {}, mailTarget,
         {"jump list query com.example.Mail", "thumbnails " + inbox + " " + sent, "window list hover app:com.example.Mail"}},
        {"recent files off", [](TaskbarSettings& s) { s.jumpListRecentFiles = false; }, mailTarget,
         {"thumbnails " + inbox + " " + sent, "window list hover app:com.example.Mail"}},
        {"a private application", [](TaskbarSettings& s) { s.privateBundleIDs = {"com.example.Mail"}; }, mailTarget,
         {"window list hover app:com.example.Mail"}},
        {"hover previews off", [](TaskbarSettings& s) { s.hoverPreview = false; }, mailTarget,
         {"window list show cancelled"}},
        {"the Quick Look button", {}, [](Hover&) { return std::optional<HitTarget>(HitTarget::item("quicklook.panel")); },
         {"window list show cancelled"}},
        {"the clock", {}, [](Hover&) { return std::optional<HitTarget>(HitTarget{HitTarget::Kind::clock, ""}); },
         {"window list show cancelled"}},
        {"a button without a frame", {},
         [](Hover& t) {
             t.bar().frames.erase(t.mail.id);
             return std::optional<HitTarget>(t.mail);
         },
         {"window list show cancelled"}},
        {"nothing", {}, [](Hover&) { return std::optional<HitTarget>(); }, {"window list show cancelled"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.edit);
        const auto target = c.target(*this);
        // Throws away what the launch recorded, so only the hover's calls are compared.
        calls();
        coordinator->hoverChanged(bar(), target);
        EXPECT_EQ(calls({"jump list", "thumbnails", "window list"}), c.expected);
        coordinator->stop();
    }
}

TEST_F(Hover, WithTheStartMenuOpenHoveringOnlyCancelsThePendingShow) {
    start();
    // With the menu closed, the same hover on Mail would ask for a jump list, thumbnails and the
    // popup.
    coordinator->popups().startMenu().show(bar());
    calls();
    coordinator->hoverChanged(bar(), mail);
    EXPECT_EQ(calls({"jump list", "thumbnails", "window list"}), std::vector<std::string>{"window list show cancelled"});
}

TEST_F(Hover, ThePopupsContentFollowsTheSettingsTheSystemAndThePermission) {
    struct Case {
        const char* name;
        std::function<void(Hover&)> setUp;
        HitTarget target;
        Mode mode;
        Hint hint;
        bool requested;
    };
    // Built by hand with nothing but an id. Having no windows, it should get the tooltip instead
    // of a list.
    const TaskbarItem calculator = [] {
        TaskbarItem item;
        item.id = "app:calc";
        return item;
    }();
    const Case cases[] = {
        {"thumbnails", {}, mail, Mode::thumbnails, Hint::none, true},
        {"thumbnails off", [](Hover& t) { t.change([](TaskbarSettings& s) { s.previewThumbnails = false; }); }, mail,
         Mode::list, Hint::none, false},
        {"before macOS 14", [](Hover& t) { t.mac.processInfo.version = {13, 6, 0}; }, mail, Mode::list,
         Hint::needsNewerMacOS, false},
        {"without screen recording", [](Hover& t) { t.mac.screenCapture.setAllowed(false); }, mail, Mode::list,
         Hint::needsPermission, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        // Runs after start(), which resets the settings and allows screen recording and would undo
        // the change if it came later.
        if (c.setUp) c.setUp(*this);
        calls();
        show(c.target);
        EXPECT_EQ(model().mode, c.mode);
        EXPECT_EQ(model().hint, c.hint);
        // Pictures are requested only in the thumbnails mode; in the list modes a request would be
        // wasted or refused.
        EXPECT_EQ(calls({"thumbnails"}).size(), c.requested ? 1u : 0u);
        EXPECT_TRUE(model().privateWindowIDs.empty());
        coordinator->stop();
        // The simulated system outlives stop(), and start() does not reset its version, so the
        // 13.6 of one case would carry over to the next.
        mac.processInfo.version = {14, 5, 0};
    }

    start();
    list().show(calculator, bar(), false, {});
    EXPECT_EQ(model().mode, Mode::tooltip) << "a button without windows shows its title";
}

TEST_F(Hover, APrivateApplicationsWindowsAreListedButNeverCaptured) {
    start([](TaskbarSettings& s) { s.privateBundleIDs = {"com.example.Mail"}; });
    show(mail);
    // The mode stays at thumbnails although no picture is requested; the private ids tell the
    // popup which windows have none.
    EXPECT_EQ(model().mode, Mode::thumbnails);
    EXPECT_EQ(model().privateWindowIDs, (std::set<std::string>{windowID(501, "Inbox"), windowID(501, "Sent")}));
    EXPECT_TRUE(calls({"thumbnails", "capture"}).empty());

    // Nor ahead of time when one of its windows is focused.
    mac.desktop.activate(501);
    hover().precaptureFocusedWindow();
    // A capture ahead of time comes after a delay, so the clock has to move before its absence
    // means anything.
    advance(mac, 1);
    EXPECT_TRUE(calls({"capture"}).empty());
}

// The list shows an application's first windows as cards and the rest as rows: the warm-up and
// the list ask for the cards' pictures only, however many windows there are.
TEST_F(Hover, OnlyTheWindowsShownAsCardsAreCaptured) {
    start();
    for (int i = 0; i < 8; ++i)
        mac.desktop.openWindow(501, test::window("Draft " + std::to_string(i), Rect(120 + i, 90, 600, 500)));
    settle();
    const TaskbarItem item = *bar().item(mail.id);
    // Eight drafts besides Inbox and Sent make ten.
    ASSERT_EQ(item.windows.size(), 10u);
    // Builds the expected call from the item's own window order: the ids of the first maxCards
    // windows and no more.
    std::string cards = "thumbnails";
    for (size_t i = 0; i < WindowListModel::maxCards; ++i) cards += " " + item.windows[i].id;
    calls();
    // The hover warms up the pictures and the popup then asks for the same ones, so two identical
    // lines are expected.
    coordinator->hoverChanged(bar(), mail);
    show(mail);
    EXPECT_EQ(calls({"thumbnails"}), (std::vector<std::string>{cards, cards}));
}

TEST_F(Hover, ThumbnailsOfAnotherItemArriveLateAndAreDropped) {
    start();
    show(mail);
    show(notes);
    // Request 0 was made for Mail, but the list has moved on to Notes. Its answer must neither
    // fill the model nor place the popup again.
    answer(0, {windowID(501, "Inbox")});
    EXPECT_TRUE(model().thumbnails.empty());
    EXPECT_TRUE(calls({"window list placed"}).empty());

    // Request 1 belongs to Notes, the item now showing, so its picture is taken.
    answer(1, {windowID(502, "Shopping")});
    EXPECT_EQ(model().thumbnails.size(), 1u);
    EXPECT_EQ(calls({"window list placed"}).size(), 1u) << "placed again at its new size";
}

TEST_F(Hover, WithoutScreenRecordingTheListTurnsToThumbnailsOnceTheProbeSucceeds) {
    start();
    // Granted after the start: only a probe finds out.
    mac.screenCapture.setPreflightStale(true);
    // The stale preflight still says no, so the popup begins as a list with the permission hint.
    show(mail);
    EXPECT_EQ(model().hint, Hint::needsPermission);
    calls();
    // By now the probe has found the permission. The open popup changes mode, loses its hint,
    // requests the pictures and is placed again.
    advance(mac, 0.1);
    EXPECT_EQ(model().mode, Mode::thumbnails);
    EXPECT_EQ(model().hint, Hint::none);
    EXPECT_EQ(calls({"thumbnails", "window list placed"}),
              (std::vector<std::string>{"thumbnails " + windowID(501, "Inbox") + " " + windowID(501, "Sent"),
                                        "window list placed"}));

    // A probe that answers after the popup moved on changes nothing.
    coordinator->stop();
    start();
    mac.screenCapture.setPreflightStale(true);
    show(mail);
    // Moves to Notes before the probe started for Mail can answer.
    show(notes);
    calls();
    advance(mac, 0.1);
    EXPECT_TRUE(calls({"window list placed", "thumbnails"}).empty());
    EXPECT_EQ(model().hint, Hint::needsPermission);
}

TEST_F(Hover, FocusingOneWindowTwiceCapturesItAheadOnce) {
    start();
    const std::string inbox = windowID(501, "Inbox");
    mac.desktop.activate(501);
    hover().precaptureFocusedWindow();
    // The second call comes before the delay is over and names the same window, so one capture
    // must serve both.
    hover().precaptureFocusedWindow();
    advance(mac, HoverPreviews::precaptureDelay);
    EXPECT_EQ(calls({"capture"}), std::vector<std::string>{"capture " + inbox});
    EXPECT_EQ(hover().lastRememberedWindow(), inbox);
    EXPECT_EQ(factory.previews->kept.count(inbox), 1u) << "the caches keep the live windows";

    // Another window focused, closed before the capture: not captured.
    const std::string shopping = windowID(502, "Shopping");
    mac.desktop.activate(502);
    settle();
    hover().precaptureFocusedWindow();
    // The window is remembered as soon as the call is made, while its capture still waits for the
    // delay. Quitting the application in between must stop that capture.
    EXPECT_EQ(hover().lastRememberedWindow(), shopping);
    mac.desktop.quit(502);
    settle();
    advance(mac, 1);
    const auto captured = calls({"capture"});
    // Counts one exact line instead of expecting no calls at all, so a capture of some other
    // window does not matter.
    EXPECT_EQ(std::count(captured.begin(), captured.end(), "capture " + shopping), 0);
}

TEST_F(Hover, TheCachesArePrunedToTheLiveWindowsAfterEveryChange) {
    start();
    struct Case {
        const char* name;
        std::function<void(Hover&)> change;
    };
    // The cases share one launch and build on each other, so their order matters. "Sent" becomes
    // "Sent 2", which a later case looks up by its new title; Drafts and Outbox are opened before
    // they are closed or minimised; and Notes is raised before it quits.
    const Case cases[] = {
        {"nothing changed", [](Hover&) {}},
        {"a window raised", [](Hover& t) { t.mac.desktop.raise(t.mac.desktop.windowTitled(501, "Sent")->serial); }},
        {"a window opened", [](Hover& t) { t.mac.desktop.openWindow(502, test::window("List", Rect(320, 140, 500, 400))); }},
        {"one closed and another opened",
         [](Hover& t) {
             t.mac.desktop.closeWindow(t.mac.desktop.windowTitled(501, "Inbox")->serial);
             t.mac.desktop.openWindow(501, test::window("Drafts", Rect(120, 90, 600, 500)));
         }},
        {"a back window of each application raised",
         [](Hover& t) {
             t.mac.desktop.raise(t.mac.desktop.windowTitled(501, "Sent")->serial);
             t.mac.desktop.raise(t.mac.desktop.windowTitled(502, "Shopping")->serial);
         }},
        {"an application quit", [](Hover& t) { t.mac.desktop.quit(502); }},
        {"a window retitled", [](Hover& t) { t.mac.desktop.setTitle(t.mac.desktop.windowTitled(501, "Sent")->serial, "Sent 2"); }},
        {"a window opened after it", [](Hover& t) { t.mac.desktop.openWindow(501, test::window("Outbox", Rect(40, 60, 500, 400))); }},
        {"a window moved and resized",
         [](Hover& t) {
             const auto serial = t.mac.desktop.windowTitled(501, "Sent 2")->serial;
             t.mac.desktop.moveWindow(serial, Point(300, 200));
             t.mac.desktop.resizeWindow(serial, Size(420, 380));
         }},
        {"a window minimised", [](Hover& t) { t.mac.desktop.setMinimized(t.mac.desktop.windowTitled(501, "Outbox")->serial, true); }},
        {"an application hidden", [](Hover& t) { t.mac.desktop.hide(501); }},
        {"an application shown again", [](Hover& t) { t.mac.desktop.unhide(501); }},
        {"a window closed", [](Hover& t) { t.mac.desktop.closeWindow(t.mac.desktop.windowTitled(501, "Drafts")->serial); }},
        {"an image stored of a window that went",
         [](Hover& t) {
             // No window changes in this case. A leftover id appears among the kept ones and
             // `stored` goes up, so pruning must also happen when only the store has changed.
             t.factory.previews->kept.insert("gone:1");
             ++t.factory.previews->stored;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(*this);
        settle();
        // The caches are checked after this call, which settle() lets follow the change as it
        // would after a real one.
        hover().precaptureFocusedWindow();
        std::set<std::string> live;
        coordinator->services().windows().forEachWindow([&](const LiveWindow& w) { live.insert(w.record.id); });
        // Two empty sets would also be equal, so the comparison below means something only if
        // there are live windows.
        EXPECT_FALSE(live.empty());
        EXPECT_EQ(factory.previews->kept, live);
    }
}

TEST_F(Hover, ThePopupsChoicesReachTheWindowsAndTheHintAsksForAccess) {
    start();
    const std::string inbox = windowID(501, "Inbox");
    show(mail);
    calls();
    model().onClose(inbox);
    // The filter includes "window list" to show that closing a window leaves the popup open.
    EXPECT_EQ(calls({"close", "window list"}), std::vector<std::string>{"close window " + inbox});
    // Choosing a window hides the popup first and activates the window after that; the comparison
    // keeps this order.
    model().onSelect(inbox);
    EXPECT_EQ(calls({"activate", "window list"}),
              (std::vector<std::string>{"window list hidden", "activate window " + inbox}));
    const auto menu = model().windowMenu(inbox);
    ASSERT_TRUE(menu.has_value());
    EXPECT_TRUE(menu->find({"Maximize"}));
    // The permission withdrawn before the registry stopped: no menu for a window still listed.
    factory.tracking().permission().isTrusted.set(false);
    ASSERT_TRUE(coordinator->services().windows().window(inbox));
    EXPECT_FALSE(model().windowMenu(inbox).has_value());
    // Trust is given back so that the popup can be used for the hint checks below.
    factory.tracking().permission().isTrusted.set(true);

    // Later counts are compared with this one, so requests made earlier do not matter.
    const int requests = mac.screenCapture.requests();
    show(mail);
    // This hint only closes the popup, as asking for access would not help on an older system. The
    // permission hint further down closes it too and asks exactly once.
    model().onHint(Hint::needsNewerMacOS);
    EXPECT_EQ(calls({"window list hidden"}).size(), 1u);
    EXPECT_EQ(mac.screenCapture.requests(), requests);
    show(mail);
    model().onHint(Hint::needsPermission);
    EXPECT_EQ(calls({"window list hidden"}).size(), 1u);
    EXPECT_EQ(mac.screenCapture.requests(), requests + 1);
}

}  // namespace
}  // namespace tamsel::test
