#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "app/program/Program.h"
#include "app/program/QtMainMenu.h"
#include "app/program/ScreenShot.h"
#include "app/onboarding/views/OnboardingWidgets.h"
#include "app/shell/StatusItemController.h"
#include "app/shell/support/LoginItem.h"
#include "app/tracking/AXHelpers.h"
#include "app/tray/DockControl.h"
#include "app/windows/WindowSwitcher.h"
#include "app/start/SearchController.h"
#include "app/start/StartMenuController.h"
#include "app/start/views/SearchPanels.h"
#include "app/start/views/SearchViews.h"
#include "app/start/views/StartMenuPanel.h"
#include "app/taskbar/TamselPanel.h"
#include "app/taskbar/TaskbarBarFactory.h"
#include "app/taskbar/DrawingPainter.h"
#include "app/taskbar/TaskbarHostingView.h"
#include "app/taskmanager/TaskManagerController.h"
#include "app/taskmanager/views/TaskManagerWindow.h"
#include "app/tray/CalendarPopup.h"
#include "app/tray/QuickSettingsPopup.h"
#include "app/tray/TrayStatus.h"
#include "app/tray/WeatherPopup.h"
#include "app/tray/views/CalendarPanel.h"
#include "app/tray/views/QuickSettingsPanel.h"
#include "app/tray/views/WeatherPanel.h"
#include "core/ResourceMeterText.h"
#include "platform/WindowShadow.h"
#include "platform/sim/view/ScreenPainter.h"
#include "platform/sim/view/SimScreenView.h"
#include "tests/platform/host/QtTestApp.h"
#include "tests/support/FileSizeLimit.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <set>

namespace tamsel {
namespace {

namespace fs = std::filesystem;

sim::Scenario builtin() { return *sim::Scenario::builtin().scenario; }

// The pictures' displays: a 400 × 300 main display and, with `left`, a 200 × 100 one left of it.
void resetDisplays(sim::SimMac& mac, bool left) {
    sim::SimDisplay main;
    main.id = 1;
    main.frame = Rect(0, 0, 400, 300);
    std::vector<sim::SimDisplay> displays{main};
    if (left) {
        sim::SimDisplay beside;
        beside.id = 2;
        beside.frame = Rect(-200, 0, 200, 100);
        displays.push_back(beside);
    }
    mac.desktop.reset(displays);
}

// A frameless panel filled with `colour`.
void fill(QWidget& panel, const QRect& frame, const QColor& colour) {
    panel.setGeometry(frame);
    panel.setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, colour);
    panel.setPalette(palette);
}

struct ProgramHome : ::testing::Test {
    fs::path root = fs::temp_directory_path() / ("tamsel-program-" + std::to_string(::getpid()));
    void TearDown() override { fs::remove_all(root); }
};

TEST_F(ProgramHome, SettingsAndPinsLastFromOneRunToTheNext) {
    {
        Program run(ProgramMac::Presentation::offScreen, root, builtin());
        auto& store = run.delegate.coordinator.store();
        TaskbarSettings settings = store.settings();
        settings.applyTheme(TaskbarTheme::windows7);
        settings.edge = TaskbarEdge::left;
        store.setSettings(settings);
        store.setPinned({PinnedApp{"com.apple.Notes", "/System/Applications/Notes.app", "Notes"}});
        // The system's own domains start from the scenario on every run.
        run.mac.platform().defaults->domain(platform::DefaultsDomain::global).set("AppleInterfaceStyle", "Dark");
    }
    EXPECT_TRUE(fs::exists(root / "Users/tester/Library/Preferences/org.tamsel.Tamsel.json"));

    Program again(ProgramMac::Presentation::offScreen, root, builtin());
    const auto& store = again.delegate.coordinator.store();
    EXPECT_EQ(store.settings().theme, TaskbarTheme::windows7);
    EXPECT_EQ(store.settings().edge, TaskbarEdge::left);
    ASSERT_EQ(store.pinned().size(), 1u);
    EXPECT_EQ(store.pinned()[0].bundleID, "com.apple.Notes");
    auto& defaults = *again.mac.platform().defaults;
    EXPECT_FALSE(defaults.domain(platform::DefaultsDomain::global).object("AppleInterfaceStyle"));
    EXPECT_EQ(&defaults.domain("org.tamsel.Tamsel"), &defaults.standard());
}

TEST_F(ProgramHome, WithoutAHomeNothingIsKept) {
    fs::path kept;
    {
        Program run(ProgramMac::Presentation::offScreen, std::nullopt, builtin());
        run.delegate.coordinator.store().setSafeModeForced(true);
        kept = run.mac.mac().files.hostPath("/Users/tester");
        EXPECT_TRUE(fs::exists(kept));
    }
    EXPECT_FALSE(fs::exists(kept));
}

// A folder of the simulated home that is a symbolic link to itself: the program starts, says
// on standard error what it cannot save (naming the simulated Mac's paths) and runs on.
TEST_F(ProgramHome, ALinkLoopInTheHomeIsAWarningNotACrash) {
    qtTestApp();
    const fs::path home = root / "Users/tester";
    struct Case {
        const char* what;
        fs::path loop;
    };
    const Case cases[] = {
        {"preferences", home / "Library/Preferences"},
        {"application support", home / "Library/Application Support/Tamsel"},
        {"the home itself", home},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root);
        fs::create_directories(c.loop.parent_path());
        fs::create_directory_symlink(c.loop.filename(), c.loop);
        testing::internal::CaptureStderr();
        {
            Program run(ProgramMac::Presentation::offScreen, root, builtin());
            run.launch();
            run.delegate.coordinator.store().setSafeModeForced(true);
            run.mac.advance(2);
            EXPECT_TRUE(run.delegate.coordinator.store().safeModeForced());
            run.delegate.applicationWillTerminate();
        }
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("Tamsel: "), std::string::npos) << said;
        EXPECT_NE(said.find("symbolic links"), std::string::npos) << said;
        EXPECT_EQ(said.find(root.string()), std::string::npos) << said;  // the simulated Mac's paths only
    }
}

TEST_F(ProgramHome, DiagnosticsWarningsGoToStandardErrorToo) {
    fs::create_directories(root / "Users/tester/Library/Preferences");
    std::ofstream(root / "Users/tester/Library/Preferences/org.tamsel.Tamsel.json") << "{\"dictionary\": {\"taskbar.pinned.v1\": {\"data\": \"WzE=\"}}}";
    testing::internal::CaptureStderr();
    {
        Program run(ProgramMac::Presentation::offScreen, root, builtin());
        run.delegate.coordinator.store().unpin("com.apple.finder");
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("Tamsel: warning: unreadable value of taskbar.pinned.v1 kept as taskbar.pinned.v1.unreadable"),
              std::string::npos)
        << said;
}

