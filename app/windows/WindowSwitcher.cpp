/*
 * Runs the keyboard switch between windows as a small state machine fed by an event tap. While
 * idle, a trigger key leads to begin, which fills the model and schedules show; while active_ is
 * set, further keys move the selection, and commit or hide ends the activation. Commit goes
 * through hide too, which cancels the delayed show and clears the images. Work that finishes later
 * checks the alive_ token first, and thumbnail loads also compare the activation number.
 */
#include "app/windows/WindowSwitcher.h"

#include <algorithm>
#include <set>

#include "core/SwitcherNavigation.h"
#include "platform/Screens.h"

namespace tamsel {

using platform::Event;
using platform::EventType;

WindowSwitcher::WindowSwitcher(const platform::Platform& platform, DiagnosticsCenter& diagnostics,
                               const SurfaceMaker& makeSurface)
    : platform_(platform), diagnostics_(diagnostics), makeSurface_(makeSurface) {}

// Hide, isShown and loadShownImages test surface_ directly instead of calling this, so that they
// never create a panel.
WindowSwitcherSurface& WindowSwitcher::surface() {
    if (!surface_) surface_ = makeSurface_(model_);
    return *surface_;
}

WindowSwitcher::~WindowSwitcher() {
    tap_.reset();
    if (showWork_) showWork_->cancel();
}

void WindowSwitcher::start() {
    tap_.reset();  // invalidates
    // Ends an activation begun under the old tap, also when the switcher is now disabled.
    hide();
    if (!isEnabled) return;
    std::weak_ptr<int> token = alive_;
    tap_ = EventTap::create(*platform_.events, {EventType::keyDown, EventType::flagsChanged},
                            [this, token](EventType type, const Event& event) {
                                return !token.expired() && handleEvent(type, event);
                            });
    if (!tap_) diagnostics_.warning("window switcher: event tap refused");
}

bool WindowSwitcher::handleEvent(EventType type, const Event& event) {
    const uint64_t flags = event.flags;
    if (type == EventType::keyDown && active_) {
        switch (event.keyCode) {
            case returnKey:
            case enterKey: commit(); break;
            case tabKey: step((flags & platform::EventFlag::shift) ? -1 : 1); break;
            case escapeKey: hide(); break;
            case leftKey: step(-1); break;
            case rightKey: step(1); break;
            case downKey: moveRow(1); break;
            case upKey: moveRow(-1); break;
            default: break;
        }
        // While active, each key-down is swallowed, even one the switch ignores, so nothing typed
        // reaches the application in front.
        return true;
    }
    if (type == EventType::keyDown) {
        if (event.keyCode != tabKey) return false;
        // Shift lies outside the mask and only picks the direction. Option together with Control
        // equals neither single flag, so that Tab passes on.
        const uint64_t m = flags & triggerMask;
        const bool backwards = (flags & platform::EventFlag::shift) != 0;
        if (m == platform::EventFlag::option) return begin(platform::EventFlag::option, backwards);
        if (m == platform::EventFlag::command && replacesCommandTab) return begin(platform::EventFlag::command, backwards);
        return false;
    }
    // The expression is non-zero once the flag that opened the switcher is missing from the new
    // flags. The change itself is not swallowed, so the application also learns that the modifier
    // was released.
    if (type == EventType::flagsChanged && active_ && (modifier_ & ~flags) != 0) commit();
    return false;
}

bool WindowSwitcher::begin(uint64_t modifier, bool backwards) {
    std::vector<SwitcherItem> items = buildItems ? buildItems() : std::vector<SwitcherItem>{};
    // With nothing to list, false lets the Tab go on to the application.
    if (items.empty()) return false;
    const int count = static_cast<int>(items.size());
    model_.items = std::move(items);
    model_.thumbnails.clear();
    asked_.clear();
    model_.showsThumbnails = wantsThumbnails && wantsThumbnails();
    // Of five items a forward start selects index 1 and a backward one index 4; a single item
    // leaves index 0.
    model_.selected = count >= 2 ? (backwards ? count - 1 : 1) : 0;
    active_ = true;
    ++activation_;
    modifier_ = modifier;
    if (showWork_) showWork_->cancel();
    std::weak_ptr<int> token = alive_;
    // A commit within the delay cancels this work through hide, so the panel does not appear.
    showWork_ = platform_.mainLoop->postAfter(showDelay, [this, token] {
        if (!token.expired()) show();
    });
    model_.changed();
    return true;
}

void WindowSwitcher::step(int delta) {
    model_.selected = SwitcherNavigation::step(model_.selected, delta, static_cast<int>(model_.items.size()));
    model_.changed();
    loadShownImages();
}

void WindowSwitcher::moveRow(int rows) {
    model_.selected = SwitcherNavigation::moveRow(model_.selected, rows, model_.columns(),
                                                  static_cast<int>(model_.items.size()));
    model_.changed();
    loadShownImages();
}

void WindowSwitcher::commit() {
    if (!active_) return;
    const int selected = model_.selected;
    // The copy keeps the chosen id valid whatever the callback does to the model, and hide comes
    // first so that onCommit meets an inactive switcher.
    const auto items = model_.items;
    hide();
    if (selected >= 0 && selected < static_cast<int>(items.size()) && onCommit) onCommit(items[selected].id);
}

void WindowSwitcher::hide() {
    active_ = false;
    // The images of every window are not kept until the next activation.
    model_.thumbnails.clear();
    asked_.clear();
    if (showWork_) {
        showWork_->cancel();
        showWork_.reset();
    }
    if (!surface_) return;
    surface_->orderOut();
    surface_->removeContent();
}

void WindowSwitcher::show() {
    if (!active_) return;
    showWork_.reset();

    // The screen under the pointer, else the main one.
    const Point pointer = platform_.events->mouseLocation();
    Rect visible;
    std::optional<platform::Screen> screen;
    for (const platform::Screen& s : platform_.screens->screens())
        if (s.frame.contains(pointer)) {
            screen = s;
            break;
        }
    if (!screen) screen = platform_.screens->mainScreen();
    if (screen) visible = screen->visibleFrame;

    // The content takes no more than fits 20 points inside the visible frame, raised as it is
    // by a twentieth of the height: rows that do not fit scroll.
    const Size room{std::max(0.0, visible.width() - 40), std::max(0.0, visible.height() * 0.9 - 40)};
    const Size size = surface().installContent(room);
    // The size is limited once more in case the content answers more than its room.
    const double width = std::min(size.width, visible.width() - 40);
    const double height = std::min(size.height, visible.height() - 40);
    // With the origin at the bottom, adding to y raises the panel. In a visible frame 1000 high
    // starting at 0, the largest content is 860 high: 500 - 430 + 50 = 120, so its top is at 980,
    // 20 points inside.
    const Rect frame(visible.midX() - width / 2, visible.midY() - height / 2 + 0.05 * visible.height(), width, height);
    surface_->setFrame(frame);
    surface_->orderFrontRegardless();
    // Has to follow the ordering front, since it returns at once while the panel is not visible.
    loadShownImages();
}

bool WindowSwitcher::isShown(const std::string& id) const {
    if (!surface_) return false;
    const auto [first, end] = surface_->shownItems();
    for (int i = std::max(0, first); i < end && i < static_cast<int>(model_.items.size()); ++i)
        if (model_.items[i].id == id) return true;
    return false;
}

void WindowSwitcher::loadShownImages() {
    // Step and moveRow also come here before the panel is up; the visibility check then loads
    // nothing, and show calls again.
    if (!active_ || !model_.showsThumbnails || !loadThumbnails || !surface_ || !surface_->isVisible()) return;
    const auto [first, end] = surface_->shownItems();
    const int count = static_cast<int>(model_.items.size());
    // Only the images of the windows that show are kept: thousands of windows would hold
    // thousands of pictures.
    std::set<std::string> shown;
    for (int i = std::max(0, first); i < std::min(end, count); ++i) shown.insert(model_.items[i].id);
    std::erase_if(model_.thumbnails, [&](const auto& entry) { return !shown.contains(entry.first); });
    std::vector<std::string> ids;
    for (int i = std::max(0, first); i < std::min(end, count); ++i) {
        const SwitcherItem& item = model_.items[i];
        // An image still under way is in asked_, so moving back and forth does not request it
        // twice.
        if (item.isPrivate || model_.thumbnails.contains(item.id) || asked_.contains(item.id)) continue;
        ids.push_back(item.id);
        asked_.insert(item.id);
    }
    if (ids.empty()) return;
    std::weak_ptr<int> token = alive_;
    // A new activation may have begun before the images arrive; active_ is true again then, and
    // only the captured number tells the two apart.
    loadThumbnails(ids, [this, token, ids, activation = activation_](PreviewService::Images images) {
        // Images for an activation that ended are dropped.
        if (token.expired() || !active_ || activation != activation_) return;
        // All requested ids are released, also those that came without an image, so a later pass
        // can ask for them again.
        for (const std::string& id : ids) asked_.erase(id);
        // Those of windows scrolled away meanwhile too: they are asked again when they show.
        for (auto& [id, image] : images)
            if (isShown(id)) model_.thumbnails.insert_or_assign(id, std::move(image));
        model_.changed();
    });
}

}  // namespace tamsel
