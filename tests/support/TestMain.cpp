#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/sim/Unexpected.h"

// Every test program: an alert, menu or panel the simulated Mac shows without a script fails
// the test that runs, and the other tests go on.
int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    tamsel::sim::setUnexpectedReporter(
        [](const std::string& what) { ADD_FAILURE() << "unexpected presentation: " << what; });
    return RUN_ALL_TESTS();
}