// One value of the preferences file that cannot be read (here a byte that is no UTF-8, as an
// editor or a damaged disk may leave it) costs that value only: the theme, the pins and the
// finished first run stay, the file is kept aside and standard error names the key dropped.
TEST_F(ProgramHome, ADamagedValueInThePreferencesFileCostsOnlyThatValue) {
    qtTestApp();
    const fs::path file = root / "Users/tester/Library/Preferences/org.tamsel.Tamsel.json";
    {
        Program run(ProgramMac::Presentation::offScreen, root, builtin());
        auto& store = run.delegate.coordinator.store();
        TaskbarSettings settings = store.settings();
        settings.applyTheme(TaskbarTheme::windows7);
        store.setSettings(settings);
        store.setPinned({PinnedApp{"com.apple.Notes", "/System/Applications/Notes.app", "Notes"}});
        run.mac.platform().defaults->standard().set(AppCoordinator::onboardingCompletedKey, true);
    }
    std::string text;
    {
        std::ifstream in(file, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string opening = "{\"dictionary\":{";
    ASSERT_EQ(text.rfind(opening, 0), 0u) << text;
    text.insert(opening.size(), "\"search.history.v1\":{\"string\":\"caf\xe9\"},");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;

    testing::internal::CaptureStderr();
    {
        Program again(ProgramMac::Presentation::offScreen, root, builtin());
        again.launch();
        again.mac.advance(1);
        const auto& store = again.delegate.coordinator.store();
        EXPECT_EQ(store.settings().theme, TaskbarTheme::windows7);
        ASSERT_EQ(store.pinned().size(), 1u);
        EXPECT_EQ(store.pinned()[0].bundleID, "com.apple.Notes");
        EXPECT_FALSE(again.delegate.coordinator.shellWindows().isOnboardingOpen()) << "no first run again";
        again.delegate.applicationWillTerminate();
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("Tamsel: warning: unreadable values of defaults \""), std::string::npos) << said;
    EXPECT_NE(said.find("\" dropped: search.history.v1; the file is kept as \""), std::string::npos) << said;
    EXPECT_TRUE(fs::exists(file.string() + ".unreadable"));
}

// "Open Tamsel at login" ticked in one run of the program is ticked in the next, and unticked
// stays unticked: the simulated system keeps its login items in its home folder.
TEST_F(ProgramHome, TheLoginItemLastsFromOneRunToTheNext) {
    qtTestApp();
    const auto run = [&](const std::function<void(Program&)>& act) {
        Program program(ProgramMac::Presentation::offScreen, root, builtin());
        program.launch();
        program.mac.advance(1);
        act(program);
        program.delegate.applicationWillTerminate();
    };
    const auto status = [](Program& program) { return program.mac.platform().loginItems->status(); };
    run([&](Program& program) {
        EXPECT_EQ(status(program), platform::LoginItemStatus::notRegistered);
        EXPECT_EQ(setLaunchAtLogin(*program.mac.platform().loginItems, program.diagnostics, true), std::nullopt);
    });
    EXPECT_TRUE(fs::exists(root / "Users/tester/Library/Application Support/com.apple.backgroundtaskmanagementagent/login-items.json"));
    run([&](Program& program) {
        EXPECT_EQ(status(program), platform::LoginItemStatus::enabled);
        EXPECT_EQ(setLaunchAtLogin(*program.mac.platform().loginItems, program.diagnostics, false), std::nullopt);
    });
    run([&](Program& program) { EXPECT_EQ(status(program), platform::LoginItemStatus::notRegistered); });
}

// A login item whose file cannot keep the change stays as the next run will find it: unticking
// fails with the cause, the user is told that nothing changed, and the next run still opens at
// login.
TEST_F(ProgramHome, ALoginItemChangeThatCannotBeSavedIsUndoneAndTold) {
    qtTestApp();
    const std::string folder = "/Users/tester/Library/Application Support/com.apple.backgroundtaskmanagementagent";
    const auto status = [](Program& program) { return program.mac.platform().loginItems->status(); };
    {
        Program program(ProgramMac::Presentation::offScreen, root, builtin());
        program.launch();
        program.mac.advance(1);
        auto& mac = program.mac.mac();
        ASSERT_EQ(setLaunchAtLogin(*program.mac.platform().loginItems, program.diagnostics, true), std::nullopt);
        mac.files.refuseWrites(folder);
        mac.alerts.answer(0);
        const auto error = setLaunchAtLogin(*program.mac.platform().loginItems, program.diagnostics, false);
        ASSERT_TRUE(error);
        EXPECT_EQ(status(program), platform::LoginItemStatus::enabled);
        program.mac.advance(0.1);
        ASSERT_EQ(mac.alerts.shown.size(), 1u);
        EXPECT_EQ(mac.alerts.shown[0].messageText, "Tamsel could not save “login-items.json”");
        EXPECT_EQ(mac.alerts.shown[0].informativeText, *error + "\n\nThe change was not made.");
        program.delegate.applicationWillTerminate();
    }
    Program next(ProgramMac::Presentation::offScreen, root, builtin());
    EXPECT_EQ(status(next), platform::LoginItemStatus::enabled);
}

// What the user is told of a file the disk refuses or cannot read (the failed-save alerts, the
// login item's error line, the diagnostics export's alert, the warnings) names the simulated
// Mac's paths as the Mac shows them, never the folder of this machine it lives in.
TEST_F(ProgramHome, WhatTheUserIsToldNamesTheSimulatedMacsPaths) {
    qtTestApp();
    const fs::path preferences = root / "Users/tester/Library/Preferences";
    fs::create_directories(preferences);
    std::ofstream(preferences / "org.tamsel.Tamsel.json") << R"({"dictionary": {"taskbar.pinned.v1": {"odd": 1}}})";
    Program program(ProgramMac::Presentation::offScreen, root, builtin());
    program.launch();
    program.mac.advance(1);
    auto& mac = program.mac.mac();
    ASSERT_TRUE(mac.files.createDirectory("~/Documents"));
    mac.panels.answerSave("~/Documents/Tamsel-diagnostics.txt");
    for (int i = 0; i < 3; ++i) mac.alerts.answer(0);
    std::optional<std::string> loginError;
    {
        test::FileSizeLimit full(10);
        program.delegate.coordinator.store().setSafeModeForced(true);
        loginError = setLaunchAtLogin(*program.mac.platform().loginItems, program.diagnostics, true);
        EXPECT_FALSE(program.diagnostics.exportReport([] { return std::vector<std::string>{}; }));
    }
    program.mac.advance(0.1);
    ASSERT_TRUE(loginError);
    std::vector<std::string> told{*loginError};
    for (const auto& alert : mac.alerts.shown) told.push_back(alert.messageText + "\n" + alert.informativeText);
    for (const auto& entry : program.diagnostics.log.entries) told.push_back(entry.message);
    const std::string all = [&] {
        std::string joined;
        for (const auto& text : told) joined += text + "\n";
        return joined;
    }();
    EXPECT_EQ(all.find(root.string()), std::string::npos) << all;
    for (const std::string shown :
         {"unreadable values of defaults \"~/Library/Preferences/org.tamsel.Tamsel.json\" dropped",
          "saved in the folder “~/Library/Preferences”: File too large.",
          "saved in the folder “~/Library/Application Support/com.apple.backgroundtaskmanagementagent”: File too large.",
          "The file “Tamsel-diagnostics.txt” couldn’t be saved in the folder “~/Documents”: File too large."})
        EXPECT_NE(all.find(shown), std::string::npos) << shown << "\nin:\n" << all;
    program.delegate.applicationWillTerminate();
}

// A login-items file that cannot be read is kept aside with a warning, and the program runs on
// without the login item.
TEST_F(ProgramHome, AnUnreadableLoginItemsFileIsKeptAsideWithAWarning) {
    const fs::path folder = root / "Users/tester/Library/Application Support/com.apple.backgroundtaskmanagementagent";
    fs::create_directories(folder);
    std::ofstream(folder / "login-items.json") << "{\"mainApps\": [\"org.tamsel.Tamsel\"";
    testing::internal::CaptureStderr();
    {
        Program run(ProgramMac::Presentation::offScreen, root, builtin());
        EXPECT_EQ(run.mac.platform().loginItems->status(), platform::LoginItemStatus::notRegistered);
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("Tamsel: unreadable login items \"~/Library/Application "
                        "Support/com.apple.backgroundtaskmanagementagent/login-items.json\" kept as \"~/Library/"
                        "Application Support/com.apple.backgroundtaskmanagementagent/login-items.json.unreadable\""),
              std::string::npos)
        << said;
    EXPECT_TRUE(fs::exists(folder / "login-items.json.unreadable"));
}

TEST(ProgramStart, RunsAsAnAccessoryApplicationOnTheScenario) {
    qtTestApp();
    Program run(ProgramMac::Presentation::offScreen, std::nullopt, builtin());
    auto& mac = run.mac.mac();
    EXPECT_EQ(mac.application.activationPolicy, platform::ActivationPolicy::accessory);
    EXPECT_EQ(mac.desktop.displays().size(), 2u);
    EXPECT_EQ(mac.desktop.frontmostPID(), 601);
    std::optional<MainMenu> menu;
    run.onMainMenu = [&](const MainMenu& m) { menu = m; };
    run.launch();
    run.mac.advance(1);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->menus.size(), 3u);
    run.delegate.applicationWillTerminate();
}

TEST(ScreenShot, PanelsAreCompositedAtTheirFramesOverTheDisplays) {
    qtTestApp();
    sim::SimMac mac;
    resetDisplays(mac, true);

    QWidget panel(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    fill(panel, {10, 250, 100, 40}, Qt::red);

    const QImage shot = shootScreen(mac.desktop, {&panel});
    ASSERT_EQ(shot.size(), QSize(600, 300));
    EXPECT_EQ(QColor(shot.pixel(200 + 50, 270)), QColor(Qt::red));
    EXPECT_EQ(QColor(shot.pixel(100, 200)), QColor(Qt::black));  // below the left display: no screen
    EXPECT_NE(QColor(shot.pixel(100, 50)), QColor(Qt::black));   // the left display's desktop
    EXPECT_NE(QColor(shot.pixel(200 + 300, 150)), QColor(Qt::red));
    EXPECT_FALSE(isBlank(shot));
}

// A panel shows on the display it covers most and nowhere else: not in the black where no
// display is (a bar slid off its display's edge), nor on the display beside its own.
TEST(ScreenShot, APanelIsDrawnWithinItsDisplayAlone) {
    qtTestApp();
    sim::SimMac mac;
    resetDisplays(mac, true);
    const QImage bare = shootScreen(mac.desktop, {});

    struct Case {
        const char* what;
        QRect frame;
        QPoint shown, hidden;  // on the screen's coordinates
    };
    const Case cases[] = {
        {"slid off the bottom of the left display", {-150, 80, 100, 40}, {-100, 90}, {-100, 110}},
        {"mostly on the main display", {-20, 10, 100, 40}, {30, 20}, {-10, 20}},
        {"mostly on the left display", {-90, 10, 100, 40}, {-50, 20}, {5, 20}},
    };
    for (const Case& c : cases) {
        QWidget panel(nullptr, Qt::Tool | Qt::FramelessWindowHint);
        fill(panel, c.frame, Qt::red);
        const QImage shot = shootScreen(mac.desktop, {&panel});
        const QPoint origin(200, 0);
        EXPECT_EQ(QColor(shot.pixel(c.shown + origin)), QColor(Qt::red)) << c.what;
        EXPECT_EQ(shot.pixel(c.hidden + origin), bare.pixel(c.hidden + origin)) << c.what;
    }
}

// A panel whose shadow is on gets the window server's shadow and hairline edge around it; one
// whose shadow is off gets nothing.
TEST(ScreenShot, APanelWhoseShadowIsOnHasTheWindowServersShadowAndEdge) {
    qtTestApp();
    sim::SimMac mac;
    resetDisplays(mac, false);
    const QImage bare = shootScreen(mac.desktop, {});
    for (const bool shadow : {true, false}) {
        QWidget panel(nullptr, Qt::Tool | Qt::FramelessWindowHint);
        panel.setGeometry(100, 100, 120, 60);
        panel.setAutoFillBackground(true);
        panel.setProperty(platform::windowHasShadowProperty, shadow);
        const QImage shot = shootScreen(mac.desktop, {&panel});
        const auto darker = [&](QPoint p) { return qGray(bare.pixel(p)) - qGray(shot.pixel(p)); };
        if (shadow) {
            EXPECT_GT(darker({160, 165}), 20) << "the shadow below it";
            EXPECT_GT(darker({160, 161}), darker({160, 175}));
            EXPECT_GT(darker({99, 130}), 20) << "the edge beside it";
        } else {
            EXPECT_EQ(darker({160, 165}), 0);
            EXPECT_EQ(darker({99, 130}), 0);
        }
        EXPECT_EQ(darker({160, 250}), 0) << "far below it";
    }
}

// A window of the program in its own frame gets the title bar the window server draws above it,
// in the window's appearance: dark over a dark window, light over a light one.
TEST(ScreenShot, ATitledWindowsBarTakesTheWindowsAppearance) {
    qtTestApp();
    sim::SimMac mac;
    resetDisplays(mac, false);
    for (const bool dark : {true, false}) {
        QWidget window(nullptr, Qt::Tool | Qt::FramelessWindowHint);
        window.setProperty(OnboardingWidgets::titledWindowProperty, true);
        fill(window, {100, 100, 200, 120}, dark ? QColor(30, 30, 30) : QColor(236, 236, 236));
        const QImage shot = shootScreen(mac.desktop, {&window});
        // Inside the title bar, clear of its lights and its (empty) title.
        const int bar = qGray(shot.pixel(280, 100 - static_cast<int>(sim::ScreenScene::titleBarHeight) / 2));
        if (dark)
            EXPECT_LT(bar, 80);
        else
            EXPECT_GT(bar, 200);
    }
}

// Overlapping panels are drawn as the window server stacks them, whatever order Qt keeps its
// top-level widgets in: a popup over the bar it opened from.
TEST(ScreenShot, PanelsComeBottomFirstByLevelThenByWhenTheyWereMade) {
    qtTestApp();
    sim::SimMac mac;
    std::vector<std::unique_ptr<TamselPanel>> made;
    for (const int level : {101, TamselPanel::floatingLevel, 101, 0}) {
        made.push_back(std::make_unique<TamselPanel>(mac.platform()));
        made.back()->level = level;
        made.back()->setGeometry(0, 0, 50, 50);
        made.back()->winId();  // its window exists from now
    }
    for (const int i : {2, 0, 3, 1}) made[i]->show();

    const std::vector<QWidget*> expected = {made[3].get(), made[1].get(), made[0].get(), made[2].get()};
    EXPECT_EQ(shownPanels(), expected);
    made[1]->hide();
    EXPECT_EQ(shownPanels(), (std::vector<QWidget*>{made[3].get(), made[0].get(), made[2].get()}));
}

// Displays spread as far as a scenario lets them would need tens of gigabytes on one image.
TEST(ScreenShot, APictureHoldsOnlyWhatOneImageCan) {
    struct Case {
        const char* what;
        std::vector<Rect> frames;
        std::optional<QSize> size;
    };
    const Case cases[] = {
        {"two side by side", {{0, 0, 1512, 982}, {1512, -458, 2560, 1440}}, QSize(4072, 1440)},
        {"the largest display", {{0, 0, 16384, 16384}}, QSize(16384, 16384)},
        {"fractions round up", {{0, 0, 100.5, 50.2}}, QSize(101, 51)},
        {"largest displays far apart", {{0, 0, 16384, 16384}, {31000, 31000, 16384, 16384}}, std::nullopt},
        {"a row longer than the painter reaches", {{0, 0, 16384, 200}, {16384, 0, 16384, 200}, {32768, 0, 200, 200}},
         std::nullopt},
        {"no display", {}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(pictureSize(c.frames), c.size) << c.what;
}

TEST(ScreenShot, BlankMeansNoPixelsOrOneColour) {
    QImage plain(8, 8, QImage::Format_RGB32);
    plain.fill(Qt::white);
    QImage dotted = plain;
    dotted.setPixel(7, 7, qRgb(254, 255, 255));
    EXPECT_TRUE(isBlank(QImage()));
    EXPECT_TRUE(isBlank(plain));
    EXPECT_FALSE(isBlank(dotted));
}

// One application has one colour: the Dock of the simulated Mac and the bar draw its tile alike.
TEST(ScreenShot, TheDockAndTheBarGiveAnApplicationTheSameColour) {
    qtTestApp();
    const std::string path = "/System/Applications/Notes.app";
    sim::ScreenScene scene;
    scene.display = 1;
    scene.frame = Rect(0, 0, 400, 300);
    scene.dock = Rect(0, 230, 400, 70);
    scene.dockApps = {{"Notes", path}};
    const QImage screen = sim::renderScene(scene);
    // The only tile: 48 points square, centred in the Dock.
    const QColor dockTile = screen.pixelColor(180, 265);

    QImage bar(48, 48, QImage::Format_ARGB32_Premultiplied);
    bar.fill(Qt::transparent);
    Drawing icon;
    icon.size = {48, 48};
    icon.items = {ImageItem{Rect(0, 0, 48, 48), platform::Image{platform::Image::Kind::fileIcon, path}, false,
                            Color::clear(), 1, 1}};
    {
        QPainter painter(&bar);
        DrawingPainter::paint(painter, icon, SymbolRegistry::shared());
    }
    EXPECT_EQ(bar.pixelColor(4, 24), dockTile);
}

TEST(ScreenShot, QtsNotesAreHeldUntilReleasedAndGoBackToQtAfter) {
    testing::internal::CaptureStderr();
    {
        HeldQtMessages held;
        qWarning("This plugin does not support raise()");
        EXPECT_EQ(held.messages().size(), 1u);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        testing::internal::CaptureStderr();
        held.release();
        EXPECT_NE(testing::internal::GetCapturedStderr().find("does not support raise()"), std::string::npos);
        EXPECT_TRUE(held.messages().empty());
        testing::internal::CaptureStderr();
    }
    qWarning("told");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("told"), std::string::npos);
}

TEST(MainMenuKeys, KeyEquivalentsBecomeQtShortcuts) {
    struct Case {
        const char* key;
        unsigned modifiers;
        const char* sequence;
    };
    using namespace platform::KeyModifier;
    const Case cases[] = {{",", command, "Ctrl+,"}, {"q", command, "Ctrl+Q"}, {"z", shift | command, "Ctrl+Shift+Z"},
                          {"", command, ""}};
    for (const auto& c : cases) {
        MainMenuItem item;
        item.keyEquivalent = c.key;
        item.modifiers = c.modifiers;
        EXPECT_EQ(keySequence(item).toString(QKeySequence::PortableText).toStdString(), c.sequence) << c.key;
    }
}

}  // namespace
}  // namespace tamsel

namespace tamsel {
namespace {

// The program on the built-in scenario, launched with the given settings and let run.
struct LaunchedProgram : ::testing::Test {
    Program run{ProgramMac::Presentation::offScreen, std::nullopt, builtin()};
    sim::SimDesktop& desktop = run.mac.mac().desktop;

    void launch(const std::function<void(TaskbarSettings&)>& change = {}) {
        qtTestApp();
        run.mac.mac().appearance.motionReduced = true;
        auto& store = run.delegate.coordinator.store();
        TaskbarSettings settings = store.settings();
        if (change) change(settings);
        store.setSettings(settings);
        run.launch();
        run.mac.advance(3);
    }
    void TearDown() override { run.delegate.applicationWillTerminate(); }

    TaskbarBar& mainBar() {
        const auto& bars = run.delegate.coordinator.bars().byDisplay();
        EXPECT_EQ(bars.size(), 1u);
        return dynamic_cast<TaskbarBar&>(*bars.begin()->second);
    }
    std::optional<TaskbarItem> itemNamed(const std::string& text) {
        for (const auto& item : mainBar().items())
            if (item.appName == text || item.title == text) return item;
        return std::nullopt;
    }
    // A left click at the centre of a part of the bar, as the pointer gives it to the bar.
    void clickAt(const HitTarget& target) {
        auto& controller = mainBar().controller();
        const Rect r = controller.model.frames.at(target);
        const QPointF at(r.midX(), r.midY());
        auto& view = controller.hostingView();
        for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, view.mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&view, &event);
        }
    }
    void click(const TaskbarItem& item) {
        clickAt(HitTarget::item(item.id));
        run.mac.advance(1);
    }
    // A click on one of the bar's own controls, with what it opens shown.
    void press(HitTarget::Kind kind) {
        clickAt(HitTarget::plain(kind));
        QApplication::processEvents();
    }
};

TEST_F(LaunchedProgram, TheBarStandsAtTheBottomOfTheMainDisplayWithTheApplicationsGroupedAndPinned) {
    run.delegate.coordinator.store().setPinned({PinnedApp{"com.apple.calculator", "/System/Applications/Calculator.app", "Calculator"}});
    launch();
    auto& bar = mainBar();
    // Above the Dock, across the whole primary display (bottom-left coordinates).
    const Rect frame = bar.barFrame();
    EXPECT_EQ(frame.minX(), 0);
    EXPECT_EQ(frame.width(), 1512);
    EXPECT_EQ(frame.minY(), 70);

    std::multiset<std::string> names;
    for (const auto& item : bar.items()) names.insert(item.appName);
    EXPECT_EQ(names, (std::multiset<std::string>{"Calculator", "Finder", "Safari", "Mail", "Notes", "Terminal", "Music",
                                                 "Messages"}));
    const auto calculator = itemNamed("Calculator");
    ASSERT_TRUE(calculator);
    EXPECT_TRUE(calculator->isPinned);
    EXPECT_FALSE(calculator->isRunning);
    EXPECT_TRUE(itemNamed("Safari")->isActive);
}

TEST_F(LaunchedProgram, AClickOnAButtonChangesTheSimulatedWindowAndTheBar) {
    launch();
    click(*itemNamed("Messages"));
    EXPECT_EQ(desktop.frontmostPID(), 733);
    EXPECT_TRUE(itemNamed("Messages")->isActive);
    EXPECT_FALSE(itemNamed("Safari")->isActive);
}

TEST_F(LaunchedProgram, AClickOnAMinimizedWindowsButtonBringsItBack) {
    launch([](TaskbarSettings& s) { s.applyTheme(TaskbarTheme::windowsXP); });
    const auto wikipedia = itemNamed("Wikipedia");
    ASSERT_TRUE(wikipedia);
    EXPECT_EQ(wikipedia->kind, TaskbarItem::Kind::window);
    click(*wikipedia);
    const auto window = desktop.windowTitled(601, "Wikipedia");
    EXPECT_FALSE(window->minimized);
    EXPECT_EQ(desktop.allWindows().front().title, "Wikipedia");
}

TEST_F(LaunchedProgram, AWindowZoomedIntoTheBarsBandIsFittedAboveIt) {
    launch();
    const auto messages = *desktop.windowTitled(733, "Messages");
    // The zoom button fills the visible frame, which the bar does not take from the Mac.
    desktop.zoom(messages.serial);
    ASSERT_EQ(desktop.window(messages.serial)->frame.maxY(), 982 - 70);
    run.mac.advance(2);
    const Rect bar = mainBar().barFrame();
    EXPECT_EQ(desktop.window(messages.serial)->frame.maxY(), 982 - bar.maxY());
}

// The bar's meter shows what the program's one meter samples of the simulated Mac: memory at
// once, the CPU with the second sample; switched off, the meter leaves the bar and forgets both.
// The label is read from the bar's last layout, so each sample must have redrawn the bar.
TEST_F(LaunchedProgram, TheBarsMeterShowsEachSampleOfTheSimulatedMac) {
    launch();
    auto meterLabel = [&] {
        const BarPart* part = mainBar().controller().hostingView().lastLayout().find(BarPart::Kind::resources);
        return part ? part->accessibilityLabel : std::string("no meter");
    };
    const auto& meter = run.factory.resourceMeter();
    auto& store = run.delegate.coordinator.store();
    auto switchMeter = [&](bool on) {
        auto settings = store.settings();
        settings.showResourceMeter = on;
        store.setSettings(settings);
        run.mac.advance(0.1);
    };
    EXPECT_EQ(meterLabel(), "no meter");

    switchMeter(true);
    ASSERT_TRUE(meter.memory());
    EXPECT_GT(*meter.memory(), 0);
    EXPECT_FALSE(meter.cpu());
    EXPECT_EQ(meterLabel(), "CPU \u2014, memory " + ResourceMeterText::percent(meter.memory()));

    run.mac.advance(ResourceMeter::interval);
    ASSERT_TRUE(meter.cpu());
    EXPECT_GT(*meter.cpu(), 0);
    EXPECT_EQ(meterLabel(), "CPU " + ResourceMeterText::percent(meter.cpu()) + ", memory " +
                                ResourceMeterText::percent(meter.memory()));

    switchMeter(false);
    EXPECT_FALSE(meter.isActive());
    EXPECT_FALSE(meter.cpu());
    EXPECT_FALSE(meter.memory());
    EXPECT_EQ(meterLabel(), "no meter");
}

// With the taskbar off the simulated menu bar shows the status item: the symbol alone while the
// meter is off, the meter's two texts once it samples. A click on it opens its menu, whose
// "Show the Taskbar" brings the bar back and takes the item away.
TEST_F(LaunchedProgram, WithTheTaskbarOffTheStatusItemStandsInForItUntilItIsShownAgain) {
    launch([](TaskbarSettings& s) { s.showTaskbar = false; });
    EXPECT_TRUE(run.delegate.coordinator.bars().byDisplay().empty());
    ASSERT_EQ(desktop.statusItems().size(), 1u);
    EXPECT_EQ(desktop.statusItems()[0].image.name, StatusItemController::symbolName);
    EXPECT_EQ(desktop.statusItems()[0].title, "");

    auto& store = run.delegate.coordinator.store();
    auto settings = store.settings();
    settings.showResourceMeter = true;
    store.setSettings(settings);
    run.mac.advance(ResourceMeter::interval + 0.1);
    const auto& meter = run.factory.resourceMeter();
    ASSERT_TRUE(meter.cpu());
    EXPECT_EQ(desktop.statusItems().at(0).title, ResourceMeterText::cpuAndMemory(meter.cpu(), meter.memory()));

    sim::SimMac& mac = run.mac.mac();
    mac.menus.choose({"Show the Taskbar"});
    const Rect item = *desktop.statusItems().at(0).frame;
    mac.events.click({item.midX(), item.midY()});
    run.mac.advance(0.5);
    ASSERT_EQ(mac.menus.shown.size(), 1u);
    EXPECT_TRUE(mac.menus.shown[0].menu.find({"Show desktop"}));
    EXPECT_TRUE(store.settings().showTaskbar);
    EXPECT_TRUE(desktop.statusItems().empty());
    EXPECT_EQ(run.delegate.coordinator.bars().byDisplay().size(), 1u);
}

// The bar's search control opens the search against the bar; in the box look the typing goes to
// the field over the bar's box, and Return opens the first row through the window actions.
TEST_F(LaunchedProgram, TheSearchOpensFromTheBarLaunchesWhatIsTypedAndGoesWhenAnotherApplicationComesForward) {
    run.mac.mac().workspace.record();
    launch();
    auto& popups = run.delegate.coordinator.popups();
    const TraySources& tray = run.factory.tray();
    press(HitTarget::Kind::search);
    ASSERT_TRUE(popups.search().isVisible());
    EXPECT_TRUE(tray.searchIsActive()) << "the bar's box hides its placeholder";
    auto& panels = dynamic_cast<SearchPanels&>(dynamic_cast<SearchController&>(popups.search()).surface());
    ASSERT_TRUE(panels.isInputVisible());
    EXPECT_TRUE(panels.inputPanel().isKeyWindow());
    const auto requestsBefore = run.mac.mac().workspace.requests().size();

    // The field takes the keyboard on the next turn of the main loop; the keys go where Qt's
    // focus is, as typed keys do.
    run.mac.advance(0.01);
    QApplication::processEvents();
    StartSearchField& field = panels.boxField()->field();
    ASSERT_EQ(QApplication::focusWidget(), &field);
    for (const char* letter : {"s", "a", "f"}) {
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, letter);
        QApplication::sendEvent(QApplication::focusWidget(), &typed);
    }
    EXPECT_EQ(field.text(), "saf");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &enter);
    run.mac.advance(1);
    EXPECT_FALSE(popups.search().isVisible());
    EXPECT_FALSE(tray.searchIsActive());
    const auto requests = run.mac.mac().workspace.requests();
    ASSERT_EQ(requests.size(), requestsBefore + 1);
    EXPECT_EQ(requests.back().application, "/Applications/Safari.app");

    // Another application coming forward closes it, and a click on the control right after
    // does not bring it back.
    run.mac.advance(1);
    press(HitTarget::Kind::search);
    ASSERT_TRUE(popups.search().isVisible());
    desktop.activate(733);
    run.mac.advance(0.01);
    EXPECT_FALSE(popups.search().isVisible());
    run.mac.advance(0.1);
    press(HitTarget::Kind::search);
    EXPECT_FALSE(popups.search().isVisible());
}

