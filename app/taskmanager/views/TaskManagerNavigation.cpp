/*
 * Draws the tab switcher in one of four styles and sets the model's tab when one is clicked. The
 * look picks the style, while tabFrames supplies the rectangles for sizing, painting and hit
 * testing, so the three agree on where a tab is. The selected tab is not stored here but read from
 * the model on each paint.
 */
#include "app/taskmanager/views/TaskManagerNavigation.h"

#include "app/taskmanager/views/TaskManagerPaint.h"

#include "app/taskbar/DrawingPainter.h"

#include <cmath>

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "app/taskbar/SymbolRegistry.h"

namespace tamsel {

namespace {

using Navigation = TaskManagerLook::Navigation;
using namespace TaskManagerChrome;

// Used for both measuring and drawing the titles, so the measured tabs fit their text.
constexpr double navigationTextSize = 13;
constexpr double segmentedHeight = 24;
constexpr double classicRowHeight = 24;
constexpr double sidebarIconBox = 18;
constexpr double sidebarContentInset = 12;
constexpr double sidebarContentSpacing = 10;

// Only the sidebar style draws these symbols. The empty result after the switch covers a value
// outside the enum.
const char* tabSymbol(TaskManagerTab tab) {
    switch (tab) {
    case TaskManagerTab::apps: return "square.grid.2x2";
    case TaskManagerTab::processes: return "list.bullet.rectangle";
    case TaskManagerTab::performance: return "waveform.path.ecg";
    }
    return "";
}

// Handed to tabFrames as its measuring function. Rounding up keeps a title from losing a fraction
// of a pixel: 41.2 becomes 42.
double navigationTextWidth(const std::string& text) {
    return std::ceil(QFontMetricsF(TaskManagerPaint::font(navigationTextSize)).horizontalAdvance(TaskManagerPaint::text(text)));
}

}  // namespace

TaskManagerNavigation::TaskManagerNavigation(TaskManagerModel& model, const TaskManagerLook& look,
                                             const platform::Appearance& appearance, QWidget* parent)
    : QWidget(parent), model_(model), look_(look), appearance_(appearance) {
    // Reads the look and the model, so both members must be set by now, as the initializer list
    // ensures.
    const QSize size = sizeHint();
    // A sidebar fixes only its width and can stretch to the height of the window; the other styles
    // keep one size in both directions.
    if (look.navigation == Navigation::sidebar) setFixedWidth(size.width());
    else setFixedSize(size);
}

// Segmented and sidebar styles have set widths, while the two tab styles are as wide as their
// measured titles need.
QSize TaskManagerNavigation::sizeHint() const {
    switch (look_.navigation) {
    case Navigation::segmented: return {static_cast<int>(segmentedWidth), static_cast<int>(segmentedHeight)};
    case Navigation::sidebar: return {static_cast<int>(sidebarWidth), 200};
    case Navigation::underlineTabs:
    case Navigation::classicTabs: {
        const auto all = tabFrames(look_.navigation, model_.tab(), classicRowHeight, navigationTextWidth);
        const double h = look_.navigation == Navigation::classicTabs ? classicRowHeight
                                                                     : tabTextHeight + underlineGap + underlineBarHeight;
        // The right edge of the last frame is the total width, which relies on tabFrames returning
        // at least one tab, in order from left to right.
        return {static_cast<int>(std::ceil(all.back().frame.maxX())), static_cast<int>(h)};
    }
    }
    return {};
}

// Uses the actual height rather than the hint, since a sidebar can be taller than its suggested
// 200.
std::vector<TabFrame> TaskManagerNavigation::frames() const {
    return tabFrames(look_.navigation, model_.tab(), height(), navigationTextWidth);
}

// Right and bottom edges are excluded, so a point on a shared border picks one tab only. A click
// between or beside the tabs changes nothing.
void TaskManagerNavigation::choose(QPointF point) {
    for (const auto& f : frames())
        if (point.x() >= f.frame.minX() && point.x() < f.frame.maxX() && point.y() >= f.frame.minY() &&
            point.y() < f.frame.maxY()) {
            model_.setTab(f.tab);
            return;
        }
}

void TaskManagerNavigation::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) choose(event->position());
}

