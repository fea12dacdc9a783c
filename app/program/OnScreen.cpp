#include "app/program/OnScreen.h"

#include "app/program/QtMainMenu.h"

#include <QCoreApplication>

namespace tamsel {

OnScreen::OnScreen(Program& program) {
    auto& mac = program.mac.mac();
    // Exit, not quit: quit first asks every window to close, and closing a display's window is
    // Quit again, which would offer to put the Dock back once more instead of ending.
    mac.application.onTerminate = [] { QCoreApplication::exit(0); };
    for (const auto& display : mac.desktop.displays()) {
        auto view = std::make_unique<sim::SimScreenView>(mac.desktop, mac.events, display.id);
        view->setWindowFlag(Qt::FramelessWindowHint);
        view->onClose = [&program] { program.delegate.quitFromMenu(); };
        view->drawChromeOf(&shadowed_);
        view->show();
        view->lower();
        screens_.push_back(std::move(view));
    }
    shadowed_.changed = [this](const QRegion& area) {
        for (const auto& screen : screens_) screen->chromeChanged(area);
    };
    program.onMainMenu = [this](const MainMenu& menu) {
        if (!screens_.empty()) installMainMenu(menu, *screens_.front());
    };
}

OnScreen::~OnScreen() = default;

}  // namespace tamsel
