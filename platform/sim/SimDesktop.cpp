/*
 * Keeps a whole Mac desktop in memory (displays, spaces, Dock, menu bars, applications, windows)
 * and derives from it what a program could ask of the system, above all the window list. A public
 * call takes the lock, which must be re-entrant since such methods call each other, then edits the
 * state and reports through the notification centres or the AX sink. Edits that readers must
 * notice raise `revision_`, which the change logs and kept window lists are measured against.
 * Windows live in `windows_`; `stack_` and `stackByApp_` point into it, front to back, and must be
 * edited together. Slow steps such as launches are posted to the main loop and look their
 * application up again when they run.
 */
#include "platform/sim/SimDesktop.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <iterator>
#include <string_view>
#include <utility>

namespace tamsel::sim {

using platform::PropertyValue;
namespace Name = platform::NotificationName;

namespace {
// The auto-hiding menu bars' window-list entries: the window server owns them.
constexpr int64_t menuBarOwnerPID = 136;
// A bar is listed under this number plus its display's id, so the bar of display 2 is window 52 in
// each list and keeps one identity while it slides.
constexpr uint32_t menuBarWindowBase = 50;
}  // namespace

namespace {
// Uptime is below infinity at any moment, so an application hung with this value stays hung until
// the value is replaced or reset.
constexpr double forever = std::numeric_limits<double>::infinity();

// Gives the layer a raw entry is sorted by. An entry without a layer, or with one that is not an
// integer, counts as layer 0.
int entryLayer(const PropertyValue::Dictionary& info) {
    const auto it = info.find(platform::WindowKey::layer);
    if (it == info.end()) return 0;
    const auto layer = it->second.asInteger();
    return layer ? static_cast<int>(*layer) : 0;
}

// The minimum is applied before the maximum, so the maximum wins if the two conflict: with a
// minimum width of 400 and a maximum of 300, a request for 350 becomes 400 and then 300. A window
// without limits takes the size as asked.
Size clamped(Size size, const SimWindow& window) {
    if (window.minSize) {
        size.width = std::max(size.width, window.minSize->width);
        size.height = std::max(size.height, window.minSize->height);
    }
    if (window.maxSize) {
        size.width = std::min(size.width, window.maxSize->width);
        size.height = std::min(size.height, window.maxSize->height);
    }
    return size;
}

// What was noted since `revision` in `noted` (in the order of their revisions), appended to
// `out`; false when `revision` is before `since`, where nothing noted before is known, or
// after `now`.
template <class T>
bool notedSince(const std::vector<std::pair<uint64_t, T>>& noted, uint64_t since, uint64_t now, uint64_t revision,
                std::vector<T>& out) {
    // Both ends are allowed: asking at `now` succeeds and appends nothing. On failure `out` is
    // left as it was, and the caller has to assume that anything may have changed.
    if (revision < since || revision > now) return false;
    // Revisions only grow, so `noted` is sorted and a binary search finds the first later change.
    // With notes at 5, 7, 7 and 9, a reader at revision 7 gets just the one at 9.
    const auto after = std::partition_point(noted.begin(), noted.end(),
                                            [&](const auto& change) { return change.first <= revision; });
    for (auto it = after; it != noted.end(); ++it) out.push_back(it->second);
    return true;
}
}  // namespace

// Work posted to the main loop captures `this`, so the desktop has to outlive that work or the
// loop must drop it first.
SimDesktop::SimDesktop(platform::Clock& clock, platform::RunLoop& mainLoop, platform::NotificationCenter& defaultCenter,
                       platform::NotificationCenter& workspaceCenter)
    : clock_(clock), mainLoop_(mainLoop), defaultCenter_(defaultCenter), workspaceCenter_(workspaceCenter) {}

// --- This program ---

void SimDesktop::setProgram(int32_t pid, std::string bundleID, std::string name, std::string bundlePath) {
    auto guard = lock();
    changed();
    // Both the former program entry and an application that already uses the new pid go, because
    // lookups rely on a pid naming one entry.
    std::erase_if(apps_, [&](const SimApp& a) { return a.pid == programPID_ || a.pid == pid; });
    programPID_ = pid;
    SimApp program;
    program.pid = pid;
    program.bundleID = std::move(bundleID);
    program.name = std::move(name);
    program.bundlePath = std::move(bundlePath);
    program.launchDate = clock_.now();
    program.hungUntil.reset();
    // The program goes in first, which shifts the other positions. The index therefore has to be
    // rebuilt rather than extended.
    apps_.insert(apps_.begin(), std::move(program));
    reindexApps();
}

int32_t SimDesktop::programPID() const {
    auto guard = lock();
    return programPID_;
}

// Starts a new desktop around the program's own entry, which stays. The revision and the serial
// and number counters run on, so a serial or a list from before the reset is not mistaken for a
// new one.
void SimDesktop::reset(std::vector<SimDisplay> displays, DockPrefs dock, bool menuBarAutohides, int spaceCount,
                       int activeSpace) {
    auto guard = lock();
    changed();
    std::erase_if(apps_, [&](const SimApp& a) { return a.pid != programPID_; });
    reindexApps();
    stack_.clear();
    stackByApp_.clear();
    windows_.clear();
    // The remembered window pointer led into `windows_`, which has just been emptied; zero marks
    // it as unset.
    foundSerial_ = 0;
    unzoomed_.clear();
    windowed_.clear();
    activationOrder_.clear();
    frontmost_ = 0;
    installed_.clear();
    defaultBrowser_.reset();
    displays_ = std::move(displays);
    // The first display is the primary one and its corner is the origin of the global space.
    // Displays given at (100, 50) and (1540, 50) become (0, 0) and (1440, 0).
    if (!displays_.empty()) {
        const Point origin = displays_.front().frame.origin;
        for (auto& d : displays_) d.frame = d.frame.offsetBy(-origin.x, -origin.y);
    }
    keyDisplay_.reset();
    dock_ = dock;
    dockAutohideDelay_.reset();
    dockPID_ = lastDockPID_ = firstDockPID;
    extraDockTiles_.clear();
    openDockMenu_.reset();
    dockMenuKnobs_ = {};
    dockMenuPresses_.clear();
    menuBarAutohides_ = menuBarAutohides;
    menuBarShown_.clear();
    // The count is settled first because the next line clamps to it, and `std::clamp` needs its
    // upper bound not to be below its lower one. A count of 0 with active space 3 gives one space,
    // active.
    spaceCount_ = std::max(1, spaceCount);
    activeSpace_ = std::clamp(activeSpace, 1, spaceCount_);
    windowListUnavailable_ = false;
    windowNamesWithheld_ = false;
}

// --- Lookups ---

SimApp* SimDesktop::findApp(int32_t pid) {
    // Casting const away is sound here, as this overload is called on a desktop that is not const
    // itself.
    return const_cast<SimApp*>(std::as_const(*this).findApp(pid));
}

// Tries the position found last before the index. That position is checked against the size and
// the pid on each use, so it needs no reset when `apps_` changes, whereas `appIndex_` must be kept
// in step. The pointer returned is good until `apps_` next grows or shrinks.
const SimApp* SimDesktop::findApp(int32_t pid) const {
    // No two applications share a pid.
    if (foundApp_ < apps_.size() && apps_[foundApp_].pid == pid) return &apps_[foundApp_];
    const size_t* place = appIndex_.find(pid);
    if (!place) return nullptr;
    foundApp_ = *place;
    return &apps_[*place];
}

// Needed after an erase or an insertion that shifts positions. An entry appended at the end needs
// just its own place recorded.
void SimDesktop::reindexApps() {
    appIndex_.clear();
    for (size_t i = 0; i < apps_.size(); ++i) appIndex_[apps_[i].pid] = i;
}

// Remembers the last window found, as callers often ask for the same one in a row. Serial 0 means
// no window and skips that shortcut. The remembered pointer depends on elements of `windows_`
// keeping their address, and whoever erases an element must clear `foundSerial_`. A failed search
// is not remembered.
SimDesktop::HeldWindow* SimDesktop::heldWindow(uint64_t serial) const {
    if (serial && serial == foundSerial_) return foundWindow_;
    const auto it = windows_.find(serial);
    if (it == windows_.end()) return nullptr;
    foundSerial_ = serial;
    foundWindow_ = const_cast<HeldWindow*>(&it->second);
    return foundWindow_;
}

SimWindow* SimDesktop::findWindow(uint64_t serial) {
    HeldWindow* held = heldWindow(serial);
    return held ? &held->window : nullptr;
}

const SimWindow* SimDesktop::findWindow(uint64_t serial) const {
    const HeldWindow* held = heldWindow(serial);
    return held ? &held->window : nullptr;
}

// --- Notifications ---

void SimDesktop::postWorkspace(const char* name, int32_t pid) {
    // `name` is a character pointer, so it is compared as text; `==` on two pointers would compare
    // addresses.
    const bool activation = name == std::string_view(Name::didActivateApplication) ||
                            name == std::string_view(Name::didDeactivateApplication);
    // An activation alters the look of known places, so just those areas are noted. Other
    // workspace events, such as hiding or quitting, can alter anything on screen.
    if (!activation) {
        changed();
    } else {
        // The application's name in each menu bar, and the look of its main window.
        std::vector<std::optional<Rect>> areas;
        for (const SimDisplay& d : displays_)
            areas.emplace_back(Rect(d.frame.minX(), d.frame.minY(), d.frame.width(), d.menuBarHeight));
        // If the main window cannot be found, its reach is empty, and an empty area is taken as a
        // change anywhere.
        if (const SimApp* app = findApp(pid); app && app->mainWindow) areas.push_back(windowReach(app->mainWindow));
        changedWithin(areas);
    }
    workspaceCenter_.post({name, "", {{platform::WorkspaceKey::application, static_cast<int64_t>(pid)}}});
}

void SimDesktop::postScreenChanges(int count) {
    // One revision covers the whole change however many notifications follow. With a count of 0
    // the change is recorded but nobody is told.
    changed();
    for (int i = 0; i < count; ++i) defaultCenter_.post({Name::screenParametersChanged, "", {}});
}

// Records a change first and then tells the AX sink, so a sink that reads the desktop back finds
// the new revision. Serial 0 addresses the application itself. `alsoChanged` names a second window
// whose look changed with the first, or 0.
void SimDesktop::emit(int32_t pid, uint64_t windowSerial, const char* notification, uint64_t alsoChanged) {
    // These leave the window where it stands in the stack and on or off screen.
    static constexpr std::string_view inPlace[] = {"AXWindowMoved", "AXWindowResized", "AXTitleChanged",
                                                   "AXMainWindowChanged", "AXFocusedWindowChanged"};
    // Windows that open, close, minimize or return change which entries are listed or their order,
    // so they take the other branch and count as a change of everything. A move or resize passes
    // false for `inPlace`: the place the window left is no longer known at this point.
    if (windowSerial && std::find(std::begin(inPlace), std::end(inPlace), notification) != std::end(inPlace))
        changedWindow(windowSerial,
                      std::string_view(notification) != "AXWindowMoved" &&
                          std::string_view(notification) != "AXWindowResized",
                      alsoChanged);
    else
        changed();
    if (!axSink_) return;
    AXTarget target;
    target.kind = windowSerial ? AXTarget::Kind::window : AXTarget::Kind::application;
    target.pid = pid;
    target.serial = windowSerial;
    // The hash is read from the window itself, so a notification about a closing window has to be
    // sent while it can still be found.
    if (const auto* w = windowSerial ? findWindow(windowSerial) : nullptr) target.hash = elementHash(*w);
    axSink_(target, notification);
}

// A hash set on the window wins. Otherwise the serial is multiplied and cut to 32 bits: serial 1
// gives 2654435761 and serial 2 gives 1013904226. The factor is odd, so serials below 2^32 do not
// collide.
uint64_t SimDesktop::elementHash(const SimWindow& window) {
    if (window.axHash) return *window.axHash;
    return (window.serial * 2654435761u) & 0xFFFFFFFFu;
}

// An area without a value means "anywhere", which makes readers at earlier revisions fall back to
// looking at everything.
void SimDesktop::changed() { changedWithin({std::nullopt}); }

// Several callers call this before they edit the state, and listeners run under the lock. A
// listener should therefore just note that something changed and read the desktop later.
void SimDesktop::changedWithin(const std::vector<std::optional<Rect>>& areas) {
    // The revision goes up first because the logs below stamp their notes and their new starting
    // point with it.
    ++revision_;
    forgetWindowChanges();
    for (const auto& area : areas) noteArea(area);
    // The change is not tied to a window, so patching single entries would not be enough; the next
    // read builds the list from the start and the queued serials no longer matter.
    for (auto& kept : keptLists_) {
        kept.whole = true;
        kept.changedWindows.clear();
    }
    // A listener must not remove itself during the call, since that would invalidate the iterator
    // this loop stands on.
    for (const auto& [token, listener] : changeListeners_) listener();
}

// The cheap path for a change that leaves the stack order and the set of listed windows alone.
// Kept lists then have just the named window's entry replaced.
void SimDesktop::changedWindow(uint64_t serial, bool inPlace, uint64_t alsoChanged) {
    ++revision_;
    noteWindowChange(serial);
    if (alsoChanged) noteWindowChange(alsoChanged);
    // After a move or resize just the new frame is at hand, so the area log cannot say what was
    // uncovered and starts again from this revision.
    if (!inPlace) forgetAreas();
    for (const uint64_t changed : {serial, alsoChanged})
        if (inPlace && changed) noteArea(windowReach(changed));
    // Just `serial` is queued. The second window lost its main status, which its list entry does
    // not show, so that entry needs no renewal.
    for (auto& kept : keptLists_) {
        if (kept.whole) continue;
        // Past this limit, patching entries one by one gives way to one full build. A window
        // changed twice is queued twice, which does no more than renew its entry again.
        if (kept.changedWindows.size() == mostChangedWindows) {
            kept.whole = true;
            kept.changedWindows.clear();
        } else {
            kept.changedWindows.push_back(serial);
        }
    }
    for (const auto& [token, listener] : changeListeners_) listener();
}

void SimDesktop::noteWindowChange(uint64_t serial) {
    // A full log is emptied and the present change is not written down. That loses nothing: the
    // log now starts at this very revision, so a reader from before it gets false, and a reader at
    // it has already seen the change.
    if (windowChanges_.size() == mostWindowChanges) forgetWindowChanges();
    else windowChanges_.emplace_back(revision_, serial);
}

// Moves the start of the log to the present, so questions about earlier revisions are refused
// instead of answered with gaps.
void SimDesktop::forgetWindowChanges() {
    windowChanges_.clear();
    windowChangesSince_ = revision_;
}

// Grows the frame by `windowDrawReach` on all sides, as a negative inset, so that drawing just
// outside the frame falls within the changed area. An unknown window gives no area, which
// `noteArea` reads as "anywhere".
std::optional<Rect> SimDesktop::windowReach(uint64_t serial) const {
    const SimWindow* w = findWindow(serial);
    if (!w) return std::nullopt;
    return w->frame.insetBy(-windowDrawReach, -windowDrawReach);
}

// A change without bounds and a full log end the same way: the areas are dropped and the log
// starts anew at this revision.
void SimDesktop::noteArea(const std::optional<Rect>& area) {
    if (!area || changedAreas_.size() == mostAreas) forgetAreas();
    else changedAreas_.emplace_back(revision_, *area);
}

void SimDesktop::forgetAreas() {
    changedAreas_.clear();
    areasSince_ = revision_;
}

// As with the other methods named `Locked`, the caller must already hold the lock and keep it
// while using the answer.
bool SimDesktop::areasChangedSinceLocked(uint64_t revision, std::vector<Rect>& areas) const {
    return notedSince(changedAreas_, areasSince_, revision_, revision, areas);
}

bool SimDesktop::windowsChangedSinceLocked(uint64_t revision, std::vector<uint64_t>& serials) const {
    return notedSince(windowChanges_, windowChangesSince_, revision_, revision, serials);
}

// Tokens count up and are not given out twice, so removing with an old token cannot hit a later
// listener. The listener is called under the lock, on whichever thread makes the change.
SimDesktop::ChangeToken SimDesktop::addChangeListener(std::function<void()> listener) {
    auto guard = lock();
    changeListeners_.emplace(++lastChangeToken_, std::move(listener));
    return lastChangeToken_;
}

void SimDesktop::removeChangeListener(ChangeToken token) {
    auto guard = lock();
    changeListeners_.erase(token);
}

void SimDesktop::setAXSink(AXSink sink) {
    auto guard = lock();
    axSink_ = std::move(sink);
}

// --- Displays ---

std::vector<SimDisplay> SimDesktop::displays() const {
    auto guard = lock();
    return displays_;
}

void SimDesktop::plugDisplay(SimDisplay display, int notifications) {
    auto guard = lock();
    // The first display in the list is the primary one and must stand at the origin, whatever
    // frame was asked for. Later displays keep the frame they come with.
    if (displays_.empty()) display.frame.origin = {0, 0};
    displays_.push_back(std::move(display));
    postScreenChanges(notifications);
}

bool SimDesktop::unplugDisplay(platform::DisplayID id, int notifications) {
    auto guard = lock();
    const auto it = std::find_if(displays_.begin(), displays_.end(), [&](const auto& d) { return d.id == id; });
    // The primary display cannot be unplugged; another has to be made primary first. This also
    // ensures that a display is left for the windows to move to.
    if (it == displays_.end() || it == displays_.begin()) return false;
    // Copied because the entry is erased on the next line while the loop below still measures from
    // this frame.
    const Rect gone = it->frame;
    displays_.erase(it);
    // Windows that stood on the display move to the same place on the primary display.
    const Rect primary = displays_.front().frame;
    for (auto& [serial, held] : windows_) {
        SimWindow& w = held.window;
        // The display is already out of the list, so `displayFor` finds just the remaining ones. A
        // window that still overlaps one of them stays where it is.
        if (!gone.intersects(w.frame) || displayFor(w.frame)) continue;
        w.frame.origin.x = primary.minX() + (w.frame.minX() - gone.minX());
        w.frame.origin.y = primary.minY() + (w.frame.minY() - gone.minY());
        // Pulls the window back from the far edge. A window 800 wide that stood 1500 into the lost
        // display would start at 1500 on a primary display 1440 wide, and ends up at 640. One
        // wider than the display counts as the display's width, so its limit is the left edge.
        w.frame.origin.x = std::min(w.frame.origin.x, primary.maxX() - std::min(w.frame.width(), primary.width()));
        w.frame.origin.y = std::min(w.frame.origin.y, primary.maxY() - std::min(w.frame.height(), primary.height()));
    }
    if (keyDisplay_ == id) keyDisplay_.reset();
    postScreenChanges(notifications);
    return true;
}

bool SimDesktop::setPrimaryDisplay(platform::DisplayID id, int notifications) {
    auto guard = lock();
    const auto it = std::find_if(displays_.begin(), displays_.end(), [&](const auto& d) { return d.id == id; });
    if (it == displays_.end()) return false;
    // Read before the rotation, after which `it` points at a different display.
    const Point origin = it->frame.origin;
    // Moves the chosen display to the front and keeps the order of the others: A, B, C with C
    // chosen becomes C, A, B.
    std::rotate(displays_.begin(), it, it + 1);
    // The global space moves with the origin.
    for (auto& d : displays_) d.frame = d.frame.offsetBy(-origin.x, -origin.y);
    // Shifting the windows by the same amount as the displays keeps each one on the spot of the
    // glass where it was.
    for (auto& [serial, held] : windows_) held.window.frame = held.window.frame.offsetBy(-origin.x, -origin.y);
    postScreenChanges(notifications);
    return true;
}

// The id is not checked here; if it matches no display, `mainScreen` falls back to the primary
// one.
void SimDesktop::setKeyDisplay(std::optional<platform::DisplayID> id) {
    auto guard = lock();
    changed();
    keyDisplay_ = id;
}

void SimDesktop::setDock(DockPrefs dock, int notifications) {
    auto guard = lock();
    dock_ = dock;
    // The Dock's size, side and hiding decide the visible frame of the primary display, so
    // programs hear of it as a change of screen parameters.
    postScreenChanges(notifications);
}

DockPrefs SimDesktop::dock() const {
    auto guard = lock();
    return dock_;
}

std::optional<int32_t> SimDesktop::dockPID() const {
    auto guard = lock();
    return dockPID_;
}

// Just the process goes: `dock_` stays as it is, and `visibleFrame` keeps leaving room for the
// Dock while it is not running.
void SimDesktop::quitDock() {
    auto guard = lock();
    changed();
    dockPID_.reset();
    openDockMenu_.reset();
}

void SimDesktop::startDock(DockPrefs dock, std::optional<double> autohideDelay, int notifications) {
    auto guard = lock();
    // The new pid lies above both the last Dock's and those of the applications. If the highest
    // application pid is 1004, `nextPID` gives 1005 and the Dock gets 1005.
    lastDockPID_ = std::max(lastDockPID_, nextPID() - 1) + 1;
    dockPID_ = lastDockPID_;
    dock_ = dock;
    dockAutohideDelay_ = autohideDelay;
    postScreenChanges(notifications);
}

std::optional<double> SimDesktop::dockAutohideDelay() const {
    auto guard = lock();
    return dockAutohideDelay_;
}

void SimDesktop::setDockAutohideDelay(std::optional<double> delay) {
    auto guard = lock();
    // Neither the window list nor a visible frame depends on the delay, so the revision stays as
    // it is.
    dockAutohideDelay_ = delay;
}

void SimDesktop::setMenuBarAutohides(bool autohides, int notifications) {
    auto guard = lock();
    menuBarAutohides_ = autohides;
    // A bar that is always visible has no sliding height. Clearing the heights means that bars
    // start out hidden when hiding is switched on again.
    if (!autohides) menuBarShown_.clear();
    postScreenChanges(notifications);
}

bool SimDesktop::menuBarAutohides() const {
    auto guard = lock();
    return menuBarAutohides_;
}

// The Dock stands on the primary display; hidden, it still keeps a sliver of 4 points.
Rect SimDesktop::visibleFrame(const SimDisplay& display, bool primary) const {
    Rect r = display.frame;
    // An auto-hiding menu bar reserves no room. With a fixed bar of 25 and a bottom Dock of 70, a
    // primary display of 1440 by 900 keeps a frame that starts at y 25 and is 805 high.
    if (!menuBarAutohides_) {
        r.origin.y += display.menuBarHeight;
        r.size.height = std::max(0.0, r.size.height - display.menuBarHeight);
    }
    if (primary) {
        const double band = dock_.autohide ? 4 : dock_.thickness;
        switch (dock_.orientation) {
            // Coordinates run down from the top, so a Dock at the bottom or on the right just
            // shortens the frame, while one on the left moves its origin as well. Sizes stop at 0
            // on a display smaller than the bars.
            case DockOrientation::bottom: r.size.height = std::max(0.0, r.size.height - band); break;
            case DockOrientation::left:
                r.origin.x += band;
                r.size.width = std::max(0.0, r.size.width - band);
                break;
            case DockOrientation::right: r.size.width = std::max(0.0, r.size.width - band); break;
        }
    }
    return r;
}

std::vector<platform::Screen> SimDesktop::screens() const {
    auto guard = lock();
    std::vector<platform::Screen> result;
    if (displays_.empty()) return result;
    // The frames here run down from the top of the primary display, while AppKit's run up from its
    // bottom. Each display is therefore flipped about the primary height, not its own.
    const double primaryHeight = displays_.front().frame.height();
    for (size_t i = 0; i < displays_.size(); ++i) {
        const auto& d = displays_[i];
        platform::Screen s;
        s.frame = d.frame.flipped(primaryHeight);
        s.visibleFrame = visibleFrame(d, i == 0).flipped(primaryHeight);
        s.backingScaleFactor = d.scale;
        s.localizedName = d.name;
        // A display can lack its screen number, in which case the key is absent and readers have
        // to cope without it.
        if (d.hasScreenNumber) s.deviceDescription[platform::ScreenKey::screenNumber] = static_cast<int64_t>(d.id);
        result.push_back(std::move(s));
    }
    return result;
}

std::optional<platform::Screen> SimDesktop::mainScreen() const {
    auto guard = lock();
    // `screens` gives one screen per display in the same order, and the lock is held across both,
    // so one index serves for both lists.
    const auto all = screens();
    if (all.empty()) return std::nullopt;
    for (size_t i = 0; i < displays_.size(); ++i)
        if (keyDisplay_ && displays_[i].id == *keyDisplay_) return all[i];
    // With no key display set, or one that is no longer plugged in, the primary display answers.
    return all.front();
}

// Picks the display that holds the largest part of the frame: with 600 points of width on one and
// 400 on the next at equal height, the first wins. On a tie the earlier display wins, and a frame
// that touches none gives null.
const SimDisplay* SimDesktop::displayFor(const Rect& frame) const {
    const SimDisplay* best = nullptr;
    double bestArea = 0;
    for (const auto& d : displays_) {
        const double area = d.frame.intersectionArea(frame);
        if (area > bestArea) {
            bestArea = area;
            best = &d;
        }
    }
    return best;
}

// --- Spaces ---

void SimDesktop::setSpaceCount(int count) {
    auto guard = lock();
    changed();
    spaceCount_ = std::max(1, count);
    // The active space is pulled down to the last one left. Unlike `setActiveSpace`, this posts no
    // notification.
    activeSpace_ = std::min(activeSpace_, spaceCount_);
}

int SimDesktop::spaceCount() const {
    auto guard = lock();
    return spaceCount_;
}

int SimDesktop::activeSpace() const {
    auto guard = lock();
    return activeSpace_;
}

void SimDesktop::setActiveSpace(int space) {
    auto guard = lock();
    changed();
    // Spaces count from 1. A number out of range or the space already active leaves everything as
    // it is and posts nothing.
    if (space < 1 || space > spaceCount_ || space == activeSpace_) return;
    activeSpace_ = space;
    workspaceCenter_.post({Name::activeSpaceDidChange, "", {}});
}

// --- Installed applications ---

void SimDesktop::install(InstalledApp app) {
    auto guard = lock();
    // Installing a bundle id again replaces the earlier entry, so a lookup by bundle id has one
    // answer. Launches under way hold their own copy and are not affected.
    std::erase_if(installed_, [&](const InstalledApp& a) { return a.bundleID == app.bundleID; });
    installed_.push_back(std::move(app));
}

std::vector<InstalledApp> SimDesktop::installed() const {
    auto guard = lock();
    return installed_;
}

std::optional<InstalledApp> SimDesktop::installedApp(const std::string& bundleID) const {
    auto guard = lock();
    for (const auto& a : installed_)
        if (a.bundleID == bundleID) return a;
    return std::nullopt;
}

std::optional<InstalledApp> SimDesktop::installedAppAt(const std::string& path) const {
    auto guard = lock();
    // Trailing slashes are dropped so that "/Applications/A.app/" finds "/Applications/A.app". The
    // size test keeps a lone "/" from becoming empty. The stored paths are compared as they are.
    std::string wanted = path;
    while (wanted.size() > 1 && wanted.back() == '/') wanted.pop_back();
    for (const auto& a : installed_)
        if (a.path == wanted) return a;
    return std::nullopt;
}

void SimDesktop::setDefaultBrowser(std::optional<std::string> bundleID) {
    auto guard = lock();
    defaultBrowser_ = std::move(bundleID);
}

std::optional<std::string> SimDesktop::defaultBrowser() const {
    auto guard = lock();
    return defaultBrowser_;
}

// --- Running applications ---

int32_t SimDesktop::nextPID() {
    // Counts from 1000, above the last Dock and above every entry in `apps_`, terminated ones and
    // launch placeholders included. A pid is thus not handed out again while its entry exists.
    int32_t pid = std::max(1000, lastDockPID_ + 1);
    for (const auto& a : apps_) pid = std::max(pid, a.pid + 1);
    return pid;
}

// Puts an application in place as if it had been running all along: it is not activated and no
// launch notification is posted. Missing names and paths are filled in from the installed entry.
bool SimDesktop::addRunning(SimApp app, std::vector<SimWindow> windows, std::optional<size_t> mainWindow) {
    auto guard = lock();
    changed();
    // The program's own entry is changed through `setProgram` alone.
    if (app.pid == programPID_) return false;
    if (app.bundleID) {
        if (const auto installed = installedApp(*app.bundleID)) {
            if (!app.name) app.name = installed->name;
            if (!app.bundlePath) app.bundlePath = installed->path;
        }
    }
    // Erasing the former holder of the pid shifts the entries behind it, so the index is rebuilt
    // then; otherwise one new place is enough.
    const bool replaces = appIndex_.contains(app.pid);
    if (replaces) std::erase_if(apps_, [&](const SimApp& a) { return a.pid == app.pid; });
    apps_.push_back(app);
    if (replaces) reindexApps();
    else appIndex_[app.pid] = apps_.size() - 1;
    SimApp& added = apps_.back();
    // A serial in the passed application would belong to some other window, since the windows get
    // new ones below.
    added.mainWindow = 0;
    numberExtras(added);
    std::vector<uint64_t> serials;
    for (auto& w : windows) {
        // Each window goes to the back, so the first one given stands in front of the others, and
        // all stand behind what was there before.
        serials.push_back(addWindow(added, std::move(w), false));
    }
    // `mainWindow` is a position in the list passed in, not a serial. Without one, or with one
    // past the end, the frontmost window that is not minimized is taken.
    if (mainWindow && *mainWindow < serials.size()) setMain(added, serials[*mainWindow]);
    else chooseNewMain(added);
    activationOrder_.push_back(added.pid);
    return true;
}

std::vector<SimApp> SimDesktop::apps(bool all) const {
    auto guard = lock();
    std::vector<SimApp> result;
    // Applications that quit and launches not yet finished stay in `apps_` as terminated entries;
    // they are left out unless asked for.
    for (const auto& a : apps_)
        if (all || !a.terminated) result.push_back(a);
    return result;
}

std::optional<SimApp> SimDesktop::app(int32_t pid) const {
    auto guard = lock();
    if (const auto* a = findApp(pid)) return *a;
    return std::nullopt;
}

int32_t SimDesktop::frontmostPID() const {
    auto guard = lock();
    return frontmost_;
}

// Sets the starting state quietly: unlike `activateNow` it posts no activation and does not
// unhide. Just the main window comes forward.
void SimDesktop::startFrontmost(int32_t pid) {
    auto guard = lock();
    changed();
    const auto* a = findApp(pid);
    if (!a || a->terminated) return;
    frontmost_ = pid;
    std::erase(activationOrder_, pid);
    activationOrder_.insert(activationOrder_.begin(), pid);
    makeFront(pid, false);
}

void SimDesktop::setMain(SimApp& app, uint64_t serial) {
    if (app.mainWindow == serial) return;
    const uint64_t old = app.mainWindow;
    // Set before the notifications go out, so a sink that reads the application back sees the new
    // main window.
    app.mainWindow = serial;
    if (serial) {
        // The window that was main changed too: it is no longer the active one.
        emit(app.pid, serial, "AXMainWindowChanged");
        emit(app.pid, serial, "AXFocusedWindowChanged", old);
    }
}

// The frontmost window of the application that is not minimized becomes main.
void SimDesktop::chooseNewMain(SimApp& app) {
    // The stack runs front to back, so the first match is the frontmost. If none is left, the main
    // window becomes 0 without a notification.
    for (const auto& item : stack_) {
        const auto* w = item.window ? &item.held->window : nullptr;
        if (w && w->pid == app.pid && !w->minimized) {
            setMain(app, w->serial);
            return;
        }
    }
    app.mainWindow = 0;
}

// Callers must pass a real serial, as entries injected into the stack carry 0 and would match it.
// An unknown serial changes nothing, not even the revision.
void SimDesktop::moveToFront(uint64_t serial) {
    const auto it = std::find_if(stack_.begin(), stack_.end(), [&](const auto& i) { return i.window == serial; });
    if (it == stack_.end()) return;
    // Coming forward, a window shows more of itself and nothing else.
    changedWithin({windowReach(serial)});
    // Moves one item to the front and keeps the order of the rest: A, B, C with C chosen becomes
    // C, A, B.
    std::rotate(stack_.begin(), it, it + 1);
    const StackItem& front = stack_.front();
    // The application's own list must show the same relative order as the stack, because
    // `windowsLocked` hands it out without looking at the stack.
    auto& mine = stackByApp_[front.pid];
    const auto at = std::find(mine.begin(), mine.end(), &front.held->window);
    if (at != mine.end()) std::rotate(mine.begin(), at, at + 1);
}

// Has to run before the window leaves `windows_`, since both lists hold pointers to it. An
// application's emptied list is removed altogether, which readers treat as no windows.
void SimDesktop::removeFromStack(uint64_t serial) {
    changed();
    const auto it = std::find_if(stack_.begin(), stack_.end(), [&](const auto& i) { return i.window == serial; });
    if (it == stack_.end()) return;
    if (const auto mine = stackByApp_.find(it->pid); mine != stackByApp_.end()) {
        std::erase(mine->second, &it->held->window);
        if (mine->second.empty()) stackByApp_.erase(mine);
    }
    stack_.erase(it);
}

void SimDesktop::deactivateFront() {
    if (!frontmost_) return;
    const int32_t old = frontmost_;
    // Cleared before the notification, so that an observer asking for the frontmost application no
    // longer finds the old one.
    frontmost_ = 0;
    postWorkspace(Name::didDeactivateApplication, old);
}

// Brings the application's windows forward: all of them, or its main window.
void SimDesktop::makeFront(int32_t pid, bool allWindows) {
    auto* a = findApp(pid);
    if (!a) return;
    if (allWindows) {
        // The serials are collected first because `moveToFront` reorders the stack being walked.
        std::vector<uint64_t> mine;
        for (const auto& item : stack_)
            if (item.window && item.pid == pid) mine.push_back(item.window);
        // Moved back to front so that their order survives: with A1 before A2, A2 is moved first
        // and A1 then lands ahead of it.
        for (auto it = mine.rbegin(); it != mine.rend(); ++it) moveToFront(*it);
    }
    // Done last, so the main window ends up in front even when all windows came forward.
    if (a->mainWindow) moveToFront(a->mainWindow);
}

// Goes through a switch in a fixed order: unhide, raise windows, report the old application as
// deactivated, then the new one as active. The caller must hold the lock.
void SimDesktop::activateNow(int32_t pid, bool allWindows) {
    auto* a = findApp(pid);
    if (!a || a->terminated) return;
    if (a->hidden) unhide(pid);
    makeFront(pid, allWindows);
    // For the application already in front, raising its windows was all there was to do, so no
    // notifications go out.
    if (frontmost_ == pid) return;
    deactivateFront();
    frontmost_ = pid;
    // Moves the pid to the head of the activation order, which `hide` and `quit` read to find who
    // comes next.
    std::erase(activationOrder_, pid);
    activationOrder_.insert(activationOrder_.begin(), pid);
    postWorkspace(Name::didActivateApplication, pid);
}

void SimDesktop::activate(int32_t pid, bool allWindows) {
    auto guard = lock();
    activateNow(pid, allWindows);
}

void SimDesktop::hide(int32_t pid) {
    auto guard = lock();
    auto* a = findApp(pid);
    if (!a || a->terminated || a->hidden) return;
    a->hidden = true;
    emit(pid, 0, "AXApplicationHidden");
    postWorkspace(Name::didHideApplication, pid);
    if (frontmost_ == pid) {
        // The next application that is not hidden comes to the front.
        deactivateFront();
        // `activateNow` reorders the very list this loop walks, so the loop must end right after
        // it. If no other regular, visible application is found, nothing is frontmost.
        for (const int32_t next : activationOrder_) {
            const auto* n = findApp(next);
            if (n && next != pid && !n->terminated && !n->hidden &&
                n->policy == platform::ActivationPolicy::regular && next != programPID_) {
                activateNow(next, false);
                break;
            }
        }
    }
}

void SimDesktop::unhide(int32_t pid) {
    auto guard = lock();
    auto* a = findApp(pid);
    if (!a || a->terminated || !a->hidden) return;
    // Shown again, the application stays where it was in the stack and does not become active.
    a->hidden = false;
    emit(pid, 0, "AXApplicationShown");
    postWorkspace(Name::didUnhideApplication, pid);
}

void SimDesktop::quit(int32_t pid) {
    auto guard = lock();
    auto* a = findApp(pid);
    if (!a || a->terminated || pid == programPID_) return;
    const bool wasFront = frontmost_ == pid;
    // `windows` returns copies, so closing windows does not disturb the loop.
    for (const auto& w : windows(pid)) closeWindow(w.serial);
    // Looked up again because closing a window calls the sink and the listeners, after which the
    // earlier pointer may be out of date.
    a = findApp(pid);
    // The entry is marked rather than erased. Its pid stays taken and later questions about it
    // still find a terminated application.
    a->terminated = true;
    a->hidden = false;
    // Taken out before a successor is sought, so the application that quits cannot be chosen.
    std::erase(activationOrder_, pid);
    if (wasFront) deactivateFront();
    postWorkspace(Name::didTerminateApplication, pid);
    if (wasFront) {
        for (const int32_t next : activationOrder_) {
            const auto* n = findApp(next);
            if (n && !n->terminated && !n->hidden && n->policy == platform::ActivationPolicy::regular &&
                next != programPID_) {
                activateNow(next, false);
                break;
            }
        }
    }
}

void SimDesktop::numberExtras(SimApp& app) {
    if (!app.menuBarExtras) return;
    // Menu bar extras draw from the same counter as windows, which keeps numbers in the window
    // list from meeting.
    for (auto& extra : *app.menuBarExtras) extra.number = ++lastNumber_;
}

void SimDesktop::setMenuBarExtras(int32_t pid, std::optional<std::vector<SimMenuBarExtra>> extras) {
    auto guard = lock();
    changed();
    auto* a = findApp(pid);
    if (!a) return;
    a->menuBarExtras = std::move(extras);
    // The extras get new numbers at each call, even if the same ones are set again.
    numberExtras(*a);
}

int32_t SimDesktop::relaunch(int32_t pid) {
    auto guard = lock();
    const auto* a = findApp(pid);
    if (!a || a->terminated || pid == programPID_) return 0;
    // Copied before `quit`, which marks the entry as terminated and drops its main window.
    SimApp again = *a;
    quit(pid);
    // The terminated entry still counts in `nextPID`, so the new pid differs from the old one and
    // is higher.
    again.pid = nextPID();
    again.mainWindow = 0;
    again.hidden = false;
    again.launchDate = clock_.now();
    addRunning(std::move(again));
    // `addRunning` appends the application, so the last entry is the one just started.
    postWorkspace(Name::didLaunchApplication, apps_.back().pid);
    return apps_.back().pid;
}

void SimDesktop::setBehaviour(int32_t pid, AppBehaviour behaviour) {
    auto guard = lock();
    if (auto* a = findApp(pid)) a->behaviour = std::move(behaviour);
}

void SimDesktop::setHung(int32_t pid, bool hung) {
    auto guard = lock();
    if (auto* a = findApp(pid)) {
        if (hung) a->hungUntil = forever;
        else a->hungUntil.reset();
    }
}

void SimDesktop::hangFor(int32_t pid, double seconds) {
    auto guard = lock();
    // No timer is involved: `isHung` compares the deadline with the uptime each time. Hung at
    // uptime 10 for 2.5 seconds, the application still hangs at 12.4 and answers again at 12.5.
    if (auto* a = findApp(pid)) a->hungUntil = clock_.uptime() + seconds;
}

bool SimDesktop::isHung(int32_t pid) const {
    auto guard = lock();
    const auto* a = findApp(pid);
    return a && a->hungUntil && clock_.uptime() < *a->hungUntil;
}

// Returns the pid at once, before the launch finishes if it has a delay. An unknown bundle id or
// one set to fail gives 0 and leaves no trace.
int32_t SimDesktop::launch(const std::string& bundleID) {
    auto guard = lock();
    const auto installed = installedApp(bundleID);
    if (!installed || installed->launchError) return 0;
    const int32_t pid = nextPID();
    SimApp placeholder;  // reserves the process id until the launch finishes
    placeholder.pid = pid;
    // Marked as terminated, the placeholder stays out of `apps(false)` and refuses windows and
    // activation until `finishLaunch` clears the mark.
    placeholder.terminated = true;
    apps_.push_back(placeholder);
    appIndex_[apps_.back().pid] = apps_.size() - 1;
    // The delayed task works on its own copy of the installed entry. Without a delay the launch
    // completes inside this call, so its notifications go out before the caller has the pid.
    if (installed->launchDelay > 0)
        mainLoop_.postAfter(installed->launchDelay, [this, pid, installed = *installed] {
            auto g = lock();
            finishLaunch(pid, installed, true);
        });
    else
        finishLaunch(pid, *installed, true);
    return pid;
}

// Turns the placeholder into a running application; the caller must hold the lock. If the
// placeholder is gone, for instance after a `reset`, nothing happens.
void SimDesktop::finishLaunch(int32_t pid, const InstalledApp& installed, bool activates) {
    auto* a = findApp(pid);
    if (!a) return;
    a->terminated = false;
    a->bundleID = installed.bundleID;
    a->name = installed.name;
    a->bundlePath = installed.path;
    a->policy = installed.policy;
    a->launchDate = clock_.now();
    a->behaviour = installed.behaviour;
    activationOrder_.push_back(pid);
    postWorkspace(Name::didLaunchApplication, pid);
    // Each window opens in front of the one before, so the last of them that is not minimized
    // becomes main.
    for (const auto& w : installed.launchWindows) openWindow(pid, w);
    // Accessory and background applications are launched without coming to the front, whatever was
    // asked.
    if (activates && installed.policy == platform::ActivationPolicy::regular) activateNow(pid, false);
}

void SimDesktop::openApplication(const std::string& path, const platform::OpenConfiguration& configuration,
                                 std::function<void(int32_t pid, std::optional<std::string> error)> done) {
    auto guard = lock();
    const auto installed = installedAppAt(path);
    // The answer is posted to the main loop even when it is known already, so `done` does not run
    // inside this call.
    const auto finish = [this, done](int32_t pid, std::optional<std::string> error) {
        mainLoop_.post([done, pid, error] {
            if (done) done(pid, error);
        });
    };
    if (!installed) {
        finish(0, "The application \"" + path + "\" could not be found.");
        return;
    }
    if (!configuration.createsNewApplicationInstance) {
        for (const auto& a : apps_) {
            if (!a.terminated && a.bundleID == installed->bundleID) {
                // Copied before the activation request, which may run outside code that changes
                // `apps_`.
                const int32_t pid = a.pid;
                if (configuration.activates) requestActivation(pid, false, true);
                // Reusing a running copy counts as success whether or not the application responds
                // to the activation.
                finish(pid, std::nullopt);
                return;
            }
        }
    }
    if (installed->launchError) {
        const std::string error = *installed->launchError;
        // A launch set to fail reports its error after the same delay a good one would take, and
        // reserves no pid.
        mainLoop_.postAfter(installed->launchDelay, [done, error] {
            if (done) done(0, error);
        });
        return;
    }
    const int32_t pid = nextPID();
    SimApp placeholder;
    placeholder.pid = pid;
    placeholder.terminated = true;
    apps_.push_back(placeholder);
    appIndex_[apps_.back().pid] = apps_.size() - 1;
    const bool activates = configuration.activates;
    // Goes through the main loop even with a delay of 0, unlike `launch`.
    mainLoop_.postAfter(installed->launchDelay, [this, pid, installed = *installed, activates, done] {
        {
            // The inner scope gives the lock back before `done` is called, so the callback does
            // not run under it.
            auto g = lock();
            finishLaunch(pid, installed, activates);
        }
        if (done) done(pid, std::nullopt);
    });
}

// The result says that the request was delivered to a running application, not that it came
// forward. What happens then depends on the behaviour set for it.
bool SimDesktop::requestActivation(int32_t pid, bool allWindows, bool reopen) {
    auto guard = lock();
    const auto* a = findApp(pid);
    if (!a || a->terminated) return false;
    switch (a->behaviour.activation) {
        case Activation::immediate: activateNow(pid, allWindows); break;
        case Activation::delayed:
            // The application may have quit by then; `activateNow` checks again and does nothing
            // in that case.
            mainLoop_.postAfter(a->behaviour.activationDelay, [this, pid, allWindows] {
                auto g = lock();
                activateNow(pid, allWindows);
            });
            break;
        case Activation::allWindowsOnly:
            // A plain request for just the main window has no effect here. Once it is honoured,
            // all windows come forward, even if only a reopen was asked for.
            if (allWindows || reopen) activateNow(pid, true);
            break;
        case Activation::reopenOnly:
            if (reopen) activateNow(pid, true);
            break;
        case Activation::never: break;
    }
    return true;
}

// An application that is hidden already also answers true, as `hide` then has nothing to do.
bool SimDesktop::requestHide(int32_t pid) {
    auto guard = lock();
    const auto* a = findApp(pid);
    if (!a || a->terminated || a->behaviour.refusesHide) return false;
    hide(pid);
    return true;
}

// A quit takes effect on a later turn, as the application handles it.
bool SimDesktop::requestTerminate(int32_t pid, bool force) {
    auto guard = lock();
    const auto* a = findApp(pid);
    if (!a || a->terminated || pid == programPID_) return false;
    // An ignored ordinary quit still returns true, since the request itself was delivered; a
    // refused force quit returns false.
    if (force ? a->behaviour.refusesForceQuit : a->behaviour.ignoresQuit) return force ? false : true;
    // `quit` takes the lock itself and checks the state again, so two requests in one turn end the
    // application once.
    mainLoop_.post([this, pid] { quit(pid); });
    return true;
}

// --- Windows ---

uint64_t SimDesktop::addWindow(SimApp& app, SimWindow window, bool toFront) {
    window.serial = ++lastSerial_;
    window.number = ++lastNumber_;
    window.pid = app.pid;
    const uint64_t serial = window.serial;
    // The stack and the application's list keep pointers to this element, so `windows_` must be a
    // container whose elements do not move when others are added.
    HeldWindow& held = windows_[serial];
    held.window = std::move(window);
    StackItem item;
    item.window = serial;
    item.pid = app.pid;
    item.held = &held;
    auto& mine = stackByApp_[app.pid];
    // Both lists are extended at the same end, which keeps their order in agreement.
    if (toFront) {
        stack_.insert(stack_.begin(), std::move(item));
        mine.insert(mine.begin(), &held.window);
    } else {
        stack_.push_back(std::move(item));
        mine.push_back(&held.window);
    }
    return serial;
}

uint64_t SimDesktop::openWindow(int32_t pid, SimWindow window) {
    auto guard = lock();
    auto* a = findApp(pid);
    if (!a || a->terminated) return 0;
    // A window meant for a space that does not exist opens on the active one. Space 0 stands for
    // all spaces and is left alone.
    if (window.space != 0 && window.space > spaceCount_) window.space = activeSpace_;
    const bool minimized = window.minimized;
    const uint64_t serial = addWindow(*a, std::move(window), true);
    emit(pid, serial, "AXWindowCreated");
    // The application is looked up again because the sink ran in between. A minimized window is
    // not made main.
    if (!minimized) setMain(*findApp(pid), serial);
    return serial;
}

void SimDesktop::closeWindow(uint64_t serial) {
    auto guard = lock();
    const auto* w = findWindow(serial);
    if (!w) return;
    const int32_t pid = w->pid;
    // Sent first, while the window can still be found for its hash. What follows has its own
    // order: out of the stack, then out of `windows_`, because the stack points into it.
    emit(pid, serial, "AXUIElementDestroyed");
    removeFromStack(serial);
    if (foundSerial_ == serial) foundSerial_ = 0;
    windows_.erase(serial);
    unzoomed_.erase(serial);
    windowed_.erase(serial);
    // The window has left the stack by now, so it cannot be chosen again.
    if (auto* a = findApp(pid); a && a->mainWindow == serial) chooseNewMain(*a);
}

void SimDesktop::moveWindow(uint64_t serial, Point origin) {
    auto guard = lock();
    auto* w = findWindow(serial);
    if (!w || w->frame.origin == origin) return;
    w->frame.origin = origin;
    emit(w->pid, serial, "AXWindowMoved");
}

void SimDesktop::resizeWindow(uint64_t serial, Size size) {
    auto guard = lock();
    auto* w = findWindow(serial);
    if (!w) return;
    // The limits apply before the comparison, so asking for 100 on a window that is at its minimum
    // of 400 sends no notification.
    size = clamped(size, *w);
    if (w->frame.size == size) return;
    w->frame.size = size;
    emit(w->pid, serial, "AXWindowResized");
}

void SimDesktop::setMinimized(uint64_t serial, bool minimized) {
    auto guard = lock();
    auto* w = findWindow(serial);
    if (!w || w->minimized == minimized) return;
    // A minimized window keeps its place in the stack. Setting the flag first lets `chooseNewMain`
    // pass over it.
    w->minimized = minimized;
    const int32_t pid = w->pid;
    auto* a = findApp(pid);
    if (minimized) {
        emit(pid, serial, "AXWindowMiniaturized");
        if (a && a->mainWindow == serial) chooseNewMain(*a);
    } else {
        // A restored window comes to the front before it is announced, and becomes main after
        // that.
        moveToFront(serial);
        emit(pid, serial, "AXWindowDeminiaturized");
        if (a) setMain(*a, serial);
    }
}

void SimDesktop::setTitle(uint64_t serial, std::string title) {
    auto guard = lock();
    HeldWindow* held = heldWindow(serial);
    if (!held || held->window.title == title) return;
    SimWindow* w = &held->window;
    w->title = std::move(title);
    // The kept list entry is recognised by number, layer, frame and similar values but not by
    // title, so it must be dropped by hand. This comes before `emit`, whose listeners could
    // already read the list.
    held->shared.title.reset();
    held->listed = {};
    emit(w->pid, serial, "AXTitleChanged");
}

void SimDesktop::setFullScreen(uint64_t serial, bool fullScreen) {
    auto guard = lock();
    auto* w = findWindow(serial);
    if (!w || w->fullScreen == fullScreen) return;
    w->fullScreen = fullScreen;
    if (fullScreen) {
        // Remembered before the frame is overwritten, so that leaving full screen can restore it.
        // A window that touches no display keeps its frame.
        windowed_[serial] = w->frame;
        if (const auto* d = displayFor(w->frame)) w->frame = d->frame;
    } else if (const auto it = windowed_.find(serial); it != windowed_.end()) {
        w->frame = it->second;
        windowed_.erase(it);
    }
    // Both notifications are sent on the way in and out, even if just one part of the frame
    // differs.
    emit(w->pid, serial, "AXWindowMoved");
    emit(w->pid, serial, "AXWindowResized");
    // A window full screen takes the display's bars away.
    forgetWindowChanges();
}

void SimDesktop::setWindowSpace(uint64_t serial, int space) {
    auto guard = lock();
    changed();
    // Out of range numbers are clamped, and 0 puts the window on all spaces. The AX sink is not
    // told.
    if (auto* w = findWindow(serial)) w->space = std::clamp(space, 0, spaceCount_);
}

// Brings the window forward and makes it main within its application, without activating that
// application.
void SimDesktop::raise(uint64_t serial) {
    auto guard = lock();
    auto* w = findWindow(serial);
    if (!w || w->minimized) return;
    moveToFront(serial);
    if (auto* a = findApp(w->pid)) setMain(*a, serial);
}

// Unlike `raise`, this leaves the stack order alone.
void SimDesktop::setMainWindow(uint64_t serial) {
    auto guard = lock();
    auto* w = findWindow(serial);
    if (!w || w->minimized) return;
    if (auto* a = findApp(w->pid)) setMain(*a, serial);
}

void SimDesktop::setFrame(SimWindow& w, Rect frame) {
    const Rect old = w.frame;
    // The whole frame is set before the first notification, so a sink that reacts to the move
    // already finds the final size. Parts that stay equal are not announced.
    w.frame = frame;
    if (old.origin != frame.origin) emit(w.pid, w.serial, "AXWindowMoved");
    if (old.size != frame.size) emit(w.pid, w.serial, "AXWindowResized");
}

void SimDesktop::zoom(uint64_t serial) {
    auto guard = lock();
    auto* w = findWindow(serial);
    if (!w) return;
    // A remembered frame means the window is zoomed, and the second call takes it back there, even
    // if it was moved in between.
    if (const auto it = unzoomed_.find(serial); it != unzoomed_.end()) {
        const Rect back = it->second;
        unzoomed_.erase(it);
        setFrame(*w, back);
        return;
    }
    const auto* d = displayFor(w->frame);
    if (!d) return;
    unzoomed_[serial] = w->frame;
    // The Dock takes room on the primary display alone, which is recognised by its place at the
    // head of the list.
    setFrame(*w, visibleFrame(*d, d == &displays_.front()));
}

void SimDesktop::updateWindow(uint64_t serial, const std::function<void(SimWindow&)>& change) {
    auto guard = lock();
    changed();
    HeldWindow* held = heldWindow(serial);
    if (!held) return;
    SimWindow* w = &held->window;
    // The change may edit anything but these three: the containers and the stack are keyed by
    // them, so they are put back afterwards.
    const auto keep = std::make_tuple(w->serial, w->number, w->pid);
    change(*w);
    std::tie(w->serial, w->number, w->pid) = keep;
    // There is no telling what was edited, so both the shared texts and the kept list entry are
    // made anew.
    held->shared = {};
    held->listed = {};
}

std::optional<SimWindow> SimDesktop::window(uint64_t serial) const {
    auto guard = lock();
    if (const auto* w = findWindow(serial)) return *w;
    return std::nullopt;
}

std::vector<SimWindow> SimDesktop::windows(int32_t pid) const {
    auto guard = lock();
    std::vector<SimWindow> result;
    for (const SimWindow* w : windowsLocked(pid)) result.push_back(*w);
    return result;
}

SimDesktop::SharedWindowTexts* SimDesktop::sharedTextsLocked(const SimWindow& window) const {
    const HeldWindow* held = heldWindow(window.serial);
    // The address must match, not just the serial: a copy of a window may hold other texts than
    // the one the cache belongs to, and gets null.
    return held && &held->window == &window ? &held->shared : nullptr;
}

// Pid 0 asks for all windows, front to back. The pointers hold while the lock is held and the
// windows stay open.
std::vector<const SimWindow*> SimDesktop::windowsLocked(int32_t pid) const {
    if (pid != 0) {
        const auto it = stackByApp_.find(pid);
        return it == stackByApp_.end() ? std::vector<const SimWindow*>() : it->second;
    }
    std::vector<const SimWindow*> result;
    result.reserve(windows_.size());
    for (const auto& item : stack_)
        if (item.window) result.push_back(&item.held->window);
    return result;
}

std::vector<SimWindow> SimDesktop::allWindows() const {
    auto guard = lock();
    std::vector<SimWindow> result;
    result.reserve(windows_.size());
    for (const auto& item : stack_)
        if (item.window) result.push_back(item.held->window);
    return result;
}

std::optional<SimWindow> SimDesktop::windowTitled(int32_t pid, const std::string& title) const {
    // The title must match exactly. If several windows share it, the frontmost is returned.
    for (const auto& w : windows(pid))
        if (w.title == title) return w;
    return std::nullopt;
}

bool SimDesktop::isOnScreen(const SimWindow& window) const {
    auto guard = lock();
    return isOnScreenLocked(window, findApp(window.pid));
}

// An owner that is missing, terminated or hidden puts the window off screen. Whether other windows
// cover it, or whether it touches a display, plays no part.
bool SimDesktop::isOnScreenLocked(const SimWindow& window, const SimApp* a) const {
    if (!a || a->terminated || a->hidden || window.minimized) return false;
    return window.space == 0 || window.space == activeSpace_;
}

// --- The window-server list ---

void SimDesktop::injectWindowEntry(RawWindowEntry entry) {
    auto guard = lock();
    changed();
    StackItem item;
    item.raw = std::move(entry);
    // The property value is made once here so that later lists can reuse it.
    item.rawEntry = PropertyValue(item.raw.info);
    // The entry goes to the front of the stack, but in the list its layer decides first and the
    // stack order second.
    stack_.insert(stack_.begin(), std::move(item));
}

void SimDesktop::clearWindowEntries() {
    auto guard = lock();
    changed();
    // The lists by application hold no injected entries, so they need no change.
    std::erase_if(stack_, [](const StackItem& i) { return i.window == 0; });
}

void SimDesktop::setWindowListUnavailable(bool unavailable) {
    auto guard = lock();
    // The list methods below do not look at this flag; it is for their callers to ask about.
    windowListUnavailable_ = unavailable;
}

bool SimDesktop::windowListUnavailable() const {
    auto guard = lock();
    return windowListUnavailable_;
}

void SimDesktop::setWindowNamesWithheld(bool withheld) {
    auto guard = lock();
    if (withheld == windowNamesWithheld_) return;
    windowNamesWithheld_ = withheld;
    // Every entry lists its name or not anew.
    changed();
}

bool SimDesktop::windowNamesWithheld() const {
    auto guard = lock();
    return windowNamesWithheld_;
}

// Copies the shared list, so the caller may change its result.
PropertyValue::Array SimDesktop::windowList(uint32_t options) const { return *sharedWindowList(options); }

// The program reads the list several times per change of the desktop; it is built once.
std::shared_ptr<const PropertyValue::Array> SimDesktop::sharedWindowList(uint32_t options) const {
    auto guard = lock();
    // Each set of options has its own kept list, as the options decide which windows are listed.
    auto kept = std::find_if(keptLists_.begin(), keptLists_.end(), [&](const KeptList& k) { return k.options == options; });
    if (kept == keptLists_.end()) {
        kept = keptLists_.insert(keptLists_.end(), KeptList{});
        kept->options = options;
    }
    if (!kept->list || kept->revision != revision_) {
        // The list before the last one is filled again once nobody holds it: a reader keeps the
        // list it read, so the address of a list it may still compare with is never reused.
        std::shared_ptr<PropertyValue::Array> next = std::move(kept->spare);
        if (!next || next.use_count() != 1) next = std::make_shared<PropertyValue::Array>();
        // The first read and any change not tied to single windows need a full build. It also
        // fills `sources`, which names the window behind each position of the list, or null for
        // other entries.
        if (kept->whole || !kept->list) {
            buildWindowList(options, true, *next, &kept->sources);
        } else {
            *next = *kept->list;
            // Replacing entries in place works because the changes queued here alter neither the
            // order nor the set of listed windows. A window closed since is skipped.
            for (const uint64_t serial : kept->changedWindows) {
                const HeldWindow* found = heldWindow(serial);
                if (!found) continue;
                const HeldWindow& held = *found;
                // Not listed with these options (off screen), it stays out of the list.
                const auto at = std::find(kept->sources.begin(), kept->sources.end(), &held);
                if (at == kept->sources.end()) continue;
                const SimApp* a = findApp(held.window.pid);
                (*next)[static_cast<size_t>(at - kept->sources.begin())] =
                    listedEntry(held, a, isOnScreenLocked(held.window, a));
            }
        }
        kept->whole = false;
        kept->changedWindows.clear();
        // The old list moves to `spare` before the new one takes its place, so two arrays take
        // turns while nobody holds on to one. Until the next revision the same pointer is
        // returned, which lets a reader compare addresses.
        kept->spare = std::move(kept->list);
        kept->list = std::move(next);
        kept->revision = revision_;
    }
    return kept->list;
}

// Makes each entry anew and touches neither the kept lists nor the kept entries.
PropertyValue::Array SimDesktop::freshWindowList(uint32_t options) const {
    auto guard = lock();
    PropertyValue::Array list;
    buildWindowList(options, false, list, nullptr);
    return list;
}

namespace {

PropertyValue::Dictionary windowEntry(const SimWindow& w, const std::string& owner, bool onScreen, bool named) {
    PropertyValue::Dictionary info;
    info.emplace(platform::WindowKey::number, static_cast<int64_t>(w.number));
    info.emplace(platform::WindowKey::layer, static_cast<int64_t>(w.layer));
    info.emplace(platform::WindowKey::bounds, platform::dictionaryFromRect(w.frame));
    info.emplace(platform::WindowKey::alpha, w.alpha);
    info.emplace(platform::WindowKey::ownerPID, static_cast<int64_t>(w.pid));
    info.emplace(platform::WindowKey::ownerName, owner);
    info.emplace(platform::WindowKey::sharingState, int64_t{1});
    info.emplace(platform::WindowKey::storeType, int64_t{1});
    info.emplace(platform::WindowKey::memoryUsage, int64_t{1024});
    // A title that is empty or withheld leaves the key out altogether, so readers must expect it
    // to be missing.
    if (named && !w.title.empty()) info.emplace(platform::WindowKey::name, w.title);
    // The key is present just for windows on screen; its absence means off screen.
    if (onScreen) info.emplace(platform::WindowKey::isOnscreen, true);
    return info;
}

// A window the window server lists that belongs to no simulated window: a status item or a
// menu bar.
PropertyValue::Dictionary extraEntry(platform::WindowID number, int layer, const Rect& bounds, int64_t pid,
                                     const std::string& owner) {
    PropertyValue::Dictionary info;
    info.emplace(platform::WindowKey::number, static_cast<int64_t>(number));
    info.emplace(platform::WindowKey::layer, static_cast<int64_t>(layer));
    info.emplace(platform::WindowKey::bounds, platform::dictionaryFromRect(bounds));
    info.emplace(platform::WindowKey::alpha, 1.0);
    info.emplace(platform::WindowKey::ownerPID, pid);
    info.emplace(platform::WindowKey::ownerName, owner);
    info.emplace(platform::WindowKey::isOnscreen, true);
    info.emplace(platform::WindowKey::sharingState, int64_t{1});
    info.emplace(platform::WindowKey::storeType, int64_t{1});
    return info;
}

}  // namespace

namespace {
// A named object rather than a temporary, so that choosing between it and an application's name
// yields a reference without a copy.
const std::string noName;
}  // namespace

const PropertyValue& SimDesktop::listedEntry(const HeldWindow& held, const SimApp* a, bool onScreen) const {
    const SimWindow& w = held.window;
    const std::string& owner = a && a->name ? *a->name : noName;
    const bool named = listsNameOf(w.pid);
    ListedWindow& listed = held.listed;
    // The entry is reused while the values it was made from are unchanged. Anything new that
    // `windowEntry` reads must be compared here too, or the entry must be reset where it changes,
    // as `setTitle` does.
    if (!listed.entry.is<PropertyValue::Dictionary>() || !listed.madeFrom(w, owner, onScreen, named))
        listed = {w.number, w.layer, w.frame, w.alpha, w.pid, owner, onScreen, named,
                  windowEntry(w, owner, onScreen, named)};
    return listed.entry;
}

// Gathers pointers to the entries by layer and copies them into `list` at the end. With `keep`,
// entries come from the kept ones and are renewed if out of date; without it, all are made for
// this call. The caller must hold the lock.
void SimDesktop::buildWindowList(uint32_t options, bool keep, PropertyValue::Array& list,
                                 std::vector<const HeldWindow*>* sources) const {
    list.clear();
    // The layers themselves stay for the next build, so their storage is reused; an empty one adds
    // nothing.
    for (auto& layer : layers_) layer.entries.clear();
    // Entries made anew stay here, at addresses that do not move, until they are listed.
    std::deque<PropertyValue> made;
    // The layers hold pointers to these values. A deque does not move its elements when it grows
    // at the end, whereas a vector would.
    const auto fresh = [&](PropertyValue entry) -> const PropertyValue& { return made.emplace_back(std::move(entry)); };
    // The entries by layer, higher layers first; within a layer in stack order. Neighbours in
    // the stack mostly share their layer.
    size_t last = 0;
    size_t count = 0;
    const auto add = [&](int layer, const PropertyValue& entry, const HeldWindow* held = nullptr) {
        if (last >= layers_.size() || layers_[last].layer != layer) {
            // Layers are sorted from high to low, so this finds the entry's own layer or the place
            // to insert it: with 25, 3 and 0 present, layer 8 goes in before 3. The position is
            // kept as an index because the insertion invalidates the iterator.
            const auto at = std::find_if(layers_.begin(), layers_.end(), [&](const LayerEntries& l) { return l.layer <= layer; });
            last = static_cast<size_t>(at - layers_.begin());
            if (at == layers_.end() || at->layer != layer) layers_.insert(at, LayerEntries{layer, {}});
        }
        layers_[last].entries.emplace_back(&entry, held);
        ++count;
    };
    const bool onScreenOnly = options & platform::WindowListOption::onScreenOnly;
    // Decides whether an injected entry loses its name. One without a readable owner pid cannot be
    // exempted, so it loses it as well.
    const auto withoutName = [&](const PropertyValue::Dictionary& info) {
        if (!windowNamesWithheld_ || !info.contains(platform::WindowKey::name)) return false;
        const auto owner = info.find(platform::WindowKey::ownerPID);
        const auto pid = owner == info.end() ? std::nullopt : owner->second.asInteger();
        return !pid || !listsNameOf(*pid);
    };
    const SimApp* a = nullptr;
    for (const auto& item : stack_) {
        if (!item.window) {
            const auto on = item.raw.info.find(platform::WindowKey::isOnscreen);
            // Just an explicit false drops the entry; one that does not say whether it is on
            // screen stays in.
            if (onScreenOnly && on != item.raw.info.end() && on->second.asBool() == false) continue;
            if (withoutName(item.raw.info)) {
                auto info = item.raw.info;
                info.erase(platform::WindowKey::name);
                add(entryLayer(item.raw.info), fresh(PropertyValue(std::move(info))));
            } else {
                add(entryLayer(item.raw.info), keep ? item.rawEntry : fresh(PropertyValue(item.raw.info)));
            }
            continue;
        }
        const SimWindow& w = item.held->window;
        // The windows of one application mostly stand together in the stack.
        if (!a || a->pid != w.pid) a = findApp(w.pid);
        const bool onScreen = isOnScreenLocked(w, a);
        if (onScreenOnly && !onScreen) continue;
        if (keep) add(w.layer, listedEntry(*item.held, a, onScreen), item.held);
        else add(w.layer, fresh(windowEntry(w, a && a->name ? *a->name : noName, onScreen, listsNameOf(w.pid))));
    }
    // Marks the extras listed in this pass, so that those no longer present can be told apart at
    // the end.
    const uint64_t build = ++builds_;
    const auto extra = [&](platform::WindowID number, int layer, const Rect& bounds, int32_t pid, const std::string& owner,
                           const char* name) {
        const bool named = name && listsNameOf(pid);
        const auto make = [&] {
            auto info = extraEntry(number, layer, bounds, pid, owner);
            if (named) info.emplace(platform::WindowKey::name, std::string(name));
            return PropertyValue(std::move(info));
        };
        if (!keep) {
            add(layer, fresh(make()));
            return;
        }
        // Kept under layer and number together. The layers store a pointer to the entry, so the
        // container must not move its elements when more are added.
        ListedExtra& listed = listedExtras_[{layer, number}];
        if (!listed.entry.is<PropertyValue::Dictionary>() || listed.frame != bounds || listed.pid != pid ||
            listed.ownerName != owner || listed.named != named)
            listed = {bounds, pid, owner, named, make(), 0};
        listed.build = build;
        add(layer, listed.entry);
    };
    for (const auto& item : statusItemWindows()) {
        const auto* owner = findApp(item.pid);
        extra(item.number, platform::WindowLevel::status, item.frame, item.pid, owner && owner->name ? *owner->name : noName,
              nullptr);
    }
    if (menuBarAutohides_) {
        static const std::string server = "Window Server";
        for (const auto& d : displays_) {
            const double shown = menuBarShown(d.id);
            if (shown <= 0) continue;
            // The bar slides in from above: with a height of 24 and 6 points shown, it starts 18
            // points above the display's top. A fully hidden bar was skipped before this.
            const Rect bar(d.frame.minX(), d.frame.minY() - d.menuBarHeight + shown, d.frame.width(), d.menuBarHeight);
            extra(static_cast<platform::WindowID>(menuBarWindowBase + d.id), platform::WindowLevel::mainMenu, bar,
                  menuBarOwnerPID, server, "Menubar");
        }
    }
    // Drops extras that this pass did not stamp. None of the gathered pointers lead to them, so
    // the copying below is not affected.
    if (keep) std::erase_if(listedExtras_, [&](const auto& listed) { return listed.second.build != build; });
    list.reserve(count);
    if (sources) sources->clear();
    for (const auto& layer : layers_)
        for (const auto& [entry, held] : layer.entries) {
            list.push_back(*entry);
            // Pushed together with the entry so that both lists keep the same positions, which
            // `sharedWindowList` relies on when it replaces an entry.
            if (sources) sources->push_back(held);
        }
}

}  // namespace tamsel::sim

