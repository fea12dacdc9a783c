/*
 * Draws the custom title bar with its caption buttons and turns mouse input on them into window
 * actions. TaskManagerChrome supplies the metrics, gradients and button faces for the look, and
 * painting asks for them afresh each time. A button acts on the active window, while the bar acts
 * on the window that contains it. Dragging runs through `grab_`, which is set by a press, read by
 * moves and cleared by a release or double click.
 */
#include "app/taskmanager/views/TaskManagerTitleBar.h"

#include "app/taskmanager/views/TaskManagerPaint.h"
#include "app/taskmanager/views/TaskManagerWindow.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>

#include "app/taskbar/SymbolRegistry.h"

namespace tamsel {

namespace {

using namespace TaskManagerChrome;
using Kind = TaskManagerLook::Kind;

constexpr double captionRadius = 3;
constexpr double titleInset = 12;
constexpr double titleSpacing = 8;

QColor brightenedColor(const Color& c, double amount) { return TaskManagerPaint::color(c.brightened(amount)); }

}  // namespace

// --- Caption buttons ---

CaptionButton::CaptionButton(Kind kind, const TaskManagerLook& look, double height,
                             const platform::Appearance& appearance, QWidget* parent)
    : QWidget(parent), kind_(kind), look_(look), height_(height), appearance_(appearance) {
    // The size is fixed once from the face without hover, so a hover changes the button's colours
    // but never the layout of the bar.
    const auto size = face().size;
    setFixedSize(static_cast<int>(size.width), static_cast<int>(size.height));
    setToolTip(TaskManagerPaint::text(captionLabel(kind)));
    setAccessibleName(TaskManagerPaint::text(captionLabel(kind)));
    setAttribute(Qt::WA_Hover);
}

CaptionFace CaptionButton::face() const { return captionFace(kind_, look_, height_, hovered_); }

void CaptionButton::perform() {
    // The target is the application's active window, not necessarily the one that holds this
    // button.
    QWidget* key = QApplication::activeWindow();
    if (!key) return;
    switch (kind_) {
    case Kind::minimize: key->showMinimized(); break;
    case Kind::maximize:
        // TaskManagerWindow has its own zoom, which fills the screen's visible frame and remembers
        // the frame to go back to. Other windows toggle Qt's maximized state.
        if (auto* window = dynamic_cast<TaskManagerWindow*>(key)) window->zoom();
        else key->isMaximized() ? key->showNormal() : key->showMaximized();
        break;
    case Kind::close: key->close(); break;
    }
}

void CaptionButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const TaskManagerPaint paint(look_, appearance_);
    const CaptionFace f = face();
    const QRectF bounds = rect();
    // Fill and gradient are independent: a face with both gets the gradient on top of the fill.
    // Only the gradient's colours are brightened here.
    if (f.fill) painter.fillRect(bounds, paint.color(*f.fill));
    if (f.gradient) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        QLinearGradient gradient(bounds.topLeft(), bounds.bottomLeft());
        gradient.setColorAt(0, brightenedColor(f.gradient->top, f.brighten));
        gradient.setColorAt(1, brightenedColor(f.gradient->bottom, f.brighten));
        // The inset of half a pixel puts the 1-wide outline on whole pixels within the button.
        const QRectF inner = bounds.adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setBrush(gradient);
        painter.setPen(f.outline ? QPen(TaskManagerPaint::color(*f.outline), 1) : QPen(Qt::NoPen));
        painter.drawRoundedRect(inner, captionRadius, captionRadius);
    }
    FontSpec glyph;
    glyph.size = f.glyphSize;
    glyph.weight = f.glyphBold ? FontSpec::Weight::bold : FontSpec::Weight::regular;
    SymbolRegistry::shared().draw(painter, captionSymbol(kind_), bounds, glyph, paint.color(f.glyph));
}

void CaptionButton::enterEvent(QEnterEvent*) {
    hovered_ = true;
    update();
}

void CaptionButton::leaveEvent(QEvent*) {
    hovered_ = false;
    update();
}

// Accepting keeps the press from passing on to the title bar. As the widget that was pressed, the
// button also receives the release, which is what triggers the action.
void CaptionButton::mousePressEvent(QMouseEvent* event) { event->accept(); }

void CaptionButton::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void CaptionButton::mouseReleaseEvent(QMouseEvent* event) {
    // The release must still lie over the button, so pressing and then sliding off cancels the
    // click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) perform();
}

// --- Title bar ---

