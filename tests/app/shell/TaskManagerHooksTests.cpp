/*
 * Checks that the task manager's two hooks take their answers from the window registry, act
 * through the window actions, and do no harm once the coordinator is destroyed.
 */
#include <gtest/gtest.h>

#include "tests/app/shell/CoordinatorFixture.h"

using namespace tamsel;
using namespace tamsel::test;

TEST_F(Coordinator, TaskManagerHooksAskTheRegistryAndActThroughWindowActions) {
    launch();
    auto& taskManager = coordinator->services().taskManager();
    ASSERT_TRUE(taskManager.isUnresponsive);
    ASSERT_TRUE(taskManager.onSwitchTo);

    // Two time-outs make an application unresponsive: one is too few, and a process without a
    // count is responsive.
    factory.registry->timeoutCounts = {{600, 1}, {601, 2}};
    EXPECT_FALSE(taskManager.isUnresponsive(600));
    EXPECT_TRUE(taskManager.isUnresponsive(601));
    EXPECT_FALSE(taskManager.isUnresponsive(602));

    // Front to back: a minimized window is passed over, one that cannot move is never chosen.
    auto& minimized = factory.registry->add(700);
    minimized.record.minimized = true;
    minimized.zOrder = 0;
    auto& fixed = factory.registry->add(700);
    fixed.record.isActionable = false;
    fixed.zOrder = 1;
    factory.registry->add(700).zOrder = 3;
    factory.registry->add(700).zOrder = 2;  // "700:4"
    auto& onlyMinimized = factory.registry->add(701);
    onlyMinimized.record.minimized = true;
    factory.calls.clear();
    // For 700 the window with zOrder 2 wins over the one with 3; 701 has only a minimized window,
    // so that one is used; 702 has no window, so the application is activated.
    taskManager.onSwitchTo(700);
    taskManager.onSwitchTo(701);
    taskManager.onSwitchTo(702);
    EXPECT_EQ(factory.calls.log,
              (std::vector<std::string>{"activate window 700:4", "activate window 701:1", "activate app 702"}));

    // Once the coordinator is gone the hooks answer the neutral value.
    auto hook = taskManager.isUnresponsive;
    // Copied before the reset, because taskManager refers into the coordinator.
    auto switchTo = taskManager.onSwitchTo;
    coordinator.reset();
    EXPECT_FALSE(hook(601));
    switchTo(700);
}