namespace tamsel::sim {

std::vector<SimDesktop::StatusItemWindow> SimDesktop::statusItemWindows() const {
    auto guard = lock();
    std::vector<StatusItemWindow> result;
    for (const auto& a : apps_) {
        if (a.terminated || !a.menuBarExtras) continue;
        for (const auto& extra : *a.menuBarExtras) {
            Rect frame = extra.frame;
            // The height is capped in the copy; the extra itself keeps its frame.
            frame.size.height = std::min(frame.height(), statusItemMaxHeight);
            result.push_back({extra.number, a.pid, frame, extra.colourful, extra.glyph});
        }
    }
    return result;
}

double SimDesktop::menuBarShown(platform::DisplayID display) const {
    auto guard = lock();
    const auto it = menuBarShown_.find(display);
    // A display whose bar has not slid yet has no entry and counts as hidden.
    return it == menuBarShown_.end() ? 0 : it->second;
}

// The pointer at the very top of the display calls the menu bar; over the shown bar it stays.
bool SimDesktop::wantsMenuBar(const SimDisplay& d) const {
    if (!menuBarAutohides_ || !pointer_) return false;
    const Point p = *pointer_;
    const auto shown = menuBarShown_.find(d.id);
    // The zone is 1 point high while the bar is hidden and the bar's full height once part of it
    // shows. With a bar of 24, y 10 does not call it, but keeps it once it is there, and y 24 lets
    // it go.
    const double band = shown != menuBarShown_.end() && shown->second > 0 ? d.menuBarHeight : 1;
    return p.x >= d.frame.minX() && p.x < d.frame.maxX() && p.y >= d.frame.minY() && p.y < d.frame.minY() + band;
}

void SimDesktop::pointerMoved(Point location) {
    auto guard = lock();
    // Stored even when nothing slides, because a slide already running reads it at each frame.
    pointer_ = location;
    // While a slide runs, its own frames pick up the new target. Starting another would move the
    // bars at double speed.
    if (!menuBarAutohides_ || sliding_) return;
    const bool moves = std::any_of(displays_.begin(), displays_.end(), [&](const SimDisplay& d) {
        const double target = wantsMenuBar(d) ? d.menuBarHeight : 0;
        return menuBarShown(d.id) != target;
    });
    if (!moves) return;
    sliding_ = true;
    mainLoop_.postAfter(menuBarSlideFrame, [this] { slideMenuBars(); });
}

// One frame of the slide: every menu bar moves one step towards where the pointer wants it.
void SimDesktop::slideMenuBars() {
    auto guard = lock();
    bool moving = false;
    for (const auto& d : displays_) {
        const double target = wantsMenuBar(d) ? d.menuBarHeight : 0;
        double& shown = menuBarShown_[d.id];
        if (shown == target) continue;
        const double step = d.menuBarHeight / menuBarSlideFrames;
        // The last step is cut off at the target, so the height lands on it exactly. The
        // comparisons with `!=` here and in `pointerMoved` depend on that, as the steps need not
        // add up evenly.
        shown = shown < target ? std::min(target, shown + step) : std::max(target, shown - step);
        moving = moving || shown != target;
        changed();
    }
    // The slide goes on while a bar is short of its target. Switching hiding off ends it, and the
    // next pointer move can start a new one after that.
    sliding_ = moving && menuBarAutohides_;
    if (sliding_) mainLoop_.postAfter(menuBarSlideFrame, [this] { slideMenuBars(); });
}

}  // namespace tamsel::sim

