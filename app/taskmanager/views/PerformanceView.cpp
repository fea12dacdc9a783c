/*
 * Paints the machine's resource figures in one of two layouts and handles the clicks in them. A
 * stacked look gets one card per resource in a scrolled column; otherwise a side list stands next
 * to the details of the selected resource. Both are painted on a single pane widget, which hands
 * its paint and mouse events back to the view. A change in the model only resizes or repaints the
 * pane, and the figures are read from the model during painting. Painting also records where the
 * link lies, and clicks are tested against that rectangle.
 */
#include "app/taskmanager/views/PerformanceView.h"

#include <algorithm>
#include <cmath>

#include "app/taskmanager/views/TaskManagerPaint.h"
#include "app/tracking/LaunchHelpers.h"
#include "core/Localization.h"
#include "platform/Appearance.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

namespace tamsel {

namespace {

using namespace PerformanceContent;

constexpr double pageInset = 16;
constexpr double cardSpacing = 16;
// The card measures are added up twice, in stackedHeight() for the pane's size and in paintCard()
// for the drawing. A part added to one sum must be added to the other, or the column is cut off or
// ends in a gap.
constexpr double cardInset = 8;
constexpr double cardItemSpacing = 6;
constexpr double cardHeaderHeight = 20;
constexpr double cardGraphHeight = 80;
constexpr double barsHeight = 36;
constexpr double linkHeight = 18;
constexpr double listWidth = 200;
constexpr double listInset = 8;
constexpr double listRowSpacing = 4;
constexpr double listRowInset = 6;
constexpr double listGraphWidth = 64;
constexpr double listGraphHeight = 40;
constexpr double detailSpacing = 10;
constexpr double detailHeaderHeight = 28;
constexpr double detailValueHeight = 18;

// The painted page: the view itself in the side list, the scrolled column in the stack.
class PerformancePane : public QWidget {
public:
    PerformancePane(PerformanceView& view, QWidget* parent) : QWidget(parent), view_(view) {}

protected:
    // The painter is opened on the pane, so everything the view draws is in pane coordinates.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        view_.paintPane(painter);
    }
    // The position is relative to the pane, not the viewport, so it matches the painted rectangles
    // however far the column is scrolled.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) view_.clickAt(event->position());
    }

private:
    PerformanceView& view_;
};

QString linkTitle() { return TaskManagerPaint::text(tr("Open Activity Monitor for more details")); }

}  // namespace

PerformanceView::PerformanceView(TaskManagerModel& model, const TaskManagerLook& look,
                                 const platform::Platform& platform, QWidget* parent)
    : QWidget(parent), model_(model), look_(look), platform_(platform) {
    // The widgets for the layout are created once, here. Later code takes a set `scroll_` to mean
    // the stacked column.
    if (stacked()) {
        scroll_ = new QScrollArea(this);
        scroll_->setFrameShape(QFrame::NoFrame);
        // The pane keeps the size this view gives it; the scroll area must not stretch it to the
        // viewport.
        scroll_->setWidgetResizable(false);
        // A bar that is always present keeps the column's width the same whether or not the
        // content overflows, which resizeEvent() counts on.
        scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll_->viewport()->setAutoFillBackground(false);
        pane_ = new PerformancePane(*this, scroll_);
        scroll_->setWidget(pane_);
    } else {
        pane_ = new PerformancePane(*this, this);
    }
    // Connected last, because modelChanged() uses `pane_` without checking it.
    connection_ = model_.published.connect([this] { modelChanged(); });
}

PerformanceView::~PerformanceView() = default;

void PerformanceView::modelChanged() {
    // The column grows or shrinks when the per-core figures appear or go, since the bars take room
    // only while there are some. The height is rounded up because widget sizes are whole numbers
    // and a fraction would cut the bottom margin.
    if (scroll_) pane_->resize(pane_->width(), static_cast<int>(std::ceil(stackedHeight())));
    pane_->update();
}

void PerformanceView::resizeEvent(QResizeEvent*) {
    if (scroll_) {
        scroll_->setGeometry(rect());
        // The viewport is laid out later; the column is the view less its scroll bar.
        const int width = std::max(0, this->width() - scroll_->verticalScrollBar()->sizeHint().width());
        pane_->resize(width, static_cast<int>(std::ceil(stackedHeight())));
    } else {
        pane_->setGeometry(rect());
    }
}

bool PerformanceView::showsProcessorBars() const {
    if (model_.cpuPerCore().empty()) return false;
    return stacked() || selected_ == Resource::cpu;
}

// Must give the same total as paintPane(). A card takes 20 + 6 + 80 = 106 without a border and 122
// with one, whose inset of 8 counts at top and bottom; processor bars add 42. The spacing after
// the last card stays in the sum as the gap above the link.
double PerformanceView::stackedHeight() const {
    const double inset = look_.kind == TaskManagerLook::Kind::mac ? 0 : cardInset;
    double height = pageInset;
    for (Resource r : allResources) {
        height += 2 * inset + cardHeaderHeight + cardItemSpacing + cardGraphHeight;
        if (r == Resource::cpu && !model_.cpuPerCore().empty()) height += cardItemSpacing + barsHeight;
        height += cardSpacing;
    }
    return height + linkHeight + pageInset;
}

