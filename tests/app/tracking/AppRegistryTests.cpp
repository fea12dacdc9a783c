/*
 * Checks the registry of running applications against a simulated desktop. The desktop posts
 * workspace notifications, the registry answers them with a refresh, and its callbacks report
 * activations and changes of the list. Delivery is queued, so a test acts on the desktop, lets
 * things settle and then reads the registry; start() alone fills the list at once. The last test
 * compares a long-lived registry with a newly started one after each step of a history.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/tracking/AppRegistry.h"
#include "tests/support/SimFixture.h"

using namespace tamsel;

namespace {

// Without a date the application keeps what test::app gives it; the ordering test relies on such
// an application counting as undated.
sim::SimApp app(int32_t pid, const std::string& name, std::optional<double> launchedAtUnix = std::nullopt) {
    auto a = test::app(pid, name);
    if (launchedAtUnix) a.launchDate = Date::fromUnix(*launchedAtUnix);
    return a;
}

// Counts changes and records the pids of activations, so tests can check how often and in what
// sequence the registry reported, not just its final list.
struct RunningApps : test::SimTest {
    AppRegistry registry{mac.platform()};
    int changes = 0;
    std::vector<int32_t> activated;

    // The callbacks are in place before a test calls start(), so a change reported by the first
    // listing is counted too.
    RunningApps() {
        registry.onChange = [this] { ++changes; };
        registry.onActivate = [this](const AppRegistry::Handle& handle) { activated.push_back(handle->processIdentifier()); };
    }

    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const auto& a : registry.apps()) result.push_back(a.name);
        return result;
    }
};

}  // namespace

TEST_F(RunningApps, OnlyOtherRegularApplicationsAreListedAndAnEmptyStartIsSilent) {
    registry.start();
    settle();
    EXPECT_TRUE(registry.apps().empty());  // this program runs, but is never listed
    EXPECT_EQ(changes, 0);

    auto menuBarOnly = app(510, "Helper");
    menuBarOnly.policy = platform::ActivationPolicy::accessory;
    mac.desktop.addRunning(menuBarOnly);
    mac.desktop.addRunning(app(511, "Notes"));
    // Activating and hiding the accessory both cause workspace news about it; neither may bring it
    // into the list.
    mac.desktop.activate(510);
    mac.desktop.hide(510);
    settle();
    EXPECT_EQ(names(), (std::vector<std::string>{"Notes"}));
    EXPECT_FALSE(registry.instance(510));
    EXPECT_FALSE(registry.instance(mac.desktop.programPID()));
}

TEST_F(RunningApps, NewcomersArePlacedByLaunchDateAndSurvivorsKeepTheirOrder) {
    // Workspace order: late, undated, early. Seen together, the undated one goes first.
    mac.desktop.addRunning(app(501, "Late", 1736150000));
    mac.desktop.addRunning(app(502, "Undated"));
    mac.desktop.addRunning(app(503, "Early", 1736140000));
    registry.start();
    EXPECT_EQ(names(), (std::vector<std::string>{"Undated", "Early", "Late"}));
    EXPECT_EQ(registry.order(), (std::vector<int32_t>{502, 503, 501}));
    EXPECT_EQ(changes, 1);

    // An application launched now comes last even though the workspace lists it anywhere.
    mac.desktop.addRunning(app(504, "Fresh", 1736154000));
    // Adding a running application posts nothing, so this quit is what triggers the refresh, and
    // that refresh also discovers 504. Undated and Late keep their places, and Fresh is appended.
    mac.desktop.quit(503);
    settle();
    EXPECT_EQ(names(), (std::vector<std::string>{"Undated", "Late", "Fresh"}));

    // Relaunched, an application is a new process at the end.
    mac.desktop.quit(502);
    settle();
    sim::InstalledApp undated;
    undated.bundleID = "com.example.Undated";
    undated.name = "Undated";
    undated.path = "/Applications/Undated.app";
    mac.desktop.install(undated);
    // The new process has a new pid, so the place held by 502 is not inherited: history is kept by
    // process and not by bundle identifier.
    const auto relaunched = mac.desktop.launch("com.example.Undated");
    settle();
    EXPECT_EQ(names(), (std::vector<std::string>{"Late", "Fresh", "Undated"}));
    EXPECT_EQ(registry.order().back(), relaunched);
    EXPECT_EQ(registry.apps().size(), registry.instances().size());
}

TEST_F(RunningApps, ActivatingAnotherApplicationFlipsBothRecordsInOneChange) {
    mac.desktop.addRunning(app(501, "Mail"));
    mac.desktop.addRunning(app(502, "Notes"));
    mac.desktop.startFrontmost(501);
    registry.start();
    // The first listing has already counted as a change, so the counter starts again here.
    changes = 0;

    mac.desktop.activate(502);
    settle();
    EXPECT_EQ(activated, (std::vector<int32_t>{502}));
    EXPECT_FALSE(registry.apps()[0].isActive);
    EXPECT_TRUE(registry.apps()[1].isActive);
    // Mail losing its active state and Notes gaining it must arrive together. Two reports would
    // let a listener see two active applications, or none, in between.
    EXPECT_EQ(changes, 1);

    mac.desktop.hide(501);
    settle();
    EXPECT_TRUE(registry.apps()[0].isHidden);
    EXPECT_EQ(changes, 2);
}

TEST_F(RunningApps, ActivationIsReportedBeforeItsRefreshAndWithoutApplicationOnlyRefreshes) {
    registry.start();
    // Posts the activation notification by hand, so the test controls whether it names an
    // application. The pid is widened to int64_t, the type under which it is stored in the user
    // info here.
    const auto didActivate = [&](std::optional<int32_t> pid) {
        platform::Notification n{platform::NotificationName::didActivateApplication, "", {}};
        if (pid) n.userInfo[platform::WorkspaceKey::application] = static_cast<int64_t>(*pid);
        mac.workspaceNotifications.post(n);
        settle();
    };
    std::vector<size_t> listedWhenTold;
    // Replaces the fixture's callback with one that also notes the list's size at the moment of
    // the call.
    registry.onActivate = [&](const AppRegistry::Handle& handle) {
        activated.push_back(handle->processIdentifier());
        listedWhenTold.push_back(registry.apps().size());
    };

    mac.desktop.addRunning(app(501, "Mail"));  // posts nothing
    didActivate(501);
    EXPECT_EQ(activated, (std::vector<int32_t>{501}));
    // The size was 0 when the callback ran, although Mail was listed right afterwards. A listener
    // to onActivate must therefore not expect to find the application in apps() yet.
    EXPECT_EQ(listedWhenTold, (std::vector<size_t>{0}));
    EXPECT_EQ(names(), (std::vector<std::string>{"Mail"}));

    mac.desktop.addRunning(app(502, "Notes"));
    // Without a pid there is nobody to report, so the activation count stays at 1, yet the refresh
    // still runs and finds Notes.
    didActivate(std::nullopt);
    EXPECT_EQ(activated.size(), 1u);
    EXPECT_EQ(names(), (std::vector<std::string>{"Mail", "Notes"}));
    EXPECT_EQ(changes, 2);
}

TEST_F(RunningApps, NamesFallBackToTheBundleFileNameThenToAQuestionMark) {
    auto unnamed = app(501, "x");
    // With the name gone, the bundle's file name is used without its extension. The second
    // application lacks the path as well, so the question mark is all that is left.
    unnamed.name.reset();
    unnamed.bundlePath = "/Applications/Text Tool.app";
    auto bare = app(502, "y");
    bare.name.reset();
    bare.bundlePath.reset();
    bare.bundleID.reset();
    mac.desktop.addRunning(unnamed);
    mac.desktop.addRunning(bare);
    registry.start();

    ASSERT_EQ(registry.apps().size(), 2u);
    EXPECT_EQ(registry.apps()[0].name, "Text Tool");
    EXPECT_EQ(registry.apps()[0].bundlePath, "/Applications/Text Tool.app");
    EXPECT_EQ(registry.apps()[1].name, "?");
    EXPECT_EQ(registry.apps()[1].bundleID, std::nullopt);
    // A pid that is not among the instances gives no record, which callers have to handle.
    EXPECT_EQ(AppRegistry::record(999, registry.instances()), std::nullopt);
}

TEST_F(RunningApps, AGoneRegistryIgnoresNotificationsStillOnTheirWay) {
    mac.desktop.addRunning(app(501, "Mail"));
    {
        AppRegistry shortLived(mac.platform());
        shortLived.start();
        // Set after start(), so the first listing does not trip it. The activation is posted
        // inside the block and delivered by settle() after it, when the registry has been
        // destroyed.
        shortLived.onChange = [] { FAIL() << "called after the registry went"; };
        mac.desktop.activate(501);
    }
    settle();
}

TEST_F(RunningApps, EveryRefreshListsWhatAFreshRegistryWouldList) {
    // Launched in date order, so that the order of history and of launch dates agree.
    mac.desktop.addRunning(app(501, "Mail", 1736140000));
    mac.desktop.addRunning(app(502, "Notes", 1736141000));
    registry.start();
    struct Case {
        const char* name;
        std::function<void(sim::SimDesktop&)> change;
    };
    // The steps build on each other and their order matters. Starting from 501 and 502, the list
    // gains 503, loses 501 and then 502, gains 504, later 505 and 506, and finally loses 505 and
    // 503, which leaves 504 and 506. A step inserted here has to use pids that are running at that
    // point.
    const Case cases[] = {
        {"nothing", [](sim::SimDesktop&) {}},
        {"activated", [](sim::SimDesktop& d) { d.activate(501); }},
        {"another activated", [](sim::SimDesktop& d) { d.activate(502); }},
        {"hidden", [](sim::SimDesktop& d) { d.hide(501); }},
        {"unhidden", [](sim::SimDesktop& d) { d.unhide(501); }},
        {"renamed in place", [](sim::SimDesktop& d) { d.addRunning(app(502, "Notebook", 1736141000)); }},
        {"launched", [](sim::SimDesktop& d) { d.addRunning(app(503, "Maps", 1736142000)); }},
        {"became an accessory",
         [](sim::SimDesktop& d) {
             auto helper = app(501, "Mail", 1736140000);
             helper.policy = platform::ActivationPolicy::accessory;
             d.addRunning(helper);
         }},
        {"quit", [](sim::SimDesktop& d) { d.quit(502); }},
        {"launched again", [](sim::SimDesktop& d) { d.addRunning(app(504, "Photos", 1736143000)); }},
        {"only its shown name changed in the background",
         [](sim::SimDesktop& d) {
             // Built under the old name and renamed afterwards, so that whatever test::app derives
             // from the name stays the same and the shown name is the one difference.
             auto renamed = app(503, "Maps", 1736142000);
             renamed.name = "Atlas";
             d.addRunning(renamed);
         }},
        {"hidden and activated together",
         [](sim::SimDesktop& d) {
             d.hide(503);
             d.activate(504);
         }},
        {"name gone, the bundle's file name shown",
         [](sim::SimDesktop& d) {
             auto unnamed = app(504, "Photos", 1736143000);
             unnamed.name.reset();
             unnamed.bundlePath = "/Applications/Photo Booth.app";
             d.addRunning(unnamed);
         }},
        {"two more launched", [](sim::SimDesktop& d) {
             d.addRunning(app(505, "Books", 1736144000));
             d.addRunning(app(506, "Music", 1736145000));
         }},
        {"one in the middle quit", [](sim::SimDesktop& d) { d.quit(505); }},
        {"the first quit", [](sim::SimDesktop& d) { d.quit(503); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, not a reference: the comparison after the step needs the list as it was.
        const auto appsBefore = registry.apps();
        const uint64_t revisionBefore = registry.appsRevision();
        c.change(mac.desktop);
        settle();
        // Several steps only call addRunning, which posts nothing, so settling alone would leave
        // them unnoticed. For the other steps this extra refresh must change nothing.
        registry.refresh();
        // Started on the same desktop without any history, the new registry serves as the expected
        // result for the lists, the order and the instances.
        AppRegistry fresh(mac.platform());
        fresh.start();
        EXPECT_EQ(registry.apps(), fresh.apps());
        // The revision moves exactly when the list does.
        EXPECT_EQ(registry.appsRevision() != revisionBefore, registry.apps() != appsBefore);
        EXPECT_EQ(registry.order(), fresh.order());
        // Compares the pids the handles report and not the handles themselves, as the two
        // registries may hold different objects for one process.
        std::vector<int32_t> listed, freshListed;
        for (const auto& [pid, handle] : registry.instances()) listed.push_back(handle->processIdentifier());
        for (const auto& [pid, handle] : fresh.instances()) freshListed.push_back(handle->processIdentifier());
        EXPECT_EQ(listed, freshListed);
    }
}
