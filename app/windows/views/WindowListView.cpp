/*
 * Keeps one laid-out popup and answers painting, hovering, scrolling and clicking from it. A
 * relayout reads the theme, appearance, model, hovered id and scroll offset, replaces the stored
 * layout and asks for a repaint; painting only draws that result. Pointer and click positions are
 * looked up in the same layout, so a changed model must be laid out again before its rows can be
 * seen or hit. Hover and scroll changes run through relayout themselves.
 */
#include "app/windows/views/WindowListView.h"
#include "app/taskbar/PopupPalette.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "app/taskbar/DrawingPainter.h"

#include "app/taskbar/PanelPainter.h"
#include "platform/Appearance.h"

namespace tamsel {

WindowListView::WindowListView(WindowListModel& model, SettingsStore& store, const platform::Platform& platform,
                               QWidget* parent)
    : QWidget(parent), model_(model), store_(store), platform_(platform), icons_(*platform.icons) {
    // Without tracking, Qt sends move events only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    // Leaves what the rounded panel doesn't cover see-through.
    setAttribute(Qt::WA_TranslucentBackground);
}

Size WindowListView::relayout() {
    const auto scheme = platform::colorSchemeOf(platform_.appearance);
    const bool reduceTransparency = platform_.appearance && platform_.appearance->reduceTransparency();
    const ThemeStyle style(store_.settings().theme, scheme);
    dressPopup(*this, style);
    const platform::Image icon = model_.item ? icons_.icon(model_.item->appPath) : platform::Image{};
    // A row that went away with the content is no longer under the pointer.
    if (hovered_ && model_.item &&
        std::none_of(model_.item->windows.begin(), model_.item->windows.end(),
                     [this](const WindowRecord& w) { return w.id == *hovered_; })) {
        WindowListRoot::hoverChange(model_, *hovered_, false);
        hovered_.reset();
    }
    const std::string itemID = model_.item ? model_.item->id : std::string();
    // Compared by id, so a refresh of the same item keeps its scroll position.
    if (itemID != scrolledItem_) {
        scrolledItem_ = itemID;
        scroll_ = 0;
    }
    layout_ = WindowListRoot::layout(model_, style, reduceTransparency, icon, hovered_, measure_, room_, scroll_);
    // The layout limits the offset to what the rows allow, so a list that got shorter pulls the
    // stored value back with it.
    scroll_ = layout_.scroll;
    update();
    return layout_.size;
}

void WindowListView::scrollBy(double points) {
    if (layout_.scrollLimit <= 0) return;
    scroll_ = std::clamp(scroll_ + points, 0.0, layout_.scrollLimit);
    // Must come before the pointer lookup, which searches the new row positions.
    relayout();
    // The row now under the pointer is the hovered one.
    if (pointer_) pointerAt(pointer_);
}

void WindowListView::pointerAt(std::optional<Point> p) {
    pointer_ = p;
    const auto now = p ? layout_.windowAt(*p) : std::nullopt;
    // Moves within one row, or across empty space, end here without a new layout.
    if (now == hovered_) return;
    if (hovered_) WindowListRoot::hoverChange(model_, *hovered_, false);
    hovered_ = now;
    if (hovered_) WindowListRoot::hoverChange(model_, *hovered_, true);
    relayout();
}

void WindowListView::clickAt(Point p) {
    const WindowListHit* hit = layout_.hitAt(p);
    if (!hit) return;
    // The callbacks may hide the popup and change the model; they get copies.
    const WindowListHit chosen = *hit;
    switch (chosen.kind) {
        case WindowListHit::Kind::select:
            if (auto select = model_.onSelect) select(chosen.windowID);
            break;
        case WindowListHit::Kind::close:
            if (auto close = model_.onClose) close(chosen.windowID);
            break;
        case WindowListHit::Kind::hint:
            if (auto onHint = model_.onHint) onHint(model_.hint);
            break;
    }
}

void WindowListView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintRoundedPanel(painter, layout_.size, layout_.cornerRadius, layout_.background, layout_.content, false, &backdrop_);
    // Each row in its own space, so what its title stacks above or below stays in the row.
    painter.setClipRect(QRectF(layout_.viewport.minX(), layout_.viewport.minY(), layout_.viewport.width(),
                               layout_.viewport.height()));
    for (const PlacedRow& row : layout_.rows) {
        // Undoes the translation after each row; otherwise the origins would add up.
        painter.save();
        painter.translate(row.origin.x, row.origin.y);
        DrawingPainter::paint(painter, row.drawing, SymbolRegistry::shared());
        painter.restore();
    }
}

void WindowListView::wheelEvent(QWheelEvent* event) {
    // A notch of the wheel moves three rows; a trackpad moves by its points.
    const double points = !event->pixelDelta().isNull() ? -event->pixelDelta().y()
                                                        : -event->angleDelta().y() / 120.0 * 3 * layout_.rowStep;
    // With nothing to scroll, the base class leaves the event ignored and Qt offers it to the
    // parent.
    if (layout_.scrollLimit <= 0) return QWidget::wheelEvent(event);
    scrollBy(points);
    event->accept();
}

void WindowListView::mouseMoveEvent(QMouseEvent* event) {
    pointerAt(Point{event->position().x(), event->position().y()});
}

void WindowListView::leaveEvent(QEvent*) { pointerAt(std::nullopt); }

void WindowListView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    clickAt({event->position().x(), event->position().y()});
}

}  // namespace tamsel
