/*
 * Receives Qt's drag events for a bar, reduces them to local file paths and a point, and decides
 * whether the drag would pin applications, open files or do nothing. Enter and move events store
 * the latest drag and ask updateDrag(), which also runs from a repeating timer so that a
 * motionless drag can reach the hover delay. A drop stops that timer and goes through
 * performDrop(). The controller supplies hit testing and layout frames, and its delegate carries
 * out the actions. Both are held weakly and looked up at each use.
 */
#include "app/shell/SettingsStore.h"
#include "app/taskbar/TaskbarBarController.h"
#include "core/TaskbarDrops.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"

#include "app/taskbar/TaskbarDropView.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace tamsel {

TaskbarDropView::TaskbarDropView(const platform::Platform& platform, QWidget* parent)
    : QWidget(parent), platform_(platform) {
    if (platform_.clock) hoverSince = platform_.clock->uptime();
    // File URLs are the only drag type taken.
    setAcceptDrops(true);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
}

// The timer's callback captures this, so it must be invalidated before the view is gone.
TaskbarDropView::~TaskbarDropView() { stopResting(); }

TaskbarBarController* TaskbarDropView::bar() const {
    const auto self = controller.lock();
    // Null both when the owner has expired and when the pointer it holds is null; callers check
    // for either at once.
    return self ? *self : nullptr;
}

std::vector<std::string> TaskbarDropView::fileURLs(const DraggingInfo& info) const { return info.files; }

std::vector<std::string> TaskbarDropView::appURLs(const DraggingInfo& info) const {
    std::vector<std::string> applications;
    for (const auto& file : info.files) {
        std::string path = file;
        // The alias is resolved first, then symbolic links in its target. The application test
        // runs on the result, so a link counts by what it points to, and the resolved path is what
        // gets pinned.
        if (platform_.files) path = platform_.files->resolvingSymlinks(platform_.files->resolvingAlias(path));
        if (TaskbarDrops::isApplicationPath(path)) applications.push_back(path);
    }
    return applications;
}

TaskbarDropView::DragOperation TaskbarDropView::updateDrag(const DraggingInfo& info) {
    // Applications are answered before any hit test, because they may be dropped anywhere on the
    // bar. One application among the files is enough.
    if (!appURLs(info).empty()) return DragOperation::link;
    TaskbarBarController* c = bar();
    if (fileURLs(info).empty() || !c) {
        hoverItem.reset();
        return DragOperation::none;
    }
    const std::optional<HitTarget> target = c->model.hitTest(info.location);
    if (!target || target->kind != HitTarget::Kind::item) {
        hoverItem.reset();
        return DragOperation::none;
    }
    // Without a clock both now and hoverSince are 0, so the delay never passes and nothing is
    // activated.
    const double now = platform_.clock ? platform_.clock->uptime() : 0;
    if (hoverItem == target->id) {
        // A button entered at uptime 10.0 is activated by the first call after 10.6. hoverDone
        // limits this to once per stay, although the calls keep coming.
        if (!hoverDone && now - hoverSince > hoverActivationDelay) {
            hoverDone = true;
            if (const auto d = c->delegate.lock()) d->dragHoverActivate(target->id);
        }
        return DragOperation::copy;
    }
    // A different button starts its own wait, and going back to the earlier one starts over too.
    hoverItem = target->id;
    hoverSince = now;
    hoverDone = false;
    return DragOperation::copy;
}

// Without this, a drag returning to the same button would count the time it spent away.
void TaskbarDropView::dragExited() { hoverItem.reset(); }

bool TaskbarDropView::performDrop(const DraggingInfo& info) {
    hoverItem.reset();
    // In a mixed drop only the applications are used; the other files are not opened.
    if (const auto applications = appURLs(info); !applications.empty()) {
        if (bar()) pinDroppedApps(applications, info.location);
        return true;
    }
    TaskbarBarController* c = bar();
    if (fileURLs(info).empty() || !c) return false;
    const std::optional<HitTarget> target = c->model.hitTest(info.location);
    if (!target || target->kind != HitTarget::Kind::item) return false;
    if (const auto d = c->delegate.lock()) d->openDroppedFiles(fileURLs(info), target->id);
    return true;
}

