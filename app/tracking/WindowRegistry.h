#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <variant>
#include <vector>

#include "app/tracking/AccessibilityPermission.h"
#include "app/tracking/LiveWindow.h"
#include "core/Geometry.h"
#include "platform/Accessibility.h"
#include "platform/NotificationCenter.h"
#include "platform/Platform.h"
#include "platform/Queue.h"
#include "platform/RunLoop.h"
#include "platform/WindowListReader.h"
#include "platform/WindowServer.h"
#include "platform/WorkGuard.h"

namespace tamsel {

// The live list of the standard windows of the tracked applications. It keeps itself current
// from each application's accessibility notifications, a 1.5 s tick and refresh requests:
// requests are gathered for 0.12 s, the named processes are read together on a private serial
// queue, and the results are applied on the main thread, which calls `onChange` when the list
// changed. One per process, owned by the coordinator, which starts it with the running
// applications while accessibility is trusted and stops it when trust goes and at quit.
//
// Everything but the reads runs on the main thread.
class WindowRegistry {
public:
    static constexpr double tickInterval = 1.5;
    static constexpr double coalescingDelay = 0.12;
    static constexpr double messagingTimeout = 0.4;
    // How far a window's frame may be from its on-screen bounds, per coordinate.
    static constexpr double onscreenTolerance = 4.0;
    // Windows narrower or lower than this are left out.
    static constexpr double minimumSide = 30;
    // Every fourth tick refreshes every process and retries missing observers.
    static constexpr int fullRefreshTicks = 4;
    static constexpr int maxObserverAttempts = 5;

    static constexpr std::array<const char*, 5> applicationNotifications = {
        "AXWindowCreated", "AXFocusedWindowChanged", "AXMainWindowChanged", "AXApplicationHidden",
        "AXApplicationShown"};
    static constexpr std::array<const char*, 6> windowNotifications = {
        "AXUIElementDestroyed", "AXWindowMiniaturized", "AXWindowDeminiaturized",
        "AXTitleChanged",       "AXWindowMoved",        "AXWindowResized"};
    // The notifications reported through `onWindowGeometryEvent`.
    static const std::set<std::string>& geometryNotifications();

    // One standard window as read.
    struct Snapshot {
        platform::AXUIElement element;
        std::string id;
        std::optional<std::string> title;
        std::optional<Rect> frame;  // top-left-origin global coordinates
        bool minimized = false;
        bool focused = false;
        bool actionable = false;
        std::optional<std::string> documentPath;
        // The element's hash, and whether every attribute read of it answered in time: what a
        // later read that reuses this snapshot goes by.
        uint64_t elementHash = 0;
        bool answered = false;
        // The process read. While `id` is not empty it is the key of this process and hash, so
        // a later read of the same window at the same place leaves it as it is.
        int32_t pid = 0;
        // The shared texts `title` and `documentPath` were made of, when the accessibility
        // shared them (else null): a later read that gets the very same text leaves the field.
        platform::AXAttributeValue::SharedText titleText;
        platform::AXAttributeValue::SharedText documentText;
    };

    // What reading one application gave: its windows (possibly none) or the error code of the
    // failed window-list read.
    struct ReadResult {
        std::variant<std::vector<Snapshot>, platform::AXError> value;

        static ReadResult windows(std::vector<Snapshot> snapshots) { return {std::move(snapshots)}; }
        static ReadResult failed(platform::AXError error) { return {error}; }
        const std::vector<Snapshot>* snapshots() const { return std::get_if<std::vector<Snapshot>>(&value); }
        std::optional<platform::AXError> error() const {
            if (const auto* e = std::get_if<platform::AXError>(&value)) return *e;
            return std::nullopt;
        }
    };

    // One entry of the window server's on-screen list.
    struct OnscreenWindow {
        int32_t pid = 0;
        Rect frame;  // top-left-origin global coordinates, as the accessibility frames
        int index = 0;  // position in the whole list, 0 = frontmost; skipped entries count too

        friend bool operator==(const OnscreenWindow&, const OnscreenWindow&) = default;
    };

    // The two reads of a flush. They touch nothing of a registry and run on its queue.
    // The standard windows of one application, in its window-list order.
    static ReadResult readWindows(platform::Accessibility& ax, int32_t pid);
    // The same into the snapshots of an earlier read, whose strings are written over in place
    // rather than allocated anew; a snapshot's id stays when it names the window read into it.
    static ReadResult readWindows(platform::Accessibility& ax, int32_t pid, std::vector<Snapshot> reuse);
    // The layer-0 windows of the on-screen list, front first.
    static std::vector<OnscreenWindow> onscreenWindows(const platform::WindowServer& windowServer);
    // The same through a reader that keeps what it read of the lists before.
    static std::vector<OnscreenWindow> onscreenWindows(const platform::WindowServer& windowServer,
                                                       platform::WindowListReader& reader);
    // The same into `windows`, whose storage is kept.
    static void onscreenWindows(const platform::WindowServer& windowServer, platform::WindowListReader& reader,
                                std::vector<OnscreenWindow>& windows);

