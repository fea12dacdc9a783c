// Include the simulated Mac before Qt: Qt's `emit` macro would clash with it.
#include "app/program/Program.h"
#include "platform/sim/ScenarioChoice.h"

#include "app/program/ScreenShot.h"
#include "app/taskbar/TamselPanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace tamsel;

namespace {

// One picture: a look of the bar on the simulated screen. The themes are shown with the
// settings as they come; the edges with a bar on every display.
struct Shot {
    const char* file;
    TaskbarTheme theme;
    platform::ColorScheme scheme;
    TaskbarEdge edge;
    DisplayMode displays = DisplayMode::mainOnly;
};

const Shot shots[] = {
    {"windows11-light.png", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom},
    {"windows11-dark.png", TaskbarTheme::windows11, platform::ColorScheme::dark, TaskbarEdge::bottom},
    {"windows10.png", TaskbarTheme::windows10, platform::ColorScheme::light, TaskbarEdge::bottom},
    {"windows7.png", TaskbarTheme::windows7, platform::ColorScheme::light, TaskbarEdge::bottom},
    {"windowsXP.png", TaskbarTheme::windowsXP, platform::ColorScheme::light, TaskbarEdge::bottom},
    {"edge-bottom.png", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::bottom, DisplayMode::allDisplays},
    {"edge-top.png", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::top, DisplayMode::allDisplays},
    {"edge-left.png", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::left, DisplayMode::allDisplays},
    {"edge-right.png", TaskbarTheme::windows11, platform::ColorScheme::light, TaskbarEdge::right, DisplayMode::allDisplays},
};

int fail(const std::string& message) {
    std::fprintf(stderr, "tamsel-shot: %s\n", message.c_str());
    return 1;
}

// Lets Qt finish what the panels scheduled (layout, a frame animation) before they are grabbed.
void settle() {
    QElapsedTimer waited;
    waited.start();
    auto animating = [] {
        for (QWidget* w : shownPanels())
            if (static_cast<TamselPanel*>(w)->isAnimating()) return true;
        return false;
    };
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    } while (animating() && waited.elapsed() < 2000);
}

QImage take(const sim::Scenario& scenario, const Shot& shot) {
    Program program(ProgramMac::Presentation::offScreen, std::nullopt, scenario);
    auto& mac = program.mac.mac();
    mac.appearance.scheme = shot.scheme;
    // A picture catches no motion: buttons and panels stand where they end up at once.
    mac.appearance.motionReduced = true;
    // A finished first run: the pictures show the desktop, not the welcome window.
    program.mac.platform().defaults->standard().set(AppCoordinator::onboardingCompletedKey, true);
    auto& store = program.delegate.coordinator.store;
    TaskbarSettings settings = store.settings();
    settings.applyTheme(shot.theme);
    settings.edge = shot.edge;
    settings.displayMode = shot.displays;
    store.setSettings(settings);

    program.launch();
    program.mac.advance(3);
    settle();
    QImage image = shootScreen(mac.desktop, shownPanels());
    program.delegate.applicationWillTerminate();
    return image;
}

int check(const std::vector<std::string>& files) {
    for (const auto& file : files) {
        QImage image;
        if (!image.load(QString::fromStdString(file))) return fail(file + ": missing or not an image");
        if (isBlank(image)) return fail(file + ": blank");
    }
    return 0;
}

}  // namespace

// tamsel-shot <folder>: writes the pictures of the simulated screen with Tamsel's panels, one
// per theme and one per bar edge, into the folder (made when missing).
// tamsel-shot --check <file>...: fails unless every file is an image that is not blank.
int main(int argc, char** argv) {
    // No display is needed: the panels draw off screen.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tamsel");

    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args.front() == "--check") {
        if (args.size() < 2) return fail("--check needs the image files to check");
        return check({args.begin() + 1, args.end()});
    }
    if (args.size() != 1 || args.front().empty() || args.front().front() == '-')
        return fail("usage: tamsel-shot <folder> | tamsel-shot --check <file>...");

    const std::filesystem::path folder = args.front();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder))
        return fail("cannot make the folder \"" + folder.string() + "\"" + (error ? " (" + error.message() + ")" : ""));

    const auto chosen = sim::chooseScenario(std::getenv(sim::scenarioVariable));
    if (!chosen.scenario) return fail(chosen.error);

    for (const Shot& shot : shots) {
        const QImage image = take(*chosen.scenario, shot);
        if (isBlank(image)) return fail(std::string(shot.file) + ": the simulated screen drew nothing");
        const auto path = (folder / shot.file).string();
        if (!image.save(QString::fromStdString(path), "PNG")) return fail("cannot write \"" + path + "\"");
        std::printf("%s\n", path.c_str());
    }
    return 0;
}
