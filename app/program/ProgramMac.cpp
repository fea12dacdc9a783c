#include "app/program/ProgramMac.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <QKeyEvent>
#include <QThreadPool>

#include "platform/KeyCodes.h"
#include "platform/host/SystemClock.h"
#include "platform/sim/view/CaptureReuse.h"
#include "platform/sim/view/SimScreenView.h"

namespace tamsel {

namespace {

// Each path of the simulated Mac's files as the Mac shows it ("~/Library/…"): the warnings name
// the files the user knows, not where this machine keeps them.
std::function<std::string(const std::string&)> shownPaths(const sim::SimFileSystem& files) {
    return [files = &files](const std::string& path) { return files->shownPath(path); };
}

std::unique_ptr<sim::SimMac> makeMac(const std::optional<std::filesystem::path>& root) {
    return root ? std::make_unique<sim::SimMac>(*root) : std::make_unique<sim::SimMac>();
}

}  // namespace

ProgramMac::ProgramMac(Presentation presentation, std::optional<std::filesystem::path> filesRoot, Runtime runtime)
    : presentation_(presentation),
      mac_(makeMac(filesRoot)),
      liveLoop_(runtime == Runtime::live ? std::make_unique<host::QtRunLoop>() : nullptr),
      defaults_(mac_->files, *mac_->processInfo.mainBundle().identifier(), mac_->defaults,
                shownPaths(mac_->files)),
      loginItems_(mac_->files, *mac_->processInfo.mainBundle().identifier(), mac_->loginItems,
                  shownPaths(mac_->files)),
      alerts_(mainLoop(), &mac_->screens, &mac_->appearance, alertSender(*mac_)),
      menus_(mainLoop(), mac_->screens, mac_->notifications, &mac_->appearance),
      // The panels show the simulated Mac's files.
      panels_(mainLoop(), mac_->files, &mac_->screens, &mac_->appearance, &alerts_),
      threads_(runtime == Runtime::live ? std::make_unique<host::ThreadQueues>() : nullptr) {
    // Qt's raster engine hands every fill taller than about 96 rows to its global pool and waits:
    // waking a thread per slice costs more CPU than the slices save on the screens' small repaints.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    if (runtime == Runtime::live) {
        // The calling thread blocks for the time-out, as on the Mac; the virtual clock is not
        // moved from a background thread.
        mac_->accessibility.setWaiter([](double seconds) {
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        });
        mac_->sleeper.setWaiter([](double seconds) {
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        });
    }
    // A captured window shows what the screen draws of it. The pictures and titles it draws are
    // kept for the next captures, as a window server keeps windows' pixels; captures may come
    // from any thread.
    struct KeptCaptures {
        std::mutex mutex;
        sim::CaptureReuse captures;
    };
    mac_->screenCapture.setWindowPainter(
        [desktop = &mac_->desktop, kept = std::make_shared<KeptCaptures>()](const sim::SimWindow& window, int width,
                                                                            int height) {
            std::lock_guard lock(kept->mutex);
            return std::optional<platform::CapturedImage>(
                kept->captures.capture(*desktop, window, width, height));
        });
    if (presentation_ == Presentation::onScreen) {
        // A click on the status item opens its menu as the program's other menus open.
        mac_->statusBar.setPresenter(menus_);
        host::SystemClock real;
        const Date now = real.now();
        mac_->loop.setNow(now);
        mac_->loop.setTimeZone(real.timeZoneIdentifier(), real.secondsFromGMT(now));
        mac_->loop.setLocale(real.localeIdentifier());
        // The session's event taps see a letter typed into an open menu before the menu does, as
        // the window menu's letter keys need; the program's menus have no letters of their own.
        menus_.onKeyPress = [mac = mac_.get()](const QKeyEvent& event) {
            const auto code = sim::SimScreenView::macKeyCode(event.key(), event.modifiers() & Qt::KeypadModifier);
            if (!code || platform::KeyCodes::characters(*code).empty()) return false;
            // While a menu tracks, keys go to this program, not the front application.
            mac->events.pressKey(*code, sim::SimScreenView::macFlags(event.modifiers()), mac->processInfo.processIdentifier());
            return true;
        };
    } else {
        // Nobody answers off screen: a presentation is noted and dismissed.
        auto note = [](const std::string& what) { std::fprintf(stderr, "tamsel: dismissed %s\n", what.c_str()); };
        mac_->alerts.onUnexpected = note;
        mac_->menus.onUnexpected = note;
        mac_->panels.onUnexpected = note;
        // Menus noted off screen are placed for the size they take when drawn.
        mac_->menus.measure = [menus = &menus_](const platform::Menu& menu) { return menus->size(menu); };
    }
}

ProgramMac::~ProgramMac() = default;

platform::RunLoop& ProgramMac::mainLoop() {
    if (liveLoop_) return *liveLoop_;
    return mac_->loop;
}

void ProgramMac::load(const sim::Scenario& scenario) {
    mac_->load(scenario);
    forecastBase_ = scenario.weather.forecastBase;
    geocodingBase_ = scenario.weather.geocodingBase;
}

platform::Platform ProgramMac::platform() {
    platform::Platform p = mac_->platform();
    p.mainLoop = &mainLoop();
    if (!http_) http_ = std::make_unique<host::QtHttp>(mainLoop());
    // The simulated Mac answers the addresses it knows (the release feed); the rest goes out
    // through this machine's network.
    mac_->http.network = http_.get();
    p.http = &mac_->http;
    if (forecastBase_) {
        if (!weather_) weather_ = std::make_unique<host::OpenMeteoWeather>(*http_, mainLoop(), *forecastBase_);
        p.weather = weather_.get();
    }
    if (geocodingBase_) {
        if (!location_) location_ = std::make_unique<host::OpenMeteoLocation>(*http_, mainLoop(), *geocodingBase_);
        p.location = location_.get();
    }
    // The panels' materials show what the simulated screens draw behind them.
    if (!materials_) materials_ = std::make_unique<sim::SimMaterials>(mac_->desktop, mainLoop());
    p.materials = materials_.get();
    if (threads_) p.queues = threads_.get();
    p.defaults = &defaults_;
    p.loginItems = &loginItems_;
    p.identifiers = &identifiers_;
    if (presentation_ == Presentation::onScreen) {
        p.alerts = &alerts_;
        p.menus = &menus_;
        p.panels = &panels_;
        p.beeper = &beeper_;
        p.systemLog = &log_;
        p.allocator = &allocator_;
    }
    return p;
}

void ProgramMac::advance(double seconds, double step) {
    mac_->queues.runAll();
    for (double left = seconds; left > 1e-9; left -= step) {
        mac_->loop.advance(std::min(step, left));
        mac_->queues.runAll();
    }
}

std::filesystem::path ProgramMac::homeIn(const std::filesystem::path& dataDirectory) {
    return dataDirectory / "Simulated Mac";
}

host::AlertWindow::Application ProgramMac::alertSender(const sim::SimMac& mac) {
    const std::string path = mac.processInfo.mainBundle().path;
    return {path, mac.files.displayName(path)};
}

}  // namespace tamsel
