#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/shell/HitTarget.h"
#include "app/shell/PendingWork.h"
#include "app/shell/PopupSet.h"
#include "app/shell/ShellServices.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "platform/Platform.h"

namespace tamsel {

// What the coordinator gets ready while the pointer or the keyboard focus rests on a button:
// the window-list popup with its thumbnails, the recent documents of the jump list, the Dock
// menu and warm thumbnails; the popup's content before each show and its choices afterwards; and the focused
// window's thumbnail captured ahead after each window-list change. Slow work finishes on later
// turns and checks that its result is still wanted. Main thread.
class HoverPreviews {
public:
    static constexpr double precaptureDelay = 0.6;

    HoverPreviews(const platform::Platform& platform, DiagnosticsCenter& diagnostics, ShellServices& services,
                  PopupSet& popups, std::function<bool()> safeMode);
    HoverPreviews(const HoverPreviews&) = delete;
    HoverPreviews& operator=(const HoverPreviews&) = delete;

    // Reads the item's Dock menu ahead; drops a read still waiting.
    std::function<void(const TaskbarItem&)> scheduleDockMenuPrefetch;
    std::function<void()> dropDockMenuPrefetch;

    // Installs the popup's `prepare` and its model's callbacks on the window list.
    void wire(WindowListControllerSeam& windowList);

    // The part under the pointer or the keyboard focus of `bar`; none when it left every part.
    void hoverChanged(TaskbarBarSeam& bar, const std::optional<HitTarget>& target);
    void prepareJumpList(const TaskbarItem& item);
    void preparePreview(const TaskbarItem& item);
    // Fills the popup's model for the item it is about to show.
    void prepareWindowList(const TaskbarItem& item);
    void handleThumbnailHint(WindowListModel::ThumbnailHint hint);
    // Prunes the thumbnail caches to the live windows and captures the focused window ahead.
    void precaptureFocusedWindow();

    // The popup's choices.
    void windowListSelected(const std::string& windowID);
    void windowListClose(const std::string& windowID);

    const std::optional<std::string>& lastRememberedWindow() const { return lastRememberedWindow_; }
    // Drops the capture still waiting.
    void stop() { pending_.cancelAll(); }

    // Thumbnails are on, outside safe mode, on macOS 14 or later, with capture allowed.
    bool thumbnailsWanted() const;

private:
    bool isPrivate(const std::optional<std::string>& bundleID) const;
    // Whether the registry lists the ids of the last prune, perhaps in another order within a
    // process; that order is then kept instead.
    bool sameLiveWindows(const WindowRegistrySeam& windows);
    // Brings `liveWindowIDs_` up to date with the registry, counting in `liveIDsVersion_` each
    // time the set changes.
    void updateLiveWindowIDs(WindowRegistrySeam& windows);

    platform::Platform platform_;
    DiagnosticsCenter& diagnostics_;
    ShellServices& services_;
    PopupSet& popups_;
    std::function<bool()> safeMode_;
    std::optional<std::string> lastRememberedWindow_;
    // The ids of the live windows at the last prune, as a set and in the registry's order.
    std::set<std::string> liveWindowIDs_;
    std::vector<std::string> liveWindowOrder_;
    std::vector<const std::string*> liveWindowScratch_;
    std::vector<const std::string*> keptWindowScratch_;
    // The registry's id revision when `liveWindowIDs_` was last made or confirmed: while no id
    // came or went the set stands without looking at the windows.
    std::optional<uint64_t> liveIDsRevision_;
    // What the last prune was given: a prune with the same set and no image stored since would
    // leave the caches as they are.
    uint64_t liveIDsVersion_ = 0;
    std::optional<std::pair<uint64_t, uint64_t>> prunedAt_;
    PendingWork pending_;
    // Finished captures and probes hold this weakly.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tamsel
