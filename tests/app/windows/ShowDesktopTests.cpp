/*
 * Checks which applications ShowDesktop hides, which it brings back, and when it forgets what it
 * hid. The fixture sets up one application of each relevant kind, so a test can show the desktop
 * and then read each one's hidden state from the simulated desktop. Time matters: activations
 * shortly after show() are taken as its own side effects, so the tests move the clock on before
 * they act as the user.
 */
#include <gtest/gtest.h>

#include "app/windows/ShowDesktop.h"
#include "tests/support/SimFixture.h"

namespace tamsel::test {
namespace {

// Mail (501) in front, Notes (502) visible, Photos (503) already hidden, a menu-bar helper
// (504, accessory), this program (505), and the Finder (1).
struct Desktop : SimTest {
    ShowDesktop showDesktop{mac.platform()};

    Desktop() {
        sim::SimApp finder = app(1, "Finder");
        finder.bundleID = ShowDesktop::finderBundleID;
        addApp(finder);
        sim::SimApp helper = app(504, "Helper");
        helper.policy = platform::ActivationPolicy::accessory;
        addApp(helper);
        // This program, as far as show desktop can tell.
        addApp(505, "Self", {window("Own", {0, 0, 200, 200})});
        // The process number is what marks this application as the program itself; its name plays
        // no part.
        mac.processInfo.pid = 505;
        addApp(502, "Notes", {window("List", {300, 120, 600, 500})});
        sim::SimApp photos = app(503, "Photos");
        photos.hidden = true;
        addApp(photos, {window("Library", {50, 50, 500, 400})});
        addApp(501, "Mail", {window("Inbox", {100, 80, 800, 600})});
        mac.desktop.startFrontmost(501);
    }
    bool hidden(int32_t pid) { return mac.desktop.app(pid)->hidden; }
};

TEST_F(Desktop, ShowHidesTheVisibleRegularApplicationsAndRestorePutsThemBack) {
    showDesktop.show();
    settle();
    EXPECT_TRUE(showDesktop.isShowingDesktop());
    EXPECT_TRUE(hidden(501));
    EXPECT_TRUE(hidden(502));
    EXPECT_FALSE(hidden(504)) << "accessory applications stay";
    EXPECT_FALSE(hidden(505)) << "this program stays";

    // Moves past the second in which activations are ignored.
    advance(2);
    showDesktop.toggle();
    settle();
    EXPECT_FALSE(showDesktop.isShowingDesktop());
    EXPECT_FALSE(hidden(501));
    EXPECT_FALSE(hidden(502));
    EXPECT_TRUE(hidden(503)) << "hidden before, hidden after";
    EXPECT_EQ(mac.desktop.frontmostPID(), 501) << "the front application comes back to the front";
}

TEST_F(Desktop, TheFindersActivationKeepsTheStateAnotherOnesLaterForgetsIt) {
    showDesktop.show();
    // The activation comes 0.5 after showing, inside the ignored second. The next one comes at
    // 1.5, so there it is the Finder's identity and not the timing that keeps the state.
    advance(0.5);
    showDesktop.appDidActivate(502);
    EXPECT_TRUE(showDesktop.isShowingDesktop()) << "activations within a second are the toggle's own";
    advance(1);
    showDesktop.appDidActivate(1);
    EXPECT_TRUE(showDesktop.isShowingDesktop()) << "a click on the desktop keeps it shown";

    advance(3);
    mac.desktop.unhide(502);
    // By now 4.5 have passed, so this counts as the user going back to work. The list of hidden
    // applications is dropped and Mail stays hidden.
    showDesktop.appDidActivate(502);
    EXPECT_FALSE(showDesktop.isShowingDesktop());
    EXPECT_TRUE(hidden(501)) << "nothing is put back";

    showDesktop.toggle();
    settle();
    EXPECT_TRUE(showDesktop.isShowingDesktop()) << "the next toggle shows the desktop again";
    EXPECT_TRUE(hidden(502));
}

TEST_F(Desktop, AnApplicationThatRefusesToHideIsNotUnhiddenLater) {
    sim::AppBehaviour refusing;
    refusing.refusesHide = true;
    mac.desktop.setBehaviour(502, refusing);
    showDesktop.show();
    settle();
    EXPECT_FALSE(hidden(502));
    // The list holds what really became hidden, not what was asked to hide, so restoring leaves
    // Notes alone.
    for (const auto& hiddenApp : showDesktop.hiddenApps()) EXPECT_NE(hiddenApp->processIdentifier(), 502);
    // The front application quits meanwhile: it is neither unhidden nor activated.
    mac.desktop.quit(501);
    advance(2);
    showDesktop.restore();
    settle();
    EXPECT_FALSE(showDesktop.isShowingDesktop());
    EXPECT_TRUE(showDesktop.hiddenApps().empty());
    EXPECT_NE(mac.desktop.frontmostPID(), 501);
}

}  // namespace
}  // namespace tamsel::test