TaskManagerTitleBar::TaskManagerTitleBar(const TaskManagerLook& look, std::string title,
                                         const platform::Appearance& appearance, QWidget* parent)
    : QWidget(parent), look_(look), title_(std::move(title)), appearance_(appearance) {
    const auto metrics = titleBarMetrics(look.kind);
    setFixedHeight(static_cast<int>(metrics.height));
    const CaptionKind kinds[] = {CaptionKind::minimize, CaptionKind::maximize, CaptionKind::close};
    // The array order matters twice: button() uses the kind's numeric value as the index, so it
    // has to match the enum, and layOut() takes the last entry as the rightmost.
    for (int i = 0; i < 3; ++i) buttons_[i] = new CaptionButton(kinds[i], look, metrics.captionHeight, appearance, this);
    layOut();
}

CaptionButton* TaskManagerTitleBar::button(CaptionButton::Kind kind) const {
    return buttons_[static_cast<int>(kind)];
}

void TaskManagerTitleBar::layOut() {
    const auto metrics = titleBarMetrics(look_.kind);
    // Places the buttons from the right edge inwards. With a width of 600, an inset of 8, buttons
    // 28 wide and a spacing of 2, they land at 564, 534 and 504, close first.
    double x = width() - metrics.trailingInset;
    for (int i = 2; i >= 0; --i) {
        x -= buttons_[i]->width();
        buttons_[i]->move(static_cast<int>(x), (height() - buttons_[i]->height()) / 2);
        x -= metrics.captionSpacing;
    }
}

void TaskManagerTitleBar::resizeEvent(QResizeEvent*) { layOut(); }

void TaskManagerTitleBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const TaskManagerPaint paint(look_, appearance_);
    const auto stops = titleBarGradient(look_.kind);
    if (stops.empty()) {
        painter.fillRect(rect(), paint.color(look_.windowBackground));
    } else {
        QLinearGradient gradient(0, 0, 0, height());
        for (const auto& stop : stops) gradient.setColorAt(stop.location, TaskManagerPaint::color(stop.color));
        painter.fillRect(rect(), gradient);
    }
    const bool classic = look_.kind == Kind::classic;
    FontSpec icon;
    icon.size = 11;
    const QRectF iconFrame(titleInset, 0, 14, height());
    SymbolRegistry::shared().draw(painter, titleSymbol, iconFrame, icon,
                                  classic ? QColor(Qt::white) : paint.color(look_.accent));
    // The icon ends at 12 + 14 = 26, so the text starts at 34. The frame is as wide as the bar and
    // runs past its right edge; a long title is cut there and covered by the buttons, which paint
    // above their parent.
    const QRectF textFrame(iconFrame.right() + titleSpacing, 0, width(), height());
    painter.setFont(TaskManagerPaint::font(12, false, classic));
    const QString title = TaskManagerPaint::text(title_);
    if (look_.kind == Kind::glass) {
        // A white glow behind the title.
        painter.setPen(QColor(255, 255, 255, 80));
        // Nine translucent copies, shifted by up to one pixel each way, add up to a soft halo. The
        // title itself has to be drawn after them.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                painter.drawText(textFrame.translated(dx, dy), Qt::AlignLeft | Qt::AlignVCenter, title);
    }
    painter.setPen(classic ? QColor(Qt::white) : paint.color(look_.foreground));
    painter.drawText(textFrame, Qt::AlignLeft | Qt::AlignVCenter, title);
}

void TaskManagerTitleBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    QWindow* handle = window()->windowHandle();
    // When the window system takes over the move, `grab_` stays empty and mouseMoveEvent() does
    // nothing. The handle is null until the window has a native counterpart.
    if (handle && handle->startSystemMove()) return;
    // Keeps the pointer's offset within the window: a press at (500, 300) on a window at (420,
    // 280) stores (80, 20), and a move to (510, 305) then puts the window at (430, 285).
    grab_ = event->globalPosition().toPoint() - window()->pos();
}

void TaskManagerTitleBar::mouseMoveEvent(QMouseEvent* event) {
    if (!grab_) return;
    const QPoint to = event->globalPosition().toPoint() - *grab_;
    if (auto* w = dynamic_cast<TaskManagerWindow*>(window())) w->moveTopLeft(to);
    else window()->move(to);
}

void TaskManagerTitleBar::mouseReleaseEvent(QMouseEvent*) { grab_.reset(); }

void TaskManagerTitleBar::mouseDoubleClickEvent(QMouseEvent* event) {
    // Without a grab, moving the pointer while the second click is still held cannot drag the
    // window that was just zoomed.
    grab_.reset();
    if (event->button() != Qt::LeftButton) return;
    if (auto* w = dynamic_cast<TaskManagerWindow*>(window())) w->zoom();
}

}  // namespace tamsel
