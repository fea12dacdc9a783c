/*
 * Keeps a list of other applications' menu-bar items with pictures of them, and presses an item on
 * request. A timer, launches and quits call `refresh`, which gathers the applications, reads their
 * items on a serial queue and posts the result to the main loop, where `apply` updates the list
 * and may start `capture`. Captured pictures arrive later still, and `published` tells of changes
 * in either. `timer_` doubles as the sign that the reader is started, `reading_` admits one read
 * at a time, and callbacks check `alive_` before touching the object.
 */
#include "app/tray/MenuBarExtras.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "app/shell/support/DiagnosticsCenter.h"
#include "app/tracking/AXHelpers.h"
#include "app/tracking/ScreenCaptureAccess.h"
#include "core/Text.h"
#include "platform/Beeper.h"
#include "platform/Clock.h"
#include "platform/Icons.h"
#include "platform/ProcessInfo.h"
#include "platform/Queue.h"
#include "platform/RunLoop.h"
#include "platform/Screens.h"
#include "platform/Workspace.h"

namespace tamsel {

namespace {

// Searched in order: the first pattern the lower-cased identifier contains gives the symbol.
constexpr std::array<std::pair<const char*, const char*>, 20> extraSymbols{{
    {"wifi", "wifi"},
    {"battery", "battery.75"},
    {"sound", "speaker.wave.2.fill"},
    {"bluetooth", "wave.3.right"},
    {"focus", "moon.fill"},
    {"controlcenter", "switch.2"},
    {"display", "display"},
    {"airdrop", "airplayaudio"},
    {"screenmirroring", "rectangle.on.rectangle"},
    {"nowplaying", "play.circle"},
    {"spotlight", "magnifyingglass"},
    {"siri", "mic.fill"},
    {"timemachine", "clock.arrow.circlepath"},
    {"keyboardbrightness", "light.max"},
    {"textinput", "keyboard"},
    {"vpn", "network.badge.shield.half.filled"},
    {"user", "person.crop.circle"},
    {"accessibility", "accessibility"},
    {"hearing", "ear"},
    {"weather", "cloud.sun"},
}};

constexpr int templateSide = 24;
// A pixel this transparent or more is not looked at; channels this far apart make a colour.
constexpr uint32_t templateAlphaFloor = 40;
constexpr uint32_t templateColourSpread = 41;

// Order and length count, so two items that swap places differ, while a moved frame or a new
// process does not. `apply` relies on equal lengths.
bool sameIdentities(const std::vector<MenuBarExtra>& a, const std::vector<MenuBarExtra>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const MenuBarExtra& x, const MenuBarExtra& y) { return x.id == y.id && x.name == y.name; });
}

}  // namespace

MenuBarExtras::MenuBarExtras(const platform::Platform& platform, DiagnosticsCenter& diagnostics)
    : platform_(platform), diagnostics_(diagnostics) {
    const auto bundleID = platform.processInfo->mainBundle().identifier().value_or("");
    queue_ = platform.queues->makeSerialQueue(bundleID + ".menubarextras", platform::QualityOfService::utility);
}

MenuBarExtras::~MenuBarExtras() {
    // The queued read is called through this object, so it is ended first, while the members still
    // exist.
    work_.end();
    if (timer_) timer_->invalidate();
    for (const auto token : observers_) platform_.workspaceNotifications->removeObserver(token);
}

void MenuBarExtras::start() {
    if (timer_) timer_->invalidate();
    const std::weak_ptr<int> alive = alive_;
    timer_ = platform_.mainLoop->scheduleTimer(refreshInterval, true, [this, alive] {
        if (alive.lock()) refresh(false);
    });
    for (const char* name : {platform::NotificationName::didLaunchApplication,
                             platform::NotificationName::didTerminateApplication})
        observers_.push_back(platform_.workspaceNotifications->addObserver(
            name, [this, alive](const platform::Notification&) {
                // Each launch or quit gets its own later read.
                platform_.mainLoop->postAfter(launchRefreshDelay, [this, alive] {
                    // A delayed call that comes after `stop` does no harm: `refresh` returns at
                    // once without a timer.
                    if (alive.lock()) refresh(false);
                });
            }));
    // Has to come after the timer is set, since `refresh` does nothing without one.
    refresh(false);
}

// A read still under way is not waited for; its result is dropped on the main loop when the reader
// is no longer running.
void MenuBarExtras::stop() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    for (const auto token : observers_) platform_.workspaceNotifications->removeObserver(token);
    observers_.clear();
    extras_.clear();
    images_.clear();
    published.emit();
}

