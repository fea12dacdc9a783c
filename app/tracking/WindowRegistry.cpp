#include "app/tracking/WindowRegistry.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <span>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "app/tracking/AXHelpers.h"
#include "core/JumpList.h"
#include "core/WindowTitle.h"
#include "platform/ProcessInfo.h"

namespace tamsel {

using platform::AXError;

namespace {

// The window's id as `windowKey` makes it, written into a string that keeps its buffer.
void assignWindowKey(std::string& key, int32_t pid, const platform::AXUIElement& element) {
    std::array<char, 12 + 1 + 21> text;
    char* end = std::to_chars(text.data(), text.data() + 12, pid).ptr;
    *end++ = ':';
    end = std::to_chars(end, text.data() + text.size(), element.hash()).ptr;
    key.assign(text.data(), end);
}

// Whether a record as read equals a kept one but for its display, which a read does not know.
// The kept display is set aside for the compare and put back, never copied.
bool sameButDisplay(const WindowRecord& read, WindowRecord& kept) {
    std::optional<std::string> display = std::exchange(kept.displayID, std::nullopt);
    const bool same = kept == read;
    kept.displayID = std::move(display);
    return same;
}

// What is read of each standard window, in this order, and last its subrole when that is read
// with the rest.
enum class WindowAttribute : size_t { position, size, title, minimized, document, subrole };
constexpr std::string_view windowAttributes[] = {"AXPosition", "AXSize",     "AXTitle",
                                                 "AXMinimized", "AXDocument", "AXSubrole"};
constexpr std::string_view standardSubrole = "AXStandardWindow";

}  // namespace

const std::set<std::string>& WindowRegistry::geometryNotifications() {
    static const std::set<std::string> names = {"AXWindowCreated", "AXWindowMoved", "AXWindowResized",
                                                "AXWindowDeminiaturized"};
    return names;
}

// MARK: Reading

WindowRegistry::ReadResult WindowRegistry::readWindows(platform::Accessibility& ax, int32_t pid) {
    return readWindows(ax, pid, {});
}

WindowRegistry::ReadResult WindowRegistry::readWindows(platform::Accessibility& ax, int32_t pid,
                                                       std::vector<Snapshot> reuse) {
    const auto app = ax.createApplication(pid);
    ax.setMessagingTimeout(app, messagingTimeout);

    // The elements are taken out of the list where it holds them, not gathered into one of
    // their own first: an application may have thousands of windows.
    auto windowList = ax.copyAttributeValue(app, "AXWindows");
    const AXError error = windowList.error;
    if (error == AXError::noValue || error == AXError::attributeUnsupported) return ReadResult::windows({});
    if (error != AXError::success) return ReadResult::failed(error);
    // Any other value than a list lists no windows; members other than elements are skipped.
    const std::span<platform::AXAttributeValue> members =
        windowList.value.arrayValue() ? std::span(*windowList.value.arrayValue()) : std::span<platform::AXAttributeValue>();

    std::optional<platform::AXUIElement> focusedWindow;
    // Equal elements have equal hashes: a window of another hash is not the focused one, and is
    // not compared with it.
    uint64_t focusedHash = 0;
    const auto focused = ax.copyAttributeValue(app, "AXFocusedWindow");
    if (focused.ok()) {
        if (const auto* element = focused.value.elementValue()) {
            focusedWindow = *element;
            focusedHash = element->hash();
        }
    }

    // Every field of a reused snapshot is written; its strings keep their buffers. A reused
    // snapshot is the window the last read listed at the same place, until it is written.
    std::vector<Snapshot>& snapshots = reuse;
    size_t count = 0;
    // The attributes of each window in turn, in one list.
    platform::Accessibility::AXAttributeValues read;
    for (auto& member : members) {
        platform::AXUIElement* const listed = member.elementValue();
        if (!listed) continue;
        platform::AXUIElement& element = *listed;
        ax.setMessagingTimeout(element, messagingTimeout);
        const uint64_t hash = element.hash();
        // A window the last read listed here, with every attribute answered in time, is most
        // likely standard still: its subrole comes with the rest, in one request less. Any
        // other window is asked its subrole first, so that one which is not standard costs no
        // wait for an attribute that does not answer.
        const bool listedHere =
            count < snapshots.size() && snapshots[count].answered && snapshots[count].elementHash == hash;
        platform::AXResult<platform::AXAttributeValue> subrole;
        if (!listedHere) {
            subrole = ax.copyAttributeValue(element, "AXSubrole");
            const auto* subroleText = subrole.ok() ? subrole.value.textValue() : nullptr;
            if (!subroleText || *subroleText != standardSubrole) continue;
        }

        // The rest in one request: a window whose element cannot be read has none of them.
        const std::span<const std::string_view> asked(windowAttributes, std::size(windowAttributes) - !listedHere);
        const AXError readError = ax.copyMultipleAttributeValuesInto(element, asked, read);
        const auto value = [&](WindowAttribute attribute) -> platform::AXAttributeValue* {
            const auto i = static_cast<size_t>(attribute);
            return readError == AXError::success && i < read.size() && read[i].ok() ? &read[i].value : nullptr;
        };
        if (listedHere) {
            const auto* subroleValue = value(WindowAttribute::subrole);
            const auto* subroleText = subroleValue ? subroleValue->textValue() : nullptr;
            if (!subroleText || *subroleText != standardSubrole) continue;
        }
        const auto geometry = [&value](WindowAttribute attribute, platform::AXValueType type) {
            const auto* entry = value(attribute);
            const auto* wrapped = entry ? entry->axValue() : nullptr;
            return wrapped && wrapped->type() == type ? wrapped : nullptr;
        };

        std::optional<Rect> frame;
        const auto* position = geometry(WindowAttribute::position, platform::AXValueType::cgPoint);
        const auto* size = geometry(WindowAttribute::size, platform::AXValueType::cgSize);
        if (position && size) {
            frame = Rect(*position->pointValue(), *size->sizeValue());
            if (frame->width() < minimumSide || frame->height() < minimumSide) continue;
        }
        if (count == snapshots.size()) snapshots.emplace_back();
        Snapshot& snapshot = snapshots[count++];
        snapshot.answered = readError == AXError::success && std::none_of(read.begin(), read.end(), [](const auto& entry) {
                                return entry.error == AXError::cannotComplete;
                            });
        // The key of the window the snapshot held stays when it is this window's.
        if (snapshot.id.empty() || snapshot.pid != pid || snapshot.elementHash != hash)
            assignWindowKey(snapshot.id, pid, element);
        snapshot.pid = pid;
        snapshot.elementHash = hash;
        snapshot.frame = frame;
        // A text shared with the last read into this snapshot is what the field was made of.
        const auto sameText = [](platform::AXAttributeValue::SharedText* shared,
                                 const platform::AXAttributeValue::SharedText& kept) {
            return shared && *shared && *shared == kept;
        };
        auto* title = value(WindowAttribute::title);
        if (const auto* text = title ? title->textValue() : nullptr) {
            auto* shared = title->sharedTextValue();
            if (!sameText(shared, snapshot.titleText)) {
                // Kept as the shell keeps any title; the shared text still tells an unchanged one.
                snapshot.title = WindowTitle::bounded(*text);
                snapshot.titleText = shared ? std::move(*shared) : nullptr;
            }
        } else {
            snapshot.title.reset();
            snapshot.titleText.reset();
        }
        const auto* minimized = value(WindowAttribute::minimized);
        snapshot.minimized = minimized && minimized->boolValue().value_or(false);
        snapshot.focused = focusedWindow && focusedHash == hash && *focusedWindow == element;
        const auto settable = ax.isAttributeSettable(element, "AXPosition");
        snapshot.actionable = settable.ok() && settable.value;
        auto* document = value(WindowAttribute::document);
        const auto* documentText = document ? document->textValue() : nullptr;
        auto* sharedDocument = documentText ? document->sharedTextValue() : nullptr;
        if (!sameText(sharedDocument, snapshot.documentText)) {
            snapshot.documentPath =
                JumpList::documentPath(documentText ? std::optional<std::string>(*documentText) : std::nullopt);
            snapshot.documentText = sharedDocument ? std::move(*sharedDocument) : nullptr;
        }
        snapshot.element = std::move(element);
    }
    snapshots.resize(count);
    return ReadResult::windows(std::move(snapshots));
}

std::vector<WindowRegistry::OnscreenWindow> WindowRegistry::onscreenWindows(const platform::WindowServer& windowServer) {
    platform::WindowListReader reader;
    return onscreenWindows(windowServer, reader);
}

std::vector<WindowRegistry::OnscreenWindow> WindowRegistry::onscreenWindows(const platform::WindowServer& windowServer,
                                                                            platform::WindowListReader& reader) {
    std::vector<OnscreenWindow> windows;
    onscreenWindows(windowServer, reader, windows);
    return windows;
}

void WindowRegistry::onscreenWindows(const platform::WindowServer& windowServer, platform::WindowListReader& reader,
                                     std::vector<OnscreenWindow>& windows) {
    windows.clear();
    const auto* list = reader.read(windowServer);
    if (!list) return;
    windows.reserve(list->size());
    for (const auto& entry : *list) {
        if (entry.layer == 0) windows.push_back({entry.ownerPID, entry.bounds, static_cast<int>(entry.position)});
    }
}

// MARK: Read buffers

std::vector<WindowRegistry::Snapshot> WindowRegistry::ReadBuffers::takeSnapshots(int32_t pid) {
    const std::lock_guard lock(mutex);
    const auto it = snapshots.find(pid);
    if (it == snapshots.end()) return {};
    auto taken = std::move(it->second);
    snapshots.erase(it);
    return taken;
}

std::vector<WindowRegistry::OnscreenWindow> WindowRegistry::ReadBuffers::takeOnscreen() {
    const std::lock_guard lock(mutex);
    return std::move(onscreen);
}

void WindowRegistry::ReadBuffers::giveBack(Results& results, std::vector<OnscreenWindow>& list) {
    const std::lock_guard lock(mutex);
    for (auto& [pid, result] : results) {
        auto* kept = std::get_if<std::vector<Snapshot>>(&result.value);
        if (!kept || kept->empty()) continue;
        // Elements are not kept alive by a spare snapshot.
        for (auto& snapshot : *kept) snapshot.element = {};
        snapshots.insert_or_assign(pid, std::move(*kept));
    }
    if (list.capacity() > onscreen.capacity()) onscreen = std::move(list);
}

void WindowRegistry::ReadBuffers::forget(int32_t pid) {
    const std::lock_guard lock(mutex);
    snapshots.erase(pid);
}

// MARK: Life cycle

WindowRegistry::WindowRegistry(const platform::Platform& platform, AccessibilityPermission& permission)
    : platform_(platform), permission_(permission) {
    const auto bundleID = platform.processInfo->mainBundle().identifier().value_or("");
    queue_ = platform.queues->makeSerialQueue(bundleID + ".accessibility", platform::QualityOfService::userInitiated);
}

WindowRegistry::~WindowRegistry() {
    work_.end();
    if (timer_) timer_->invalidate();
    if (spaceObserver_) platform_.workspaceNotifications->removeObserver(*spaceObserver_);
    for (const auto& [pid, observer] : observers_) observer->removeRunLoopSource(platform::RunLoopMode::defaultMode);
}

void WindowRegistry::start(const std::vector<int32_t>& pids) {
    if (isRunning_) {
        track(pids);
        return;
    }
    isRunning_ = true;
    hasLoaded_ = false;
    const std::weak_ptr<int> alive = alive_;
    timer_ = platform_.mainLoop->scheduleTimer(tickInterval, true, [this, alive] {
        if (alive.lock()) tick();
    });
    spaceObserver_ = platform_.workspaceNotifications->addObserver(
        platform::NotificationName::activeSpaceDidChange, [this, alive](const platform::Notification&) {
            if (alive.lock()) scheduleRefresh(trackedPIDs_);
        });
    track(pids);
    scheduleRefresh(trackedPIDs_);
}

void WindowRegistry::stop() {
    if (!isRunning_) return;
    isRunning_ = false;
    ++generation_;
    if (timer_) timer_->invalidate();
    timer_.reset();
    if (spaceObserver_) platform_.workspaceNotifications->removeObserver(*spaceObserver_);
    spaceObserver_.reset();
    for (const auto& [pid, observer] : observers_) observer->removeRunLoopSource(platform::RunLoopMode::defaultMode);
    observers_.clear();
    observerAttempts_.clear();
    watchedWindows_.clear();
    trackedPIDs_.clear();
    pendingPIDs_.clear();
    windowsByPID_.clear();
    readStates_.clear();
    placesKnown_ = false;
    framesSet_ = false;
    ++windowIDsRevision_;
    if (onChange) onChange();
}

void WindowRegistry::track(const std::vector<int32_t>& pids) {
    if (!isRunning_) return;
    const std::set<int32_t> given(pids.begin(), pids.end());
    std::set<int32_t> removed, added;
    for (const int32_t pid : trackedPIDs_) {
        if (!given.contains(pid)) removed.insert(pid);
    }
    for (const int32_t pid : given) {
        if (!trackedPIDs_.contains(pid)) added.insert(pid);
    }
    trackedPIDs_ = given;

    for (const int32_t pid : removed) {
        removeObserver(pid);
        observerAttempts_.erase(pid);
        timeouts_.erase(pid);
        if (const auto it = windowsByPID_.find(pid); it != windowsByPID_.end()) {
            for (const auto& window : it->second) watchedWindows_.erase(window.record.id);
            windowsByPID_.erase(it);
        }
        readStates_.erase(pid);
        buffers_->forget(pid);
        ++windowIDsRevision_;
    }
    for (const int32_t pid : added) addObserver(pid);
    if (!removed.empty() && onChange) onChange();
    if (!added.empty()) scheduleRefresh(added);
}

void WindowRegistry::addObserver(int32_t pid) {
    if (observers_.contains(pid)) return;
    observerAttempts_[pid] += 1;
    const std::weak_ptr<int> alive = alive_;
    auto& ax = *platform_.accessibility;
    auto created = ax.createObserver(pid, [this, alive](const platform::AXUIElement& element, const std::string& name) {
        if (!alive.lock()) return;
        const auto owner = platform_.accessibility->pid(element);
        handleNotification(owner.ok() ? owner.value : 0, name, element);
    });
    if (!created.ok() || !created.value) return;
    auto observer = std::move(created.value);

    const auto app = ax.createApplication(pid);
    ax.setMessagingTimeout(app, messagingTimeout);
    bool anyAdded = false;
    for (const char* name : applicationNotifications) {
        if (observer->addNotification(app, name) == AXError::success) anyAdded = true;
    }
    if (!anyAdded) return;
    observer->addRunLoopSource(platform::RunLoopMode::defaultMode);
    observers_[pid] = std::move(observer);
}

void WindowRegistry::removeObserver(int32_t pid) {
    const auto it = observers_.find(pid);
    if (it == observers_.end()) return;
    it->second->removeRunLoopSource(platform::RunLoopMode::defaultMode);
    observers_.erase(it);
}

void WindowRegistry::handleNotification(int32_t pid, const std::string& name, const platform::AXUIElement& element) {
    if (!isRunning_ || !trackedPIDs_.contains(pid)) return;
    scheduleRefresh(std::vector<int32_t>{pid});
    if (onWindowGeometryEvent && geometryNotifications().contains(name)) onWindowGeometryEvent(pid, element);
}

// MARK: Refreshing

void WindowRegistry::scheduleRefresh(const std::vector<int32_t>& pids) {
    addPending(std::set<int32_t>(pids.begin(), pids.end()));
}

void WindowRegistry::scheduleRefresh(const std::set<int32_t>& pids) { addPending(pids); }

void WindowRegistry::addPending(const std::set<int32_t>& pids) {
    if (!isRunning_) return;
    pendingPIDs_.insert(pids.begin(), pids.end());
    if (refreshScheduled_) return;
    refreshScheduled_ = true;
    platform_.mainLoop->postAfter(coalescingDelay, [this, alive = std::weak_ptr<int>(alive_)] {
        if (alive.lock()) flush();
    });
}

void WindowRegistry::flush() {
    refreshScheduled_ = false;
    const std::vector<int32_t> pids(pendingPIDs_.begin(), pendingPIDs_.end());
    pendingPIDs_.clear();
    if (!isRunning_) return;

    const int generation = generation_;
    std::set<int32_t> hidden;
    for (const int32_t pid : trackedPIDs_) {
        if (isAppHidden(pid)) hidden.insert(pid);
    }
    // The read touches nothing of the registry: only the system, through the platform.
    auto* ax = platform_.accessibility;
    auto* windowServer = platform_.windowServer;
    auto* mainLoop = platform_.mainLoop;
    work_.async(*queue_, [=, this, alive = std::weak_ptr<int>(alive_), hidden = std::move(hidden),
                          reader = listReader_, buffers = buffers_] {
        auto results = std::make_shared<Results>();
        for (const int32_t pid : pids) {
            // The registry is going: an application that does not answer is not waited for. Asked
            // of the block's guard: the registry itself may be gone when ended on this thread.
            if (platform::WorkGuard::blockCancelled()) return;
            results->insert_or_assign(pid, readWindows(*ax, pid, buffers->takeSnapshots(pid)));
        }
        auto onscreen = std::make_shared<std::vector<OnscreenWindow>>(buffers->takeOnscreen());
        onscreenWindows(*windowServer, *reader, *onscreen);
        mainLoop->post([=, this] {
            if (alive.lock()) apply(*results, *onscreen, hidden, generation);
            buffers->giveBack(*results, *onscreen);
        });
    });
}

void WindowRegistry::apply(Results& results, std::vector<OnscreenWindow>& onscreen, const std::set<int32_t>& hidden,
                           int generation) {
    if (!isRunning_ || generation != generation_) return;

    bool changed = false;
    // The windows whose place on the screen is to be found again, when the screen stayed.
    Unsettled unsettled;
    for (auto& [pid, result] : results) {
        if (!trackedPIDs_.contains(pid)) continue;
        if (const auto error = result.error()) {
            if (*error == AXError::apiDisabled) {
                permission_.refresh();
                // The refresh may have stopped the registry (the coordinator stops it when
                // trust goes); nothing of this batch applies then.
                if (!isRunning_ || generation != generation_) return;
            } else if (*error == AXError::cannotComplete) {
                timeouts_[pid] += 1;
            }
            continue;
        }

        timeouts_.erase(pid);
        auto& stored = windowsByPID_[pid];
        auto& snapshots = std::get<std::vector<Snapshot>>(result.value);
        const auto record = [pid](Snapshot& snapshot) {
            // The snapshot is left without an id, which a later read into it writes again, and
            // without the document path, which it no longer holds.
            snapshot.documentText.reset();
            return WindowRecord{.id = std::exchange(snapshot.id, {}),
                                .processID = pid,
                                .title = std::move(snapshot.title),
                                .frame = snapshot.frame,
                                .minimized = snapshot.minimized,
                                .isFocused = snapshot.focused,
                                .displayID = std::nullopt,
                                .isActionable = snapshot.actionable,
                                .documentPath = std::move(snapshot.documentPath)};
        };
        auto& kept = readStates_[pid];
        const bool inStep = kept.distinctIDs && snapshots.size() == kept.elementHashes.size() &&
                            std::equal(snapshots.begin(), snapshots.end(), kept.elementHashes.begin(),
                                       [](const Snapshot& s, uint64_t hash) { return s.elementHash == hash; });
        if (inStep) {
            // The same windows in the same order, each id once: every window keeps its place on
            // the current space and in the stacking order, and no id comes or goes. Only the
            // fields that differ are taken over; the snapshot keeps what they replace.
            for (size_t i = 0; i < snapshots.size(); ++i) {
                Snapshot& snapshot = snapshots[i];
                WindowRecord& stale = stored[i].record;
                auto& staleTitleText = kept.titleTexts[i];
                // Made of the very same shared text, the titles are the same.
                const bool sameTitle = snapshot.titleText && snapshot.titleText == staleTitleText;
                const bool placed = snapshot.frame == stale.frame && snapshot.minimized == stale.minimized;
                if (!placed || (!sameTitle && snapshot.title != stale.title) || snapshot.focused != stale.isFocused ||
                    snapshot.actionable != stale.isActionable || snapshot.documentPath != stale.documentPath ||
                    stale.processID != pid) {
                    if (!placed) unsettled.windows.emplace_back(pid, i);
                    stale.processID = pid;
                    std::swap(stale.title, snapshot.title);
                    std::swap(staleTitleText, snapshot.titleText);
                    // The display follows from the frame: a window that moved waits to be placed
                    // again, one that stayed keeps it.
                    if (snapshot.frame != stale.frame) stale.displayID.reset();
                    stale.frame = snapshot.frame;
                    stale.minimized = snapshot.minimized;
                    stale.isFocused = snapshot.focused;
                    stale.isActionable = snapshot.actionable;
                    std::swap(stale.documentPath, snapshot.documentPath);
                    snapshot.documentText.reset();
                    stored[i].revision = ++lastRecordRevision_;
                    changed = true;
                } else if (!sameTitle) {
                    // The same title from another text: the stored one is known by it from now on.
                    staleTitleText = snapshot.titleText;
                }
                stored[i].element = std::move(snapshot.element);
            }
            if (!kept.watched)
                for (const auto& window : stored) watch(pid, window);
            kept.watched = observers_.contains(pid);
            continue;
        }

        // Each kept window by id, and whether a window of this read took its display over.
        std::unordered_map<std::string_view, std::pair<LiveWindow*, bool>> previous;
        previous.reserve(stored.size());
        for (auto& window : stored) previous.try_emplace(window.record.id, &window, false);

        std::vector<LiveWindow> fresh;
        fresh.reserve(snapshots.size());
        // The kept window whose display each window of `fresh` takes over, once compared.
        std::vector<LiveWindow*> displayFrom(snapshots.size(), nullptr);
        bool idsCame = false;
        for (auto& snapshot : snapshots) {
            LiveWindow window{.record = record(snapshot), .element = std::move(snapshot.element)};
            if (const auto it = previous.find(window.record.id); it != previous.end()) {
                LiveWindow& before = *it->second.first;
                window.onCurrentSpace = before.onCurrentSpace;
                window.zOrder = before.zOrder;
                // A window where it was keeps its display; of two windows with one id, the first.
                const bool keepsDisplay = !it->second.second && before.record.frame == window.record.frame;
                if (keepsDisplay) {
                    it->second.second = true;
                    displayFrom[fresh.size()] = &before;
                }
                // A window that only moved in the list keeps its revision.
                const bool same = sameButDisplay(window.record, before.record) &&
                                  (keepsDisplay || !before.record.displayID);
                window.revision = same ? before.revision : ++lastRecordRevision_;
            } else {
                idsCame = true;
                window.revision = ++lastRecordRevision_;
            }
            fresh.push_back(std::move(window));
        }
        // Views of the ids in `fresh`, whose strings stay put until it is moved into place.
        std::unordered_set<std::string_view> freshIDs;
        freshIDs.reserve(fresh.size());
        for (const auto& window : fresh) freshIDs.insert(window.record.id);
        // Every window not yet watched gets its notifications once its process has an
        // observer, also one first read before the observer existed.
        for (const auto& window : fresh) watch(pid, window);
        bool idsWent = false;
        for (const auto& window : stored) {
            if (freshIDs.contains(window.record.id)) continue;
            watchedWindows_.erase(window.record.id);
            idsWent = true;
        }
        if (idsCame || idsWent) ++windowIDsRevision_;
        // The records as they stand once the displays are taken over.
        bool sameRecords = fresh.size() == stored.size();
        for (size_t i = 0; sameRecords && i < fresh.size(); ++i) {
            const std::optional<std::string> none;
            const auto& display = displayFrom[i] ? displayFrom[i]->record.displayID : none;
            sameRecords = display == stored[i].record.displayID && sameButDisplay(fresh[i].record, stored[i].record);
        }
        if (!sameRecords) changed = true;
        for (size_t i = 0; i < fresh.size(); ++i)
            if (displayFrom[i]) fresh[i].record.displayID = std::exchange(displayFrom[i]->record.displayID, std::nullopt);
        stored = std::move(fresh);
        unsettled.processes.insert(pid);
        kept.distinctIDs = freshIDs.size() == stored.size();
        kept.watched = observers_.contains(pid);
        kept.idsRevision = ++lastIDsRevision_;
        kept.elementHashes.clear();
        kept.titleTexts.clear();
        for (auto& snapshot : snapshots) {
            kept.elementHashes.push_back(snapshot.elementHash);
            // The title moved into the stored record, and with it what it was made of.
            kept.titleTexts.push_back(std::move(snapshot.titleText));
        }
    }

    if (results.size() >= trackedPIDs_.size()) hasLoaded_ = true;
    const bool placesChanged = updateSpaceAndOrder(onscreen, hidden, unsettled);
    // A frame this program set is reported with the read after it.
    const bool framesSet = std::exchange(framesSet_, false);
    if (placesChanged || changed || framesSet) {
        if (onChange) onChange();
    }
}

void WindowRegistry::watch(int32_t pid, const LiveWindow& window) {
    const auto observer = observers_.find(pid);
    if (observer == observers_.end() || watchedWindows_.contains(window.record.id)) return;
    watchedWindows_.insert(window.record.id);
    for (const char* name : windowNotifications) observer->second->addNotification(window.element, name);
}

namespace {

// The frontmost entry of a process whose bounds lie within the tolerance of a frame, walking the
// whole list: for a few windows.
const WindowRegistry::OnscreenWindow* listMatch(const std::vector<WindowRegistry::OnscreenWindow>& onscreen,
                                                 int32_t pid, const Rect& frame) {
    for (const auto& entry : onscreen)
        if (entry.pid == pid && entry.frame.nearlyEqual(frame, WindowRegistry::onscreenTolerance)) return &entry;
    return nullptr;
}

constexpr double cellSide = 2 * WindowRegistry::onscreenTolerance;
int64_t cellOf(double v) { return static_cast<int64_t>(std::floor(v / cellSide)); }

// Windows this many and more are matched through the cells.
constexpr size_t cellMatching = 32;
// A process with this many entries or fewer has each compared rather than its cells searched.
constexpr size_t cellScanLimit = 16;

}  // namespace

WindowRegistry::CellIndex::Box WindowRegistry::CellIndex::Box::of(const Rect& rect) {
    return {rect.minX(), rect.minY(), rect.width(), rect.height()};
}

bool WindowRegistry::CellIndex::Box::near(const Box& other, double tolerance) const {
    return std::abs(minX - other.minX) <= tolerance && std::abs(minY - other.minY) <= tolerance &&
           std::abs(width - other.width) <= tolerance && std::abs(height - other.height) <= tolerance;
}

void WindowRegistry::CellIndex::build(const std::vector<OnscreenWindow>& onscreen) {
    cells.clear();
    boxes.clear();
    cells.reserve(onscreen.size());
    boxes.reserve(onscreen.size());
    for (size_t i = 0; i < onscreen.size(); ++i) {
        const auto& entry = onscreen[i];
        const Box& box = boxes.emplace_back(Box::of(entry.frame));
        cells.push_back({entry.pid, cellOf(box.minX), cellOf(box.minY), static_cast<uint32_t>(i)});
    }
    // The list is front first, so within a cell the entries stay front first.
    std::sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
        return std::tie(a.pid, a.x, a.y, a.entry) < std::tie(b.pid, b.x, b.y, b.entry);
    });
}