// The bare field over the bar's box paints the box it lies on under what is typed: its window
// shows no clear pixel, which an X server without a compositing manager would show black, and
// looks as the bar does there.
TEST_F(LaunchedProgram, TheFieldOverTheBarsBoxPaintsTheBoxUnderWhatIsTyped) {
    launch();
    press(HitTarget::Kind::search);
    auto& panels = dynamic_cast<SearchPanels&>(dynamic_cast<SearchController&>(run.delegate.coordinator.popups().search()).surface());
    ASSERT_TRUE(panels.isInputVisible());
    run.mac.advance(0.01);
    QApplication::processEvents();
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, "saf");
    QApplication::sendEvent(&panels.boxField()->field(), &typed);
    ASSERT_EQ(panels.boxField()->field().text(), "saf");
    TamselPanel& input = panels.inputPanel();
    TamselPanel& bar = mainBar().controller().panel();
    ASSERT_TRUE(bar.geometry().contains(input.geometry()));
    const QImage field = input.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage under =
        bar.grab(QRect(input.geometry().topLeft() - bar.geometry().topLeft(), input.size())).toImage().convertToFormat(
            QImage::Format_ARGB32);
    ASSERT_EQ(field.size(), under.size());
    int clear = 0, asTheBar = 0;
    for (int y = 0; y < field.height(); ++y)
        for (int x = 0; x < field.width(); ++x) {
            clear += qAlpha(field.pixel(x, y)) < 255;
            asTheBar += field.pixel(x, y) == under.pixel(x, y);
        }
    EXPECT_EQ(clear, 0);
    EXPECT_GT(asTheBar, field.width() * field.height() * 3 / 4);
    EXPECT_LT(asTheBar, field.width() * field.height()) << "what is typed shows";
}