void MenuBarExtras::refresh(bool force) {
    // A call during a read is dropped, not queued, even a forced one; the next timer tick reads
    // again.
    if (!timer_ || !platform_.accessibility->isProcessTrusted() || reading_) return;
    reading_ = true;
    const int ownPID = platform_.processInfo->processIdentifier();
    std::vector<App> apps;
    for (const auto& running : platform_.workspace->runningApplications()) {
        if (running->processIdentifier() == ownPID || running->isTerminated()) continue;
        auto bundleID = running->bundleIdentifier();
        // An application without a bundle identifier passes this test and is later known by its
        // name.
        if (bundleID && bundleID->starts_with("com.apple.")) continue;
        apps.push_back({running->processIdentifier(), std::move(bundleID), running->localizedName().value_or("")});
    }
    platform::Accessibility* ax = platform_.accessibility;
    platform::RunLoop* mainLoop = platform_.mainLoop;
    // The block holds `alive_` only weakly, so it does not prolong the object's life; the check is
    // made on the main loop, where the result is used.
    work_.async(*queue_, [this, ax, mainLoop, apps = std::move(apps), force, alive = std::weak_ptr<int>(alive_)] {
        auto result = read(*ax, apps);
        mainLoop->post([this, alive, result = std::move(result), force]() mutable {
            if (!alive.lock()) return;
            // Cleared even when the reader has stopped, or no later `refresh` would get past its
            // first test.
            reading_ = false;
            if (isRunning()) apply(std::move(result), force);
        });
    });
}

std::vector<MenuBarExtra> MenuBarExtras::read(platform::Accessibility& ax, const std::vector<App>& apps) {
    std::vector<MenuBarExtra> result;
    for (const App& app : apps) {
        // Its owner is going: an application that does not answer is not waited for.
        if (platform::WorkGuard::blockCancelled()) break;
        const platform::AXUIElement element = ax.createApplication(app.pid);
        // Applications are asked one after another, so a hung one delays those behind it; the
        // timeout bounds each wait.
        ax.setMessagingTimeout(element, readTimeout);
        const auto bar = ax.copyAttributeValue(element, "AXExtrasMenuBar");
        const platform::AXUIElement* barElement = bar.ok() ? bar.value.elementValue() : nullptr;
        if (!barElement) continue;
        const auto children = axElements(ax, *barElement, "AXChildren").first;
        for (size_t i = 0; i < children.size(); ++i) {
            const platform::AXUIElement& child = children[i];
            const auto position = axPoint(ax, child, "AXPosition");
            const auto size = axSize(ax, child, "AXSize");
            // An item without a position or size cannot be ordered or matched to a window later,
            // so it is left out.
            if (!position || !size) continue;
            if (size->width < minimumSide || size->height < minimumSide) continue;
            const auto identifier = axString(ax, child, "AXIdentifier");
            MenuBarExtra extra;
            // `i` counts the skipped children too. If child 0 is too small and child 1 has no
            // identifier, the latter becomes "org.example.notes|1" for an owner
            // "org.example.notes". Such an id changes when the owner adds or removes an item
            // before it.
            extra.id = app.bundleID.value_or(app.name) + "|" + identifier.value_or(std::to_string(i));
            extra.pid = app.pid;
            extra.bundleID = app.bundleID;
            extra.appName = app.name;
            extra.name = itemName(axTitle(ax, child, "AXDescription"), axTitle(ax, child, "AXTitle"),
                                  axTitle(ax, child, "AXHelp"), app.name);
            extra.identifier = identifier;
            extra.element = child;
            extra.frame = Rect(*position, *size);
            result.push_back(std::move(extra));
        }
    }
    // Left to right as on the screen. Being stable, the sort keeps items with the same left edge
    // in reading order, so that they do not swap between reads and pass for a new list.
    std::stable_sort(result.begin(), result.end(),
                     [](const MenuBarExtra& a, const MenuBarExtra& b) { return a.frame.minX() < b.frame.minX(); });
    return result;
}

std::string MenuBarExtras::itemName(const std::optional<std::string>& description, const std::optional<std::string>& title,
                                    const std::optional<std::string>& help, const std::string& appName) {
    // The first text that is not blank wins, trimmed: a description of two spaces and a title
    // "Sync " give "Sync". The application's name is used when all three are absent or blank.
    for (const auto* text : {&description, &title, &help}) {
        if (!*text) continue;
        std::string trimmed = Text::trimmingWhitespaceAndNewlines(**text);
        if (!trimmed.empty()) return trimmed;
    }
    return appName;
}