    // Makes the ".accessibility" queue; nothing runs until `start`. Failed reads that show the
    // permission withdrawn refresh `permission`.
    WindowRegistry(const platform::Platform& platform, AccessibilityPermission& permission);
    ~WindowRegistry();
    WindowRegistry(const WindowRegistry&) = delete;
    WindowRegistry& operator=(const WindowRegistry&) = delete;

    // Called when the published window data changed.
    std::function<void()> onChange;
    // Called for "AXWindowCreated", "AXWindowMoved", "AXWindowResized" and
    // "AXWindowDeminiaturized" of a tracked process, with the element of the notification.
    std::function<void(int32_t pid, const platform::AXUIElement& window)> onWindowGeometryEvent;
    // Whether the application of a process is hidden; answers false until set.
    std::function<bool(int32_t pid)> isAppHidden = [](int32_t) { return false; };
    // The process id of the frontmost application; answers none until set.
    std::function<std::optional<int32_t>()> frontmostPID = [] { return std::optional<int32_t>(); };

    // Starts the tick and the active-Space observer, tracks the processes and refreshes them.
    // When already running it only tracks them.
    void start(const std::vector<int32_t>& pids);
    // Stops everything, drops results still being read, empties the list and calls `onChange`.
    void stop();
    // Makes the given processes the tracked ones: a process that left loses its windows at
    // once (`onChange`), a new one gets an observer and a refresh.
    void track(const std::vector<int32_t>& pids);
    // Asks for the processes to be read within 0.12 s; requests in that time share one flush.
    void scheduleRefresh(const std::vector<int32_t>& pids);
    void scheduleRefresh(const std::set<int32_t>& pids);

    std::optional<LiveWindow> window(const std::string& id) const;
    std::optional<std::string> windowID(int32_t pid, const platform::AXUIElement& element) const;
    std::vector<LiveWindow> allWindows() const;
    std::vector<WindowRecord> records(bool currentSpaceOnly) const;
    // Sets the frame of the window with that id after this program moved or resized it;
    // `onChange` is not called, the next applied read calls it. A new frame drops the display.
    void updateFrame(const std::string& id, const Rect& frame);
    // Writes the display of the window at `index` of the process's windows into its record, in
    // place; `onChange` is not called. Nothing else writes a display: a read keeps a window's
    // display while its frame stays and drops it when the frame changes.
    void setDisplayID(int32_t pid, size_t index, std::optional<std::string_view> displayID);

    // The windows of each process, in the order of the last successful read.
    const std::map<int32_t, std::vector<LiveWindow>>& windowsByPID() const { return windowsByPID_; }
    // Set by the first flush since the last start that read at least as many processes as are
    // tracked; kept after a stop until the next start.
    bool hasLoaded() const { return hasLoaded_; }
    bool isRunning() const { return isRunning_; }
    const std::set<int32_t>& trackedPIDs() const { return trackedPIDs_; }
    // Reads that ended in a time-out since the process's last successful read.
    const std::map<int32_t, int>& timeouts() const { return timeouts_; }
    const std::map<int32_t, int>& observerAttempts() const { return observerAttempts_; }
    bool hasObserver(int32_t pid) const { return observers_.contains(pid); }
    // Changes whenever the ids of the process's windows may have changed: after every read
    // that did not list the same windows in the same order. 0 for a process with no windows
    // read. Never the same number for two lists, also across stop and start.
    uint64_t idsRevision(int32_t pid) const {
        const auto it = readStates_.find(pid);
        return it == readStates_.end() ? 0 : it->second.idsRevision;
    }
    // Changes whenever a window id came or went: a read that found other ids, a process that
    // left, a stop. A new order of the same windows leaves it.
    uint64_t windowIDsRevision() const { return windowIDsRevision_; }
    const std::unordered_set<std::string>& watchedWindows() const { return watchedWindows_; }
    int ticks() const { return ticks_; }

private:
    using Results = std::map<int32_t, ReadResult>;
    // What the reads of the last flushes filled, handed back once applied, so that a flush of
    // thousands of windows neither allocates its lists nor its strings anew. Shared by the
    // queue and the main thread.
    struct ReadBuffers {
        std::mutex mutex;
        std::map<int32_t, std::vector<Snapshot>> snapshots;
        std::vector<OnscreenWindow> onscreen;

        std::vector<Snapshot> takeSnapshots(int32_t pid);
        std::vector<OnscreenWindow> takeOnscreen();
        // Takes back the lists of an applied flush.
        void giveBack(Results& results, std::vector<OnscreenWindow>& onscreen);
        void forget(int32_t pid);
    };