std::span<const WindowRegistry::CellIndex::Cell> WindowRegistry::CellIndex::of(int32_t pid) const {
    const auto [first, last] = std::equal_range(cells.begin(), cells.end(), pid, PIDOrder{});
    return {first, last};
}

// A window's match lies in the cells around its own origin, so thousands of windows of one
// application are matched without comparing each with every entry; the few windows of most
// applications are simply compared each.
const WindowRegistry::OnscreenWindow* WindowRegistry::CellIndex::match(const std::vector<OnscreenWindow>& onscreen,
                                                                      std::span<const Cell> ofProcess,
                                                                      const Rect& frame) const {
    const OnscreenWindow* best = nullptr;
    const Box box = Box::of(frame);
    // The frontmost entry that fits, as a walk of the whole list would find.
    const auto consider = [&](const Cell& cell) {
        const OnscreenWindow& entry = onscreen[cell.entry];
        if (best && best->index < entry.index) return;
        if (boxes[cell.entry].near(box, onscreenTolerance)) best = &entry;
    };
    if (ofProcess.size() <= cellScanLimit) {
        for (const Cell& cell : ofProcess) consider(cell);
        return best;
    }
    const int64_t cx = cellOf(box.minX), cy = cellOf(box.minY);
    for (int64_t x = cx - 1; x <= cx + 1; ++x) {
        auto it = std::lower_bound(ofProcess.begin(), ofProcess.end(), std::pair(x, cy - 1),
                                   [](const Cell& a, const std::pair<int64_t, int64_t>& b) {
                                       return std::pair(a.x, a.y) < b;
                                   });
        for (; it != ofProcess.end() && it->x == x && it->y <= cy + 1; ++it) consider(*it);
    }
    return best;
}

