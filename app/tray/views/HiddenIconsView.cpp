/*
 * Ties the popup's entries and the model's hovered ID to a cached grid. Pointer events pass
 * through pointerAt(), which writes the hover to the model; the model's change signal leads back
 * to relayout(), which updates highlight and tooltip. Content changes while the view is hidden
 * merely mark the cache stale, and the methods that paint or hit-test bring it up to date before
 * they read it.
 */
#include "app/tray/views/HiddenIconsView.h"
#include "app/taskbar/PopupPalette.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/taskbar/PanelPainter.h"
#include "platform/Appearance.h"

namespace tamsel {

HiddenIconsView::HiddenIconsView(HiddenIconsPopup& popup, SettingsStore& store, const platform::Platform& platform,
                                 QWidget* parent)
    : QWidget(parent), popup_(popup), store_(store), platform_(platform) {
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    contentChanged_ = popup_.contentChanged.connect([this] { contentChanged(); });
    hoverChanged_ = popup_.model.hoveredID.changed.connect([this](const std::optional<std::string>& id) {
        // Cleared by the popup as it closed: the next pointer movement starts afresh.
        if (!id) inside_.reset();
        relayout();
    });
}

void HiddenIconsView::contentChanged() {
    // With an entry hovered the tooltip names it, so it is kept right at once.
    if (isVisible() || popup_.model.hoveredID.get()) {
        relayout();
        return;
    }
    stale_ = true;
}

void HiddenIconsView::bringUpToDate() {
    if (stale_) relayout();
}

const HiddenIconsLayout& HiddenIconsView::lastLayout() {
    bringUpToDate();
    return layout_;
}

// Replaces layout_, so entry pointers taken from the old layout are invalid after this call.
Size HiddenIconsView::relayout() {
    stale_ = false;
    const auto scheme = platform::colorSchemeOf(platform_.appearance);
    const bool reduceTransparency = platform_.appearance && platform_.appearance->reduceTransparency();
    const ThemeStyle style(store_.settings().theme, scheme);
    dressPopup(*this, style);
    layout_ = HiddenIconsRoot::layout(popup_.entries(), style, reduceTransparency,
                                      popup_.model.hoveredID.get());
    // Stays empty when no cell matches the hovered ID, which removes the tooltip.
    std::string tip;
    for (const auto& [entry, frame] : layout_.cells)
        if (popup_.model.hoveredID.get() == entry.id) tip = entry.name;
    setToolTip(QString::fromStdString(tip));
    update();
    return layout_.size;
}

void HiddenIconsView::pointerAt(std::optional<Point> p) {
    bringUpToDate();
    const HiddenIconsModel::Entry* entry = p ? layout_.entryAt(*p) : nullptr;
    // The ID is copied because the hover changes below can run relayout(), which destroys the
    // entry it came from.
    const std::optional<std::string> now = entry ? std::optional<std::string>(entry->id) : std::nullopt;
    // Movement within one cell, or outside all cells, ends here without touching the model.
    if (now == inside_) return;
    // The old cell is left before the new one is entered. Clearing the model's hover can reset
    // inside_ through the signal, so the new ID is stored only after that.
    if (inside_) HiddenIconsRoot::hoverChange(popup_.model, *inside_, false);
    inside_ = now;
    if (inside_) HiddenIconsRoot::hoverChange(popup_.model, *inside_, true);
}

void HiddenIconsView::clickAt(Point p) {
    bringUpToDate();
    const HiddenIconsModel::Entry* entry = layout_.entryAt(p);
    if (!entry) return;
    // The callback may close the popup and change the entries; it gets a copy.
    const HiddenIconsModel::Entry chosen = *entry;
    // The handler is copied too, so replacing onSelect during the call does not destroy the one
    // running. While it is unset, a click does nothing.
    if (auto select = popup_.model.onSelect) select(chosen);
}

void HiddenIconsView::paintEvent(QPaintEvent*) {
    // Catches up on changes that came in while the view was hidden.
    bringUpToDate();
    QPainter painter(this);
    paintRoundedPanel(painter, layout_.size, layout_.cornerRadius, layout_.background, layout_.content, true, &backdrop_);
}

void HiddenIconsView::mouseMoveEvent(QMouseEvent* event) {
    pointerAt(Point{event->position().x(), event->position().y()});
}

void HiddenIconsView::leaveEvent(QEvent*) { pointerAt(std::nullopt); }

void HiddenIconsView::mouseReleaseEvent(QMouseEvent* event) {
    // Other buttons go to QWidget, which ignores the event and so leaves it to the parent.
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    clickAt({event->position().x(), event->position().y()});
}

}  // namespace tamsel
