#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/settings/views/SettingsPageView.h"
#include "app/shell/AppCoordinator.h"
#include "app/shell/factory/ServiceFactory.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "platform/sim/SimMac.h"
#include "tests/app/taskbar/QtTestApp.h"

namespace tamsel::test {

// A settings page painted in a page view, over a coordinator of the built services.
template <class Page>
class SettingsPageViewFixture : public ::testing::Test {
public:
    QApplication& app = qtTestApp();
    sim::SimMac mac;
    DiagnosticsCenter diagnostics{mac.platform()};
    ServiceFactory factory{mac.platform(), diagnostics};
    AppCoordinator coordinator{mac.platform(), diagnostics, factory};
    SettingsPageView view{mac.platform(), nullptr};
    Page* page = nullptr;

    // Shows the page in the view; `page` points at it from then on.
    void show(std::unique_ptr<Page> made) {
        page = made.get();
        view.setPage(std::move(made));
    }
};

}  // namespace tamsel::test
