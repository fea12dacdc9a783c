/*
 * Builds the alert's widgets once from its description, measures them, lets `AlertLayout` compute
 * the frames and fixes the window at the resulting size. A click on a button records it and ends
 * the dialog with its index. While the alert shows, an application-wide event filter notices other
 * windows coming up and queues a raise for the next turn of the event loop.
 */
#include "platform/host/AlertWindow.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include "core/AppTile.h"
#include "core/Localization.h"
#include "core/SurfacePalette.h"
#include "platform/host/AccentButton.h"
#include "platform/host/AlertLayout.h"
#include "platform/host/ApplicationTile.h"
#include "platform/host/QtSurfaceLook.h"
#include "platform/host/QtText.h"

namespace tamsel::host {

namespace {

constexpr double messageSize = 13;
constexpr double informativeSize = 11;
constexpr double buttonTextSize = 13;
constexpr double checkBoxTextSize = 11;

// An exact match with the English or the translated title, so a caller that passes its titles
// untranslated still gets an Escape button.
bool isCancel(const std::string& title) { return title == "Cancel" || title == tamsel::tr("Cancel"); }

// The caution sign: a yellow triangle with rounded corners and a black exclamation mark.
void paintCaution(QPainter& painter, const QRectF& frame) {
    // Scales the 64-unit drawing to the frame: at 128 wide `s` is 2, and the apex (32, 5) lands 64
    // right and 10 down from the frame's corner. The width scales both axes, so the frame has to
    // be square.
    const double s = frame.width() / 64.0;
    const auto at = [&](double x, double y) { return QPointF(frame.left() + x * s, frame.top() + y * s); };
    QPainterPath triangle;
    triangle.moveTo(at(32, 5));
    triangle.lineTo(at(60, 56));
    triangle.lineTo(at(4, 56));
    triangle.closeSubpath();
    QLinearGradient fill(at(0, 5), at(0, 56));
    fill.setColorAt(0, QColor(255, 221, 64));
    fill.setColorAt(1, QColor(247, 183, 0));
    // A wide pen of the fill's edge colour rounds the corners.
    painter.setPen(QPen(QColor(214, 152, 0), 5 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(fill);
    painter.drawPath(triangle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(30, 30, 30));
    const auto part = [&](const Rect& r) { return QRectF(at(r.minX(), r.minY()), at(r.maxX(), r.maxY())); };
    // The radius is half the stroke's width of 7, which makes both ends full half circles.
    painter.drawRoundedRect(part(AlertLayout::Caution::stroke), 3.5 * s, 3.5 * s);
    painter.drawEllipse(part(AlertLayout::Caution::dot));
}

// The application's icon badged on the caution sign, in its lower-right corner.
QRectF cautionBadge(const QRectF& frame) {
    const double s = frame.width() / AlertLayout::Caution::side;
    const Rect& b = AlertLayout::Caution::badge;
    return QRectF(frame.left() + b.minX() * s, frame.top() + b.minY() * s, b.width() * s, b.height() * s);
}

class AlertIcon final : public QWidget {
public:
    AlertIcon(AlertWindow::Application application, bool caution, QWidget* parent)
        : QWidget(parent), application_(std::move(application)), caution_(caution) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF frame(rect());
        if (!caution_) {
            paintApplicationTile(painter, frame, application_.path, application_.name);
            return;
        }
        paintCaution(painter, frame);
        // Painted after the sign, so the badge covers the triangle's corner. In a frame of 64 it
        // takes the square from 40 to 64 on both axes.
        paintApplicationTile(painter, cautionBadge(frame), application_.path, application_.name);
    }

private:
    AlertWindow::Application application_;
    bool caution_;
};

}  // namespace

AlertWindow::AlertWindow(const platform::Alert& alert, const Application& application,
                         const platform::Appearance* appearance)
    : SystemDialog(appearance) {
    caution_ = alert.style != platform::AlertStyle::informational;
    icon_ = new AlertIcon(application, caution_, this);

    message_ = new QLabel(QString::fromStdString(alert.messageText), this);
    message_->setFont(systemFont(messageSize, true));
    informative_ = new QLabel(QString::fromStdString(alert.informativeText), this);
    informative_->setFont(systemFont(informativeSize));
    for (QLabel* label : {message_, informative_}) {
        // Left to itself a QLabel guesses at rich text, and a message containing tags would lose
        // them.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    // `layOut` reads this flag to decide whether the text takes any room.
    informative_->setVisible(!alert.informativeText.empty());

    // The field depends on the text being present, not on its content: an empty string still makes
    // an empty field.
    if (alert.accessoryText) {
        field_ = new QLineEdit(QString::fromStdString(*alert.accessoryText), this);
        field_->setPlaceholderText(QString::fromStdString(alert.accessoryPlaceholder));
        field_->setFont(systemFont(buttonTextSize));
    }
    if (alert.showsSuppressionButton) {
        const std::string title =
            alert.suppressionButtonTitle.empty() ? tamsel::tr("Do not show this message again") : alert.suppressionButtonTitle;
        checkBox_ = new QCheckBox(literalLabel(title), this);
        checkBox_->setFont(systemFont(checkBoxTextSize));
        // Without focus the checkbox answers clicks but takes no keys, so typing stays with the
        // field.
        checkBox_->setFocusPolicy(Qt::NoFocus);
    }

    const QColor fill = accentFill();
    // An alert that names no buttons gets one, so it can still be answered, with index 0.
    const auto titles = alert.buttons.empty() ? std::vector<std::string>{tamsel::tr("OK")} : alert.buttons;
    for (size_t i = 0; i < titles.size(); ++i) {
        auto* button = new AccentButton(literalLabel(titles[i]), fill, this);
        button->setFont(systemFont(buttonTextSize));
        button->setDefault(i == 0);
        // The first match wins if several buttons carry the title.
        if (!escape_ && isCancel(titles[i])) escape_ = button;
        QObject::connect(button, &QPushButton::clicked, this, [this, button, i] {
            // Set before `done`, which ends the dialog, so that whoever handles the result can
            // already read `clickedButton`.
            clicked_ = button;
            done(static_cast<int>(i));
        });
        buttons_.push_back(button);
    }
    // Comes last because it measures and places the widgets made above.
    layOut();
}

void AlertWindow::layOut() {
    // Applies the style to the window before it is first shown, so that the measuring below does
    // not work with unpolished metrics.
    ensurePolished();
    AlertLayout::Parts parts;
    const int column = static_cast<int>(AlertLayout::textWidth);
    parts.message = {AlertLayout::textWidth, double(message_->heightForWidth(column))};
    // Asks whether the label would show once the window does. Plain `isVisible` is false for every
    // child while the window is still hidden, as it is during construction.
    if (informative_->isVisibleTo(this))
        parts.informative = {AlertLayout::textWidth, double(informative_->heightForWidth(column))};
    if (field_) parts.accessory = Size{AlertLayout::accessoryWidth, AlertLayout::accessoryHeight};
    if (checkBox_) {
        const QSize hint = checkBox_->sizeHint();
        parts.checkBox = Size{double(hint.width()), double(hint.height())};
    }
    for (QPushButton* button : buttons_) {
        const QSize hint = button->sizeHint();
        parts.buttons.push_back({double(hint.width()), double(hint.height())});
    }
    const AlertLayout::Frames frames = AlertLayout::layOut(parts);
    const auto place = [](QWidget* widget, const Rect& frame) {
        widget->setGeometry(static_cast<int>(std::lround(frame.minX())), static_cast<int>(std::lround(frame.minY())),
                            static_cast<int>(std::lround(frame.width())), static_cast<int>(std::lround(frame.height())));
    };
    place(icon_, frames.icon);
    place(message_, frames.message);
    place(informative_, frames.informative);
    // The layout gives a frame for the accessory and the checkbox exactly when their sizes were
    // passed in, so the pointer test also covers the dereference.
    if (field_) place(field_, *frames.accessory);
    if (checkBox_) place(checkBox_, *frames.checkBox);
    // Relies on the layout returning one frame per button, in the same order.
    for (size_t i = 0; i < buttons_.size(); ++i) place(buttons_[i], frames.buttons[i]);
    // Rounded up, so a fractional size does not cut into the bottom or right margin.
    setFixedSize(static_cast<int>(std::ceil(frames.window.width)), static_cast<int>(std::ceil(frames.window.height)));
}

void AlertWindow::showEvent(QShowEvent* event) {
    SystemDialog::showEvent(event);
    // On the application object the filter sees events of all its widgets, not just the alert's;
    // `hideEvent` takes it off again, so it runs only while the alert shows.
    qApp->installEventFilter(this);
}

void AlertWindow::hideEvent(QHideEvent* event) {
    qApp->removeEventFilter(this);
    SystemDialog::hideEvent(event);
}

bool AlertWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // The cheap test of the type comes first, since nearly every event of the application passes
    // through here.
    if (type != QEvent::Show && type != QEvent::ZOrderChange && type != QEvent::WindowActivate) return false;
    auto* window = qobject_cast<QWidget*>(watched);
    // Child widgets and objects that are not widgets are of no interest. The alert itself must be
    // left out: its own raise sends such events too and would queue the next raise without end.
    if (!window || window == this || !window->isWindow()) return false;
    // A menu, a tooltip or a popup of the alert's own stands above it, and goes by itself.
    const Qt::WindowType kind = window->windowType();
    if (kind == Qt::Popup || kind == Qt::ToolTip || kind == Qt::SplashScreen) return false;
    keepAboveSoon();
    // The event is only observed, so it goes on to its receiver in each case.
    return false;
}

void AlertWindow::keepAboveSoon() {
    // One window coming up can send Show, ZOrderChange and WindowActivate in a row; the flag folds
    // them into one raise.
    if (keepAboveQueued_) return;
    keepAboveQueued_ = true;
    // With `this` as the context object, Qt drops the queued call if the alert is destroyed before
    // it runs.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the early return, or an alert hidden in the meantime could not queue
            // a raise when shown again.
            keepAboveQueued_ = false;
            if (!isVisible()) return;
            raise();
            activateWindow();
        },
        Qt::QueuedConnection);
}

void AlertWindow::keyPressEvent(QKeyEvent* event) {
    // Kept from QDialog, which would reject the dialog on Escape and so end it with no button
    // clicked.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Escape answers "Cancel" and nothing else: an alert without one stays.
        if (escape_) escape_->click();
        event->accept();
        return;
    }
    // Return is handled here: QDialog clicks the default button, which is the first.
    QDialog::keyPressEvent(event);
}

}  // namespace tamsel::host