// --- This program's status items ---

namespace tamsel::sim {

namespace {

// Room the system keeps right of the status items for its own (the clock, Control Centre).
constexpr double systemItemsWidth = 120;
constexpr double statusButtonPadding = 6;
constexpr double statusImageSize = 16;
constexpr double statusImageGap = 4;

// Characters, not bytes: UTF-8 continuation bytes start with binary 10.
size_t characterCount(const std::string& text) {
    size_t n = 0;
    // An "é" is stored as C3 A9: the first byte counts and the second is a continuation, so the
    // result is 1.
    for (const unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

}  // namespace

// Estimates the width an item takes when it has no fixed length. An image with the title "Hello"
// at font size 13 takes 12 for padding, 16, a gap of 4, and 5 × 13 × 0.6 = 39, which makes 71.
// Without a button it is 0, and the item gets no place.
double SimStatusItem::contentWidth() const {
    if (!hasButton) return 0;
    const bool showsImage = !image.isEmpty() && imagePosition != platform::ImagePosition::noImage;
    const bool showsTitle = !title.empty() && imagePosition != platform::ImagePosition::imageOnly;
    double width = 2 * statusButtonPadding;
    if (showsImage) width += statusImageSize;
    // No font metrics here: an average character is six tenths of the font size wide.
    if (showsTitle) width += (showsImage ? statusImageGap : 0) + static_cast<double>(characterCount(title)) * font.size * 0.6;
    return std::round(width);
}

void SimDesktop::setStatusItems(std::vector<SimStatusItem> items) {
    auto guard = lock();
    // Setting the same items again is not a change, so kept window lists stay valid and listeners
    // are not called.
    if (items == statusItems_) return;
    statusItems_ = std::move(items);
    changed();
}

std::vector<SimStatusItem> SimDesktop::statusItems() const {
    auto guard = lock();
    // Frames are worked out in this copy at each call, so they follow the displays and the other
    // applications' extras without being stored.
    std::vector<SimStatusItem> items = statusItems_;
    if (displays_.empty()) return items;
    const SimDisplay& primary = displays_.front();
    double right = primary.frame.maxX() - systemItemsWidth;
    // The program's items start left of the leftmost extra in the primary menu bar. On a display
    // 1440 wide the limit is 1320; an extra that begins at 1200 moves it there.
    for (const auto& a : apps_)
        if (!a.terminated && a.menuBarExtras)
            for (const auto& extra : *a.menuBarExtras)
                if (extra.frame.minY() < primary.frame.minY() + primary.menuBarHeight && primary.frame.intersects(extra.frame))
                    right = std::min(right, extra.frame.minX());
    for (auto& item : items) {
        // A negative length means that the content decides the width.
        const double width = item.length >= 0 ? item.length : item.contentWidth();
        if (width <= 0) continue;
        // Items are laid out from right to left, the first one rightmost. From a limit of 1200,
        // widths of 30 and 24 put them at 1170 and 1146.
        right -= width;
        item.frame = Rect(right, primary.frame.minY(), width, primary.menuBarHeight);
    }
    return items;
}

std::optional<SimStatusItem> SimDesktop::statusItemAt(Point location) const {
    auto guard = lock();
    // A fully hidden menu bar has nothing to click, so no item is found even where one would
    // stand.
    if (displays_.empty() || (menuBarAutohides_ && menuBarShown(displays_.front().id) <= 0)) return std::nullopt;
    for (const auto& item : statusItems())
        if (item.frame && item.frame->contains(location)) return item;
    return std::nullopt;
}

}  // namespace tamsel::sim
