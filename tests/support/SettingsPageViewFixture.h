#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/settings/views/SettingsPageView.h"
#include "app/shell/AppCoordinator.h"
#include "app/shell/factory/ServiceFactory.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "platform/sim/SimMac.h"
#include "tests/app/taskbar/QtTestApp.h"

#include <QLabel>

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

    // The shown texts given less room than they need: a wrapping one lower than its lines, any
    // other narrower than its line.
    std::vector<std::string> cutTexts() const {
        std::vector<std::string> cut;
        for (const QLabel* label : view.findChildren<QLabel*>()) {
            if (label->isHidden() || label->text().isEmpty()) continue;
            const bool fits = label->wordWrap() ? label->heightForWidth(label->width()) <= label->height()
                                                : label->sizeHint().width() <= label->width();
            if (!fits) cut.push_back(label->text().toStdString());
        }
        return cut;
    }
};

}  // namespace tamsel::test