// The resource's enumerator value is its place in the list. Rows are 40 + 2 * 6 = 52 high with 4
// between them, so index 1 gives top 8 + 56 = 64 and width 200 - 16 = 184. The stacked layout has
// no rows: its empty rectangle contains no point, so a click on a card selects nothing.
QRectF PerformanceView::rowFrame(Resource resource) const {
    if (stacked()) return {};
    const double rowHeight = listGraphHeight + 2 * listRowInset;
    const double index = static_cast<double>(static_cast<int>(resource));
    return {listInset, listInset + index * (rowHeight + listRowSpacing), listWidth - 2 * listInset, rowHeight};
}

// Tests the link where it was last painted, then the rows. Both are in pane coordinates, as the
// point is.
void PerformanceView::clickAt(QPointF point) {
    if (link_.contains(point)) {
        openActivityMonitor(platform_);
        return;
    }
    for (Resource r : allResources)
        if (rowFrame(r).contains(point)) {
            selected_ = r;
            pane_->update();
            return;
        }
}

void PerformanceView::paintPane(QPainter& painter) {
    const TaskManagerPaint paint(look_, *platform_.appearance);
    painter.fillRect(QRectF(0, 0, pane_->width(), pane_->height()), paint.color(look_.contentBackground));
    if (!stacked()) {
        paintSideList(painter);
        return;
    }
    const double width = pane_->width() - 2 * pageInset;
    double top = pageInset;
    // Each card returns its bottom edge, and the next one starts one spacing below it. After the
    // loop `top` is where the link goes.
    for (Resource r : allResources) top = paintCard(painter, r, top, width) + cardSpacing;
    paintLink(painter, {pageInset, top});
}

// Draws downwards from `top` and returns the card's bottom edge, since the height depends on the
// bars. A bordered card with bars at top 16 starts its content at 24, ends the graph at 130 and
// the bars at 172, and returns 180.
double PerformanceView::paintCard(QPainter& painter, Resource resource, double top, double width) {
    const TaskManagerPaint paint(look_, *platform_.appearance);
    const bool outlined = look_.kind != TaskManagerLook::Kind::mac;
    const double inset = outlined ? cardInset : 0;
    const double left = pageInset + inset;
    const double inner = width - 2 * inset;
    double y = top + inset;

    painter.setPen(paint.color(look_.foreground));
    painter.setFont(TaskManagerPaint::font(13, true));
    const QString name = TaskManagerPaint::text(title(resource));
    // Measured while the bold font is still set, because the value text is placed 8 to the right
    // of the name's end.
    const double nameWidth = QFontMetricsF(painter.font()).horizontalAdvance(name);
    painter.drawText(QRectF(left, y, nameWidth + 1, cardHeaderHeight), Qt::AlignLeft | Qt::AlignVCenter, name);
    painter.setFont(TaskManagerPaint::font(13));
    painter.drawText(QRectF(left + nameWidth + 8, y, inner, cardHeaderHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     TaskManagerPaint::text(valueText(resource, model_)));
    painter.setPen(paint.color(look_.secondary));
    painter.setFont(TaskManagerPaint::font(11));
    painter.drawText(QRectF(left, y, inner, cardHeaderHeight), Qt::AlignRight | Qt::AlignVCenter,
                     TaskManagerPaint::text(subtitle(resource, model_)));
    y += cardHeaderHeight + cardItemSpacing;

    paint.sparkline(painter, QRectF(left, y, inner, cardGraphHeight), history(resource, model_),
                    maximum(resource, model_), true, sparklineCapacity);
    y += cardGraphHeight;
    if (resource == Resource::cpu && !model_.cpuPerCore().empty()) {
        // The bars are given their bottom left corner, so `y` moves past their strip before the
        // call.
        y += cardItemSpacing + barsHeight;
        paint.processorBars(painter, {left, y}, model_.cpuPerCore());
    }
    const double bottom = y + inset;
    // The border comes last because only now is the bottom known. The empty brush keeps it from
    // filling over the content.
    if (outlined) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(paint.color(look_.border), 1));
        painter.setBrush(Qt::NoBrush);
        // A pen 1 wide is centred on its path, so the half-unit shift puts the line inside the
        // card's edge instead of across it.
        painter.drawRoundedRect(QRectF(pageInset + 0.5, top + 0.5, width - 1, bottom - top - 1), look_.cornerRadius,
                                look_.cornerRadius);
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    return bottom;
}

