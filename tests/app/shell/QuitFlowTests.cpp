/*
 * Checks two kinds of quitting on the simulated Mac: asking another application to go, and ending
 * the program itself. Alerts are answered in advance: a test queues a button index with answer,
 * runs the flow, and then reads which alerts were shown. For another application the flow looks
 * again after a delay and picks the alert by what it finds. For the program itself the flow
 * depends on whether the Dock or menu bar was changed and on a stored answer, so those tests read
 * both the program's own defaults and the global domain.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/QuitFlow.h"
#include "app/shell/StoredDefaults.h"
#include "app/shell/factory/ServiceFactory.h"
#include "app/tray/DockManager.h"
#include "app/tray/MenuBarAutoHide.h"
#include "tests/support/SimFixture.h"

namespace tamsel::test {
namespace {

// The quit flows over the services the program builds, on the simulated Mac.
struct QuitFlowFixture : ::testing::Test {
    // Declared first and so destroyed last, because the members below are built from it. Their
    // order matters too: the services need the factory, and the quit flow needs the services.
    sim::SimMac mac;
    Recorded recorded{mac};
    DiagnosticsCenter diagnostics{mac.platform()};
    ServiceFactory factory{mac.platform(), diagnostics};
    ShellServices services{mac.platform(), diagnostics, factory};
    QuitFlow quit{mac.platform(), diagnostics, services};
    DockManager::Context dock{mac.platform(), diagnostics, [] { return TaskbarEdge::bottom; }};
    static constexpr int32_t pid = 501;

    QuitFlowFixture() {
        sim::SimWindow w = window("Untitled", Rect(100, 100, 400, 300));
        mac.desktop.addRunning(app(pid, "Editor"), {w});
        services.apps().start();
        settle(mac);
    }
    bool running() { return services.actions().isRunning(pid); }
    std::vector<std::string> alertMessages() const {
        std::vector<std::string> messages;
        for (const auto& alert : mac.alerts.shown) messages.push_back(alert.messageText);
        return messages;
    }
    // The program's own defaults hold the wanted choices and the saved originals; the menu bar
    // setting itself is in the global domain.
    platform::UserDefaults& own() { return mac.defaults.standard(); }
};

TEST_F(QuitFlowFixture, AnApplicationThatDoesNotGoIsFollowedUpByHowItAnswers) {
    struct Case {
        const char* name;
        bool ignoresQuit;
        bool hung;
        bool trusted;
        std::vector<std::string> buttons;  // of the alert; none: no alert
    };
    const Case cases[] = {
        {"quits in time", false, false, true, {}},
        {"stays but answers", true, false, true, {}},
        {"hung", true, true, true, {"Force Quit", "Wait"}},
        // Without accessibility nothing tells a hung application from a busy one.
        {"undetermined", true, false, false, {"Wait", "Force Quit"}},
    };
    // Each case takes a new process id, 600 to 603, so an application that an earlier case left
    // running is not taken for the one under test.
    int32_t next = 600;
    for (const Case& c : cases) {
        const int32_t id = next++;
        mac.alerts.shown.clear();
        mac.desktop.addRunning(app(id, "Editor"), {window("Untitled", Rect(100, 100, 400, 300))});
        services.apps().refresh();
        sim::AppBehaviour behaviour;
        behaviour.ignoresQuit = c.ignoresQuit;
        mac.desktop.setBehaviour(id, behaviour);
        mac.desktop.setHung(id, c.hung);
        mac.accessibility.setTrusted(c.trusted);
        // An answer is queued only where an alert is expected, so none is left over for the next
        // case.
        if (!c.buttons.empty()) mac.alerts.answer(0);

        quit.quitApp(id, "Editor");
        // Stops 0.1 s short of the follow-up, when nothing may have been shown yet; the next
        // advance makes it due.
        advance(mac, QuitFlow::followUpDelay - 0.1);
        EXPECT_TRUE(mac.alerts.shown.empty()) << c.name;
        const double before = mac.loop.uptime();
        advance(mac, 0.1);
        if (c.buttons.empty()) {
            EXPECT_TRUE(mac.alerts.shown.empty()) << c.name;
            EXPECT_EQ(services.actions().isRunning(id), c.ignoresQuit) << c.name;
            continue;
        }
        ASSERT_EQ(mac.alerts.shown.size(), 1u) << c.name;
        // The probe may use up simulated time while it waits for an answer. The follow-up is
        // therefore allowed the 0.1 s advanced plus one probe timeout, and 1e-9 absorbs the
        // rounding of the sums.
        EXPECT_LE(mac.loop.uptime() - before, 0.1 + QuitFlow::probeTimeout + 1e-9) << c.name;
        EXPECT_EQ(mac.alerts.shown[0].messageText, "“Editor” is not responding") << c.name;
        EXPECT_EQ(mac.alerts.shown[0].buttons, c.buttons) << c.name;
        settle(mac);
        // The first button is the default: force quit for a hung one, wait for an undetermined one.
        EXPECT_EQ(services.actions().isRunning(id), c.buttons[0] == "Wait") << c.name;
        // Either way it is never asked again for that request.
        advance(mac, 30);
        EXPECT_EQ(mac.alerts.shown.size(), 1u) << c.name;
        mac.desktop.setHung(id, false);
    }
}

TEST_F(QuitFlowFixture, ForceQuitAsksFirst) {
    // Index 1 is "Cancel", which leaves the application running; the second round answers 0,
    // "Force Quit", and ends it.
    mac.alerts.answer(1);
    quit.confirmForceQuit(pid, "Editor");
    settle(mac);
    EXPECT_TRUE(running());
    ASSERT_EQ(mac.alerts.shown.size(), 1u);
    EXPECT_EQ(mac.alerts.shown[0].messageText, "Force quit “Editor”?");
    EXPECT_EQ(mac.alerts.shown[0].buttons, (std::vector<std::string>{"Force Quit", "Cancel"}));
    mac.alerts.answer(0);
    quit.confirmForceQuit(pid, "Editor");
    settle(mac);
    EXPECT_FALSE(running());
}

TEST_F(QuitFlowFixture, TamselQuitsSilentlyWhenItChangedNothing) {
    quit.quitWithRestorePrompt();
    EXPECT_TRUE(mac.alerts.shown.empty());
    EXPECT_EQ(mac.application.terminateRequests, 1);
}

TEST_F(QuitFlowFixture, AfterADockChangeItAsksAndATickedAnswerDecidesFromThenOn) {
    DockManager::dockSetChoice(dock, DockChoice::autoHide);
    mac.alerts.answer(1, true);  // "Keep as They Are", "Do not ask again" ticked
    quit.quitWithRestorePrompt();
    ASSERT_EQ(mac.alerts.shown.size(), 1u);
    const auto& alert = mac.alerts.shown[0];
    EXPECT_EQ(alert.messageText, "Put the Dock and menu bar back the way they were?");
    EXPECT_EQ(alert.buttons, (std::vector<std::string>{"Put Back", "Keep as They Are"}));
    EXPECT_TRUE(alert.showsSuppressionButton);
    EXPECT_EQ(alert.suppressionButtonTitle, "Do not ask again");
    // "Keep as They Are" is stored as false, the counterpart of the true that makes a quit put
    // things back unasked.
    EXPECT_EQ(StoredDefaults::dockRestoreOnQuit(own()), false);
    EXPECT_EQ(DockManager::dockCurrentChoice(dock), DockChoice::autoHide);
    EXPECT_EQ(mac.application.terminateRequests, 1);

    // No answer is queued for this quit: the stored false settles it, so the alert count stays at
    // 1 while the termination requests go to 2.
    quit.quitWithRestorePrompt();
    EXPECT_EQ(mac.alerts.shown.size(), 1u);
    EXPECT_EQ(DockManager::dockCurrentChoice(dock), DockChoice::autoHide);
    EXPECT_EQ(mac.application.terminateRequests, 2);
}

TEST_F(QuitFlowFixture, AStoredYesPutsBackUnaskedAndKeepsTheChoice) {
    DockManager::dockSetChoice(dock, DockChoice::hidden);
    menuBarSetAutoHide({mac.platform(), diagnostics}, true);
    own().set(StoredDefaults::dockRestoreOnQuitKey, true);
    quit.quitWithRestorePrompt();
    EXPECT_TRUE(mac.alerts.shown.empty());
    // With the original state back, the Dock matches none of the choices. The saved originals are
    // removed, but the wanted choice "hidden" stays stored, so the restore does not lose what the
    // user picked.
    EXPECT_EQ(DockManager::dockCurrentChoice(dock), std::nullopt);
    EXPECT_EQ(mac.defaults.domain(platform::DefaultsDomain::global).boolValue(menuBarHidingKey).value, false);
    EXPECT_EQ(own().string(DockManager::desiredKey).value, "hidden");
    EXPECT_FALSE(own().object(DockManager::originalKey));
    EXPECT_FALSE(own().object(menuBarOriginalKey));
    EXPECT_EQ(mac.application.terminateRequests, 1);
}

TEST_F(QuitFlowFixture, PutBackWithoutTheBoxRestoresAndStoresNothing) {
    // Only the menu bar is changed here, which is enough for the question to be asked.
    menuBarSetAutoHide({mac.platform(), diagnostics}, true);
    mac.alerts.answer(0);
    quit.quitWithRestorePrompt();
    EXPECT_EQ(mac.alerts.shown.size(), 1u);
    EXPECT_FALSE(own().object(StoredDefaults::dockRestoreOnQuitKey));
    EXPECT_EQ(mac.defaults.domain(platform::DefaultsDomain::global).boolValue(menuBarHidingKey).value, false);
    EXPECT_EQ(diagnostics.log.entries.back().message, "menu bar restored");
}

}  // namespace
}  // namespace tamsel::test
