/*
 * Times opening and painting the Start menu in two looks, and separately the splitting of a sorted
 * list into letter sections. For the menu, runFirstPaint installs applications, lets the catalogue
 * settle, wires the controller to a real panel, and applies the theme and the caller's fill before
 * the first opening. An iteration then prepares, presents and renders, and hides the menu with the
 * clock stopped. The letter benchmark needs neither a simulated Mac nor Qt's application object.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/SettingsStore.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "app/shell/support/IconCache.h"
#include "app/start/LetterSections.h"
#include "app/start/SearchModel.h"
#include "app/start/StartMenuController.h"
#include "app/tracking/AppCatalog.h"
#include "platform/sim/SimMac.h"

#include "bench/AppNames.h"

#include "app/start/views/StartMenuPanel.h"

#include <QApplication>
#include <QImage>

namespace {

using namespace tamsel;

// Creates the single application object on first use and never deletes it. The offscreen platform
// is chosen beforehand, and only if the environment names none. The static arguments stay alive
// for as long as Qt refers to them.
QApplication& startBenchApp() {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "bench_start_menu";
    static char* argv[] = {name, nullptr};
    static auto* app = new QApplication(argc, argv);
    return *app;
}

// `count` installed applications named as a catalogue names them, "com.bench.app<i>".
std::vector<std::string> installStartApps(sim::SimMac& mac, int count) {
    sim::Scenario s;
    // Carries over the displays the Mac already has, since the scenario is loaded as a whole.
    s.displays = mac.desktop.displays();
    bench::AppNames names;
    std::vector<std::string> ids;
    for (int i = 0; i < count; ++i) {
        sim::InstalledApp app;
        app.bundleID = "com.bench.app" + std::to_string(i);
        app.name = names.name(i);
        app.path = "/Applications/" + app.name + ".app";
        s.installed.push_back(app);
        // Kept in order of installation, so ids[i] belongs to application i and callers can pick
        // ranges by index.
        ids.push_back(app.bundleID);
    }
    mac.load(s);
    return ids;
}

// The Start menu of one look on a Mac with `installed` applications, the store filled by
// `fill`; each iteration prepares an opening and paints the whole menu offscreen.
void runFirstPaint(benchmark::State& state, TaskbarTheme theme, int installed,
                   void (*fill)(SettingsStore&, const std::vector<std::string>&)) {
    startBenchApp();
    sim::SimMac mac;
    const auto ids = installStartApps(mac, installed);
    DiagnosticsCenter diagnostics(mac.platform());
    SettingsStore store(mac.platform(), diagnostics);
    AppCatalog catalog(mac.platform());
    catalog.refresh(true);
    // Queued work can post to the loop and the loop can queue more work, so the two take turns
    // until a pass finds the queues empty. The loop has been run idle just before that check, so
    // nothing is left on either side.
    do {
        mac.loop.runUntilIdle();
    } while (mac.queues.runAll() > 0);
    IconCache icons(mac.icons);
    SearchModel search(mac.platform(), store, catalog, icons);
    // Set by the factory function below while ownership goes to its caller. That function must
    // have run before the first render. It captures these locals by reference, so they are
    // declared ahead of `menu` and outlive it.
    StartMenuPanel* panel = nullptr;
    StartMenuController menu(mac.platform(), store, search, catalog, [] {}, [&](StartMenuModel& model) {
        auto made = std::make_unique<StartMenuPanel>(mac.platform(), store, catalog, icons, model);
        panel = made.get();
        return made;
    });
    // The current settings are copied and put back with one field changed, so the others keep
    // their values.
    TaskbarSettings settings = store.settings();
    settings.theme = theme;
    store.setSettings(settings);
    fill(store, ids);

    QImage image(740, 620, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Preparing comes first because it returns the size that the presented frame is built
        // from.
        const Size size = menu.prepareForShow();
        menu.present(Rect(Point{100, 100}, size), TaskbarEdge::bottom, true);
        panel->root().render(&image);
        benchmark::DoNotOptimize(image.constBits());
        state.PauseTiming();
        menu.hide();
        state.ResumeTiming();
    }
    // How many items the longest page lays out, and how many of them it draws in view.
    menu.present(Rect(Point{100, 100}, menu.prepareForShow()), TaskbarEdge::bottom, true);
    // The loop leaves the menu hidden, hence the extra presentation before the counters are read.
    // In the windows10 look they describe the list of applications, otherwise the root's page.
    StartPageView* page = theme == TaskbarTheme::windows10 ? panel->root().appsList() : panel->root().page();
    state.counters["laidOut"] = static_cast<double>(page->layout().items.size());
    state.counters["drawnItems"] = static_cast<double>(page->drawing().items.size());
    menu.hide();
}

// Takes separate ranges of the ids: 0 to 23 become pins, 24 to 41 fill the groups and 50 to 61 are
// the recent applications. It therefore needs at least 62 ids, and its caller installs 80.
void fillWindows11(SettingsStore& store, const std::vector<std::string>& ids) {
    auto pin = [&](size_t i) { return PinnedApp{ids[i], "/Applications/" + ids[i] + ".app", ids[i]}; };
    std::vector<PinnedApp> pins;
    for (size_t i = 0; i < 24; ++i) pins.push_back(pin(i));
    store.setStartPins(pins);
    for (size_t g = 0; g < 6; ++g) {
        // The first member creates the group and the other two join it by the returned id, which
        // must hold a value. For g = 2 the group starts with 30, then takes 31 and 32.
        const auto id = store.newStartGroup(pin(24 + g * 3));
        for (size_t k = 1; k < 3; ++k) store.addAppToStartGroup(pin(24 + g * 3 + k), *id);
    }
    std::vector<std::string> recent(ids.begin() + 50, ids.begin() + 62);
    store.setRecentApps(recent);
}

// Stands in where the benchmark wants a store without pins, groups or recents, because
// runFirstPaint calls its fill unconditionally.
void fillNothing(SettingsStore&, const std::vector<std::string>&) {}

// windows11 with 24 pins, 6 groups of 3 and 12 recent applications.
void BM_StartMenuFirstPaintWindows11(benchmark::State& state) {
    runFirstPaint(state, TaskbarTheme::windows11, 80, fillWindows11);
}
BENCHMARK(BM_StartMenuFirstPaintWindows11)->Unit(benchmark::kMillisecond);

// windows10 listing 500 installed applications in letter sections.
void BM_StartMenuFirstPaintWindows10(benchmark::State& state) {
    runFirstPaint(state, TaskbarTheme::windows10, 500, fillNothing);
}
BENCHMARK(BM_StartMenuFirstPaintWindows10)->Unit(benchmark::kMillisecond);

// The letter sections of 500 names: Latin, accented, Hangul and leading digits.
void BM_LetterSections500(benchmark::State& state) {
    bench::AppNames names;
    std::vector<AppEntry> apps;
    // Used in turn by i % 7. As 500 is 7 * 71 + 3, the first three prefixes get 72 names each and
    // the other four get 71.
    const char* const prefixes[] = {"", "É", "é", "Ö", "1", "가", "까"};
    for (int i = 0; i < 500; ++i) {
        const std::string name = std::string(prefixes[i % 7]) + names.name(i);
        apps.push_back({"/Applications/" + name + ".app", "com.bench.app" + std::to_string(i), name, name});
    }
    // Sorted once before the loop, so the timing covers only the making of sections from a list
    // already in name order.
    AppCatalog::sortByName(apps);
    for (auto _ : state) {
        auto sections = LetterIndex::sections(apps);
        benchmark::DoNotOptimize(sections.letters.data());
    }
}
BENCHMARK(BM_LetterSections500)->Unit(benchmark::kMicrosecond);

}  // namespace
