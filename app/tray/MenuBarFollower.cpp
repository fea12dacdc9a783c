/*
 * Polls the window list for the menu bar and passes each bar the height by which it is covered.
 * Mouse-moved monitors only wake the work: they call startTimer(), and the repeating timer then
 * calls tick() until the pointer has left the top band and no bar is pushed. The presence of
 * timer_ is the state that both sides share, so a wake-up during following changes nothing.
 * Turning the follower off ends monitors and timer and puts the bars back itself.
 */
#include "app/tray/MenuBarFollower.h"

#include <algorithm>

#include "core/ScreenGeometry.h"
#include "platform/RunLoop.h"
#include "platform/Screens.h"
#include "platform/WindowServer.h"

namespace tamsel {

namespace {
// A menu bar must overlap a bar by more than this on each side to push it.
constexpr double followerSideSlack = 1;
}  // namespace

MenuBarFollower::MenuBarFollower(const platform::Platform& platform) : platform_(platform) {
    // A callable that answers no bars, so update() and tick() can call it before a real source is
    // assigned.
    bars = [] { return std::vector<TaskbarBarSeam*>{}; };
}

MenuBarFollower::~MenuBarFollower() {
    if (timer_) timer_->invalidate();
    for (const auto token : monitors_) platform_.events->removeMonitor(token);
}

void MenuBarFollower::update(bool enabled) {
    // A repeated enable must end here, or it would add a second pair of monitors.
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (enabled) {
        // The handlers capture a raw `this`; the weak token expires with the object, so a late
        // call does nothing.
        const std::weak_ptr<int> alive = alive_;
        const platform::EventMask moved = platform::eventMaskBit(platform::EventType::mouseMoved);
        // Handlers arrive on the main thread.
        if (const auto token = platform_.events->addGlobalMonitor(moved, [this, alive](const platform::Event&) {
                if (alive.lock()) startTimer();
            }))
            monitors_.push_back(token);
        // A global monitor sees only events bound for other applications, so moves over this one's
        // own windows need a local one. Returning the event lets it travel on; an empty result
        // would swallow it.
        if (const auto token = platform_.events->addLocalMonitor(moved, [this, alive](const platform::Event& event) {
                if (alive.lock()) startTimer();
                return std::optional<platform::Event>(event);
            }))
            monitors_.push_back(token);
        // The pointer may already rest in the top band, with no move to come.
        startTimer();
        return;
    }
    for (const auto token : monitors_) platform_.events->removeMonitor(token);
    monitors_.clear();
    if (timer_) timer_->invalidate();
    timer_.reset();
    // With the timer gone no later tick would undo a push, so the offsets are cleared here.
    for (TaskbarBarSeam* bar : bars()) bar->applyMenuBarOffset(0);
}

bool MenuBarFollower::anyBarPushed(const std::vector<TaskbarBarSeam*>& list) const {
    return std::any_of(list.begin(), list.end(), [](const TaskbarBarSeam* bar) { return bar->menuBarPush() > 0; });
}

void MenuBarFollower::startTimer() {
    if (!enabled_ || timer_) return;
    // A bar that is still pushed counts too, since the menu bar can be sliding away after the
    // pointer has left the band.
    if (!mouseNearTop() && !anyBarPushed(bars())) return;
    timer_ = platform_.mainLoop->scheduleTimer(interval, true, [this, alive = std::weak_ptr<int>(alive_)] {
        if (alive.lock()) tick();
    });
}

void MenuBarFollower::tick() {
    const auto list = bars();
    // The same test as in startTimer(). Ending on the pointer alone could leave a bar displaced,
    // with no tick left to bring it back.
    if (!mouseNearTop() && !anyBarPushed(list)) {
        if (timer_) timer_->invalidate();
        timer_.reset();
        return;
    }
    // Read once per tick and shared, so all bars are measured against the same moment of the
    // slide.
    const auto menuBars = visibleMenuBarFrames();
    for (TaskbarBarSeam* bar : list) bar->applyMenuBarOffset(push(bar->barFrame(), menuBars));
}

double MenuBarFollower::push(const Rect& bar, const std::vector<Rect>& menuBars) {
    double result = 0;
    for (const Rect& menuBar : menuBars) {
        // Skips the menu bar of a neighbouring screen: for a bar from x 0 to 1440, one that begins
        // at 1440 is past 1439 and does not count.
        if (menuBar.maxX() <= bar.minX() + followerSideSlack || menuBar.minX() >= bar.maxX() - followerSideSlack) continue;
        const double overlap = std::min(bar.maxY(), menuBar.maxY()) - std::max(bar.minY(), menuBar.minY());
        // The largest overlap wins; overlaps are not summed. A bar from y 852 to 900 under a menu
        // bar from 876 to 900 gives 24. A menu bar that lies apart vertically gives a negative
        // overlap, which never replaces the initial 0.
        if (overlap >= result) result = overlap;
    }
    return result;
}

bool MenuBarFollower::mouseNearTop() const {
    const Point p = platform_.events->mouseLocation();
    for (const auto& screen : platform_.screens->screens()) {
        const Rect& f = screen.frame;
        // The range reaches one point past the top edge, so a pointer pressed against it still
        // counts: a frame ending at 900 accepts y from 840 to 901.
        if (p.x >= f.minX() && p.x <= f.maxX() && p.y >= f.maxY() - nearTopBand && p.y <= f.maxY() + 1) return true;
    }
    return false;
}

std::optional<Rect> MenuBarFollower::visibleMenuBarFrame(int layer, int menuLevel, const std::optional<Rect>& bounds,
                                                         double primaryHeight) {
    if (layer != menuLevel || !bounds) return std::nullopt;
    if (bounds->width() <= 200 || bounds->height() <= 10 || bounds->height() >= 60) return std::nullopt;
    // Window bounds count down from the top of the primary screen: with a height of 900, a 24 pt
    // menu bar at y 0 becomes y 876.
    return ScreenGeometry::flip(*bounds, primaryHeight);
}

std::vector<Rect> MenuBarFollower::visibleMenuBarFrames() const {
    std::vector<Rect> frames;
    const auto list = platform_.windowServer->copyWindowInfo(platform::WindowListOption::onScreenOnly, platform::nullWindowID);
    // With no list to read, each bar's push becomes 0 on this tick.
    if (!list) return frames;
    const int menuLevel = platform::WindowLevel::mainMenu;
    const auto screens = platform_.screens->screens();
    // The first screen is the primary one, and its height is the reference for flipping windows on
    // every screen.
    const double primaryHeight = screens.empty() ? 0 : screens.front().frame.height();
    for (const auto& value : *list) {
        const auto* info = value.asDictionary();
        if (!info) continue;
        const auto layer = info->find(platform::WindowKey::layer);
        if (layer == info->end()) continue;
        const auto level = layer->second.asInteger();
        // Most windows are not at the menu level: their bounds are not read.
        if (!level || *level != menuLevel) continue;
        const auto bounds = info->find(platform::WindowKey::bounds);
        std::optional<Rect> rect;
        if (bounds != info->end())
            if (const auto* dictionary = bounds->second.asDictionary()) rect = platform::rectFromDictionary(*dictionary);
        // An entry without readable bounds gets here with an empty `rect` and is turned down by
        // the call.
        if (const auto frame = visibleMenuBarFrame(static_cast<int>(*level), menuLevel, rect, primaryHeight))
            frames.push_back(*frame);
    }
    return frames;
}

}  // namespace tamsel
