#pragma once

#include <gtest/gtest.h>

#include "app/shell/SettingsStore.h"
#include "app/shell/factory/ServiceFactory.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "platform/sim/SimMac.h"
#include "tests/support/SimFixture.h"

namespace tamsel::test {

// A recorded simulated Mac with the diagnostics, the service factory and the settings store a
// settings page is made over. Derived fixtures list their own members after these.
struct SettingsServicesTest : ::testing::Test {
    sim::SimMac mac;
    Recorded recorded{mac};
    DiagnosticsCenter diagnostics{mac.platform()};
    ServiceFactory factory{mac.platform(), diagnostics};
    SettingsStore store{mac.platform(), diagnostics};
};

}  // namespace tamsel::test
