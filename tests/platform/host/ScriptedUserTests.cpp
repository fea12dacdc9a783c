#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QWidget>

#include "KeyedWindow.h"
#include "QtTestApp.h"

using namespace tamsel;

// A machine busy for long before any event loop turns (an alert slow to show) does not make the
// scripted user give up: its patience runs from its first look.
TEST(ScriptedUser, ItsPatienceRunsFromItsFirstLook) {
    qtTestApp();
    long long now = 0;
    bool acted = false;
    test::ScriptedUser user({{[] { return true; }, [&acted] { acted = true; }}}, [&now] { return now; });
    now += 2 * test::windowSystemBound;
    EXPECT_TRUE(test::pumpUntil([&] { return user.done(); }));
    EXPECT_TRUE(acted);
}

// Past its patience without a step, it closes the modal window that waits for it, so the test
// ends, and fails the test, telling the step it never took.
TEST(ScriptedUser, GivingUpItClosesTheModalWindowAndFailsTheTest) {
    qtTestApp();
    QWidget modal;
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    long long now = 0;
    const auto givesUp = [&] {
        int looks = 0;
        test::ScriptedUser user({{[&looks] { return ++looks < 0; }, [] {}}}, [&now] { return now; });
        test::pumpUntil([&] { return looks > 0; });
        now += 2 * test::windowSystemBound;
        test::pumpUntil([&] { return !modal.isVisible(); });
    };
    EXPECT_NONFATAL_FAILURE(givesUp(), "never took step 1 of 1");
    EXPECT_FALSE(modal.isVisible());
}