// The search icon's look types into the results panel's own field, which is key and takes the
// keyboard each time the search opens, and goes when another application comes forward.
TEST_F(LaunchedProgram, TheSearchInItsOwnPanelTakesTheKeyboardEachTimeItOpens) {
    launch([](TaskbarSettings& s) { s.searchStyle = SearchStyle::icon; });
    auto& popups = run.delegate.coordinator.popups();
    auto& panels = dynamic_cast<SearchPanels&>(dynamic_cast<SearchController&>(popups.search()).surface());
    for (const char* opening : {"first", "second"}) {
        press(HitTarget::Kind::search);
        ASSERT_TRUE(popups.search().isVisible()) << opening;
        EXPECT_FALSE(panels.isInputVisible());
        run.mac.advance(0.01);
        QApplication::processEvents();
        EXPECT_TRUE(panels.resultsPanel().isKeyWindow()) << opening;
        ASSERT_TRUE(panels.root() && panels.root()->field());
        EXPECT_EQ(QApplication::focusWidget(), panels.root()->field()) << opening;
        desktop.activate(733);
        run.mac.advance(0.01);
        EXPECT_FALSE(popups.search().isVisible()) << opening << ": another application came forward";
        // This program comes forward again, so that the other one can come forward once more.
        desktop.activate(desktop.programPID());
        run.mac.advance(1);
    }
}