bool WindowRegistry::updateSpaceAndOrder(std::vector<OnscreenWindow>& onscreen, const std::set<int32_t>& hidden,
                                         const Unsettled& unsettled) {
    // The same list and hidden applications as last time leave every other window where it was.
    const bool sameScreen = placesKnown_ && lastOnscreen_ == onscreen && lastHidden_ == hidden;
    if (!sameScreen) {
        // The list given is not needed after this update: its storage and the kept one's trade.
        std::swap(lastOnscreen_, onscreen);
        placesKnown_ = true;
        lastHidden_ = hidden;
    }
    const std::vector<OnscreenWindow>& current = lastOnscreen_;
    size_t count = 0;
    if (sameScreen) {
        count = unsettled.windows.size();
        for (const int32_t pid : unsettled.processes)
            if (const auto it = windowsByPID_.find(pid); it != windowsByPID_.end()) count += it->second.size();
    }
    const bool byCells = !sameScreen || count >= cellMatching;
    if (byCells) cellIndex_.build(current);
    // The cells of the process last looked up: a process's windows are updated one after the other.
    int32_t cellsPID = 0;
    std::span<const CellIndex::Cell> cells;
    const auto matchOf = [&](int32_t pid, const Rect& frame) {
        if (!byCells) return listMatch(current, pid, frame);
        if (cells.data() == nullptr || cellsPID != pid) {
            cells = cellIndex_.of(pid);
            cellsPID = pid;
        }
        return cellIndex_.match(current, cells, frame);
    };

    bool changed = false;
    const auto update = [&](int32_t pid, LiveWindow& window) {
        const auto& frame = window.record.frame;
        const OnscreenWindow* match = frame ? matchOf(pid, *frame) : nullptr;
        const bool onCurrentSpace = window.record.minimized || hidden.contains(pid) || !frame || match;
        if (onCurrentSpace != window.onCurrentSpace) changed = true;
        window.onCurrentSpace = onCurrentSpace;
        // A new stacking order alone is kept for the readers but is no change.
        window.zOrder = match ? match->index : LiveWindow::notOnScreen;
    };
    if (!sameScreen) {
        for (auto& [pid, windows] : windowsByPID_)
            for (auto& window : windows) update(pid, window);
        return changed;
    }
    for (const int32_t pid : unsettled.processes)
        if (const auto it = windowsByPID_.find(pid); it != windowsByPID_.end())
            for (auto& window : it->second) update(pid, window);
    for (const auto& [pid, index] : unsettled.windows) update(pid, windowsByPID_.at(pid).at(index));
    return changed;
}

