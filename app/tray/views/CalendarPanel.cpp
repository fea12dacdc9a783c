#include "app/tray/views/CalendarPanel.h"

#include <cmath>

#include <QCalendarWidget>
#include <QDateTime>
#include <QMouseEvent>
#include <QPainter>
#include <QTextCharFormat>
#include <QTimeZone>
#include <QToolButton>

#include "app/taskbar/DrawingPainter.h"
#include "app/taskbar/PanelPainter.h"
#include "app/taskbar/QtMeasure.h"
#include "platform/Appearance.h"
#include "platform/Clock.h"

namespace tamsel {

namespace {

QString calendarCSSColour(const Color& c) {
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(std::lround(c.red * 255))
        .arg(std::lround(c.green * 255))
        .arg(std::lround(c.blue * 255))
        .arg(c.opacity);
}

}  // namespace

CalendarPanelView::CalendarPanelView(CalendarPopup& popup, SettingsStore& store, const platform::Platform& platform,
                                     QWidget* parent)
    : QWidget(parent), popup_(popup), store_(store), platform_(platform) {
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    calendar_ = new QCalendarWidget(this);
    calendar_->setObjectName(QStringLiteral("tamselMonthCalendar"));
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar_->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    calendar_->setGridVisible(false);
    calendar_->setAutoFillBackground(false);
    // The Mac's picker turns pages with plain arrows.
    for (const auto& [name, arrow] : {std::pair{"qt_calendar_prevmonth", "\u2039"}, std::pair{"qt_calendar_nextmonth", "\u203A"}})
        if (auto* button = calendar_->findChild<QToolButton*>(QString::fromLatin1(name))) {
            button->setIcon(QIcon());
            button->setText(QString::fromUtf8(arrow));
        }
    const QString locale = QString::fromStdString(platform_.clock->localeIdentifier());
    calendar_->setLocale(QLocale(locale));
    calendar_->setFirstDayOfWeek(QLocale(locale).firstDayOfWeek());
    // Opens on today as the Mac's clock counts it, in its time zone.
    const QTimeZone zone(QByteArray::fromStdString(platform_.clock->timeZoneIdentifier()));
    const auto seconds = static_cast<qint64>(std::floor(platform_.clock->now().unixSeconds()));
    const QDate today = QDateTime::fromSecsSinceEpoch(seconds, zone.isValid() ? zone : QTimeZone::utc()).date();
    calendar_->setSelectedDate(today);
    calendar_->setCurrentPage(today.year(), today.month());
    storeChanged_ = store_.published.connect([this] { relayout(); });
}

Size CalendarPanelView::relayout() {
    const auto scheme = platform::colorSchemeOf(platform_.appearance);
    const bool reduceTransparency = platform_.appearance && platform_.appearance->reduceTransparency();
    const std::string heading = CalendarRoot::heading(platform_.clock->now(), platform_.clock->localeIdentifier(),
                                                      platform_.clock->timeZoneIdentifier());
    const ThemeStyle style(store_.settings().theme, scheme);
    // Themed first: the style sheet changes the calendar's ideal size.
    applyTheme(style);
    const QSize hint = calendar_->sizeHint();
    layout_ = CalendarRoot::layout(heading, {double(hint.width()), double(hint.height())}, style, reduceTransparency,
                                   QtMeasure());
    calendar_->setGeometry(static_cast<int>(layout_.calendar.minX()), static_cast<int>(layout_.calendar.minY()),
                           hint.width(), hint.height());
    update();
    return layout_.size;
}

void CalendarPanelView::applyTheme(const ThemeStyle& style) {
    const QColor text = DrawingPainter::qColor(style.popupForeground);
    const QColor dimmed = DrawingPainter::qColor(style.popupForeground.withOpacity(0.4));
    QPalette palette = calendar_->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, Qt::transparent);
        palette.setColor(group, QPalette::AlternateBase, Qt::transparent);
        palette.setColor(group, QPalette::Window, Qt::transparent);
        palette.setColor(group, QPalette::Text, group == QPalette::Disabled ? dimmed : text);
        palette.setColor(group, QPalette::WindowText, group == QPalette::Disabled ? dimmed : text);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::Highlight, DrawingPainter::qColor(style.accent));
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    calendar_->setPalette(palette);
    // Weekends in the same colour as the other days; the day names a little dimmer.
    QTextCharFormat days;
    days.setForeground(text);
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day) calendar_->setWeekdayTextFormat(Qt::DayOfWeek(day), days);
    QTextCharFormat header;
    header.setForeground(DrawingPainter::qColor(style.popupForeground.withOpacity(0.6)));
    calendar_->setHeaderTextFormat(header);
    const QString fg = calendarCSSColour(style.popupForeground);
    calendar_->setStyleSheet(
        QStringLiteral("#qt_calendar_navigationbar { background: transparent; }"
                       "QToolButton { color: %1; background: transparent; border: none; font-weight: 600; }"
                       "QToolButton::menu-indicator { image: none; width: 0; }"
                       "QAbstractItemView { background: transparent; outline: 0; }")
            .arg(fg));
}

void CalendarPanelView::clickAt(Point p) {
    if (layout_.openCalendarLink.contains(p)) popup_.openCalendar();
    else if (layout_.notificationsLink.contains(p)) popup_.showNotifications();
}

void CalendarPanelView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintRoundedPanel(painter, layout_.size, layout_.cornerRadius, layout_.background, layout_.content, true);
}

void CalendarPanelView::mouseMoveEvent(QMouseEvent* event) {
    const Point p{event->position().x(), event->position().y()};
    const bool onLink = layout_.openCalendarLink.contains(p) || layout_.notificationsLink.contains(p);
    setCursor(onLink ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void CalendarPanelView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    clickAt({event->position().x(), event->position().y()});
}

}  // namespace tamsel
