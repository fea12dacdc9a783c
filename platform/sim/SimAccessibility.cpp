/*
 * Answers the platform's accessibility calls from the state of a simulated desktop, so that reads,
 * writes, actions and notifications run without real applications. An element is a small node
 * holding a kind, a process id and a serial instead of a pointer to a window, so calls that need
 * its application or window look them up afresh in the desktop. Reads of applications, windows and
 * their parts pass `reachLocked` and are answered under the desktop's lock, while elements of the
 * Dock branch off to functions of their own. Writes and actions are first noted for the recording,
 * then checked, then handed to the desktop as requests. Changes come back through the sink set in
 * the constructor, and the observers queue their callbacks on the main loop. The desktop's lock
 * covers applications and windows; `mutex_` covers the settings, the recordings and the list of
 * observers.
 */
#include "platform/sim/SimAccessibility.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <tuple>
#include <typeinfo>
#include <utility>

#include "core/Text.h"

namespace tamsel::sim {

using platform::AXAttributeValue;
using platform::AXError;
using platform::AXResult;
using platform::AXUIElement;
using platform::AXValue;

namespace {
// Title-bar buttons sit after `closeButton`; the application's toolbar buttons in the title area
// are `toolbarButton` + their index.
// A menu-bar item's element keeps its index in its application's list where a window's keeps
// the window's serial.
enum Kind { systemWide, application, window, closeButton, minimizeButton, zoomButton, fullScreenButton, titleText,
            // The order carries meaning. The four title-bar buttons must stay adjacent, because
            // `isTitleButton` tests a range and `simPartFrame` subtracts `closeButton` to get a
            // slot. `toolbarButton` must stay last, because each number from it upwards is a
            // toolbar button: `toolbarButton` + 2 is the third one.
            extrasMenuBar, menuBarExtra, toolbarButton };

// For these two kinds the serial is no window's serial, so `reachLocked` must not look a window up
// with it.
bool isExtrasKind(int kind) { return kind == extrasMenuBar || kind == menuBarExtra; }

// Elements of the Dock below its application element. A menu's serial is its tile's index in
// the high 32 bits and, for a submenu, its item's index + 1 in the next 16; an item's adds its
// index + 1 in the low 16 bits when it lies in a submenu.
enum DockKind { dockList = -1, dockTile = -2, dockMenu = -3, dockMenuItem = -4 };

// `top` and `sub` are indexes plus one, with 0 for "none", and each must fit 16 bits or it would
// spill into its neighbour. The third item in the submenu of the first item of tile 2 is 2 << 32 |
// 1 << 16 | 3, that is 0x200010003.
uint64_t dockSerial(uint64_t tile, uint64_t top, uint64_t sub) { return tile << 32 | top << 16 | sub; }

// The menu-bar item an element stands for; none when its application has it no more.
const SimMenuBarExtra* simExtraAt(const SimApp& app, uint64_t index) {
    // The pointer handed out leads into the application's own list, so it may be used only as long
    // as `app` lives and its list stays unchanged. An index equal to the size is already past the
    // end.
    if (!app.menuBarExtras || index >= app.menuBarExtras->size()) return nullptr;
    return &(*app.menuBarExtras)[index];
}

// The title-bar geometry of a simulated window, relative to its frame.
constexpr double simButtonSide = 12, simFirstButtonX = 8, simButtonSpacing = 20;
// Both spacings run from one left edge to the next, not from edge to edge between neighbours: 36 -
// 28 leaves 8 points between toolbar buttons, and 20 - 12 leaves 8 between title-bar buttons.
constexpr double simToolbarWidth = 28, simToolbarHeight = 22, simToolbarSpacing = 36, simTitleTextHeight = 16;

// Relies on the order of `Kind`: close, minimize, zoom and full screen with nothing else between
// them.
bool isTitleButton(int kind) { return kind >= closeButton && kind <= fullScreenButton; }

// Where an element of a window's title area lies, in global coordinates; none for the window.
std::optional<Rect> simPartFrame(const SimWindow& w, int kind) {
    const Rect f = w.frame;
    // The centre line is measured down from the window's top edge, and the buttons, the toolbar
    // and the title are all centred on it whatever their heights.
    const double centerY = f.minY() + w.titleButtonCenter;
    if (isTitleButton(kind)) {
        // The full-screen button is the zoom button's other face.
        const int slot = kind == fullScreenButton ? zoomButton - closeButton : kind - closeButton;
        // With the window's left edge at 100, the minimize button has slot 1 and starts at 100 + 8
        // + 20 = 128. Zoom and full screen both get slot 2 and start at 148, so they share one
        // rectangle.
        return Rect(f.minX() + simFirstButtonX + slot * simButtonSpacing, centerY - simButtonSide / 2, simButtonSide,
                    simButtonSide);
    }
    // Toolbar buttons are counted from the right edge inwards. In a window whose right edge is at
    // 900, button 0 starts at 900 - 8 - 28 = 864 and button 1 at 828. Whether the window has that
    // many buttons is not checked here; `attributeLocked` does that before it asks.
    if (kind >= toolbarButton) {
        const int index = kind - toolbarButton;
        return Rect(f.maxX() - 8 - simToolbarWidth - index * simToolbarSpacing, centerY - simToolbarHeight / 2,
                    simToolbarWidth, simToolbarHeight);
    }
    if (kind == titleText) {
        // Centred between the buttons on the left and the toolbar on the right.
        const double left = f.minX() + simFirstButtonX + 3 * simButtonSpacing + 8;
        const double right = f.maxX() - 8 - w.toolbarButtons * simToolbarSpacing;
        // For a window from 0 to 600 with two toolbar buttons, the title runs from 8 + 60 + 8 = 76
        // to 600 - 8 - 72 = 520, which ends 8 points before the leftmost button at 528. In a
        // narrow window the right end can fall before the left one; the width is then 0 instead of
        // negative.
        return Rect(left, centerY - simTitleTextHeight / 2, std::max(0.0, right - left), simTitleTextHeight);
    }
    // Callers use the result without testing it, so they must pass only the kinds of a window's
    // parts, not the window itself.
    return std::nullopt;
}

const char* buttonSubrole(int kind) {
    // The default case stands for the full-screen button, so a caller has to ask `isTitleButton`
    // first; a toolbar button or the title would get that name too.
    switch (kind) {
        case closeButton: return "AXCloseButton";
        case minimizeButton: return "AXMinimizeButton";
        case zoomButton: return "AXZoomButton";
        default: return "AXFullScreenButton";
    }
}

}  // namespace

// The attributes of applications, windows and their parts. The program reads several of them
// per window for every change of an application, so a name is told apart from the others by
// one look-up in a table, not by comparing it with each name in turn.
enum class SimAttribute : uint8_t {
    // Must stay first, with the value 0: the look-up table starts out filled with zeros, so a free
    // slot reads as `other`. The rest must keep the order of `attributeNames`, since a name's
    // index there is cast to this type. The compile-time check further down finds names that share
    // a slot, but not a name in the wrong place.
    other,
    role, subrole, title, windows, children, focusedWindow, mainWindow, frontmost, hidden, extrasMenuBar, parent,
    window, position, size, identifier, description, help, enabled, value, minimized, fullScreen, main, focused,
    document, closeButton, minimizeButton, zoomButton, fullScreenButton, focusedApplication,
};

namespace {

using Attribute = SimAttribute;

// In the order of `Attribute`.
constexpr std::string_view attributeNames[] = {
    "",
    "AXRole", "AXSubrole", "AXTitle", "AXWindows", "AXChildren", "AXFocusedWindow", "AXMainWindow", "AXFrontmost",
    "AXHidden", "AXExtrasMenuBar", "AXParent", "AXWindow", "AXPosition", "AXSize", "AXIdentifier", "AXDescription",
    "AXHelp", "AXEnabled", "AXValue", "AXMinimized", "AXFullScreen", "AXMain", "AXFocused", "AXDocument",
    "AXCloseButton", "AXMinimizeButton", "AXZoomButton", "AXFullScreenButton", "AXFocusedApplication",
};

// More than twice the number of names, which leaves room for a mix without clashes. A power of two
// also lets the remainder be taken as a bit mask.
constexpr size_t attributeSlots = 64;

// The length and two letters of a name, mixed so that no two names above share a slot.
constexpr size_t attributeSlot(std::string_view name) {
    // The third character is the first after the common "AX", so a name needs at least three
    // characters. For "AXRole" the sum is 6 * 13 + 82 * 11 + 101 * 12 = 2192, which leaves slot
    // 16; "AXTitle" gives 2227 and slot 51. A new attribute may clash with an old one, and the
    // factors or the number of slots then have to change.
    return (name.size() * 13 + static_cast<unsigned char>(name[2]) * 11 + static_cast<unsigned char>(name.back()) * 12) %
           attributeSlots;
}

// Built at compile time. The loop starts at 1 so that the empty name of `other`, which has no
// third character, is not put through the mix.
constexpr auto attributeTable = [] {
    std::array<Attribute, attributeSlots> table{};
    for (size_t i = 1; i < std::size(attributeNames); ++i) table[attributeSlot(attributeNames[i])] = static_cast<Attribute>(i);
    return table;
}();

// When two names fall on one slot, the later one overwrites the earlier while the table is built.
// Looking each name up again finds the earlier one replaced and stops the build.
static_assert([] {
    for (size_t i = 1; i < std::size(attributeNames); ++i)
        if (attributeTable[attributeSlot(attributeNames[i])] != static_cast<Attribute>(i)) return false;
    return true;
}(), "two attribute names share a slot");

// Whether two names of the same length are the same, compared a word at a time in place: a
// call to the library's compare costs more than the compare of a short name.
bool sameText(const char* a, const char* b, size_t size) {
    // Loads a word through `memcpy`, since the characters need not be aligned for an integer. The
    // second argument only gives the type to load; its value is overwritten.
    const auto word = [](const char* at, auto of) {
        std::memcpy(&of, at, sizeof of);
        return of;
    };
    if (size >= 8) {
        if (word(a, uint64_t{}) != word(b, uint64_t{})) return false;
        // Stops before the last full word, because the return compares the final eight bytes in
        // any case, overlapping bytes already seen where the size is no multiple of 8. For 20
        // characters the words start at 0, 8 and 12; for 15 they start at 0 and 7, and the loop
        // does not run.
        for (size_t at = 8; at + 8 < size; at += 8)
            if (word(a + at, uint64_t{}) != word(b + at, uint64_t{})) return false;
        return word(a + size - 8, uint64_t{}) == word(b + size - 8, uint64_t{});
    }
    // Two overlapping words cover four to seven characters: for the six of "AXRole" they are bytes
    // 0 to 3 and 2 to 5.
    if (size >= 4)
        return word(a, uint32_t{}) == word(b, uint32_t{}) && word(a + size - 4, uint32_t{}) == word(b + size - 4, uint32_t{});
    for (size_t i = 0; i < size; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// Inlined into each reader of attributes: it runs for every attribute of every window read.
[[gnu::always_inline]] inline Attribute attributeNamed(std::string_view name) {
    // Shorter names would be read past their end by the mix, which takes the third character.
    if (name.size() < 3) return Attribute::other;
    const Attribute attribute = attributeTable[attributeSlot(name)];
    // A slot only suggests a candidate, as an unknown name lands on some slot too. On a free one
    // the candidate is the empty name, whose length cannot match; on a taken one the full
    // comparison rejects it. The result is therefore `other` for every name outside the table.
    const std::string_view known = attributeNames[static_cast<size_t>(attribute)];
    return known.size() == name.size() && sameText(known.data(), name.data(), name.size()) ? attribute
                                                                                             : Attribute::other;
}

// The factor is odd, so inputs that differ in their low 32 bits give different results. Higher
// bits of the input have no effect on the result: Dock menus that differ only in their tile share
// a hash, and `Node::equals` tells them apart.
uint64_t mix(uint64_t x) { return (x * 2246822519u + 374761393u) & 0xFFFFFFFFu; }

template <class T>
AXResult<T> failed(AXError error) {
    AXResult<T> r;
    r.error = error;
    return r;
}

AXResult<AXAttributeValue> found(AXAttributeValue v) { return {AXError::success, std::move(v)}; }

// The same, made in place in the answer: an attribute value is large enough for a move to count
// when the program reads several attributes of every window.
#define FOUND(made) AXResult<AXAttributeValue>{AXError::success, made}

// A window's subrole as a shared text. The subroles of most windows are held once for all
// windows, without a count of their owners: they are too long to fit a string's own buffer.
AXAttributeValue::SharedText subroleText(const std::string& subrole) {
    static const std::string standard = "AXStandardWindow", floating = "AXFloatingWindow";
    for (const std::string* known : {&standard, &floating})
        if (subrole == *known)
            // Refers to the constant without owning it: the constant outlives every value.
            return AXAttributeValue::SharedText(AXAttributeValue::SharedText(), known);
    // Any other subrole is copied into a text of its own, which lives until its last holder lets
    // go.
    return std::make_shared<const std::string>(subrole);
}

// A text of a window as its readers share it, made by the first: a read of thousands of windows
// then neither copies their texts nor reaches for the characters.
template <class Make>
AXAttributeValue sharedText(AXAttributeValue::SharedText* kept, Make make) {
    // Without a slot to share, the text is made for this one reader. A filled slot is handed out
    // as it is, without comparing it with the window, so it has to be emptied when the text
    // changes. Filling it is a plain assignment, so the caller must hold the desktop's lock.
    if (!kept) return AXAttributeValue::text(make());
    if (!*kept) *kept = make();
    return AXAttributeValue::text(*kept);
}

AXResult<bool> settable(bool v) {
    AXResult<bool> r;
    r.value = v;
    return r;
}
}  // namespace

// The platform object behind an element of the simulated Mac.
struct SimAccessibility::Node final : AXUIElement::Ref {
    // Needed for the array of nodes that `attributeLocked` allocates for a list of windows and
    // fills in afterwards.
    Node() = default;
    Node(int kind, int32_t pid, uint64_t serial, uint64_t hash) : kind(kind), pid(pid), serial(serial), hashValue(hash) {}
    uint64_t hash() const override { return hashValue; }
    // Neither the hash nor the time-out takes part. Two elements made by separate calls for one
    // window are thus equal, although each has a node of its own.
    bool equals(const Ref& other) const override {
        const auto* o = of(&other);
        return o && o->kind == kind && o->pid == pid && o->serial == serial;
    }
    // The node behind a reference, if it is one: compared by type, as the class is final, which
    // costs less than a cast that walks the hierarchy on every call.
    static const Node* of(const Ref* ref) { return ref && typeid(*ref) == typeid(Node) ? static_cast<const Node*>(ref) : nullptr; }

    // An `int` and not a `Kind`, because it also holds the negative kinds of the Dock and the
    // open-ended `toolbarButton` + index.
    int kind = 0;
    int32_t pid = 0;
    uint64_t serial = 0;  // the window's (buttons too)
    uint64_t hashValue = 0;
    // Belongs to this node, not to the window: a second element for the same window keeps the
    // default. It is mutable because elements share their nodes as const, and atomic because one
    // thread may set it while another waits by it.
    mutable std::atomic<double> timeout{0};  // 0: the default
};

// One process's notifications for one callback. The owner's list refers to it weakly, so it lives
// as long as its creator holds it. `mutex_` guards the registrations and the run-loop modes; it is
// not held together with the desktop's lock or the owner's mutex, nor while the callback runs.
// Keep it so, or two threads could block each other.
class SimAccessibility::Observer final : public platform::AXObserver,
                                         public std::enable_shared_from_this<SimAccessibility::Observer> {
public:
    Observer(SimAccessibility& owner, int32_t pid, platform::AXObserverCallback callback)
        : owner_(owner), pid_(pid), callback_(std::move(callback)) {}

    AXError addNotification(const AXUIElement& element, const std::string& notification) override {
        if (!owner_.isProcessTrusted()) return AXError::apiDisabled;
        const Node* n = owner_.node(element);
        // An observer serves the one process it was made for, so elements of another process and
        // the system-wide element are refused.
        if (!n || n->pid != pid_ || n->kind == systemWide) return AXError::illegalArgument;
        {
            // The block ends the desktop's lock before the observer's own mutex is taken. `app`
            // points into the desktop and must not be used after it.
            auto guard = owner_.desktop_.lock();
            const SimApp* app = nullptr;
            const SimWindow* w = nullptr;
            if (const auto error = owner_.reachLocked(*n, guard, app, w); error != AXError::success) return error;
            if (app->behaviour.refusedNotifications.count(notification)) return AXError::notificationUnsupported;
        }
        std::lock_guard lock(mutex_);
        // The set refuses a second entry with the same kind, serial and notification, which is how
        // a repeated registration shows.
        if (!registrations_.emplace(n->kind, n->serial, notification).second)
            return AXError::notificationAlreadyRegistered;
        return AXError::success;
    }

    AXError removeNotification(const AXUIElement& element, const std::string& notification) override {
        if (!owner_.isProcessTrusted()) return AXError::apiDisabled;
        const Node* n = owner_.node(element);
        std::lock_guard lock(mutex_);
        // The application and the window are not looked up, so a registration can still be taken
        // back after the window has closed or the process has ended.
        if (!n || n->pid != pid_ || !registrations_.erase({n->kind, n->serial, notification}))
            return AXError::notificationNotRegistered;
        return AXError::success;
    }

    void addRunLoopSource(platform::RunLoopMode mode) override {
        std::lock_guard lock(mutex_);
        // A set, so adding a mode twice counts once and a single removal undoes both.
        sources_.insert(mode);
    }

    void removeRunLoopSource(platform::RunLoopMode mode) override {
        std::lock_guard lock(mutex_);
        sources_.erase(mode);
    }

    int32_t pid() const { return pid_; }

    // Gives one name for each registration: the same notification registered on two windows is
    // listed twice, and the multiset built by `registrations` keeps both.
    std::vector<std::string> names() const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> result;
        for (const auto& r : registrations_) result.push_back(std::get<2>(r));
        return result;
    }

    // A registration on the element itself or on its application covers it.
    bool covers(const AXUIElement& element, const AXUIElement& app, const std::string& notification) const {
        // Expects `mutex_` to be held by the caller, as it reads the registrations.
        const auto registered = [&](const AXUIElement& e) {
            const Node* n = owner_.node(e);
            return n && n->pid == pid_ && registrations_.count({n->kind, n->serial, notification}) > 0;
        };
        std::lock_guard lock(mutex_);
        return registered(element) || registered(app);
    }

    // Queues one delivery through the run-loop source; nothing without a source.
    void schedule(AXUIElement element, AXUIElement app, std::string notification) {
        platform::RunLoopMode mode;
        {
            std::lock_guard lock(mutex_);
            if (sources_.empty()) return;
            // With several modes registered, the first in the set's order is taken, so a change is
            // delivered once and not once for each mode.
            mode = *sources_.begin();
        }
        // The queued timer holds the observer weakly: one released before its turn is not kept
        // alive, and the delivery lapses.
        std::weak_ptr<Observer> weak = shared_from_this();
        owner_.desktop_.mainLoop().scheduleTimer(
            0, false,
            [weak, element = std::move(element), app = std::move(app), notification = std::move(notification)] {
                const auto self = weak.lock();
                if (!self) return;
                {
                    std::lock_guard lock(self->mutex_);
                    if (self->sources_.empty()) return;
                }
                // Asked again at delivery, as trust or the registration may have gone since the
                // notification was queued. A program that has just removed a notification
                // therefore gets no late callback for it.
                if (!self->owner_.isProcessTrusted() || !self->covers(element, app, notification)) return;
                // Called after the mutex is released, so the callback may add or remove
                // notifications on this observer; taking a `std::mutex` twice on one thread is not
                // allowed.
                self->callback_(element, notification);
            },
            0, mode);
    }

private:
    SimAccessibility& owner_;
    int32_t pid_;
    platform::AXObserverCallback callback_;
    mutable std::mutex mutex_;
    // Each element (its kind and window serial; the pid is the observer's) with a notification.
    std::set<std::tuple<int, uint64_t, std::string>> registrations_;
    std::set<platform::RunLoopMode> sources_;
};

SimAccessibility::SimAccessibility(SimDesktop& desktop) : desktop_(desktop) {
    desktop_.setAXSink([this](const SimDesktop::AXTarget& target, const std::string& notification) {
        deliver(target, notification);
    });
}

// The sink holds a bare pointer to this object, so it has to be taken off before the object goes.
// The desktop must outlive this object.
SimAccessibility::~SimAccessibility() { desktop_.setAXSink(nullptr); }

// --- Trust and knobs ---

bool SimAccessibility::isProcessTrusted() const { return trusted_; }

bool SimAccessibility::isProcessTrustedWithOptions(bool prompt) {
    std::lock_guard lock(mutex_);
    // Only a request made while trust is lacking counts as a prompt. It grants nothing: trust
    // changes through `setTrusted`.
    if (prompt && !trusted_) ++prompts_;
    return trusted_;
}

void SimAccessibility::setTrusted(bool trusted) {
    std::lock_guard lock(mutex_);
    trusted_ = trusted;
}

int SimAccessibility::prompts() const {
    std::lock_guard lock(mutex_);
    return prompts_;
}

void SimAccessibility::setWaiter(std::function<void(double)> waiter) {
    std::lock_guard lock(mutex_);
    waiter_ = std::move(waiter);
}

void SimAccessibility::note(const Node& node, std::string_view name, std::optional<AXAttributeValue> value) {
    std::lock_guard lock(mutex_);
    // Callers note a request before they check it, so the recording also holds those that are
    // refused afterwards.
    if (!recording_) return;
    Request r;
    r.pid = node.pid;
    r.name = std::string(name);
    r.value = std::move(value);
    // One number with two meanings: the index of a menu-bar item, or the serial of a window. For
    // an application element the window is recorded as 0.
    if (node.kind == menuBarExtra) r.menuBarExtra = node.serial;
    else r.window = node.serial;
    requests_.push_back(std::move(r));
}

void SimAccessibility::record(bool on) {
    std::lock_guard lock(mutex_);
    // Switching off leaves what has been gathered in place, and switching on again adds to it.
    recording_ = on;
}

std::vector<SimAccessibility::Request> SimAccessibility::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<SimAccessibility::Wait> SimAccessibility::waits() const {
    std::lock_guard lock(mutex_);
    return waits_;
}

size_t SimAccessibility::observerCount() const {
    // Observers already released may still have an entry, since the list is tidied only when a new
    // observer is created; they are left out of the count.
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(
        std::count_if(observers_.begin(), observers_.end(), [](const auto& held) { return !held.observer.expired(); }));
}

std::multiset<std::string> SimAccessibility::registrations(int32_t pid) const {
    std::vector<std::shared_ptr<Observer>> live;
    {
        // The mutex is held only to take hold of the observers. Their names are read after it is
        // released, because that takes each observer's own mutex.
        std::lock_guard lock(mutex_);
        for (const auto& held : observers_)
            if (auto o = held.observer.lock()) live.push_back(std::move(o));
    }
    std::multiset<std::string> result;
    for (const auto& o : live)
        if (o->pid() == pid)
            for (auto& name : o->names()) result.insert(std::move(name));
    return result;
}

// --- Elements ---

AXUIElement SimAccessibility::makeElement(int kind, int32_t pid, uint64_t serial, uint64_t hash) const {
    // Each call makes a new node, so elements must be compared by their contents and not by
    // address.
    return AXUIElement(std::make_shared<Node>(kind, pid, serial, hash));
}

AXUIElement SimAccessibility::appElement(int32_t pid) const {
    return makeElement(application, pid, 0, mix(static_cast<uint64_t>(pid)));
}

AXUIElement SimAccessibility::extrasElement(int32_t pid, int kind, uint64_t index) const {
    // The second item (index 1, kind 9) of process 500 gives 500 * 1024 + 9 * 256 + 1 = 514305
    // before mixing. Up to 256 items in a process, items and menu bars do not run into one
    // another.
    return makeElement(kind, pid, index, mix(static_cast<uint64_t>(pid) * 1024 + static_cast<uint64_t>(kind) * 256 + index));
}

AXUIElement SimAccessibility::windowElement(uint64_t serial) const {
    const auto w = desktop_.window(serial);
    // A window that has closed gives an empty element, for which `node` returns null.
    if (!w) return {};
    return makeElement(window, w->pid, serial, SimDesktop::elementHash(*w));
}

AXUIElement SimAccessibility::buttonElement(const SimWindow& w, int kind) const {
    // Kinds of 8 and more reach into the range of the next serial: toolbar button 1 of window 5
    // gives 5 * 8 + 11 = 51, and so does the close button of window 6. A shared hash costs a
    // comparison, not correctness.
    return makeElement(kind, w.pid, w.serial, mix(w.serial * 8 + static_cast<uint64_t>(kind)));
}

const SimAccessibility::Node* SimAccessibility::node(const AXUIElement& element) const { return Node::of(element.ref()); }

// The call waits the element's messaging time-out and gives up.
AXError SimAccessibility::timeOut(const Node& n) {
    std::function<void(double)> waiter;
    double timeout;
    {
        std::lock_guard lock(mutex_);
        // A time-out of 0 on the node means that it has none of its own, and the default set
        // through the system-wide element applies.
        const double own = n.timeout.load(std::memory_order_relaxed);
        timeout = own > 0 ? own : defaultTimeout_;
        if (recording_) waits_.push_back({n.pid, timeout});
        waiter = waiter_;
    }
    // Called from a copy and outside the mutex, so the waiter may itself call back into this
    // object. Without one nothing waits, and the call fails at once. The caller must have released
    // the desktop's lock by now, or nothing could change during the wait.
    if (waiter) waiter(timeout);
    return AXError::cannotComplete;
}

// Whether a call reaches the element: this program trusted, the application there and
// answering, the window still open. A hung application makes the caller wait.
AXError SimAccessibility::reach(const Node& n) {
    if (!isProcessTrusted()) return AXError::apiDisabled;
    if (n.kind == systemWide) return AXError::success;
    // The lock ends with this function, so success describes only that moment. Callers that go on
    // to change a window look it up again.
    auto guard = desktop_.lock();
    const SimApp* app = nullptr;
    const SimWindow* w = nullptr;
    return reachLocked(n, guard, app, w);
}

// The same past trust, for an element other than the system-wide one, under the desktop's lock
// held by `guard`; hands out the application and, for a window and its parts, the window, so a
// call looks neither up again. The wait for a hung application happens outside the lock.
AXError SimAccessibility::reachLocked(const Node& n, SimDesktop::Lock& guard, const SimApp*& app, const SimWindow*& w) {
    // On success the pointers handed out are good only while `guard` holds the lock. After an
    // error they must not be used, since the path for a hung application has already released it.
    app = desktop_.appLocked(n.pid);
    if (!app || app->terminated) return AXError::invalidUIElement;
    // The end is exclusive: at exactly `hungUntil` the application answers again.
    if (app->hungUntil && desktop_.clock().uptime() < *app->hungUntil) {
        guard.unlock();
        return timeOut(n);
    }
    if (n.kind == extrasMenuBar && !app->menuBarExtras) return AXError::invalidUIElement;
    if (n.kind == menuBarExtra && !simExtraAt(*app, n.serial)) return AXError::invalidUIElement;
    // Applications and menu-bar elements leave `w` untouched. For a window and its parts a closed
    // window ends the call here, so on success `w` is set.
    if (n.kind != application && !isExtrasKind(n.kind)) {
        w = desktop_.windowLocked(n.serial);
        if (!w) return AXError::invalidUIElement;
    }
    return AXError::success;
}

AXUIElement SimAccessibility::createApplication(int32_t pid) { return appElement(pid); }

AXUIElement SimAccessibility::createSystemWide() { return makeElement(systemWide, 0, 0, 1); }

AXResult<int32_t> SimAccessibility::pid(const AXUIElement& element) const {
    if (!isProcessTrusted()) return failed<int32_t>(AXError::apiDisabled);
    const Node* n = node(element);
    // Read from the node alone, so the answer also comes for a process that has ended or a window
    // that has closed.
    if (!n || n->kind == systemWide) return failed<int32_t>(AXError::illegalArgument);
    AXResult<int32_t> r;
    r.value = n->pid;
    return r;
}

AXError SimAccessibility::setMessagingTimeout(const AXUIElement& element, double seconds) {
    if (!isProcessTrusted()) return AXError::apiDisabled;
    const Node* n = node(element);
    if (!n || seconds < 0) return AXError::illegalArgument;
    // On the system-wide element the time-out becomes the default for all elements without their
    // own, and 0 puts it back to 6 seconds. On any other element it is kept in that node, where 0
    // means the default again.
    if (n->kind == systemWide) {
        std::lock_guard lock(mutex_);
        defaultTimeout_ = seconds > 0 ? seconds : 6.0;
    } else {
        // Nothing else is published with it: the time-out alone need be whole.
        n->timeout.store(seconds, std::memory_order_relaxed);
    }
    return AXError::success;
}

// --- Attributes ---

AXResult<AXAttributeValue> SimAccessibility::copyAttributeValue(const AXUIElement& element, std::string_view attribute) {
    const Node* n = node(element);
    if (!n) return failed<AXAttributeValue>(isProcessTrusted() ? AXError::illegalArgument : AXError::apiDisabled);
    // Comes before the test for trust because `dockAttribute` makes that test itself.
    if (isDockNode(*n)) return dockAttribute(*n, attribute);
    if (!isProcessTrusted()) return failed<AXAttributeValue>(AXError::apiDisabled);

    if (n->kind == systemWide) {
        const Attribute name = attributeNamed(attribute);
        const auto noValue = [] { return failed<AXAttributeValue>(AXError::noValue); };
        const auto unsupported = [] { return failed<AXAttributeValue>(AXError::attributeUnsupported); };
        if (name == Attribute::role) return FOUND(AXAttributeValue::text("AXSystemWide"));
        if (name == Attribute::focusedApplication) {
            // A process id of 0 means that no application is in front, which is answered with
            // `noValue`.
            const int32_t front = desktop_.frontmostPID();
            return front ? FOUND(AXAttributeValue::element(appElement(front))) : noValue();
        }
        return unsupported();
    }

    // Read in place under the desktop's lock: a read copies nothing of the application or window.
    auto guard = desktop_.lock();
    const SimApp* app = nullptr;
    const SimWindow* w = nullptr;
    if (const auto error = reachLocked(*n, guard, app, w); error != AXError::success)
        return failed<AXAttributeValue>(error);
    bool slow = false;
    auto read = attributeLocked(*n, *app, w, attribute, slow);
    // The read found an attribute the application is slow to answer. Its result is dropped, the
    // lock is released, and only then does the caller wait; `app` and `w` are not touched after
    // that.
    if (slow) {
        guard.unlock();
        return failed<AXAttributeValue>(timeOut(*n));
    }
    return read;
}

AXResult<platform::Accessibility::AXAttributeValues> SimAccessibility::copyMultipleAttributeValues(
    const AXUIElement& element, std::span<const std::string_view> attributes) {
    AXResult<AXAttributeValues> result;
    result.error = copyMultipleAttributeValuesInto(element, attributes, result.value);
    return result;
}

AXError SimAccessibility::copyMultipleAttributeValuesInto(const AXUIElement& element,
                                                          std::span<const std::string_view> attributes,
                                                          AXAttributeValues& values) {
    values.clear();
    const Node* n = node(element);
    // These elements do not go through `reachLocked`, so the platform class's general version
    // serves them.
    if (!n || n->kind == systemWide || isDockNode(*n)) {
        auto read = platform::Accessibility::copyMultipleAttributeValues(element, attributes);
        values = std::move(read.value);
        return read.error;
    }
    if (!isProcessTrusted()) return AXError::apiDisabled;
    // One look-up of the application and the window under one lock for all the attributes.
    auto guard = desktop_.lock();
    const SimApp* app = nullptr;
    const SimWindow* w = nullptr;
    // An error here leaves the list empty. Past this point the call as a whole succeeds, and an
    // attribute that fails carries its own error at its place in the list.
    if (const auto error = reachLocked(*n, guard, app, w); error != AXError::success) return error;
    values.reserve(attributes.size());
    for (size_t i = 0; i < attributes.size(); ++i) {
        bool slow = false;
        // Read straight into the list's storage, not moved there: a value is large.
        struct InPlace {
            SimAccessibility& self;
            const Node& n;
            const SimApp& app;
            const SimWindow* w;
            std::string_view attribute;
            bool& slow;
            // `emplace_back` builds its result from this object, and the conversion constructs it
            // directly in the list's storage, without a temporary to move.
            operator AXResult<AXAttributeValue>() const {
                // A window's attributes, read in batches for every window, skip the other kinds.
                if (n.kind == window) return self.windowAttributeLocked(app, *w, attributeNamed(attribute), slow);
                return self.attributeLocked(n, app, w, attribute, slow);
            }
        };
        values.emplace_back(InPlace{*this, *n, *app, w, attributes[i], slow});
        if (slow) {
            // The application may change while the caller waits: the rest is read afresh.
            guard.unlock();
            values.back().error = timeOut(*n);
            // The lock is gone, so `app` and `w` may point to nothing; each remaining attribute
            // goes through a full call of its own. If the size of a window is slow in a request
            // for title, size and main, the title comes from the first look-up, the size fails
            // after the wait, and main is read anew. The list still has three entries.
            for (++i; i < attributes.size(); ++i) values.push_back(copyAttributeValue(element, attributes[i]));
            break;
        }
    }
    return AXError::success;
}

// One attribute of an element that `reachLocked` let through, under the desktop's lock. Sets
// `slow` for an attribute the application takes the messaging time-out to answer.
AXResult<AXAttributeValue> SimAccessibility::attributeLocked(const Node& element, const SimApp& owner,
                                                             const SimWindow* w, std::string_view attribute,
                                                             bool& slow) {
    const Node* n = &element;
    const SimApp* app = &owner;
    const Attribute name = attributeNamed(attribute);
    const auto noValue = [] { return failed<AXAttributeValue>(AXError::noValue); };
    const auto unsupported = [] { return failed<AXAttributeValue>(AXError::attributeUnsupported); };
    const auto windowOf = [&](const SimWindow& of) {
        return FOUND(AXAttributeValue::element(makeElement(window, of.pid, of.serial, SimDesktop::elementHash(of))));
    };
    if (n->kind == application) {
        switch (name) {
            case Attribute::role: return FOUND(AXAttributeValue::text("AXApplication"));
            case Attribute::title: return app->name ? FOUND(AXAttributeValue::text(*app->name)) : noValue();
            case Attribute::windows:
            case Attribute::children: {
                const auto windows = desktop_.windowsLocked(n->pid);
                // The elements of one list share one allocation, as a long list is read on every
                // change of the application; each is still a node of its own, with its own
                // messaging time-out.
                const std::shared_ptr<Node[]> nodes(new Node[windows.size()]);
                AXAttributeValue::Array list;
                list.reserve(windows.size());
                for (size_t i = 0; i < windows.size(); ++i) {
                    const SimWindow& each = *windows[i];
                    Node& node = nodes[i];
                    node.kind = window;
                    node.pid = each.pid;
                    node.serial = each.serial;
                    node.hashValue = SimDesktop::elementHash(each);
                    // The pointer names one node but shares ownership of the whole array, so
                    // keeping a single window's element keeps the nodes of the entire list in
                    // memory.
                    list.push_back(AXAttributeValue::element(AXUIElement(std::shared_ptr<const Node>(nodes, &node))));
                }
                return FOUND(AXAttributeValue::array(std::move(list)));
            }
            case Attribute::focusedWindow:
            case Attribute::mainWindow: {
                // A serial of 0 means that the application has no main window. A minimized one is
                // not reported either, and both attributes give the same answer.
                const SimWindow* main = app->mainWindow ? desktop_.windowLocked(app->mainWindow) : nullptr;
                if (!main || main->minimized) return noValue();
                return windowOf(*main);
            }
            case Attribute::frontmost: return FOUND(AXAttributeValue::boolean(desktop_.frontmostPID() == n->pid));
            case Attribute::hidden: return FOUND(AXAttributeValue::boolean(app->hidden));
            case Attribute::extrasMenuBar:
                return app->menuBarExtras ? FOUND(AXAttributeValue::element(extrasElement(n->pid, extrasMenuBar, 0)))
                                          : noValue();
            default: return unsupported();
        }
    }
    if (n->kind == extrasMenuBar) {
        if (!app->menuBarExtras) return failed<AXAttributeValue>(AXError::invalidUIElement);
        switch (name) {
            case Attribute::role: return FOUND(AXAttributeValue::text("AXMenuBar"));
            case Attribute::parent: return FOUND(AXAttributeValue::element(appElement(n->pid)));
            case Attribute::children: {
                AXAttributeValue::Array list;
                for (size_t i = 0; i < app->menuBarExtras->size(); ++i)
                    list.push_back(AXAttributeValue::element(extrasElement(n->pid, menuBarExtra, i)));
                return FOUND(AXAttributeValue::array(std::move(list)));
            }
            default: return unsupported();
        }
    }
    if (n->kind == menuBarExtra) {
        const SimMenuBarExtra* extra = simExtraAt(*app, n->serial);
        if (!extra) return failed<AXAttributeValue>(AXError::invalidUIElement);
        // A text the item lacks gives `noValue`, which differs from `unsupported`: the attribute
        // exists, but is empty for this item.
        const auto text = [&](const std::optional<std::string>& t) { return t ? FOUND(AXAttributeValue::text(*t)) : noValue(); };
        switch (name) {
            case Attribute::role: return FOUND(AXAttributeValue::text("AXMenuBarItem"));
            case Attribute::subrole: return FOUND(AXAttributeValue::text("AXMenuExtra"));
            case Attribute::parent: return FOUND(AXAttributeValue::element(extrasElement(n->pid, extrasMenuBar, 0)));
            case Attribute::position: return FOUND(AXAttributeValue::value(AXValue::point(extra->frame.origin)));
            case Attribute::size: return FOUND(AXAttributeValue::value(AXValue::size(extra->frame.size)));
            case Attribute::identifier: return text(extra->identifier);
            case Attribute::description: return text(extra->description);
            case Attribute::title: return text(extra->title);
            case Attribute::help: return text(extra->help);
            default: return unsupported();
        }
    }

    if (n->kind != window) {
        // The window may have fewer toolbar buttons than when the element was made. With two
        // buttons the indexes 0 and 1 are good, and an element for index 2 is now invalid.
        if (n->kind >= toolbarButton && n->kind - toolbarButton >= w->toolbarButtons)
            return failed<AXAttributeValue>(AXError::invalidUIElement);
        switch (name) {
            case Attribute::role: return FOUND(AXAttributeValue::text(n->kind == titleText ? "AXStaticText" : "AXButton"));
            case Attribute::subrole:
                // Toolbar buttons and the title have no subrole, which is answered as a missing
                // value.
                return isTitleButton(n->kind) ? FOUND(AXAttributeValue::text(buttonSubrole(n->kind))) : noValue();
            case Attribute::window:
            case Attribute::parent: return windowOf(*w);
            case Attribute::enabled:
                return n->kind != titleText ? FOUND(AXAttributeValue::boolean(true)) : unsupported();
            case Attribute::value: return n->kind == titleText ? FOUND(AXAttributeValue::text(w->title)) : unsupported();
            case Attribute::position:
                return FOUND(AXAttributeValue::value(AXValue::point(simPartFrame(*w, n->kind)->origin)));
            case Attribute::size: return FOUND(AXAttributeValue::value(AXValue::size(simPartFrame(*w, n->kind)->size)));
            default: return unsupported();
        }
    }

    return windowAttributeLocked(*app, *w, name, slow);
}

// One attribute of a window that `reachLocked` let through, under the desktop's lock: the
// attributes the program reads of every window, with no other kind of element to tell apart.
AXResult<AXAttributeValue> SimAccessibility::windowAttributeLocked(const SimApp& app, const SimWindow& window,
                                                                   Attribute name, bool& slow) const {
    const SimWindow* w = &window;
    // The texts the window's readers share; looked up only for a text.
    const auto shared = [&](std::shared_ptr<const std::string> SimDesktop::SharedWindowTexts::*text) {
        // No shared texts for this window means a null slot, and `sharedText` then makes a text
        // for this reader alone.
        SimDesktop::SharedWindowTexts* texts = desktop_.sharedTextsLocked(window);
        return texts ? &(texts->*text) : nullptr;
    };
    const auto noValue = [] { return failed<AXAttributeValue>(AXError::noValue); };
    const auto unsupported = [] { return failed<AXAttributeValue>(AXError::attributeUnsupported); };
    // Only a standard window has all the title-bar buttons; asked only where it matters.
    const auto standard = [&] { return w->subrole == "AXStandardWindow"; };
    const auto button = [&](int kind, bool present) {
        return present ? FOUND(AXAttributeValue::element(buttonElement(*w, kind))) : noValue();
    };
    switch (name) {
        case Attribute::role: return FOUND(AXAttributeValue::text("AXWindow"));
        case Attribute::subrole:
            return FOUND(sharedText(shared(&SimDesktop::SharedWindowTexts::subrole), [&] { return subroleText(w->subrole); }));
        case Attribute::title:
            return FOUND(sharedText(shared(&SimDesktop::SharedWindowTexts::title),
                                    [&] { return std::make_shared<const std::string>(w->title); }));
        case Attribute::position: return FOUND(AXAttributeValue::value(AXValue::point(w->frame.origin)));
        case Attribute::size:
            // Waiting here would hold the desktop's lock, so the flag hands the wait to the
            // caller, which unlocks first and then replaces this error with that of the time-out.
            if (!w->sizeReadable) {
                slow = true;
                return failed<AXAttributeValue>(AXError::cannotComplete);
            }
            return FOUND(AXAttributeValue::value(AXValue::size(w->frame.size)));
        case Attribute::minimized: return FOUND(AXAttributeValue::boolean(w->minimized));
        case Attribute::fullScreen: return FOUND(AXAttributeValue::boolean(w->fullScreen));
        case Attribute::main: return FOUND(AXAttributeValue::boolean(app.mainWindow == w->serial));
        case Attribute::focused:
            // The main window of an application in the background is main but not focused; focus
            // also needs its process to be in front.
            return FOUND(AXAttributeValue::boolean(app.mainWindow == w->serial && desktop_.frontmostPID() == w->pid));
        case Attribute::document:
            if (!w->document) return noValue();
            return FOUND(sharedText(shared(&SimDesktop::SharedWindowTexts::document),
                                    [&] { return std::make_shared<const std::string>(*w->document); }));
        // The close button follows a flag of its own, while the other three follow the subrole. A
        // window that is not standard can therefore have a close button alone.
        case Attribute::closeButton: return button(closeButton, w->hasCloseButton);
        case Attribute::minimizeButton: return button(minimizeButton, standard());
        case Attribute::zoomButton: return button(zoomButton, standard());
        case Attribute::fullScreenButton: return button(fullScreenButton, standard());
        case Attribute::parent: return FOUND(AXAttributeValue::element(appElement(w->pid)));
        case Attribute::children: {
            // Close button, the other title-bar buttons, the title, then the toolbar from right to
            // left. A standard window with a close button and two toolbar buttons gives 4 + 1 + 2
            // = 7 children.
            AXAttributeValue::Array list;
            if (w->hasCloseButton) list.push_back(AXAttributeValue::element(buttonElement(*w, closeButton)));
            if (standard())
                for (int kind : {minimizeButton, zoomButton, fullScreenButton})
                    list.push_back(AXAttributeValue::element(buttonElement(*w, kind)));
            list.push_back(AXAttributeValue::element(buttonElement(*w, titleText)));
            for (int i = 0; i < w->toolbarButtons; ++i)
                list.push_back(AXAttributeValue::element(buttonElement(*w, toolbarButton + i)));
            return FOUND(AXAttributeValue::array(std::move(list)));
        }
        // Known but without a value, so that a reader can tell it from an attribute that windows
        // do not have.
        case Attribute::identifier: return noValue();
        default: return unsupported();
    }
}

#undef FOUND

AXResult<bool> SimAccessibility::isAttributeSettable(const AXUIElement& element, std::string_view attribute) {
    const Node* n = node(element);
    if (!n) return failed<bool>(isProcessTrusted() ? AXError::illegalArgument : AXError::apiDisabled);
    if (isDockNode(*n)) return isProcessTrusted() ? settable(false) : failed<bool>(AXError::apiDisabled);
    if (!isProcessTrusted()) return failed<bool>(AXError::apiDisabled);
    // Any name is answered with false here, even an unknown one; the same holds for the parts of a
    // window and menu-bar elements at the end of the function.
    if (n->kind == systemWide) return settable(false);
    auto guard = desktop_.lock();
    const SimApp* app = nullptr;
    const SimWindow* w = nullptr;
    if (const auto error = reachLocked(*n, guard, app, w); error != AXError::success) return failed<bool>(error);
    const Attribute name = attributeNamed(attribute);
    if (n->kind == application) {
        switch (name) {
            case Attribute::frontmost:
            case Attribute::hidden: return settable(true);
            case Attribute::role:
            case Attribute::title:
            case Attribute::windows:
            case Attribute::children:
            case Attribute::focusedWindow:
            case Attribute::mainWindow: return settable(false);
            default: return failed<bool>(AXError::attributeUnsupported);
        }
    }
    if (n->kind == window) {
        switch (name) {
            // The same conditions as in `setAttributeValue`, which refuses with `cannotComplete`
            // where this says false. The two must change together.
            case Attribute::position: return settable(w->movable && !w->fullScreen);
            case Attribute::size: return settable(w->resizable && !w->fullScreen);
            // Settable even for a window that refuses to be minimized: that refusal shows only
            // when the value is set.
            case Attribute::minimized:
            case Attribute::main:
            case Attribute::focused: return settable(true);
            case Attribute::role:
            case Attribute::subrole:
            case Attribute::title:
            case Attribute::fullScreen:
            case Attribute::document:
            case Attribute::parent:
            case Attribute::children: return settable(false);
            default: return failed<bool>(AXError::attributeUnsupported);
        }
    }
    return settable(false);
}

AXError SimAccessibility::setAttributeValue(const AXUIElement& element, std::string_view attribute,
                                            const AXAttributeValue& value) {
    const Node* n = node(element);
    if (!n) return isProcessTrusted() ? AXError::illegalArgument : AXError::apiDisabled;
    // Noted ahead of every check on a known element, so a recording shows what was asked and not
    // only what took effect.
    note(*n, attribute, value);
    if (isDockNode(*n)) return isProcessTrusted() ? AXError::attributeUnsupported : AXError::apiDisabled;
    if (const auto error = reach(*n); error != AXError::success) return error;
    // Empty when the value is not a boolean, which the attributes that need one answer with
    // `illegalArgument`.
    const auto flag = value.boolValue();

    if (n->kind == application) {
        if (attribute == "AXFrontmost") {
            if (!flag) return AXError::illegalArgument;
            // Setting false changes nothing and still succeeds: an application is not sent to the
            // back this way.
            if (*flag) desktop_.requestActivation(n->pid, false, false);
            return AXError::success;
        }
        if (attribute == "AXHidden") {
            if (!flag) return AXError::illegalArgument;
            // Hiding can be refused by the desktop, and the caller learns of it; unhiding reports
            // nothing back and counts as done.
            if (*flag) return desktop_.requestHide(n->pid) ? AXError::success : AXError::cannotComplete;
            desktop_.unhide(n->pid);
            return AXError::success;
        }
        return AXError::attributeUnsupported;
    }
    if (n->kind != window) return AXError::attributeUnsupported;

    // Looked up again because `reach` has released the lock and the window may have closed in
    // between.
    const auto w = desktop_.window(n->serial);
    if (!w) return AXError::invalidUIElement;
    if (attribute == "AXPosition") {
        const auto point = value.axValue() ? value.axValue()->pointValue() : std::nullopt;
        if (!point) return AXError::illegalArgument;
        if (!w->movable || w->fullScreen) return AXError::cannotComplete;
        desktop_.moveWindow(w->serial, *point);
        return AXError::success;
    }
    if (attribute == "AXSize") {
        const auto size = value.axValue() ? value.axValue()->sizeValue() : std::nullopt;
        if (!size) return AXError::illegalArgument;
        if (!w->resizable || w->fullScreen) return AXError::cannotComplete;
        desktop_.resizeWindow(w->serial, *size);
        return AXError::success;
    }
    if (attribute == "AXMinimized") {
        if (!flag) return AXError::illegalArgument;
        // The refusal applies to minimizing only; the same window can still be restored.
        if (*flag && w->refusesMinimize) return AXError::cannotComplete;
        desktop_.setMinimized(w->serial, *flag);
        return AXError::success;
    }
    if (attribute == "AXMain" || attribute == "AXFocused") {
        if (!flag) return AXError::illegalArgument;
        // As with `AXFrontmost`, false has no effect and succeeds, since a window stops being main
        // when another one becomes it.
        if (*flag) desktop_.setMainWindow(w->serial);
        return AXError::success;
    }
    return AXError::attributeUnsupported;
}

AXError SimAccessibility::performAction(const AXUIElement& element, std::string_view action) {
    const Node* n = node(element);
    if (!n) return isProcessTrusted() ? AXError::illegalArgument : AXError::apiDisabled;
    note(*n, action, std::nullopt);
    if (isDockNode(*n)) return dockAction(*n, action);
    if (const auto error = reach(*n); error != AXError::success) return error;
    if (n->kind == window) {
        if (action != "AXRaise") return AXError::actionUnsupported;
        desktop_.raise(n->serial);
        return AXError::success;
    }
    if (n->kind == menuBarExtra) {
        if (action != "AXPress") return AXError::actionUnsupported;
        const auto app = desktop_.app(n->pid);
        const SimMenuBarExtra* extra = app ? simExtraAt(*app, n->serial) : nullptr;
        if (!extra) return AXError::invalidUIElement;
        // A press changes nothing on the desktop. Its only traces are the noted request and the
        // answer, which `refusesPress` turns into a failure.
        return extra->refusesPress ? AXError::cannotComplete : AXError::success;
    }
    // Toolbar buttons, the title and applications end here, as no action of theirs is simulated.
    if (!isTitleButton(n->kind) || action != "AXPress") return AXError::actionUnsupported;
    const auto w = desktop_.window(n->serial);
    if (!w) return AXError::invalidUIElement;
    switch (n->kind) {
        case closeButton:
            if (w->refusesClose) return AXError::cannotComplete;
            desktop_.closeWindow(w->serial);
            break;
        case minimizeButton:
            if (w->refusesMinimize) return AXError::cannotComplete;
            desktop_.setMinimized(w->serial, true);
            break;
        case zoomButton:
            // Zooming changes the size, so a window of fixed size refuses it.
            if (!w->resizable) return AXError::cannotComplete;
            desktop_.zoom(w->serial);
            break;
        // The full-screen button is a toggle, turning round the state read a moment before.
        default: desktop_.setFullScreen(w->serial, !w->fullScreen); break;
    }
    return AXError::success;
}

AXResult<AXUIElement> SimAccessibility::copyElementAtPosition(const AXUIElement& element, float x, float y) {
    const Node* n = node(element);
    if (!n || (n->kind != application && n->kind != systemWide))
        return failed<AXUIElement>(isProcessTrusted() ? AXError::illegalArgument : AXError::apiDisabled);
    // For the system-wide element this tests trust alone, so whether the owner of the window found
    // is hung has to be asked further down.
    if (const auto error = reach(*n); error != AXError::success) return failed<AXUIElement>(error);
    const Point p{x, y};
    // Only the frontmost window at the point is copied.
    std::optional<SimWindow> front;
    {
        auto guard = desktop_.lock();
        // A process id of 0 asks for the windows of every application. The first hit ends the
        // search, which makes the order of the list decide which window counts as the front one.
        for (const SimWindow* w : desktop_.windowsLocked(n->kind == application ? n->pid : 0))
            if (desktop_.isOnScreen(*w) && w->frame.contains(p)) {
                front = *w;
                break;
            }
    }
    if (!front) return failed<AXUIElement>(AXError::noValue);
    const SimWindow& w = *front;
    // A hung owner answers no system-wide question either.
    if (n->kind == systemWide && desktop_.isHung(w.pid)) return failed<AXUIElement>(timeOut(*n));
    AXResult<AXUIElement> r;
    r.value = makeElement(window, w.pid, w.serial, SimDesktop::elementHash(w));
    // The deepest element: a title-bar button, a toolbar button, the title, else the window.
    std::vector<int> parts;
    // The first part that contains the point wins, so the buttons come before the title. The
    // full-screen button is left out because it has the zoom button's rectangle: a point there
    // gives the zoom button.
    if (w.hasCloseButton) parts.push_back(closeButton);
    if (w.subrole == "AXStandardWindow")
        for (int kind : {minimizeButton, zoomButton}) parts.push_back(kind);
    for (int i = 0; i < w.toolbarButtons; ++i) parts.push_back(toolbarButton + i);
    parts.push_back(titleText);
    for (int kind : parts)
        if (simPartFrame(w, kind)->contains(p)) {
            r.value = buttonElement(w, kind);
            break;
        }
    return r;
}

// --- Observers ---

AXResult<std::shared_ptr<platform::AXObserver>> SimAccessibility::createObserver(int32_t pid,
                                                                                 platform::AXObserverCallback callback) {
    using R = std::shared_ptr<platform::AXObserver>;
    if (!isProcessTrusted()) return failed<R>(AXError::apiDisabled);
    const auto app = desktop_.app(pid);
    // A missing callback is refused here, so an observer can call its own without testing it. A
    // hung application does not make this call wait.
    if (!app || app->terminated || !callback) return failed<R>(AXError::illegalArgument);
    if (app->behaviour.observerFails) return failed<R>(AXError::failure);
    auto observer = std::make_shared<Observer>(*this, pid, std::move(callback));
    {
        std::lock_guard lock(mutex_);
        // Entries of released observers are removed here, on each creation, which keeps the list
        // from growing without end.
        std::erase_if(observers_, [](const auto& held) { return held.observer.expired(); });
        // The process id is kept beside the weak pointer so that `deliver` can pass over observers
        // of other processes without taking hold of them.
        observers_.push_back({pid, observer});
    }
    AXResult<R> r;
    r.value = std::move(observer);
    return r;
}

void SimAccessibility::deliver(const SimDesktop::AXTarget& target, const std::string& notification) {
    std::vector<std::shared_ptr<Observer>> live;
    {
        std::lock_guard lock(mutex_);
        // Changes made while trust is lacking are dropped, not kept for later.
        if (!trusted_) return;
        // Only the observers of the target's process are taken hold of.
        for (const auto& held : observers_)
            if (held.pid == target.pid)
                if (auto o = held.observer.lock()) live.push_back(std::move(o));
    }
    if (live.empty()) return;
    const AXUIElement app = appElement(target.pid);
    // Built from what the desktop passed along and not by a look-up, so a window that has already
    // closed can still be named. The element is equal to the one the program holds for it.
    const AXUIElement element = target.kind == SimDesktop::AXTarget::Kind::window
                                    ? makeElement(window, target.pid, target.serial, target.hash)
                                    : app;
    // `covers` is asked here to queue nothing in vain, and once more when the queued delivery
    // runs.
    for (const auto& o : live)
        if (o->covers(element, app, notification)) o->schedule(element, app, notification);
}

// --- The Dock ---

bool SimAccessibility::isDockNode(const Node& n) const {
    if (n.kind == dockList || n.kind == dockTile || n.kind == dockMenu || n.kind == dockMenuItem) return true;
    // The Dock's application element is an ordinary one and is recognised by its process id. The
    // elements below it are known by their kind, whatever process id they carry.
    return n.kind == application && n.pid == desktop_.dockPID();
}

size_t SimAccessibility::dockTileCount() const {
    auto guard = desktop_.lock();
    return desktop_.dockTileCountLocked();
}

AXResult<AXAttributeValue> SimAccessibility::dockAttribute(const Node& n, std::string_view attribute) {
    if (!isProcessTrusted()) return failed<AXAttributeValue>(AXError::apiDisabled);
    // Elements made for an earlier process of the Dock become invalid once its process id differs.
    if (desktop_.dockPID() != n.pid) return failed<AXAttributeValue>(AXError::invalidUIElement);
    const auto unsupported = failed<AXAttributeValue>(AXError::attributeUnsupported);
    const auto element = [&](int kind, uint64_t serial) {
        // The kinds of the Dock are negative, so the sign is turned before mixing: tile 3 adds 3 *
        // 4 + 2 = 14 to the part from the process id.
        return AXAttributeValue::element(makeElement(kind, n.pid, serial, mix(static_cast<uint64_t>(n.pid) * 7919 + serial * 4 + static_cast<uint64_t>(-kind))));
    };
    if (n.kind == application) {
        if (attribute == "AXRole") return found(AXAttributeValue::text("AXApplication"));
        if (attribute == "AXTitle") return found(AXAttributeValue::text("Dock"));
        if (attribute == "AXChildren") return found(AXAttributeValue::array({element(dockList, 0)}));
        return unsupported;
    }
    if (n.kind == dockList) {
        if (attribute == "AXRole") return found(AXAttributeValue::text("AXList"));
        if (attribute == "AXParent") return found(AXAttributeValue::element(appElement(n.pid)));
        if (attribute == "AXChildren") {
            AXAttributeValue::Array tiles;
            // The count and the later reads of single tiles take the lock separately. A tile may
            // be gone by then, and reading its element gives `invalidUIElement`.
            const size_t count = dockTileCount();
            for (size_t i = 0; i < count; ++i) tiles.push_back(element(dockTile, i));
            return found(AXAttributeValue::array(std::move(tiles)));
        }
        return unsupported;
    }
    // A tile's serial is its plain index, while menus and items carry the index in the high 32
    // bits.
    const uint64_t tileIndex = n.kind == dockTile ? n.serial : n.serial >> 32;
    const auto tileRead = [&] {
        auto guard = desktop_.lock();
        return desktop_.dockTileLocked(tileIndex);
    }();
    if (!tileRead) return failed<AXAttributeValue>(AXError::invalidUIElement);
    const SimDockTile& tile = *tileRead;
    const auto open = desktop_.openDockMenu();
    if (n.kind == dockTile) {
        if (attribute == "AXRole") return found(AXAttributeValue::text("AXDockItem"));
        if (attribute == "AXSubrole") return found(AXAttributeValue::text("AXApplicationDockItem"));
        if (attribute == "AXTitle") return found(AXAttributeValue::text(tile.title));
        if (attribute == "AXStatusLabel")
            return tile.statusLabel ? found(AXAttributeValue::text(*tile.statusLabel)) : failed<AXAttributeValue>(AXError::noValue);
        if (attribute == "AXURL")
            return tile.path ? found(AXAttributeValue::url(Text::fileURL(*tile.path) + "/")) : failed<AXAttributeValue>(AXError::noValue);
        if (attribute == "AXPosition") return found(AXAttributeValue::value(AXValue::point(tile.frame.origin)));
        if (attribute == "AXSize") return found(AXAttributeValue::value(AXValue::size(tile.frame.size)));
        if (attribute == "AXParent") return found(element(dockList, 0));
        if (attribute == "AXChildren") {
            AXAttributeValue::Array children;
            // A menu is a child of its tile only while that tile's menu is open; otherwise the
            // list is empty, not an error.
            if (open && open->tile == tileIndex) children.push_back(element(dockMenu, dockSerial(tileIndex, 0, 0)));
            return found(AXAttributeValue::array(std::move(children)));
        }
        return unsupported;
    }
    // A menu or an item: only while its tile's menu is open.
    if (!open || open->tile != tileIndex) return failed<AXAttributeValue>(AXError::invalidUIElement);
    // Undoes `dockSerial`. 0x200010003 gives tile 2, `top` 1 and `sub` 3.
    const uint64_t top = (n.serial >> 16) & 0xFFFF;
    const uint64_t sub = n.serial & 0xFFFF;
    // Items not yet shown do not exist for the program: with three shown, an element for the
    // fourth is invalid. The menu itself has `top` 0 and passes.
    if (top > open->shown) return failed<AXAttributeValue>(AXError::invalidUIElement);
    if (n.kind == dockMenu) {
        if (attribute == "AXRole") return found(AXAttributeValue::text("AXMenu"));
        if (attribute == "AXChildren") {
            AXAttributeValue::Array items;
            if (top == 0) {
                // Reading the children of the open menu is not a plain read: it tells the desktop
                // to reveal items, and the number returned decides how many are listed.
                const size_t shown = desktop_.revealDockMenuItems();
                for (size_t i = 0; i < shown; ++i) items.push_back(element(dockMenuItem, dockSerial(tileIndex, i + 1, 0)));
            } else {
                const auto& children = (*open->items)[top - 1].children;
                for (size_t i = 0; i < children.size(); ++i)
                    items.push_back(element(dockMenuItem, dockSerial(tileIndex, top, i + 1)));
            }
            return found(AXAttributeValue::array(std::move(items)));
        }
        return unsupported;
    }
    if (top == 0) return failed<AXAttributeValue>(AXError::invalidUIElement);
    const SimDockMenuItem* item = &(*open->items)[top - 1];
    // With `top` 2 and `sub` 3 this steps from the second item of the menu to the third item of
    // its submenu. A `sub` of 0 stays with the item in the menu itself.
    if (sub > 0) {
        if (sub > item->children.size()) return failed<AXAttributeValue>(AXError::invalidUIElement);
        item = &item->children[sub - 1];
    }
    if (attribute == "AXRole") return found(AXAttributeValue::text("AXMenuItem"));
    if (attribute == "AXTitle") return found(AXAttributeValue::text(item->title));
    if (attribute == "AXEnabled") return found(AXAttributeValue::boolean(item->enabled));
    if (attribute == "AXMenuItemMarkChar")
        return item->checked ? found(AXAttributeValue::text("\u2713")) : failed<AXAttributeValue>(AXError::noValue);
    if (attribute == "AXChildren") {
        AXAttributeValue::Array children;
        // Only an item of the top menu can lead to a submenu, as a serial has room for just two
        // levels.
        if (sub == 0 && !item->children.empty()) children.push_back(element(dockMenu, dockSerial(tileIndex, top, 0)));
        return found(AXAttributeValue::array(std::move(children)));
    }
    return unsupported;
}

AXError SimAccessibility::dockAction(const Node& n, std::string_view action) {
    if (!isProcessTrusted()) return AXError::apiDisabled;
    if (desktop_.dockPID() != n.pid) return AXError::invalidUIElement;
    if (n.kind == dockTile) {
        if (action != "AXShowMenu") return AXError::actionUnsupported;
        // The tile may have left the Dock since its element was made.
        if (n.serial >= dockTileCount()) return AXError::invalidUIElement;
        return desktop_.showDockMenu(n.serial) ? AXError::success : AXError::cannotComplete;
    }
    const auto open = desktop_.openDockMenu();
    const uint64_t tileIndex = n.serial >> 32;
    if (n.kind == dockMenu) {
        if (action != "AXCancel") return AXError::actionUnsupported;
        if (!open || open->tile != tileIndex) return AXError::invalidUIElement;
        // Closes the whole open menu, even when the element is that of a submenu.
        return desktop_.cancelDockMenu() ? AXError::success : AXError::cannotComplete;
    }
    if (n.kind != dockMenuItem) return AXError::actionUnsupported;
    if (action != "AXPress") return AXError::actionUnsupported;
    if (!open || open->tile != tileIndex) return AXError::invalidUIElement;
    const uint64_t top = (n.serial >> 16) & 0xFFFF;
    const uint64_t sub = n.serial & 0xFFFF;
    if (top == 0) return AXError::invalidUIElement;
    // Turns the one-based numbers back into a path of zero-based indexes: `top` 2 and `sub` 3 give
    // {1, 2}. Apart from the open tile and a `top` above 0 nothing is tested here; if the desktop
    // declines the path, the answer is `cannotComplete`.
    std::vector<size_t> indexes{static_cast<size_t>(top - 1)};
    if (sub > 0) indexes.push_back(static_cast<size_t>(sub - 1));
    return desktop_.pressDockMenuItem(indexes) ? AXError::success : AXError::cannotComplete;
}

}  // namespace tamsel::sim