void WindowRegistry::tick() {
    ++ticks_;
    if (ticks_ % fullRefreshTicks == 0) {
        for (const int32_t pid : trackedPIDs_) {
            if (observers_.contains(pid)) continue;
            const auto attempts = observerAttempts_.find(pid);
            if (attempts == observerAttempts_.end() || attempts->second < maxObserverAttempts) addObserver(pid);
        }
        scheduleRefresh(trackedPIDs_);
        return;
    }
    if (const auto front = frontmostPID(); front && trackedPIDs_.contains(*front)) {
        scheduleRefresh(std::vector<int32_t>{*front});
    }
}

// MARK: Queries

std::optional<LiveWindow> WindowRegistry::window(const std::string& id) const {
    for (const auto& [pid, windows] : windowsByPID_) {
        for (const auto& window : windows) {
            if (window.record.id == id) return window;
        }
    }
    return std::nullopt;
}

std::optional<std::string> WindowRegistry::windowID(int32_t pid, const platform::AXUIElement& element) const {
    const auto it = windowsByPID_.find(pid);
    if (it == windowsByPID_.end()) return std::nullopt;
    for (const auto& window : it->second) {
        if (window.element == element) return window.record.id;
    }
    return std::nullopt;
}

std::vector<LiveWindow> WindowRegistry::allWindows() const {
    std::vector<LiveWindow> all;
    for (const auto& [pid, windows] : windowsByPID_) all.insert(all.end(), windows.begin(), windows.end());
    return all;
}

