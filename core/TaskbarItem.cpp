/*
 * Keeps the windows of a button in a shared block that is copied only when one of several holders
 * edits it, and makes the ids of the buttons. Successive lists alternate between two blocks: B
 * follows A and holds it, then C follows B by writing over A's block, provided nothing else still
 * holds that.
 */
#include "core/TaskbarItem.h"

#include <algorithm>

namespace tamsel {

namespace {

// One allocation at most: the bar makes an id for every button on every refresh.
std::string joined(std::string_view prefix, std::string_view rest) {
    std::string id;
    id.reserve(prefix.size() + rest.size());
    id.append(prefix).append(rest);
    return id;
}

}  // namespace

WindowList::WindowList(std::vector<WindowRecord> windows) {
    // An empty list gets no block, so two lists built empty share the same null pointer.
    if (!windows.empty()) list_ = std::make_shared<Block>(Block{std::move(windows), {}, nullptr});
}

const std::vector<WindowRecord>& WindowList::get() const {
    static const std::vector<WindowRecord> none;
    return list_ ? list_->windows : none;
}

// A sole owner edits in place, but its revisions go, since the caller may change any record
// through the reference. A shared block is copied without them.
std::vector<WindowRecord>& WindowList::edit() {
    if (!list_)
        list_ = std::make_shared<Block>();
    else if (list_.use_count() > 1)
        list_ = std::make_shared<Block>(Block{list_->windows, {}, nullptr});
    else
        list_->revisions.clear();
    return list_->windows;
}

namespace {

// Whether a window of revision `was` is known equal to one of revision `is`.
bool sameRevision(uint64_t was, uint64_t is) { return is != 0 && was == is; }

}  // namespace

WindowList WindowList::of(std::span<const WindowRecord* const> windows, std::span<const uint64_t> revisions) {
    if (windows.empty()) return {};
    auto block = std::make_shared<Block>();
    block->windows.reserve(windows.size());
    for (const WindowRecord* window : windows) block->windows.push_back(*window);
    // Revisions that do not match the windows one to one are dropped, and later comparisons then
    // read the records.
    if (revisions.size() == windows.size()) block->revisions.assign(revisions.begin(), revisions.end());
    WindowList list;
    list.list_ = std::move(block);
    return list;
}

bool WindowList::holds(std::span<const WindowRecord* const> windows, std::span<const uint64_t> revisions) const {
    const std::vector<WindowRecord>& held = get();
    if (held.size() != windows.size()) return false;
    const bool revised = revisions.size() == windows.size() && list_ && list_->revisions.size() == held.size();
    for (size_t i = 0; i < held.size(); ++i) {
        // Zero never matches, even against zero, so unknown revisions fall through to the full
        // comparison.
        if (revised && sameRevision(list_->revisions[i], revisions[i])) continue;
        if (!(held[i] == *windows[i])) return false;
    }
    return true;
}

// Although const, this takes `before` out of the block shared with every copy, so a second call on
// the same list starts from a new block.
WindowList WindowList::followedBy(std::span<const WindowRecord* const> windows,
                                  std::span<const uint64_t> revisions) const {
    // Whatever happens below, this list stops holding its predecessor: a chain never grows past two.
    std::shared_ptr<Block> block = list_ ? std::move(list_->before) : nullptr;
    if (windows.empty()) return {};
    // A block that someone else still holds must not be overwritten, as its windows would change
    // under that holder.
    if (!block || block.use_count() > 1) block = std::make_shared<Block>();
    std::vector<WindowRecord>& out = block->windows;
    // Assigning over the old records reuses their strings' storage; a record of the same
    // revision is left as it is.
    if (out.size() > windows.size()) out.erase(out.begin() + static_cast<std::ptrdiff_t>(windows.size()), out.end());
    if (revisions.size() != windows.size()) revisions = {};
    const size_t revised = revisions.empty() ? 0 : std::min(out.size(), block->revisions.size());
    out.reserve(windows.size());
    for (size_t i = 0; i < windows.size(); ++i) {
        if (i < revised && sameRevision(block->revisions[i], revisions[i])) continue;
        if (i < out.size())
            out[i] = *windows[i];
        else
            out.push_back(*windows[i]);
    }
    // Stored only after the loop, which compares against the old revisions.
    block->revisions.assign(revisions.begin(), revisions.end());
    block->before = list_;
    WindowList list;
    list.list_ = std::move(block);
    return list;
}

std::string TaskbarItem::appItemID(std::string_view appKey) { return joined("app:", appKey); }

std::string TaskbarItem::windowItemID(std::string_view windowID) { return joined("win:", windowID); }

// The prefixes keep ids apart when one bundle has both an application button and a quick-launch
// button.
std::string TaskbarItem::launcherItemID(std::string_view bundleID) { return joined("ql:", bundleID); }

}  // namespace tamsel
