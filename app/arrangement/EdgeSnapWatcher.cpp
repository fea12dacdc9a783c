/*
 * Follows one press of the left button at a time and turns a window drag that ends at a screen
 * edge into a snap. restart installs the monitors; mouseDown clears the drag state, mouseDragged
 * waits until the front window is seen to move and then lets updateZone choose the zone on each
 * further event, and mouseUp hands the window over if a zone is set. gaveUp_ makes the remaining
 * drag events of a press do nothing, and reset brings the state back to idle.
 */
#include "app/arrangement/EdgeSnapWatcher.h"

#include "app/shell/Weakly.h"
#include "app/tracking/AXHelpers.h"
#include "core/EdgeSnap.h"
#include "core/NormalizedRect.h"
#include "core/ScreenGeometry.h"
#include "platform/RunLoop.h"
#include "platform/Screens.h"

namespace tamsel {

namespace {

// NSMouseInRect, not flipped: the left and top edges belong to the rectangle, the right and
// bottom ones do not.
bool mouseInScreenRect(Point p, const Rect& r) {
    // A pointer on the line between two displays side by side falls in just one: x = 1440 is
    // outside a frame from 0 to 1440 and inside one that starts at 1440.
    return p.x >= r.minX() && p.x < r.maxX() && p.y > r.minY() && p.y <= r.maxY();
}

}  // namespace

EdgeSnapWatcher::EdgeSnapWatcher(const platform::Platform& platform, PreviewMaker makePreview)
    : platform_(platform), makePreview_(std::move(makePreview)) {}

EdgeSnapWatcher::~EdgeSnapWatcher() {
    for (const platform::MonitorToken token : monitors_) platform_.events->removeMonitor(token);
}

// Also serves to switch off: the old monitors go first, so a second call does not double them, and
// with isEnabled false none are added.
void EdgeSnapWatcher::restart() {
    for (const platform::MonitorToken token : monitors_) platform_.events->removeMonitor(token);
    monitors_.clear();
    reset();
    if (!isEnabled) return;
    using platform::EventType;
    const std::pair<EventType, std::function<void()>> handlers[] = {
        {EventType::leftMouseDown, [this] { mouseDown(); }},
        {EventType::leftMouseDragged, [this] { mouseDragged(); }},
        {EventType::leftMouseUp, [this] { mouseUp(); }},
    };
    for (const auto& [type, handler] : handlers) {
        const auto token = platform_.events->addGlobalMonitor(
            platform::eventMaskBit(type), weakly(alive_, [handler](const platform::Event&) { handler(); }));
        if (token != 0) monitors_.push_back(token);
    }
}

void EdgeSnapWatcher::reset() {
    window_.reset();
    startFrame_.reset();
    zone_.reset();
    moving_ = false;
    gaveUp_ = false;
    dragEvents_ = 0;
    hidePreview();
}

void EdgeSnapWatcher::hidePreview() {
    if (preview_) preview_->orderOut();
}

std::optional<Rect> EdgeSnapWatcher::readFrame(const platform::AXUIElement& element) const {
    platform::Accessibility& ax = *platform_.accessibility;
    const auto position = axPoint(ax, element, axPositionAttribute);
    if (!position) return std::nullopt;
    const auto size = axSize(ax, element, axSizeAttribute);
    if (!size) return std::nullopt;
    return Rect(*position, *size);
}

void EdgeSnapWatcher::mouseDown() { reset(); }

void EdgeSnapWatcher::mouseDragged() {
    if (gaveUp_) return;
    if (moving_) return updateZone();
    ++dragEvents_;
    if (!window_) {
        window_ = frontWindow ? frontWindow() : std::nullopt;
        if (!window_) {
            gaveUp_ = true;
            return;
        }
        if (window_->element) startFrame_ = readFrame(window_->element);
        return;
    }
    if (!startFrame_) return;
    const auto now = readFrame(window_->element);
    if (!now) return;
    // Tested before the origin, because dragging the left or top border changes both: going from x
    // 100, width 400 to x 90, width 410 is a resize, not a move.
    if (now->size != startFrame_->size) {
        gaveUp_ = true;  // a border drag resizes the window
        return;
    }
    if (now->origin != startFrame_->origin) {
        moving_ = true;
        return updateZone();
    }
    // The first event notes the window and the following ones compare frames, so a press on a
    // still window gives up at its 31st event.
    if (dragEvents_ >= maxStillDragEvents) gaveUp_ = true;
}

void EdgeSnapWatcher::updateZone() {
    const Point pointer = platform_.events->mouseLocation();
    const std::vector<DisplayInfo> known = displays ? displays() : std::vector<DisplayInfo>{};
    const DisplayInfo* found = nullptr;
    for (const DisplayInfo& display : known)
        if (mouseInScreenRect(pointer, display.screen.frame)) {
            found = &display;
            break;
        }
    std::optional<SnapTarget> target;
    if (found) {
        std::vector<Rect> others;
        others.reserve(known.size());
        for (const DisplayInfo& display : known)
            if (display.area.id != found->area.id) others.push_back(display.screen.frame);
        target = EdgeSnap::target(pointer, found->screen.frame, others);
    }
    if (!target) {
        zone_.reset();
        return hidePreview();
    }
    // The same zone as at the last event needs no new preview frame; the display is compared too,
    // as two displays can give the same target.
    if (zone_ && zone_->target == *target && zone_->display.area.id == found->area.id) return;
    // Set before the preview is made, so a release still snaps when there is none to show.
    zone_ = Zone{*target, *found};
    const Rect frame = rect(*target).frame(workArea(found->area));
    const auto screens = platform_.screens->screens();
    // The preview wants a bottom-left origin, which macOS measures from the first screen, so that
    // screen's height is used even when the pointer is on another.
    const double primaryHeight = screens.empty() ? found->screen.frame.height() : screens.front().frame.height();
    const Rect flipped = ScreenGeometry::flip(frame, primaryHeight);
    if (!preview_ && makePreview_) preview_ = makePreview_();
    if (!preview_) return;
    preview_->setFrame(Rect(flipped.minX() + previewInset, flipped.minY() + previewInset,
                            flipped.width() - 2 * previewInset, flipped.height() - 2 * previewInset));
    preview_->orderFrontRegardless();
}

void EdgeSnapWatcher::mouseUp() {
    if (moving_ && zone_ && window_ && window_->element) {
        const Rect frame = rect(zone_->target).frame(workArea(zone_->display.area));
        // The closure takes copies, since reset clears window_ and startFrame_ before it runs; a
        // new press within the 0.05 s does not disturb it.
        auto snap = weakly(alive_, [this, window = *window_, frame, start = startFrame_] {
            onSnap(window.element, window.id, frame, start);
        });
        platform_.mainLoop->submitAfter(snapDelay, std::make_shared<platform::WorkItem>(std::move(snap)));
    }
    reset();
}

}  // namespace tamsel