std::vector<WindowRecord> WindowRegistry::records(bool currentSpaceOnly) const {
    std::vector<WindowRecord> result;
    for (const auto& [pid, windows] : windowsByPID_) {
        for (const auto& window : windows) {
            if (!currentSpaceOnly || window.onCurrentSpace) result.push_back(window.record);
        }
    }
    return result;
}

void WindowRegistry::updateFrame(const std::string& id, const Rect& frame) {
    for (auto& [pid, windows] : windowsByPID_) {
        for (auto& window : windows) {
            if (window.record.id == id) {
                if (window.record.frame != frame) {
                    // Its display follows from the frame: it waits to be placed again, after the
                    // next read reports the change.
                    window.record.displayID.reset();
                    framesSet_ = true;
                }
                window.record.frame = frame;
                window.revision = ++lastRecordRevision_;
                // Its place on the screen is found again at the next read, with every other.
                placesKnown_ = false;
                return;
            }
        }
    }
}

void WindowRegistry::setDisplayID(int32_t pid, size_t index, std::optional<std::string_view> displayID) {
    const auto it = windowsByPID_.find(pid);
    if (it == windowsByPID_.end() || index >= it->second.size()) return;
    LiveWindow& window = it->second[index];
    std::optional<std::string>& held = window.record.displayID;
    if (held ? displayID && *held == *displayID : !displayID) return;
    if (!displayID) held.reset();
    else if (held) held->assign(*displayID);  // keeps its buffer
    else held.emplace(*displayID);
    window.revision = ++lastRecordRevision_;
}

}  // namespace tamsel
