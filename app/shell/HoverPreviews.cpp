/*
 * Prepares the window-list popup and its pictures around what the user points at or focuses. A
 * hover starts the slow reads early and then tells the popup, which calls back through the hook
 * set in wire to have its model filled just before it shows. Results that arrive later are matched
 * against the item the popup then holds, and dropped if it has changed. Separately, window changes
 * lead to a prune of the picture caches, based on a kept copy of the live window ids, and to a
 * delayed capture of the focused window.
 */
#include "app/shell/HoverPreviews.h"

#include <algorithm>
#include <set>
#include <vector>

#include "app/shell/Frontmost.h"
#include "app/shell/Weakly.h"
#include "app/tracking/PreviewService.h"
#include "app/tracking/QuickLookPanel.h"
#include "platform/ProcessInfo.h"
#include "platform/Workspace.h"

namespace tamsel {

using Hint = WindowListModel::ThumbnailHint;
using Mode = WindowListModel::Mode;

HoverPreviews::HoverPreviews(const platform::Platform& platform, DiagnosticsCenter& diagnostics,
                             ShellServices& services, PopupSet& popups, std::function<bool()> safeMode)
    : platform_(platform),
      diagnostics_(diagnostics),
      services_(services),
      popups_(popups),
      safeMode_(std::move(safeMode)),
      pending_(*platform.mainLoop) {}

void HoverPreviews::wire(WindowListControllerSeam& windowList) {
    windowList.prepare = weakly(alive_, [this](const TaskbarItem& item) { prepareWindowList(item); });
    WindowListModel& model = windowList.model();
    model.onSelect = weakly(alive_, [this](const std::string& id) { windowListSelected(id); });
    model.onClose = weakly(alive_, [this](const std::string& id) { windowListClose(id); });
    model.onHint = weakly(alive_, [this](Hint hint) { handleThumbnailHint(hint); });
}

// The tests run from left to right and stop at the first failure, so the capture permission is
// consulted only when the setting, safe mode and system version already allow pictures.
// prepareWindowList goes through the same conditions one at a time because it needs to know which
// one failed.
bool HoverPreviews::thumbnailsWanted() const {
    return services_.store().settings().previewThumbnails && !safeMode_() &&
           platform_.processInfo->operatingSystemVersion() >= PreviewService::minimumVersion &&
           services_.screenCapture().isScreenCaptureAllowed();
}

bool HoverPreviews::isPrivate(const std::optional<std::string>& bundleID) const {
    return services_.store().settings().isPrivate(bundleID);
}

void HoverPreviews::hoverChanged(TaskbarBarSeam& bar, const std::optional<HitTarget>& target) {
    WindowListControllerSeam& windowList = popups_.windowList();
    if (services_.store().settings().hoverPreview && !popups_.startMenu().isVisible()) {
        // The Quick Look entry is left out here and is treated like a pointer resting on no
        // button.
        if (target && target->kind == HitTarget::Kind::item && target->id != QuickLookPanel::itemID) {
            const auto item = bar.item(target->id);
            // No anchor results either when the button has gone from the bar or when its frame
            // cannot be found; both fall through to the cancelling below.
            const auto anchor = item ? bar.screenFrame(*target) : std::nullopt;
            if (anchor) {
                // The reads are started before the popup hears of the hover, which gives them the
                // time until it shows to finish.
                prepareJumpList(*item);
                if (scheduleDockMenuPrefetch) scheduleDockMenuPrefetch(*item);
                preparePreview(*item);
                windowList.hover(*item, bar, *anchor);
                return;
            }
        }
        // A Dock-menu read still waiting for another button is not wanted any more.
        if (dropDockMenuPrefetch) dropDockMenuPrefetch();
    }
    // A popup already showing hides itself once the pointer stays away from it.
    windowList.cancelPendingShow();
}

void HoverPreviews::prepareJumpList(const TaskbarItem& item) {
    if (!services_.store().settings().jumpListRecentFiles || !item.bundleID || isPrivate(item.bundleID)) return;
    services_.jumpLists().startQuery(*item.bundleID, item.appPath);
}

namespace {

// The windows the list shows as cards, the only ones it shows a picture of: an application of
// thousands of windows would otherwise have every one of them captured and held.
std::vector<WindowRecord> cardWindows(const TaskbarItem& item, const std::set<std::string>& privateIDs = {}) {
    std::vector<WindowRecord> cards;
    // The limit applies before private windows are filtered out. A private window among the first
    // maxCards therefore leaves a gap instead of pulling in a later window, which would have no
    // card to show its picture.
    const size_t count = std::min(item.windows.size(), static_cast<size_t>(WindowListModel::maxCards));
    for (size_t i = 0; i < count; ++i)
        if (!privateIDs.contains(item.windows[i].id)) cards.push_back(item.windows[i]);
    return cards;
}

}  // namespace

void HoverPreviews::preparePreview(const TaskbarItem& item) {
    // A private application stops here, so cardWindows needs no set of private ids in this call.
    if (item.windows.empty() || !thumbnailsWanted() || isPrivate(item.bundleID)) return;
    // Only fills the service's cache, from which the popup is served.
    services_.previews().thumbnails(cardWindows(item), [](PreviewService::Images) {});
}

void HoverPreviews::prepareWindowList(const TaskbarItem& item) {
    WindowListControllerSeam& windowList = popups_.windowList();
    WindowListModel& model = windowList.model();
    const TaskbarSettings& settings = services_.store().settings();
    // The model is reused from item to item; without clearing, the previous item's pictures and
    // private marks would carry over.
    model.thumbnails.clear();
    model.privateWindowIDs.clear();
    if (isPrivate(item.bundleID))
        for (const WindowRecord& window : item.windows) model.privateWindowIDs.insert(window.id);

    // Mode and hint are set together in each branch below, so a hint from an earlier item cannot
    // remain beside a new mode.
    auto set = [&model](Mode mode, Hint hint) {
        model.mode = mode;
        model.hint = hint;
    };
    if (item.windows.empty()) return set(Mode::tooltip, Hint::none);
    if (!settings.previewThumbnails || safeMode_()) return set(Mode::list, Hint::none);
    if (platform_.processInfo->operatingSystemVersion() < PreviewService::minimumVersion)
        return set(Mode::list, Hint::needsNewerMacOS);
    if (!services_.screenCapture().isScreenCaptureAllowed()) {
        set(Mode::list, Hint::needsPermission);
        // The list is shown meanwhile with the permission hint. If the check reports access and
        // the popup still holds the same item, the model is filled again from the start and a
        // visible popup is placed anew.
        services_.screenCapture().checkScreenCaptureAccess(
            false, weakly(alive_, [this, id = item.id](bool allowed) {
                WindowListControllerSeam& list = popups_.windowList();
                const auto& shown = list.model().item;
                if (!allowed || !shown || shown->id != id) return;
                // Copied out because shown refers into the model, which the call rewrites.
                const TaskbarItem current = *shown;
                prepareWindowList(current);
                if (list.visibleItemID()) list.place();
            }));
        return;
    }
    set(Mode::thumbnails, Hint::none);
    // For a private application the ids of all its windows are in the set, so nothing is left to
    // capture: the popup stays in thumbnail mode without pictures and the service is not asked.
    const std::vector<WindowRecord> captured = cardWindows(item, model.privateWindowIDs);
    if (captured.empty()) return;
    services_.previews().thumbnails(captured, weakly(alive_, [this, id = item.id](PreviewService::Images images) {
        WindowListControllerSeam& list = popups_.windowList();
        const auto& shown = list.model().item;
        // The pointer may have moved to another button while the capture ran; its pictures must
        // not land on that item. An empty result leaves the model as it is and is not recorded as
        // a use.
        if (!shown || shown->id != id || images.empty()) return;
        list.model().thumbnails = std::move(images);
        if (list.visibleItemID()) list.place();
        diagnostics_.record(OrrinEvent::previewUsed, std::nullopt, true);
    }));
}

void HoverPreviews::handleThumbnailHint(Hint hint) {
    popups_.windowList().hide();
    // Other hints, such as the one for a newer macOS, only close the popup.
    if (hint == Hint::needsPermission) services_.screenCapture().requestScreenCaptureAccess();
}

namespace {

bool byText(const std::string* a, const std::string* b) { return *a < *b; }

}  // namespace

// Walks the registry's per-process lists along the kept ids, with `at` as the offset where the
// current process begins. For kept ids a, b, c, d and lists (a, c, b) and (d), the first list
// matches at a, its rest holds the same ids once sorted, and the kept order becomes a, c, b, d. A
// false result may leave some lists already reordered, which is harmless since the caller then
// rebuilds the whole order.
bool HoverPreviews::sameLiveWindows(const WindowRegistrySeam& windows) {
    std::vector<std::string>& kept = liveWindowOrder_;
    std::vector<const std::string*>& now = liveWindowScratch_;
    std::vector<const std::string*>& before = keptWindowScratch_;
    size_t at = 0;
    for (const auto& [pid, list] : windows.windowsByPID()) {
        // Keeps the indexing below within the kept ids; `at` never passes their end, so the
        // unsigned subtraction cannot wrap.
        if (kept.size() - at < list.size()) return false;
        size_t same = 0;
        while (same < list.size() && kept[at + same] == list[same].record.id) ++same;
        if (same < list.size()) {
            // Raising a window reorders its process's list: the rest of it must hold the same ids.
            now.clear();
            before.clear();
            for (size_t i = same; i < list.size(); ++i) {
                now.push_back(&list[i].record.id);
                before.push_back(&kept[at + i]);
            }
            std::sort(now.begin(), now.end(), byText);
            std::sort(before.begin(), before.end(), byText);
            if (!std::equal(now.begin(), now.end(), before.begin(), [](auto* a, auto* b) { return *a == *b; }))
                return false;
            // Only after the comparison, because `before` points at the very strings overwritten
            // here.
            for (size_t i = same; i < list.size(); ++i) kept[at + i] = list[i].record.id;
        }
        at += list.size();
    }
    // Kept ids left over belong to windows that are gone: four kept with only three listed gives
    // false.
    return at == kept.size();
}

void HoverPreviews::updateLiveWindowIDs(WindowRegistrySeam& windows) {
    // Most changes only retitle, move, restack or refocus windows and list the same ids as at
    // the last prune, each process's perhaps in another order: the set of ids stays as it is.
    const auto revision = windows.windowIDsRevision();
    // A registry that gives no revision takes the full comparison each time.
    if (revision && revision == liveIDsRevision_) return;
    liveIDsRevision_ = revision;
    if (sameLiveWindows(windows)) return;
    // The ids in sorted order equal the set's when no window came or went (an id listed
    // twice makes them differ): only then is the set kept.
    std::vector<const std::string*>& ids = liveWindowScratch_;
    ids.clear();
    size_t count = 0;
    windows.forEachWindow([&count](const LiveWindow&) { ++count; });
    // Sized before any pointer is taken: growing the vector during the second pass could move the
    // strings and leave the pointers in ids dangling.
    liveWindowOrder_.resize(count);
    windows.forEachWindow([&](const LiveWindow& window) {
        // Assigned in place, so that the kept strings reuse their buffers.
        liveWindowOrder_[ids.size()] = window.record.id;
        ids.push_back(&liveWindowOrder_[ids.size()]);
    });
    std::sort(ids.begin(), ids.end(), byText);
    if (std::equal(ids.begin(), ids.end(), liveWindowIDs_.begin(), liveWindowIDs_.end(),
                   [](const std::string* a, const std::string& b) { return *a == b; }))
        return;
    liveWindowIDs_.clear();
    // The ids arrive sorted, so the end is the right hint and each insertion avoids a search; a
    // repeated id is simply not added.
    for (const std::string* id : ids) liveWindowIDs_.insert(liveWindowIDs_.end(), *id);
    ++liveIDsVersion_;
}

void HoverPreviews::precaptureFocusedWindow() {
    WindowRegistrySeam& windows = services_.windows();
    updateLiveWindowIDs(windows);
    PreviewServiceSeam& previews = services_.previews();
    const std::pair<uint64_t, uint64_t> pruning{liveIDsVersion_, previews.storedImages()};
    // prunedAt_ starts empty and so differs from any pair, which makes the first call prune.
    // Pruning comes before the thumbnailsWanted test, so pictures of closed windows are dropped
    // even while thumbnails are off.
    if (pruning != prunedAt_) {
        previews.prune(liveWindowIDs_);
        prunedAt_ = pruning;
    }

    if (!thumbnailsWanted()) return;
    const auto pid = frontmostPID(*platform_.workspace);
    if (!pid) return;
    const auto& byPID = windows.windowsByPID();
    const auto it = byPID.find(*pid);
    if (it == byPID.end()) return;
    const auto candidate = std::find_if(it->second.begin(), it->second.end(), [](const LiveWindow& w) {
        return w.record.isFocused && !w.record.minimized;
    });
    // Further changes while the same window keeps the focus do not capture it again; it becomes
    // eligible once another window has been remembered.
    if (candidate == it->second.end() || candidate->record.id == lastRememberedWindow_) return;
    if (const auto app = services_.apps().instance(*pid); app && isPrivate(app->bundleIdentifier())) return;

    lastRememberedWindow_ = candidate->record.id;
    // Only the id is carried over the delay, and the record is looked up afresh, so the capture
    // uses the window's state at that time.
    pending_.after(precaptureDelay, [this, id = candidate->record.id] {
        // A window closed in the meantime is not captured.
        if (const auto window = services_.windows().window(id)) services_.previews().refreshThumbnail(window->record);
    });
}

void HoverPreviews::windowListSelected(const std::string& windowID) {
    popups_.windowList().hide();
    services_.actions().activate(windowID);
}

// Unlike a selection, this leaves the popup open.
void HoverPreviews::windowListClose(const std::string& windowID) { services_.actions().close(windowID); }

}  // namespace tamsel