// The simulated weather service's attribution names its marks, which the simulated Mac's web
// serves: the popup shows the picture once it came.
TEST_F(LaunchedProgram, TheWeatherPopupShowsTheServicesMarkOnceItsPictureCame) {
    launch([](TaskbarSettings& s) {
        s.weatherEnabled = true;
        s.weatherPlace = WeatherPlace{"Seoul", 37.566, 126.978};
    });
    run.mac.advance(1);
    press(HitTarget::Kind::weather);
    auto& popup = dynamic_cast<WeatherPopup&>(run.delegate.coordinator.popups().weather());
    ASSERT_TRUE(popup.isVisible());
    WeatherPanelView& view = *dynamic_cast<WeatherPanel&>(popup.surface()).view();
    EXPECT_TRUE(view.lastLayout().content.itemsOf<ImageItem>().empty()) << "its text while it loads";
    run.mac.advance(1);
    const auto marks = view.lastLayout().content.itemsOf<ImageItem>();
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].frame.height(), WeatherPanelRoot::markHeight);
}

// The Start button opens the menu against the bar with the typing in its own field; Return
// launches the first row through the window actions, which record the launch, and the model's
// requests reach the store and the file viewer through the coordinator.
TEST_F(LaunchedProgram, TheStartButtonOpensTheMenuWhoseRequestsTheCoordinatorCarriesOut) {
    run.mac.mac().workspace.record();
    launch([](TaskbarSettings& s) { s.alignment = TaskbarAlignment::leading; });
    auto& coordinator = run.delegate.coordinator;
    auto& popups = coordinator.popups();
    press(HitTarget::Kind::start);
    ASSERT_TRUE(popups.startMenu().isVisible());
    auto& menu = dynamic_cast<StartMenuController&>(popups.startMenu());
    auto& panel = dynamic_cast<StartMenuPanel&>(menu.surface());
    const auto start = mainBar().screenFrame(HitTarget::plain(HitTarget::Kind::start));
    ASSERT_TRUE(start);
    // The button's left edge, kept 6 pt inside the screen.
    EXPECT_EQ(panel.panel().frame().minX(), std::max(start->minX(), mainBar().display().screen.visibleFrame.minX() + 6));
    EXPECT_EQ(panel.panel().frame().minY(), mainBar().panelFrame().maxY() + 8);
    EXPECT_TRUE(panel.panel().isKeyWindow());

    run.mac.advance(0.01);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), panel.root().field());
    for (const char* letter : {"c", "a", "l"}) {
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, letter);
        QApplication::sendEvent(QApplication::focusWidget(), &typed);
    }
    EXPECT_EQ(menu.model().query(), "cal");
    // Down to Calendar among the rows.
    const auto rows = menu.model().search().visibleRows();
    const auto calendarRow = std::find_if(rows.begin(), rows.end(), [](const SearchResult& r) { return r.title == "Calendar"; });
    ASSERT_NE(calendarRow, rows.end());
    for (auto i = rows.begin(); i != calendarRow; ++i) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &down);
    }
    const auto requestsBefore = run.mac.mac().workspace.requests().size();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &enter);
    run.mac.advance(1);
    EXPECT_FALSE(popups.startMenu().isVisible());
    auto requests = run.mac.mac().workspace.requests();
    ASSERT_EQ(requests.size(), requestsBefore + 1);
    EXPECT_EQ(requests.back().application, "/System/Applications/Calendar.app");
    ASSERT_FALSE(coordinator.store().recentApps().empty());
    EXPECT_EQ(coordinator.store().recentApps().front(), "com.apple.iCal");

    // Pinning keeps the menu open; revealing and opening the settings close it first.
    press(HitTarget::Kind::start);
    ASSERT_TRUE(menu.isVisible());
    const AppEntry calendar{"/System/Applications/Calendar.app", "com.apple.iCal", "Calendar", "Calendar"};
    const auto pinsBefore = run.diagnostics.eventCounts()["orrin_pinned_app"];
    menu.model().onPinToTaskbar(calendar);
    menu.model().onPinToTaskbar(calendar);
    menu.model().onPinToTaskbar(AppEntry{"/Applications/Loose.app", std::nullopt, "Loose", "Loose"});
    EXPECT_TRUE(menu.isVisible());
    EXPECT_TRUE(coordinator.store().isPinned(std::string_view("com.apple.iCal")));
    EXPECT_EQ(run.diagnostics.eventCounts()["orrin_pinned_app"], pinsBefore + 1) << "pinned once, the rest ignored";
    menu.model().onRevealInFinder(calendar);
    EXPECT_FALSE(menu.isVisible());
    requests = run.mac.mac().workspace.requests();
    EXPECT_EQ(requests.back().kind, sim::SimWorkspace::Request::Kind::reveal);
    EXPECT_EQ(requests.back().urls, std::vector<std::string>{"/System/Applications/Calendar.app"});
}

