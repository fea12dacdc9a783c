// The surface check: every surface that has a picture, staged in every look, checked on the
// pixels a user sees: its texts whole or elided, apart from each other and from icons, and
// readable against what lies under them; push buttons' titles clear of their frames; each popup
// and menu inside its display, beside what it opened from and off the bar; every surface with the
// window server's chrome (popups, menus, windows, alerts) with an edge that stands apart from
// what lies around it; every child inside its window.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/onboarding/WhatsNewController.h"
#include "app/program/OnScreen.h"
#include "app/program/Program.h"
#include "app/program/ScreenShot.h"
#include "app/settings/views/SettingsWindow.h"
#include "app/shell/AppCoordinator.h"
#include "app/taskbar/TamselPanel.h"
#include "platform/host/AlertWindow.h"
#include "platform/sim/ScenarioChoice.h"
#include "platform/sim/view/WindowChrome.h"
#include "tests/app/taskbar/QtTestApp.h"
#include "tests/surfaces/EdgeRule.h"
#include "tests/surfaces/PaintRecorder.h"
#include "tests/surfaces/SurfaceCheck.h"
#include "tests/surfaces/Tolerated.h"
#include "tools/tamsel-shot/Poses.h"

namespace tamsel::surfaces {
namespace {

struct Look {
    const char* name;
    TaskbarTheme theme;
    platform::ColorScheme scheme;
};

const Look looks[] = {
    {"windows11 light", TaskbarTheme::windows11, platform::ColorScheme::light},
    {"windows11 dark", TaskbarTheme::windows11, platform::ColorScheme::dark},
    {"windows10 light", TaskbarTheme::windows10, platform::ColorScheme::light},
    {"windows10 dark", TaskbarTheme::windows10, platform::ColorScheme::dark},
    {"windows7 light", TaskbarTheme::windows7, platform::ColorScheme::light},
    {"windows7 dark", TaskbarTheme::windows7, platform::ColorScheme::dark},
    {"windowsXP light", TaskbarTheme::windowsXP, platform::ColorScheme::light},
    {"windowsXP dark", TaskbarTheme::windowsXP, platform::ColorScheme::dark},
};

// The look's name as a surface shows it: a surface without the bar (the Task Manager in its own
// frame, the status item's menu) has only the Mac's light or dark.
std::string lookName(const shot::Shot& shot, const Look& look) {
    if (!shot.taskbarShown) return look.scheme == platform::ColorScheme::dark ? "mac dark" : "mac light";
    return look.name;
}

// The surfaces of the pictures, each once, staged from its first picture.
std::vector<shot::Shot> surfaceShots() {
    std::vector<shot::Shot> result;
    std::set<std::string> seen;
    for (const shot::Shot& shot : shot::shots())
        if (seen.insert(shot.surface).second) result.push_back(shot);
    return result;
}

// Whether the surface is shown in the look: the letter grid is the windows10 Start menu's, the
// weather button the windows11 bar's, and a surface without the bar looks the same in every
// theme, so it is staged in one.
bool shownIn(const shot::Shot& shot, const Look& look) {
    if (shot.pose == shot::Pose::startMenuLetters) return look.theme == TaskbarTheme::windows10;
    if (shot.pose == shot::Pose::weather) return look.theme == TaskbarTheme::windows11;
    if (!shot.taskbarShown) return look.theme == TaskbarTheme::windows11;
    return true;
}

bool matches(const Tolerated& entry, const std::string& surface, const std::string& look, const Finding& finding) {
    return surface == entry.surface && coversLook(entry, look) && finding.kind == entry.kind &&
           (!entry.subject || finding.subject == entry.subject);
}

// Whether two pictures of a panel differ in more than the odd antialiased pixel.
bool differ(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return true;
    const QImage first = a.convertToFormat(QImage::Format_ARGB32), second = b.convertToFormat(QImage::Format_ARGB32);
    long long off = 0;
    for (int y = 0; y < first.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(first.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(second.constScanLine(y));
        for (int x = 0; x < first.width(); ++x) {
            const int d = std::max({std::abs(qRed(p[x]) - qRed(q[x])), std::abs(qGreen(p[x]) - qGreen(q[x])),
                                    std::abs(qBlue(p[x]) - qBlue(q[x])), std::abs(qAlpha(p[x]) - qAlpha(q[x]))});
            if (d > 24) ++off;
        }
    }
    return off * 1000 > static_cast<long long>(first.width()) * first.height();
}

QRectF onScreen(const QRect& frame) { return QRectF(frame); }

// Everything the check finds on a staged surface.
std::vector<Finding> check(const shot::Staged& staged) {
    std::vector<Finding> findings;
    const QImage picture = staged.picture();
    const QPoint origin = staged.pictureOrigin();
    const auto& panels = staged.panels();
    const auto& bars = staged.bars();
    std::vector<QRectF> barFrames;
    for (QWidget* bar : bars) barFrames.push_back(onScreen(bar->geometry()));
    for (QWidget* panel : staged.surfaces()) {
        const std::string name = widgetName(*panel);
        DrawnPanel drawn{record(*panel), record(*panel, false).image, panel->geometry().topLeft() - origin, {}};
        // The recorder must draw what the window system shows, or its notes say nothing.
        if (differ(drawn.drawn.image, panel->grab().toImage()))
            findings.push_back({"unrecorded", name, "drawn otherwise than grabbed"});
        for (auto later = std::find(panels.begin(), panels.end(), panel) + 1; later < panels.end(); ++later)
            drawn.above.push_back(shownFrame(**later).translated(-origin));
        const bool isBar = std::find(bars.begin(), bars.end(), panel) != bars.end();
        // Slid off its edge on purpose: nothing of it is on screen to read or to place.
        const bool slidOff = isBar && staged.shot().pose == shot::Pose::autoHidden;
        if (!slidOff)
            for (Finding& finding : textFindings(drawn, picture)) findings.push_back(std::move(finding));
        for (Finding& finding : buttonFindings(drawn, *panel)) findings.push_back(std::move(finding));
        for (Finding& finding : childFindings(*panel)) findings.push_back(std::move(finding));
        if (slidOff) continue;
        Placement placement{onScreen(shownFrame(*panel)), staged.displays(), std::nullopt, {}};
        // Popups and menus open beside what they opened from and keep off the bar; windows and
        // alerts stand anywhere on their display.
        const bool popup = !isBar && (dynamic_cast<TamselPanel*>(panel) || qobject_cast<QMenu*>(panel));
        if (popup) {
            placement.anchor = staged.anchor();
            placement.bars = barFrames;
        }
        for (Finding& finding : placementFindings(name, placement)) findings.push_back(std::move(finding));
        // The edge of every surface that has the window server's chrome (a popup, a menu, a
        // window with its title bar, an alert) as the screen shows it.
        if (!isBar && sim::WindowChrome::hasShadow(*panel)) {
            const ShownPicture shown = shownPicture(*panel);
            for (Finding& finding : edgeFindings(name, shown.image, shown.frame.topLeft() - origin, picture, drawn.above))
                findings.push_back(std::move(finding));
        }
    }
    return findings;
}

// A C++ line for the list of known faults.
std::string entry(const std::string& surface, const std::string& look, const Finding& finding) {
    std::string subject;
    for (char c : finding.subject) {
        if (c == '"' || c == '\\') subject += '\\';
        subject += c;
    }
    return "    {\"" + surface + "\", \"" + look + "\", \"" + finding.kind + "\", \"" + subject + "\"},";
}

class SurfaceCheck : public testing::TestWithParam<Look> {
protected:
    static void SetUpTestSuite() {
        qtTestApp();
        QApplication::setApplicationName("Tamsel");
    }
};

TEST_P(SurfaceCheck, EverySurfaceReadsWellInTheLook) {
    const Look& look = GetParam();
    const auto chosen = sim::chooseScenario(nullptr);
    ASSERT_TRUE(chosen.scenario) << chosen.error;
    HeldQtMessages held;
    std::vector<std::string> gone;
    std::vector<std::string> untolerated;
    int staged = 0;
    const auto started = std::chrono::steady_clock::now();
    for (shot::Shot shot : surfaceShots()) {
        if (!shownIn(shot, look)) continue;
        shot.theme = look.theme;
        shot.scheme = look.scheme;
        const std::string lookText = lookName(shot, look);
        const auto surface = shot::stage(*chosen.scenario, shot);
        ++staged;
        if (!surface->posed()) {
            ADD_FAILURE() << shot.surface << " " << lookText << ": could not be posed";
            continue;
        }
        // Without its anchor a popup's place could not be checked.
        if (shot::opensFromAnchor(shot.pose) && !surface->anchor())
            ADD_FAILURE() << shot.surface << " " << lookText << ": what it opened from was not found";
        std::set<const Tolerated*> used;
        for (const Finding& finding : check(*surface)) {
            const std::string message = std::string(shot.surface) + " " + lookText + ": " + finding.subject + " " +
                                        finding.kind + " " + finding.figure;
            const Tolerated* tolerated = nullptr;
            for (const auto* list : {&designed(), &knownFaults()})
                for (const Tolerated& candidate : *list)
                    if (!tolerated && matches(candidate, shot.surface, lookText, finding)) tolerated = &candidate;
            if (tolerated) {
                used.insert(tolerated);
                continue;
            }
            ADD_FAILURE() << message;
            untolerated.push_back(entry(shot.surface, lookText, finding));
        }
        // Known faults of the surface in this look that no longer show: mended, to be taken off.
        for (const Tolerated& known : knownFaults())
            if (shot.surface == std::string(known.surface) && coversLook(known, lookText) && !used.count(&known))
                gone.push_back(std::string(known.surface) + " " + lookText + ": " + (known.subject ? known.subject : "(any)") +
                               " " + known.kind);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%s: %d surfaces checked in %.0f s\n", look.name, staged, seconds);
    for (const auto& line : gone) std::printf("known fault no longer found: %s\n", line.c_str());
    if (!untolerated.empty()) {
        std::printf("as entries of the list of known faults:\n");
        for (const auto& line : untolerated) std::printf("%s\n", line.c_str());
    }
}

// The program's own windows keep their outline over a window as light as they are: the window
// server's hairline and shadow go around each, title bar included, in the looks where the Task
// Manager is as white as what lies behind it.
TEST(SurfaceCheckWindows, TheProgramsWindowsStandApartFromALightWindowBehindThem) {
    qtTestApp();
    QApplication::setApplicationName("Tamsel");
    const auto chosen = sim::chooseScenario(nullptr);
    ASSERT_TRUE(chosen.scenario) << chosen.error;
    HeldQtMessages held;
    for (const char* file : {"task-manager-flat.png", "task-manager-mac-light.png", "settings-general.png",
                             "onboarding-theme.png", "whats-new.png"}) {
        SCOPED_TRACE(file);
        const auto shot = std::find_if(shot::shots().begin(), shot::shots().end(),
                                       [&](const shot::Shot& s) { return std::strcmp(s.file, file) == 0; });
        ASSERT_NE(shot, shot::shots().end());
        const auto staged = shot::stage(*chosen.scenario, *shot);
        ASSERT_TRUE(staged->posed());
        const std::vector<QWidget*> windows = staged->surfaces();
        ASSERT_EQ(windows.size(), 1u);
        QWidget& window = *windows.front();
        // A light Finder window behind it, reaching well past it on every side.
        const QRect around = shownFrame(window).adjusted(-80, -80, 80, 80);
        sim::SimWindow behind;
        behind.title = "Documents";
        behind.frame = Rect(around.x(), around.y(), around.width(), around.height());
        ASSERT_NE(staged->program().mac.mac().desktop.openWindow(520, behind), 0u);
        const QImage picture = staged->picture();
        const ShownPicture shown = shownPicture(window);
        for (const Finding& finding :
             edgeFindings(widgetName(window), shown.image, shown.frame.topLeft() - staged->pictureOrigin(), picture))
            ADD_FAILURE() << finding.subject << " " << finding.kind << " " << finding.figure;
    }
}

// On this machine's screen the simulated screens draw the window server's chrome below every
// window of the program, and the settings window's own pixels cover it: an alert over that window
// must still stand apart from it. The screen, the settings window and the alert are composed as
// the screen shows them, bottom first, in light and dark.
TEST(SurfaceCheckWindows, AnAlertOnScreenStandsApartFromTheSettingsWindowBelowIt) {
    qtTestApp();
    QApplication::setApplicationName("Tamsel");
    const auto chosen = sim::chooseScenario(nullptr);
    ASSERT_TRUE(chosen.scenario) << chosen.error;
    HeldQtMessages held;
    for (const auto scheme : {platform::ColorScheme::light, platform::ColorScheme::dark}) {
        SCOPED_TRACE(scheme == platform::ColorScheme::dark ? "dark" : "light");
        Program run(ProgramMac::Presentation::onScreen, std::nullopt, *chosen.scenario);
        OnScreen onScreen(run);
        auto& mac = run.mac.mac();
        mac.appearance.scheme = scheme;
        mac.appearance.motionReduced = true;
        auto& defaults = run.mac.platform().defaults->standard();
        defaults.set(AppCoordinator::onboardingCompletedKey, true);
        defaults.set(WhatsNewController::lastSeenVersionKey, appShortVersion(mac.processInfo));
        run.launch();
        run.mac.advance(1);
        AppCoordinator& coordinator = run.delegate.coordinator;
        coordinator.openSettings(SettingsTab::general);
        auto* settings = dynamic_cast<SettingsWindow*>(&coordinator.services().settingsWindow());
        ASSERT_TRUE(settings && settings->isVisible());
        ASSERT_FALSE(onScreen.screens().empty());
        sim::SimScreenView& screen = *onScreen.screens().front();

        std::vector<Finding> findings;
        bool looked = false;
        int turns = 0;
        QTimer user;
        user.setInterval(10);
        QObject::connect(&user, &QTimer::timeout, [&] {
            auto* box = dynamic_cast<host::AlertWindow*>(QApplication::activeModalWidget());
            // A few turns for the window server to catch up with the alert.
            if (!box || !box->isVisible() || ++turns < 5) return;
            ASSERT_TRUE(settings->geometry().contains(box->geometry())) << "the alert stands over the settings window";
            QImage picture = screen.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QPainter painter(&picture);
            for (QWidget* window : {static_cast<QWidget*>(settings), static_cast<QWidget*>(box)})
                painter.drawImage(window->geometry().topLeft() - screen.geometry().topLeft(), window->grab().toImage());
            painter.end();
            findings = edgeFindings("alert", box->grab().toImage(), box->geometry().topLeft() - screen.geometry().topLeft(),
                                    picture);
            looked = true;
            box->buttons().front()->click();
        });
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, [] {
            if (auto* box = dynamic_cast<host::AlertWindow*>(QApplication::activeModalWidget())) box->reject();
        });
        user.start();
        deadline.start(10'000);
        platform::Alert alert;
        alert.style = platform::AlertStyle::warning;
        alert.messageText = "Tamsel could not save “login-items.json”";
        alert.informativeText = "The disk is full.";
        run.mac.platform().alerts->runModal(alert);
        EXPECT_TRUE(looked) << "the alert never showed";
        for (const Finding& finding : findings) ADD_FAILURE() << finding.subject << " " << finding.kind << " " << finding.figure;
        run.delegate.applicationWillTerminate();
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, SurfaceCheck, testing::ValuesIn(looks), [](const testing::TestParamInfo<Look>& info) {
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
});

}  // namespace
}  // namespace tamsel::surfaces