void TaskbarDropView::pinDroppedApps(const std::vector<std::string>& applications, Point point) {
    TaskbarBarController* c = bar();
    if (!c) return;
    const std::vector<TaskbarItem>& items = c->model.items.get();
    const bool vertical = isVertical(c->store().settings().edge);
    std::vector<std::optional<double>> mids;
    mids.reserve(items.size());
    for (const auto& item : items) {
        // An item without a frame gets an empty entry rather than being skipped, so mids[i] still
        // belongs to items[i].
        const auto frame = c->model.frames.find(HitTarget::item(item.id));
        if (frame == c->model.frames.end()) mids.push_back(std::nullopt);
        else mids.push_back(vertical ? frame->second.midY() : frame->second.midX());
    }
    // The point's coordinate must be on the same axis as the midpoints: y for a vertical bar, x
    // for a horizontal one.
    const int index = TaskbarDrops::pinIndex(items, mids, vertical ? point.y : point.x);
    if (const auto d = c->delegate.lock()) d->pinDroppedApps(applications, index);
}

DraggingInfo TaskbarDropView::draggingInfo(const QMimeData* data, Point location) {
    DraggingInfo info;
    info.location = location;
    // Missing data or data without URLs yields an empty file list, which updateDrag() and
    // performDrop() refuse.
    if (!data || !data->hasUrls()) return info;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) continue;
        std::string path = url.toLocalFile().toStdString();
        // A folder's URL may end in a slash; its path does not.
        while (path.size() > 1 && path.back() == '/') path.pop_back();
        info.files.push_back(std::move(path));
    }
    return info;
}

void TaskbarDropView::answer(QDropEvent* event, DragOperation operation) {
    switch (operation) {
        case DragOperation::none: event->ignore(); return;
        case DragOperation::copy: event->setDropAction(Qt::CopyAction); break;
        case DragOperation::link: event->setDropAction(Qt::LinkAction); break;
    }
    // Plain accept() keeps the action set above; acceptProposedAction() would replace it with the
    // source's proposal.
    event->accept();
}

void TaskbarDropView::dragEnterEvent(QDragEnterEvent* event) {
    // Stored before the timer starts, since its callback reads resting_ and not the event, which
    // does not outlive this call.
    resting_ = draggingInfo(event->mimeData(), {event->position().x(), event->position().y()});
    answer(event, updateDrag(resting_));
    // A file drag is followed over the whole bar, so that it can still reach a button.
    if (!resting_.files.empty()) {
        event->accept();
        // A timer that is already running is kept, so a second enter adds no other. Its callback
        // drops the returned operation: it only advances the hover wait, while Qt gets its answers
        // from the events.
        if (!restingTimer_ && platform_.mainLoop) {
            // Invalidated when the drag leaves or drops, and with the view.
            restingTimer_ = platform_.mainLoop->scheduleTimer(restingInterval, true, [this] { updateDrag(resting_); });
        }
    }
}

void TaskbarDropView::dragMoveEvent(QDragMoveEvent* event) {
    resting_ = draggingInfo(event->mimeData(), {event->position().x(), event->position().y()});
    answer(event, updateDrag(resting_));
}

void TaskbarDropView::dragLeaveEvent(QDragLeaveEvent*) {
    stopResting();
    dragExited();
}

void TaskbarDropView::dropEvent(QDropEvent* event) {
    stopResting();
    // Built from the drop event itself, because the pointer may have moved since resting_ was last
    // stored.
    const DraggingInfo info = draggingInfo(event->mimeData(), {event->position().x(), event->position().y()});
    const bool isApplicationDrop = !appURLs(info).empty();
    if (!performDrop(info)) {
        event->ignore();
        return;
    }
    // Reports the same action updateDrag() offered: link for applications, copy for files.
    event->setDropAction(isApplicationDrop ? Qt::LinkAction : Qt::CopyAction);
    event->accept();
}

void TaskbarDropView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The hosting view fills the drop view.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->setGeometry(rect());
}

void TaskbarDropView::stopResting() {
    if (restingTimer_) restingTimer_->invalidate();
    // Clearing the pointer lets the next drag start a new timer, as dragEnterEvent() creates one
    // only when none is held. Calling this with no timer does nothing.
    restingTimer_.reset();
}

}  // namespace tamsel