// A tile's application menu pins to the taskbar with the menu left open, and Show in Finder
// closes it and selects the bundle in the file viewer.
TEST_F(LaunchedProgram, TheStartTilesMenuPinsToTheBarAndShowsTheBundleInTheFileViewer) {
    run.mac.mac().workspace.record();
    launch();
    auto& coordinator = run.delegate.coordinator;
    coordinator.store().setStartPins({PinnedApp{"com.apple.calculator", "/System/Applications/Calculator.app", "Calculator"}});
    press(HitTarget::Kind::start);
    auto& menu = dynamic_cast<StartMenuController&>(coordinator.popups().startMenu());
    auto& page = *dynamic_cast<StartMenuPanel&>(menu.surface()).root().page();
    ASSERT_EQ(page.lists().pinned.size(), 1u);
    const auto tile = std::find_if(page.layout().items.begin(), page.layout().items.end(),
                                   [](const StartPageLayout::PageItem& item) { return item.entry.has_value(); });
    ASSERT_NE(tile, page.layout().items.end());
    const QPointF at(tile->frame.midX(), tile->frame.midY());
    auto rightClick = [&] {
        QMouseEvent event(QEvent::MouseButtonPress, at, page.widget()->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        QApplication::sendEvent(page.widget(), &event);
    };

    EXPECT_FALSE(itemNamed("Calculator"));
    run.mac.mac().menus.choose({"Pin to taskbar"});
    rightClick();
    run.mac.advance(1);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_TRUE(itemNamed("Calculator")) << "the bar's new button";

    run.mac.mac().menus.choose({"Show in Finder"});
    rightClick();
    EXPECT_FALSE(menu.isVisible());
    const auto requests = run.mac.mac().workspace.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().kind, sim::SimWorkspace::Request::Kind::reveal);
    EXPECT_EQ(requests.back().urls, std::vector<std::string>{"/System/Applications/Calculator.app"});
}

// The footer's power menu closes the Start menu before it acts: Sleep runs pmset, Lock Screen
// posts Control-Command-Q at the HID tap, neither asks; Restart… asks and Cancel sends nothing.
TEST_F(LaunchedProgram, TheStartFootersPowerEntriesActOnceTheMenuIsGone) {
    auto& mac = run.mac.mac();
    mac.record();
    launch();
    auto& menu = dynamic_cast<StartMenuController&>(run.delegate.coordinator.popups().startMenu());
    auto& root = dynamic_cast<StartMenuPanel&>(menu.surface()).root();
    const auto choose = [&](const char* title) {
        run.mac.advance(1);
        press(HitTarget::Kind::start);
        ASSERT_TRUE(menu.isVisible());
        // The windows11 footer: the settings button, then the power menu.
        mac.menus.script([&, title](const platform::Menu& shown) {
            EXPECT_TRUE(menu.isVisible()) << "the menu is open while the power menu is";
            return shown.find({title});
        });
        root.clickChromeButton(1);
        EXPECT_FALSE(menu.isVisible());
        run.mac.advance(0.5);
    };

    const auto launchesBefore = mac.processes.launches.size();
    choose("Sleep");
    ASSERT_EQ(mac.processes.launches.size(), launchesBefore + 1);
    EXPECT_EQ(mac.processes.launches.back().executable, "/usr/bin/pmset");
    EXPECT_EQ(mac.processes.launches.back().arguments, std::vector<std::string>{"sleepnow"});

    const auto postedBefore = mac.events.posted().size();
    choose("Lock Screen");
    const auto posted = mac.events.posted();
    ASSERT_EQ(posted.size(), postedBefore + 2);
    for (size_t i = postedBefore; i < posted.size(); ++i) {
        EXPECT_EQ(posted[i].location, platform::EventTapLocation::hid);
        EXPECT_EQ(posted[i].event.keyCode, 12);
        EXPECT_EQ(posted[i].event.flags, 0x140000u);
    }
    EXPECT_TRUE(mac.alerts.shown.empty());

    mac.alerts.answer(1);  // Cancel
    choose("Restart…");
    EXPECT_EQ(mac.alerts.shown.size(), 1u);
    EXPECT_TRUE(mac.appleEvents.sent.empty());
}

