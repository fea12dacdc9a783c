/*
 * Checks when window fitting asks its fitter for work. The fake fitter and the fake registry write
 * to one shared list of calls, and reading that list empties it, so an expectation covers just the
 * calls since the previous read. Of the three windows set up, only 1:1 is neither minimized nor on
 * another Space, so it alone is fitted.
 */
#include <gtest/gtest.h>

#include "app/shell/WindowFitting.h"
#include "app/tracking/AXHelpers.h"
#include "tests/app/shell/CoordinatorFixture.h"

namespace tamsel::test {
namespace {

struct Fitting : ::testing::Test {
    Calls calls;
    FakeFitter fitter{calls};
    FakeRegistry windows{calls};
    WindowFitting fitting{fitter, windows};

    Fitting() {
        windows.add(1);                              // 1:1 visible
        windows.add(1).record.minimized = true;      // 1:2
        windows.add(2).onCurrentSpace = false;       // 2:1 on another Space
    }
    std::vector<std::string> log() { return std::exchange(calls.log, {}); }
};

TEST_F(Fitting, SwitchingOnFitsTheVisibleWindowsAfterAFifthOfASecond) {
    fitting.setOn(true);
    EXPECT_EQ(log(), (std::vector<std::string>{"fitter reset", "fit 1:1 after 200 ms"}));
    fitting.setOn(true);
    EXPECT_TRUE(log().empty()) << "unchanged: nothing";
    fitting.setOn(false);
    EXPECT_EQ(log(), (std::vector<std::string>{"fitter reset"}));
    EXPECT_FALSE(fitting.isOn());
}

TEST_F(Fitting, RebuiltBarsAndMovedWindowsAreFittedOnlyWhileOn) {
    const platform::AXUIElement element = windows.byPID[1][0].element;
    fitting.refitAll();
    fitting.scheduleFit(1, element);
    EXPECT_TRUE(log().empty());

    fitting.setOn(true);
    // Throws away the calls made by switching on, so the next read shows refitAll() alone.
    log();
    fitting.refitAll();
    EXPECT_EQ(log(), (std::vector<std::string>{"fitter reset", "fit 1:1 after 200 ms"}));
    // A single window is scheduled without a fitter reset and with 600 ms instead of 200.
    fitting.scheduleFit(1, element);
    EXPECT_EQ(log(), (std::vector<std::string>{"fit " + windowKey(1, element) + " after 600 ms"}));
}

}  // namespace
}  // namespace tamsel::test