void PerformanceView::paintLink(QPainter& painter, QPointF topLeft) {
    const TaskManagerPaint paint(look_, *platform_.appearance);
    QFont font = TaskManagerPaint::font(13);
    painter.setFont(font);
    painter.setPen(paint.color(look_.accent));
    const QString text = linkTitle();
    // Kept for clickAt(), so only the text itself reacts and not the whole line. The extra 1
    // leaves room for rounding in the measured width.
    link_ = QRectF(topLeft, QSizeF(QFontMetricsF(font).horizontalAdvance(text) + 1, linkHeight));
    painter.drawText(link_, Qt::AlignLeft | Qt::AlignVCenter, text);
}

void PerformanceView::paintSideList(QPainter& painter) {
    const TaskManagerPaint paint(look_, *platform_.appearance);
    for (Resource r : allResources) {
        const QRectF row = rowFrame(r);
        // The highlight goes under the row's graph and texts, so it has to be painted before them.
        if (r == selected_) {
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(Qt::NoPen);
            painter.setBrush(paint.color(look_.selection));
            painter.drawRoundedRect(row, look_.cornerRadius * 0.5, look_.cornerRadius * 0.5);
            painter.setRenderHint(QPainter::Antialiasing, false);
        }
        const QRectF graph(row.left() + listRowInset, row.top() + listRowInset, listGraphWidth, listGraphHeight);
        paint.sparkline(painter, graph, history(r, model_), maximum(r, model_), false, sparklineCapacity);
        const double textLeft = graph.right() + 10;
        // The text gets what the graph leaves: the row spans 8 to 192, the graph ends at 78, and
        // the text runs from 88 to 186, a width of 98.
        const QRectF textArea(textLeft, graph.top(), row.right() - listRowInset - textLeft, listGraphHeight);
        painter.setPen(paint.color(look_.foreground));
        painter.setFont(TaskManagerPaint::font(13, true));
        // The title sits on the row's middle line and the value starts 2 below it, so the pair
        // stays centred beside the graph.
        painter.drawText(QRectF(textArea.left(), textArea.center().y() - 18, textArea.width(), 18),
                         Qt::AlignLeft | Qt::AlignBottom, TaskManagerPaint::text(title(r)));
        painter.setPen(paint.color(look_.secondary));
        painter.setFont(TaskManagerPaint::font(11));
        // The value is shortened with an ellipsis to fit the narrow column; the detail pane shows
        // it whole.
        const QString value = QFontMetricsF(painter.font())
                                  .elidedText(TaskManagerPaint::text(valueText(r, model_)), Qt::ElideRight,
                                              textArea.width());
        painter.drawText(QRectF(textArea.left(), textArea.center().y() + 2, textArea.width(), 16),
                         Qt::AlignLeft | Qt::AlignTop, value);
    }
    const double w = pane_->width(), h = pane_->height();
    painter.fillRect(QRectF(listWidth, 0, 1, h), paint.color(look_.border));

    // The detail pane.
    const double left = listWidth + 1 + pageInset;
    const double inner = std::max(0.0, w - left - pageInset);
    double y = pageInset;
    painter.setPen(paint.color(look_.foreground));
    painter.setFont(TaskManagerPaint::font(22, true));
    painter.drawText(QRectF(left, y, inner, detailHeaderHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     TaskManagerPaint::text(title(selected_)));
    painter.setPen(paint.color(look_.secondary));
    painter.setFont(TaskManagerPaint::font(13));
    painter.drawText(QRectF(left, y, inner, detailHeaderHeight), Qt::AlignRight | Qt::AlignVCenter,
                     TaskManagerPaint::text(subtitle(selected_, model_)));
    y += detailHeaderHeight + detailSpacing;
    // Asked once, so the room reserved below the graph and the bars drawn later agree.
    const bool bars = showsProcessorBars();
    // Everything under the graph has a fixed height, and the graph takes the rest. With bars this
    // is 118, without them 72. In a pane 400 high the graph starts at 54 and gets 400 - 54 - 118 =
    // 228, which puts the link's bottom at 384, one page inset above the edge.
    const double below = detailSpacing + detailValueHeight + (bars ? detailSpacing + barsHeight : 0) + detailSpacing +
                         linkHeight + pageInset;
    // In a pane too short for the fixed parts the graph shrinks to nothing instead of getting a
    // negative height.
    const double graphHeight = std::max(0.0, h - y - below);
    paint.sparkline(painter, QRectF(left, y, inner, graphHeight), history(selected_, model_),
                    maximum(selected_, model_), true, sparklineCapacity);
    y += graphHeight + detailSpacing;
    painter.setPen(paint.color(look_.foreground));
    painter.setFont(TaskManagerPaint::font(13));
    painter.drawText(QRectF(left, y, inner, detailValueHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     TaskManagerPaint::text(valueText(selected_, model_)));
    y += detailValueHeight + detailSpacing;
    if (bars) {
        // `y` is still the top of the strip here, so its height is added to reach the bottom
        // corner that the bars are drawn from.
        paint.processorBars(painter, {left, y + barsHeight}, model_.cpuPerCore());
        y += barsHeight + detailSpacing;
    }
    paintLink(painter, {left, y});
}

}  // namespace tamsel