void MenuBarExtras::apply(std::vector<MenuBarExtra> read, bool force) {
    bool changed = false;
    // Compared before `read` is moved from. When the lists match they have the same length and
    // order, which the copy by index below needs.
    const bool replaced = !sameIdentities(extras_, read);
    if (replaced) {
        changed = true;
        extras_ = std::move(read);
    } else {
        // A relaunched owner keeps its items under a new process: the views show nothing new,
        // but presses and captures must reach the new process.
        for (size_t i = 0; i < extras_.size(); ++i) extras_[i] = std::move(read[i]);
    }
    const size_t before = images_.size();
    // Drops the pictures of items no longer listed, so that `images_` does not grow as
    // applications come and go. The size before and after shows whether something was dropped.
    std::erase_if(images_, [this](const auto& entry) {
        return std::none_of(extras_.begin(), extras_.end(), [&](const MenuBarExtra& e) { return e.id == entry.first; });
    });
    changed = changed || images_.size() != before;
    // Told before the capture, so views can show the new items with a symbol or icon until the
    // pictures arrive.
    if (changed) published.emit();
    const double now = platform_.clock->uptime();
    // Unforced reads of an unchanged list capture again only once `captureInterval` has passed; a
    // forced read, a replaced list or the first read captures at once. The time is noted even if
    // capturing turns out not to be allowed.
    if (force || replaced || !lastCapture_ || now - *lastCapture_ > captureInterval) {
        lastCapture_ = now;
        capture();
    }
}

// Below system version 14 nothing is captured, and `image` falls back to symbols and icons. When
// `access_` is set its answer is used in place of the platform's.
bool MenuBarExtras::captureAllowed() const {
    if (platform_.processInfo->operatingSystemVersion().majorVersion < 14) return false;
    return access_ ? access_->isScreenCaptureAllowed() : platform_.screenCapture->preflightAccess();
}

void MenuBarExtras::capture() {
    if (!captureAllowed()) return;
    struct Item {
        std::string id;
        int32_t pid;
        Rect frame;
    };
    std::vector<Item> items;
    // Copied because `extras_` may be replaced before the window list arrives.
    for (const MenuBarExtra& e : extras_) items.push_back({e.id, e.pid, e.frame});
    const std::weak_ptr<int> alive = alive_;
    platform_.screenCapture->shareableContent(
        false, false,
        [this, alive, items = std::move(items)](std::optional<platform::ShareableContent> content,
                                                 std::optional<std::string>) {
            if (!alive.lock() || !content) return;
            const auto screen = platform_.screens->mainScreen();
            const double scale = screen ? screen->backingScaleFactor : 2.0;
            struct Pass {
                size_t outstanding = 0;
                std::map<std::string, MenuBarExtraImage> kept;
            };
            auto pass = std::make_shared<Pass>();
            std::vector<std::pair<std::string, platform::ShareableWindow>> targets;
            for (const Item& item : items) {
                if (item.frame.width() <= 1.0) continue;
                // Items and windows share no identifier, so they are matched by process, left edge
                // and width. An item at 1200 and 30 wide matches a window at 1201.5 and 31 wide,
                // but not one at 1203. The height limit keeps out a taller window of the same
                // process.
                const auto window = std::find_if(
                    content->windows.begin(), content->windows.end(), [&](const platform::ShareableWindow& w) {
                        return w.owningProcessID == item.pid && std::abs(w.frame.minX() - item.frame.minX()) <= 2.0 &&
                               std::abs(w.frame.width() - item.frame.width()) <= 2.0 && w.frame.height() <= captureMaxHeight;
                    });
                if (window != content->windows.end()) targets.emplace_back(item.id, *window);
            }
            // Set in full before the first capture starts; counting up in the loop could let an
            // early answer end the pass too soon. With no targets `finish` is never called, so the
            // count does not go below zero.
            pass->outstanding = targets.size();
            const auto finish = [this, alive, pass] {
                // A pass that ends after a stop keeps nothing: a stopped reader shows no pictures.
                if (--pass->outstanding > 0 || !alive.lock() || !isRunning()) return;
                bool changed = false;
                // An item whose capture failed is missing from `kept` and so keeps its earlier
                // picture. One that left the list meanwhile may gain a picture here, which the
                // next `apply` erases.
                for (auto& [id, image] : pass->kept) {
                    auto& slot = images_[id];
                    changed = changed || !(slot == image);
                    slot = std::move(image);
                }
                if (changed) published.emit();
            };
            for (const auto& target : targets) {
                const platform::ShareableWindow& window = target.second;
                platform::CaptureConfiguration configuration;
                // Points become pixels, cut to whole numbers and at least 2: at scale 2, a width
                // of 30.5 gives 61.
                configuration.width = std::max(static_cast<int>(scale * window.frame.width()), 2);
                configuration.height = std::max(static_cast<int>(scale * window.frame.height()), 2);
                configuration.showsCursor = false;
                configuration.ignoreShadowsSingleWindow = true;
                platform_.screenCapture->captureWindow(
                    window.windowID, configuration,
                    [pass, finish, id = target.first](std::optional<platform::CapturedImage> picture,
                                                      std::optional<std::string>) {
                        if (picture) {
                            // Judged before the picture is moved into shared ownership on the next
                            // line.
                            const bool mask = isTemplate(*picture);
                            pass->kept[id] = {std::make_shared<const platform::CapturedImage>(std::move(*picture)), mask};
                        }
                        // Called without a picture as well; a failed capture that did not count
                        // would keep the whole pass from ending.
                        finish();
                    });
            }
        });
}