    void addObserver(int32_t pid);
    void removeObserver(int32_t pid);
    void handleNotification(int32_t pid, const std::string& name, const platform::AXUIElement& element);
    void addPending(const std::set<int32_t>& pids);
    void flush();
    // Takes the snapshots' values over, leaving in them what they replaced; may swap the
    // on-screen list with the one it keeps.
    void apply(Results& results, std::vector<OnscreenWindow>& onscreen, const std::set<int32_t>& hidden,
               int generation);
    // Windows whose frame or minimized state may differ from the last update: every window of
    // the processes, and single windows by process and index.
    struct Unsettled {
        std::set<int32_t> processes;
        std::vector<std::pair<int32_t, size_t>> windows;
    };
    bool updateSpaceAndOrder(std::vector<OnscreenWindow>& onscreen, const std::set<int32_t>& hidden,
                             const Unsettled& unsettled);
    void watch(int32_t pid, const LiveWindow& window);
    void tick();

    // The entries of the on-screen list sorted by process and by the cell of their origin, front
    // first within a cell; its storage is kept between updates.
    struct CellIndex {
        struct Cell {
            int32_t pid;
            int64_t x, y;
            uint32_t entry;  // in the list indexed
        };
        // An entry's bounds as a tolerance compare takes them: origin at the minimum corner,
        // sides never negative.
        struct Box {
            double minX, minY, width, height;

            // As `Rect` gives them, so that `near` answers as `Rect::nearlyEqual`.
            static Box of(const Rect& rect);
            bool near(const Box& other, double tolerance) const;
        };
        struct PIDOrder {
            bool operator()(const Cell& a, int32_t pid) const { return a.pid < pid; }
            bool operator()(int32_t pid, const Cell& b) const { return pid < b.pid; }
        };
        std::vector<Cell> cells;
        std::vector<Box> boxes;  // by entry
        void build(const std::vector<OnscreenWindow>& onscreen);
        // The cells of one process.
        std::span<const Cell> of(int32_t pid) const;
        // The frontmost entry of the list indexed whose bounds lie within the tolerance of the
        // frame, among the cells of its process.
        const OnscreenWindow* match(const std::vector<OnscreenWindow>& onscreen, std::span<const Cell> ofProcess,
                                    const Rect& frame) const;
    };

    platform::Platform platform_;
    AccessibilityPermission& permission_;
    std::shared_ptr<platform::Queue> queue_;
    // Used only by the reads on `queue_`, one at a time.
    std::shared_ptr<platform::WindowListReader> listReader_ = std::make_shared<platform::WindowListReader>();
    std::shared_ptr<ReadBuffers> buffers_ = std::make_shared<ReadBuffers>();

    std::map<int32_t, std::vector<LiveWindow>> windowsByPID_;
    std::map<int32_t, std::shared_ptr<platform::AXObserver>> observers_;
    std::map<int32_t, int> observerAttempts_;
    std::map<int32_t, int> timeouts_;
    // Hashed: every read of an application looks each of its windows up here.
    std::unordered_set<std::string> watchedWindows_;
    // What the last applied read of each process in `windowsByPID_` left: whether its windows
    // have an id each of their own, and whether all of them are in `watchedWindows_`. A read
    // that lists the same ids in the same order then needs neither to be looked up. An id is
    // the process and the element's hash, so the hashes of the windows, in their order, tell
    // the same ids without comparing a text.
    struct ReadState {
        bool distinctIDs = false;
        bool watched = false;
        uint64_t idsRevision = 0;
        std::vector<uint64_t> elementHashes;
        // The shared text each window's stored title was made of (null: not known), so a read
        // that gets the very same text needs no compare of the titles.
        std::vector<platform::AXAttributeValue::SharedText> titleTexts;
    };
    uint64_t lastIDsRevision_ = 0;
    // The last revision given a window's record; never given again, also across stop and start.
    uint64_t lastRecordRevision_ = 0;
    uint64_t windowIDsRevision_ = 0;
    std::map<int32_t, ReadState> readStates_;
    // The on-screen list and hidden applications of the last update of places; the list counts
    // only while `placesKnown_`, else the next update must place every window.
    std::vector<OnscreenWindow> lastOnscreen_;
    bool placesKnown_ = false;
    std::set<int32_t> lastHidden_;
    CellIndex cellIndex_;
    std::set<int32_t> trackedPIDs_;
    std::set<int32_t> pendingPIDs_;
    bool refreshScheduled_ = false;
    int generation_ = 0;
    std::shared_ptr<platform::Timer> timer_;
    int ticks_ = 0;
    std::optional<platform::ObserverToken> spaceObserver_;
    bool isRunning_ = false;
    bool hasLoaded_ = false;
    // `updateFrame` changed a frame since the last report.
    bool framesSet_ = false;

    // Closures handed to the loop, the centre and the observers hold this weakly.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    // The reads on `queue_`.
    platform::WorkGuard work_;
};

}  // namespace tamsel