// The tray shows the scenario's input source, network, volume and battery; its quick-settings
// button opens the popup over it, whose links close it and open their panes, and a click into
// another application closes it.
TEST_F(LaunchedProgram, TheQuickSettingsPopupStandsOverItsButtonAndGoesWithAClickElsewhere) {
    run.mac.mac().workspace.record();
    launch();
    const TraySources& tray = run.factory.tray();
    EXPECT_EQ(tray.inputMark(), "\uAC00");
    EXPECT_EQ(tray.network(), TrayNetworkState::wifi(2));
    EXPECT_EQ(tray.helpText(), "Wi-Fi, Volume 38%, 80% \u00B7 Charging");
    auto& popups = run.delegate.coordinator.popups();
    auto& controller = mainBar().controller();

    // The input-source mark selects the next source.
    press(HitTarget::Kind::inputSource);
    run.mac.advance(0.1);
    EXPECT_EQ(tray.inputMark(), "A");
    EXPECT_EQ(run.mac.mac().inputSources.selections, std::vector<std::string>{"com.apple.keylayout.ABC"});

    press(HitTarget::Kind::quickSettings);
    ASSERT_TRUE(popups.quickSettings().isVisible());
    auto& popup = dynamic_cast<QuickSettingsPopup&>(popups.quickSettings());
    auto& panel = dynamic_cast<QuickSettingsPanel&>(popup.surface());
    EXPECT_TRUE(panel.panel().isKeyWindow());
    const auto button = controller.screenFrame(HitTarget::plain(HitTarget::Kind::quickSettings));
    ASSERT_TRUE(button);
    EXPECT_DOUBLE_EQ(panel.panel().frame().maxX(), button->maxX());
    EXPECT_DOUBLE_EQ(panel.panel().frame().minY(), mainBar().panelFrame().maxY() + 8);

    // A click into another simulated application closes it, and a press right after does not
    // bring it back.
    const int32_t self = run.mac.mac().processInfo.processIdentifier();
    std::optional<sim::SimWindow> elsewhere;
    for (const sim::SimWindow& w : desktop.allWindows())
        if (w.pid != self && w.layer == 0 && desktop.isOnScreen(w)) {
            elsewhere = w;
            break;
        }
    ASSERT_TRUE(elsewhere);
    run.mac.mac().events.click({elsewhere->frame.midX(), elsewhere->frame.midY()}, elsewhere->pid);
    run.mac.advance(0.01);
    EXPECT_FALSE(popups.quickSettings().isVisible());
    run.mac.advance(0.1);
    press(HitTarget::Kind::quickSettings);
    EXPECT_FALSE(popups.quickSettings().isVisible());

    // A press opens it, a second closes it, a third right after does not open it.
    run.mac.advance(0.5);
    press(HitTarget::Kind::quickSettings);
    EXPECT_TRUE(popups.quickSettings().isVisible());
    run.mac.advance(0.5);
    press(HitTarget::Kind::quickSettings);
    EXPECT_FALSE(popups.quickSettings().isVisible());
    run.mac.advance(0.1);
    press(HitTarget::Kind::quickSettings);
    EXPECT_FALSE(popups.quickSettings().isVisible());

    // "Network Settings…" closes it and opens the pane.
    run.mac.advance(0.5);
    press(HitTarget::Kind::quickSettings);
    ASSERT_TRUE(popups.quickSettings().isVisible());
    QuickSettingsRoot& root = *panel.root();
    const auto network = root.layout().links.front();
    ASSERT_EQ(network.title, "Network Settings\u2026");
    root.pressAt({network.frame.midX(), network.frame.midY()});
    root.releaseAt({network.frame.midX(), network.frame.midY()});
    EXPECT_FALSE(popups.quickSettings().isVisible());
    const auto requests = run.mac.mac().workspace.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().urls, std::vector<std::string>{"x-apple.systempreferences:com.apple.preference.network"});
}

// The clock opens the calendar against itself; a press on the calendar keeps it, one in another
// application closes it. Its "Notifications" presses the scenario's Control Center clock.
TEST_F(LaunchedProgram, TheClockOpensTheCalendarWhichAClickElsewhereCloses) {
    launch();
    auto& popups = run.delegate.coordinator.popups();
    press(HitTarget::Kind::clock);
    ASSERT_TRUE(popups.calendar().isVisible());
    auto& popup = dynamic_cast<CalendarPopup&>(popups.calendar());
    auto& panel = dynamic_cast<CalendarPanel&>(popup.surface());
    const auto clock = mainBar().controller().screenFrame(HitTarget::plain(HitTarget::Kind::clock));
    ASSERT_TRUE(clock);
    EXPECT_DOUBLE_EQ(panel.panel().frame().maxX(), std::min(clock->maxX(), 1512.0 - 6));
    EXPECT_DOUBLE_EQ(panel.panel().frame().minY(), mainBar().panelFrame().maxY() + 8);
    EXPECT_FALSE(panel.panel().allowsKey());

    const int32_t self = run.mac.mac().processInfo.processIdentifier();
    const Rect shown = panel.panel().frame();
    run.mac.mac().events.click({shown.midX(), 982 - shown.midY()}, self);
    run.mac.advance(0.01);
    EXPECT_TRUE(popups.calendar().isVisible());
    popup.showNotifications();
    EXPECT_EQ(run.mac.mac().beeper.beeps, 0);

    const auto safari = *desktop.windowTitled(601, "Apple");
    run.mac.mac().events.click({safari.frame.midX(), safari.frame.midY()}, safari.pid);
    run.mac.advance(0.01);
    EXPECT_FALSE(popups.calendar().isVisible());
}

// Mail's tile in the scenario carries "3": the bar's Mail button shows it, and a new label
// reaches it with the next read of the Dock.
TEST_F(LaunchedProgram, MailsButtonShowsTheBadgeOfItsDockTile) {
    launch();
    auto badgeOf = [&](const std::string& name) -> std::optional<std::string> {
        const auto item = itemNamed(name);
        if (!item) return std::nullopt;
        const BarPart* part = mainBar().controller().hostingView().lastLayout().find(HitTarget::item(item->id));
        const auto* button = part ? std::get_if<TaskbarButtonView>(&part->view) : nullptr;
        return button ? button->badgeText() : std::nullopt;
    };
    EXPECT_EQ(badgeOf("Mail"), "3");
    EXPECT_EQ(badgeOf("Safari"), std::nullopt);
    desktop.setDockBadge(640, "1234");
    run.mac.advance(3);
    EXPECT_EQ(badgeOf("Mail"), "\u2022\u2022\u2022");
}

// A bar that hides itself keeps no band: a window may reach under it.
TEST_F(LaunchedProgram, AWindowZoomedUnderAnAutoHidingBarKeepsItsFrame) {
    launch([](TaskbarSettings& s) { s.autoHide = true; });
    const auto messages = *desktop.windowTitled(733, "Messages");
    desktop.zoom(messages.serial);
    run.mac.advance(2);
    EXPECT_EQ(desktop.window(messages.serial)->frame.maxY(), 982 - 70);
}