void TaskManagerNavigation::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const TaskManagerPaint paint(look_, appearance_);
    painter.setFont(TaskManagerPaint::font(navigationTextSize));
    const TaskManagerTab selected = model_.tab();
    const auto all = frames();
    switch (look_.navigation) {
    case Navigation::segmented: {
        // Half a pixel in from each side, so that the line of width 1 fills whole pixels instead
        // of blurring across two.
        const QRectF whole(0.5, 0.5, segmentedWidth - 1, height() - 1);
        painter.setPen(QPen(paint.color(look_.border), 1));
        painter.setBrush(paint.color(look_.contentBackground));
        painter.drawRoundedRect(whole, 6, 6);
        for (const auto& f : all) {
            // The inset of 2 leaves the outer border visible around the selected segment.
            const QRectF r = DrawingPainter::qRect(f.frame).adjusted(2, 2, -2, -2);
            if (f.tab == selected) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(paint.color(look_.selection));
                painter.drawRoundedRect(r, 5, 5);
            }
            // Needed for each title, because filling the selected segment has switched the pen
            // off.
            painter.setPen(paint.color(look_.foreground));
            painter.drawText(r, Qt::AlignCenter, TaskManagerPaint::text(title(f.tab)));
        }
        break;
    }
    case Navigation::sidebar:
        for (const auto& f : all) {
            const QRectF r = DrawingPainter::qRect(f.frame);
            if (f.tab == selected) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(paint.color(look_.selection));
                painter.drawRoundedRect(r, 5, 5);
                painter.setBrush(paint.color(look_.accent));
                // A marker 3 wide and 16 high, centred on the row: in a row 32 high it runs from 8
                // to 24.
                painter.drawRoundedRect(QRectF(r.left(), r.center().y() - 8, 3, 16), 1.5, 1.5);
            }
            const QColor foreground = paint.color(look_.foreground);
            FontSpec icon;
            icon.size = navigationTextSize;
            // The icon box has a fixed width, so titles line up whatever the symbol's shape: they
            // start 12 + 18 + 10 = 40 from the row's left edge.
            const QRectF iconFrame(r.left() + sidebarContentInset, r.top(), sidebarIconBox, r.height());
            SymbolRegistry::shared().draw(painter, tabSymbol(f.tab), iconFrame, icon, foreground);
            painter.setPen(foreground);
            painter.drawText(QRectF(iconFrame.right() + sidebarContentSpacing, r.top(), r.width(), r.height()),
                             Qt::AlignLeft | Qt::AlignVCenter, TaskManagerPaint::text(title(f.tab)));
        }
        break;
    case Navigation::underlineTabs:
        for (const auto& f : all) {
            const QRectF r = DrawingPainter::qRect(f.frame);
            const bool on = f.tab == selected;
            painter.setPen(paint.color(on ? look_.foreground : look_.secondary));
            // The title stays in the upper part of the frame, which leaves the gap and the bar
            // below it free.
            painter.drawText(QRectF(r.left(), r.top(), r.width(), tabTextHeight), Qt::AlignCenter,
                             TaskManagerPaint::text(title(f.tab)));
            if (on)
                painter.fillRect(QRectF(r.left(), r.bottom() - underlineBarHeight, r.width(), underlineBarHeight),
                                 paint.color(look_.accent));
        }
        break;
    case Navigation::classicTabs:
        for (const auto& f : all) {
            const QRectF r = DrawingPainter::qRect(f.frame);
            const bool on = f.tab == selected;
            QPainterPath outline;
            // The border comes as a list of moves, lines and curves, turned here into one path
            // that serves for both the fill and the stroke.
            for (const auto& s : unevenTopBorder(f.frame, look_.cornerRadius)) {
                switch (s.kind) {
                case TopBorderSegment::Kind::move: outline.moveTo(s.to.x, s.to.y); break;
                case TopBorderSegment::Kind::line: outline.lineTo(s.to.x, s.to.y); break;
                case TopBorderSegment::Kind::quad: outline.quadTo(s.control.x, s.control.y, s.to.x, s.to.y); break;
                }
            }
            // Filling closes an open path by itself, while the stroke below follows only the given
            // segments. The selected tab takes the content's background and so blends into the
            // page.
            painter.fillPath(outline, paint.color(on ? look_.contentBackground : look_.windowBackground));
            if (classicTabShowsAccentBar(look_, on)) {
                QColor accent = paint.color(look_.accent);
                // Scales the accent's own transparency instead of replacing it: an alpha of 0.5
                // becomes 0.3.
                accent.setAlphaF(accent.alphaF() * 0.6);
                painter.fillRect(QRectF(r.left(), r.top(), r.width(), 2), accent);
            }
            QPen pen(paint.color(look_.border), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
            pen.setMiterLimit(10);
            // Stroked after the fill and the accent bar, so neither covers the border.
            painter.strokePath(outline, pen);
            painter.setPen(paint.color(look_.foreground));
            painter.drawText(r, Qt::AlignCenter, TaskManagerPaint::text(title(f.tab)));
        }
        break;
    }
}

}  // namespace tamsel