// Tells a one-colour glyph, which can be tinted, from a coloured picture by sampling a 24 × 24
// grid. One coloured sample settles it as false, and so does a picture with no sample above the
// alpha floor. The size test keeps `pixel` within the stored data. Samples stay inside small
// pictures too: at width 10, column 23 reads 23 * 10 / 24 = 9.
bool MenuBarExtras::isTemplate(const platform::CapturedImage& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
        return false;
    bool opaque = false;
    for (int y = 0; y < templateSide; ++y)
        for (int x = 0; x < templateSide; ++x) {
            // The nearest source pixel of the 24 × 24 copy, with its colour premultiplied.
            const uint32_t p = image.pixel(x * image.width / templateSide, y * image.height / templateSide);
            const uint32_t a = p >> 24;
            if (a <= templateAlphaFloor) continue;
            opaque = true;
            // Scaling by alpha makes faint colour count for less: red 102 at alpha 100 gives 40,
            // which passes as grey, while full red at alpha 41 gives 41 and is a colour.
            const uint32_t r = ((p >> 16) & 0xFF) * a / 255, g = ((p >> 8) & 0xFF) * a / 255, b = (p & 0xFF) * a / 255;
            if (std::max({r, g, b}) - std::min({r, g, b}) >= templateColourSpread) return false;
        }
    return opaque;
}

// An identifier holding several patterns takes the one earliest in the table: "UserAccessibility"
// gives "person.crop.circle". An absent identifier is searched as empty text and matches none.
std::optional<std::string> MenuBarExtras::symbolName(const std::optional<std::string>& identifier) {
    const std::string lowered = Text::lowercased(identifier.value_or(""));
    for (const auto& [pattern, symbol] : extraSymbols)
        if (lowered.find(pattern) != std::string::npos) return std::string(symbol);
    return std::nullopt;
}

// Tries the captured picture, then a symbol, then the owner's icon, then the generic application
// icon, so there is something to draw before or without a capture. The symbol is marked as a
// template, the icons are not, and a capture carries what `isTemplate` found.
MenuBarExtraImage MenuBarExtras::image(const MenuBarExtra& extra) const {
    if (const auto it = images_.find(extra.id); it != images_.end()) return it->second;
    if (const auto symbol = symbolName(extra.identifier))
        if (auto found = platform_.icons->symbol(*symbol)) return {std::move(*found), true};
    // Looked up anew, since the owner may have quit after the last read.
    const auto running = platform_.workspace->runningApplication(extra.pid);
    if (running && !running->isTerminated())
        if (const auto path = running->bundlePath()) return {platform_.icons->iconForFile(*path), false};
    return {platform_.icons->iconForContentType("com.apple.application"), false};
}

bool MenuBarExtras::lists(const std::string& id) const {
    return std::any_of(extras_.begin(), extras_.end(), [&](const MenuBarExtra& e) { return e.id == id; });
}

std::optional<std::string> MenuBarExtras::extraName(const std::string& id) const {
    const auto found = std::find_if(extras_.begin(), extras_.end(), [&](const MenuBarExtra& e) { return e.id == id; });
    if (found == extras_.end()) return std::nullopt;
    return found->name;
}

void MenuBarExtras::press(const std::string& id) {
    const auto found = std::find_if(extras_.begin(), extras_.end(), [&](const MenuBarExtra& e) { return e.id == id; });
    if (found == extras_.end()) {
        platform_.beeper->beep();
        return;
    }
    platform::Accessibility& ax = *platform_.accessibility;
    // The press blocks the caller until the owner answers, so the wait is bounded first.
    ax.setMessagingTimeout(found->element, pressTimeout);
    // Any result but success counts as refused, and is logged as well as beeped; an id no longer
    // listed only beeps.
    if (ax.performAction(found->element, "AXPress") != platform::AXError::success) {
        diagnostics_.warning("menu bar extra refused press");
        platform_.beeper->beep();
    }
}

}  // namespace tamsel