TEST_F(LaunchedProgram, AltTabOnTheSimulatedScreenSwitchesToTheWindowUsedBefore) {
    launch();
    sim::SimScreenView screen(desktop, run.mac.mac().events, desktop.displays().front().id);
    auto key = [&](QEvent::Type type, int code, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(type, code, modifiers);
        QApplication::sendEvent(&screen, &event);
        run.mac.advance(0.05);
    };
    const auto items = run.delegate.coordinator.switcherItems().switcherItems();
    ASSERT_GE(items.size(), 2u);
    key(QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier);
    key(QEvent::KeyPress, Qt::Key_Tab, Qt::AltModifier);
    key(QEvent::KeyRelease, Qt::Key_Tab, Qt::AltModifier);
    key(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
    run.mac.advance(1);
    const auto front = desktop.allWindows().front();
    EXPECT_EQ(windowKey(front.pid, run.mac.mac().accessibility.windowElement(front.serial)), items[1].id);
    EXPECT_TRUE(run.delegate.coordinator.services().switcher().isEnabled);
}

// Windows laid exactly under the front one, one of its own application and one of another:
// the switcher shows each with its own picture, as a capture of it alone shows it.
TEST_F(LaunchedProgram, TheSwitcherShowsACoveredWindowOfTheSameFrameWithItsOwnPicture) {
    launch();
    auto& mac = run.mac.mac();
    const auto items = run.delegate.coordinator.switcherItems().switcherItems();
    const auto serialOf = [&](const std::string& id) -> std::optional<uint64_t> {
        for (const auto& w : desktop.allWindows())
            if (windowKey(w.pid, mac.accessibility.windowElement(w.serial)) == id) return w.serial;
        return std::nullopt;
    };
    ASSERT_FALSE(items.empty());
    const auto front = serialOf(items[0].id);
    ASSERT_TRUE(front);
    // Among the switcher's first row, which it shows with pictures.
    std::optional<uint64_t> sameApp, otherApp;
    for (size_t i = 1; i < std::min<size_t>(items.size(), 5); ++i) {
        if (items[i].minimized) continue;
        auto& slot = items[i].pid == items[0].pid ? sameApp : otherApp;
        if (!slot) slot = serialOf(items[i].id);
    }
    ASSERT_TRUE(sameApp && otherApp);
    const Rect frame = desktop.window(*front)->frame;
    for (const uint64_t covered : {*sameApp, *otherApp}) {
        desktop.moveWindow(covered, frame.origin);
        desktop.resizeWindow(covered, frame.size);
    }
    desktop.raise(*front);
    run.mac.advance(1);
    ASSERT_EQ(desktop.allWindows().front().serial, *front);

    auto& events = mac.events;
    const auto option = platform::EventFlag::option | platform::EventFlag::deviceLeftOption;
    platform::Event down;
    down.type = platform::EventType::flagsChanged;
    down.keyCode = 58;
    down.flags = option;
    events.inject(down);
    events.inject(platform::Event::keyboard(48, true, option));
    run.mac.advance(1.5);
    auto* switcher = dynamic_cast<WindowSwitcher*>(&run.delegate.coordinator.services().switcher());
    ASSERT_TRUE(switcher && switcher->isActive());
    const auto& thumbnails = switcher->model().thumbnails;
    for (const uint64_t serial : {*front, *sameApp, *otherApp}) {
        const sim::SimWindow window = *desktop.window(serial);
        SCOPED_TRACE(window.title);
        const auto id = windowKey(window.pid, mac.accessibility.windowElement(serial));
        ASSERT_TRUE(thumbnails.contains(id));
        const platform::CapturedImage& shown = *thumbnails.at(id).bitmap;
        EXPECT_EQ(shown, sim::capturedWindow(desktop, window, shown.width, shown.height));
    }
    events.inject(platform::Event::keyboard(48, false, option));
    down.flags = 0;
    events.inject(down);
    run.mac.advance(0.5);
}

// With folders that refuse writes, a saved workspace and a changed setting stay in memory, and
// the user is told once for each file, naming it and the cause; each failure is logged.
TEST_F(LaunchedProgram, SavesThatFailAreToldOncePerFileWhileTheChangesStay) {
    launch();
    auto& mac = run.mac.mac();
    mac.alerts.onUnexpected = [](const std::string& what) { ADD_FAILURE() << "unexpected " << what; };
    const std::string support = "/Users/tester/Library/Application Support/Tamsel";
    mac.files.refuseWrites(support);
    mac.files.refuseWrites("/Users/tester/Library/Preferences");
    auto& coordinator = run.delegate.coordinator;
    auto titles = [&] {
        std::vector<std::string> shown;
        for (const auto& alert : mac.alerts.shown) shown.push_back(alert.messageText);
        return shown;
    };

    mac.alerts.answer(0, false, "Desk");
    mac.alerts.answer(0);
    coordinator.arrangement().saveWorkspaceDialog();
    run.mac.advance(0.1);
    mac.alerts.answer(0, false, "Desk 2");
    coordinator.arrangement().saveWorkspaceDialog();
    run.mac.advance(0.1);
    const auto& snapshots = coordinator.services().workspaces().snapshots.get();
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_EQ(snapshots[1].name, "Desk 2");
    EXPECT_FALSE(mac.files.exists(support + "/workspaces.json"));

    mac.alerts.answer(0);
    auto& store = coordinator.store();
    TaskbarSettings settings = store.settings();
    settings.autoHide = true;
    store.setSettings(settings);
    settings.autoHide = false;
    store.setSettings(settings);
    run.mac.advance(0.1);

    EXPECT_EQ(titles(), (std::vector<std::string>{"Save current windows as a workspace",
                                                  "Tamsel could not save “workspaces.json”",
                                                  "Save current windows as a workspace",
                                                  "Tamsel could not save “org.tamsel.Tamsel.json”"}));
    EXPECT_NE(mac.alerts.shown[1].informativeText.find("workspaces.json"), std::string::npos)
        << mac.alerts.shown[1].informativeText;
    EXPECT_EQ(mac.alerts.pendingScripts(), 0u);
    size_t logged = 0;
    for (const auto& entry : run.diagnostics.log.entries)
        if (entry.message.starts_with("could not save workspaces.json: ")) ++logged;
    EXPECT_EQ(logged, 2u);
}

TEST_F(LaunchedProgram, TheTaskManagerShortcutOpensTheWindowWhichSamplesUntilItCloses) {
    launch();
    run.delegate.coordinator.hotkeys().performHotkey(HotkeyAction::taskManager);
    auto* controller = dynamic_cast<TaskManagerController*>(&run.delegate.coordinator.services().taskManager());
    ASSERT_TRUE(controller);
    auto* window = dynamic_cast<TaskManagerWindow*>(controller->window());
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->frame().size, (Size{760, 520}));
    run.mac.advance(TaskManagerModel::interval + 0.1);
    EXPECT_EQ(controller->model().cpuHistory().values().size(), 1u);  // two samples, one rate

    window->close();
    run.mac.advance(0.1);
    EXPECT_FALSE(controller->window());
    EXPECT_FALSE(controller->model().isSampling());
}

}  // namespace
}  // namespace tamsel

namespace tamsel {
namespace {

struct QuittingProgram : LaunchedProgram {};

TEST_F(QuittingProgram, QuitAfterADockChangeAsksToPutItBackAndTheDockComesBack) {
    MainMenu menu;
    run.onMainMenu = [&menu](const MainMenu& installed) { menu = installed; };
    launch();
    auto* dock = dynamic_cast<DockControl*>(&run.delegate.coordinator.services().dock());
    ASSERT_TRUE(dock);
    const auto pid = desktop.dockPID();
    DockManager::dockSetChoice(dock->dock(), DockChoice::autoHide);
    run.mac.advance(1);
    EXPECT_TRUE(desktop.dock().autohide);
    EXPECT_NE(desktop.dockPID(), pid);

    // Command-Q, Ctrl+Q on this machine.
    auto& mac = run.mac.mac();
    mac.alerts.answer(0);  // Put Back
    const MainMenuItem* quit = nullptr;
    for (const auto& entry : menu.menus)
        for (const auto& item : entry.items)
            if (item.keyEquivalent == "q") quit = &item;
    ASSERT_TRUE(quit && quit->handler);
    quit->handler();
    ASSERT_EQ(mac.alerts.shown.size(), 1u);
    EXPECT_EQ(mac.alerts.shown[0].messageText, "Put the Dock and menu bar back the way they were?");
    EXPECT_EQ(mac.application.terminateRequests, 1);
    run.mac.advance(1);
    EXPECT_FALSE(desktop.dock().autohide);
}

}  // namespace
}  // namespace tamsel
