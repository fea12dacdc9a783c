#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/shell/support/DiagnosticsCenter.h"
#include "core/DisplayArea.h"
#include "core/FullScreenDetection.h"
#include "platform/NotificationCenter.h"
#include "platform/Platform.h"
#include "platform/PropertyValue.h"
#include "platform/RunLoop.h"
#include "platform/WindowListReader.h"

namespace tamsel {

// Which displays a full-screen window covers now, so that the taskbar can step aside there.
// Evaluates once a second and several times in a row after a Space change, an application
// activation or a screen change; a display stays covered for a grace second after it was first
// seen uncovered, unless the application that covered it has left the front. An evaluation
// samples the window list once. The timer's evaluations and the re-checks end there when that
// sample and the rest of what they read first (the displays, the front application, the hidden
// menu bar, the list of applications that always hide the bar, trust) are as the last
// evaluation found them and no grace second runs: they ask no application. The coordinator
// owns the one watcher. Main thread.
class FullScreenWatcher {
public:
    static constexpr double timerInterval = 1.0;
    static constexpr std::array<double, 4> recheckDelays{0.1, 0.25, 0.45, 0.8};
    static constexpr double detectionTolerance = 2.0;
    static constexpr double forcedCoverShare = 0.85;
    static constexpr double gracePeriod = 1.0;
    static constexpr double messagingTimeout = 0.4;
    static constexpr const char* menuBarHidingKey = "_HIHideMenuBar";

    // Reads this program's process id once.
    FullScreenWatcher(const platform::Platform& platform, DiagnosticsCenter& diagnostics);
    ~FullScreenWatcher();
    FullScreenWatcher(const FullScreenWatcher&) = delete;
    FullScreenWatcher& operator=(const FullScreenWatcher&) = delete;

    // The ids (`DisplayArea::id`) of the displays treated as covered.
    std::set<std::string> coveredDisplayIDs;
    // Called after `coveredDisplayIDs` changed.
    std::function<void()> onChange;
    // The current displays.
    std::function<std::vector<DisplayArea>()> displays = [] { return std::vector<DisplayArea>{}; };
    // Bundle identifiers whose front window sends the bar away once it fills most of its display.
    std::function<std::set<std::string>()> alwaysHideFor = [] { return std::set<std::string>{}; };
    // Changes whenever `alwaysHideFor` may answer otherwise; none (or no function): it is asked
    // at every evaluation.
    std::function<std::optional<uint64_t>()> alwaysHideForRevision;

    // Starts the 1 s timer and the Space, activation and screen observers, then evaluates.
    void start();
    // Ends the timer and the observers; the covered set stays as it is, and re-checks already
    // scheduled still run.
    void stop();
    // One evaluation; logs and calls `onChange` only when the set changed.
    void evaluate() { evaluate(false); }

private:
    using ScreenWindow = FullScreenDetection::ScreenWindow;

    // `recheck`: ends early when nothing it reads first changed since the last evaluation.
    void evaluate(bool recheck);
    void evaluateAndRecheck();
    void evaluateLater(double seconds);
    std::shared_ptr<const std::vector<ScreenWindow>> sampleWindows();
    std::optional<std::string> nativeFullScreenDisplayID(const std::vector<DisplayArea>& areas);
    std::optional<std::string> focusedWindowDisplayID(int32_t pid, const std::vector<DisplayArea>& areas,
                                                      bool fullScreenOnly = false);
    std::set<std::string> filterForHiddenMenuBar(const std::set<std::string>& covered,
                                                 const std::optional<std::string>& nativeID,
                                                 std::optional<int32_t> frontPID, const std::vector<DisplayArea>& areas);
    bool keepsWhileMenuBarHidden(const std::string& id, const std::optional<std::string>& nativeID,
                                 std::optional<int32_t> frontPID, const std::vector<DisplayArea>& areas);
    std::set<std::string> applyGrace(std::set<std::string> covered, std::optional<int32_t> frontPID);

    platform::Platform platform_;
    DiagnosticsCenter& diagnostics_;
    std::shared_ptr<platform::Timer> timer_;
    std::vector<platform::ObserverToken> observers_;
    std::optional<platform::ObserverToken> screenObserver_;
    // The front application at the last evaluation that found anything covered.
    std::optional<int32_t> coveringPID_;
    // Uptime at which each display leaving the covered set was first seen uncovered.
    std::map<std::string, double> uncoveredSince_;
    // What the last evaluation read first, to tell an evaluation that would find the same.
    struct Inputs {
        std::vector<DisplayArea> areas;
        std::optional<int32_t> frontPID;
        // Shared with the sample it came from: an unchanged sample is told by its address.
        std::shared_ptr<const std::vector<ScreenWindow>> windows;
        bool menuBarHidden = false;
        // Shared with the list it came from, as the windows are.
        std::shared_ptr<const std::set<std::string>> alwaysHideFor;
        bool trusted = false;
        friend bool operator==(const Inputs& a, const Inputs& b) {
            return a.areas == b.areas && a.frontPID == b.frontPID && same(a.windows, b.windows) &&
                   a.menuBarHidden == b.menuBarHidden && same(a.alwaysHideFor, b.alwaysHideFor) &&
                   a.trusted == b.trusted;
        }
        template <typename T>
        static bool same(const std::shared_ptr<const T>& a, const std::shared_ptr<const T>& b) {
            return a == b || (a && b && *a == *b);
        }
    };
    // The applications that always hide the bar, as last asked, and the revision they had then.
    std::shared_ptr<const std::set<std::string>> alwaysHideFor_;
    std::optional<uint64_t> alwaysHideForAt_;
    std::optional<Inputs> lastInputs_;
    // Reads only what changed in the window list since the last sample; the windows are made
    // again only from a list that is not the very same as the last one.
    platform::WindowListReader listReader_;
    std::shared_ptr<const std::vector<ScreenWindow>> sampledWindows_;
    uint64_t sampledChanges_ = 0;
    int32_t ownPID_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tamsel
