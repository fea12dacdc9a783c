/*
 * Puts a Qt month calendar inside a painted popup and keeps the drawn heading, the links and the
 * calendar's colours and position in step. The constructor settles the locale, the first weekday
 * and today's date once. relayout() does the recurring work: it reads clock, settings and
 * appearance, themes the calendar, asks for its size and hands that to CalendarRoot::layout. The
 * result stays in layout_, which painting, the cursor and clicks read, so relayout() has to run
 * before there is anything to draw or hit. A change published by the settings store runs it again.
 */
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
#include "app/taskbar/PopupPalette.h"
#include "app/taskbar/QtMeasure.h"
#include "platform/Appearance.h"
#include "platform/Clock.h"

namespace tamsel {

CalendarPanelView::CalendarPanelView(CalendarPopup& popup, SettingsStore& store, const platform::Platform& platform,
                                     QWidget* parent)
    : QWidget(parent), popup_(popup), store_(store), platform_(platform) {
    // Without tracking, Qt sends move events only while a button is held, and the cursor would not
    // change over the links.
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    calendar_ = new QCalendarWidget(this);
    calendar_->setObjectName(QStringLiteral("tamselMonthCalendar"));
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar_->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    calendar_->setGridVisible(false);
    // The Mac's picker turns pages with plain arrows.
    for (const auto& [name, arrow] : {std::pair{"qt_calendar_prevmonth", "\u2039"}, std::pair{"qt_calendar_nextmonth", "\u203A"}})
        if (auto* button = calendar_->findChild<QToolButton*>(QString::fromLatin1(name))) {
            // The buttons are looked up by object names internal to Qt's calendar; one that is not
            // found stays as Qt made it. The icon is emptied because an icon-only tool button
            // shows its text only when it has no icon.
            button->setIcon(QIcon());
            button->setText(QString::fromUtf8(arrow));
        }
    const QString locale = QString::fromStdString(platform_.clock->localeIdentifier());
    calendar_->setLocale(QLocale(locale));
    calendar_->setFirstDayOfWeek(QLocale(locale).firstDayOfWeek());
    // Opens on today as the Mac's clock counts it, in its time zone.
    const QTimeZone zone(QByteArray::fromStdString(platform_.clock->timeZoneIdentifier()));
    // Rounds towards the earlier second, also before 1970: -0.5 becomes -1, still the previous day
    // in UTC, where a plain cast would give 0.
    const auto seconds = static_cast<qint64>(std::floor(platform_.clock->now().unixSeconds()));
    // An identifier Qt does not know makes an invalid zone, and the date is then counted in UTC.
    const QDate today = QDateTime::fromSecsSinceEpoch(seconds, zone.isValid() ? zone : QTimeZone::utc()).date();
    // Set once per view. applyTheme() marks this date each time it runs, so a new day is marked by
    // making a new view.
    today_ = today;
    calendar_->setSelectedDate(today);
    calendar_->setCurrentPage(today.year(), today.month());
    // The scoped connection is a member and ends with the view, so the captured pointer is not
    // called after destruction.
    storeChanged_ = store_.published.connect([this] { relayout(); });
}

// Returns the popup's size unrounded; a caller that sizes a window from it has to round up.
Size CalendarPanelView::relayout() {
    const auto scheme = platform::colorSchemeOf(platform_.appearance);
    // The appearance service may be null, which counts as transparency not being reduced.
    const bool reduceTransparency = platform_.appearance && platform_.appearance->reduceTransparency();
    const std::string heading = CalendarRoot::heading(platform_.clock->now(), platform_.clock->localeIdentifier(),
                                                      platform_.clock->timeZoneIdentifier());
    const ThemeStyle style(store_.settings().theme, scheme);
    // Themed first: the style sheet changes the calendar's ideal size.
    applyTheme(style);
    const QSize hint = calendar_->sizeHint();
    layout_ = CalendarRoot::layout(heading, {double(hint.width()), double(hint.height())}, style, reduceTransparency,
                                   QtMeasure());
    // The width is rounded down so that the widget does not reach into the right margin: 250.7
    // becomes 250. The height comes straight from the hint, since the layout widens the month but
    // does not stretch it.
    calendar_->setGeometry(static_cast<int>(layout_.calendar.minX()), static_cast<int>(layout_.calendar.minY()),
                           static_cast<int>(std::floor(layout_.calendar.width())), hint.height());
    update();
    return layout_.size;
}

// Runs on every relayout, so each step has to replace what the previous theme left behind, not add
// to it.
void CalendarPanelView::applyTheme(const ThemeStyle& style) {
    dressPopup(*this, style);
    const SurfacePalette colours = popupPalette(style);
    const QColor text = DrawingPainter::qColor(colours.windowText);
    // The month calendar draws on the popup's own background.
    QPalette palette = calendar_->palette();
    // All three colour groups are set, or the calendar would get an opaque ground again when its
    // window is inactive or it is disabled.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (const auto role : {QPalette::Base, QPalette::AlternateBase, QPalette::Window})
            palette.setColor(group, role, Qt::transparent);
    // The days of the months before and after, which the grid draws in the disabled text
    // colour: dimmer than this month's, still readable on the translucent ground.
    palette.setColor(QPalette::Disabled, QPalette::Text,
                     DrawingPainter::qColor(SurfaceColors::readable(
                         SurfaceColors::mixed(colours.window, colours.windowText, 0.6), colours.window, 8)));
    calendar_->setPalette(palette);
    // Found by Qt's internal name as well. The bar fills itself with the highlight colour by
    // default, which would cover the popup's background.
    if (auto* bar = calendar_->findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"))) {
        bar->setAutoFillBackground(false);
        bar->setStyleSheet(QStringLiteral("QToolButton { color: %1; background: transparent; border: none; font-weight: 600; }"
                                          "QToolButton::menu-indicator { image: none; width: 0; }")
                               .arg(text.name()));
    }
    // Weekends in the same colour as the other days; the day names a little dimmer; today in
    // the accent, whichever day is picked.
    QTextCharFormat days;
    days.setForeground(text);
    // Qt draws Saturday and Sunday in red unless their format is set, so all seven days, numbered
    // 1 to 7, get one.
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day) calendar_->setWeekdayTextFormat(Qt::DayOfWeek(day), days);
    QTextCharFormat header;
    header.setForeground(DrawingPainter::qColor(SurfaceColors::mixed(colours.window, colours.windowText, 0.7)));
    calendar_->setHeaderTextFormat(header);
    QTextCharFormat today;
    today.setForeground(DrawingPainter::qColor(colours.link));
    today.setFontWeight(QFont::DemiBold);
    // A null date clears the formats of all dates. This has to come before today's format is set,
    // or it would be wiped too.
    calendar_->setDateTextFormat({}, {});
    calendar_->setDateTextFormat(today_, today);
}

// Takes a point in the view's coordinates, the same space as the link frames; a point on neither
// link does nothing.
void CalendarPanelView::clickAt(Point p) {
    if (layout_.openCalendarLink.contains(p)) popup_.openCalendar();
    else if (layout_.notificationsLink.contains(p)) popup_.showNotifications();
}

void CalendarPanelView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The content holds the heading and the links; the month calendar is a child widget and paints
    // itself on top afterwards.
    paintRoundedPanel(painter, layout_.size, layout_.cornerRadius, layout_.background, layout_.content, true, &backdrop_);
}

void CalendarPanelView::mouseMoveEvent(QMouseEvent* event) {
    const Point p{event->position().x(), event->position().y()};
    const bool onLink = layout_.openCalendarLink.contains(p) || layout_.notificationsLink.contains(p);
    setCursor(onLink ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void CalendarPanelView::mouseReleaseEvent(QMouseEvent* event) {
    // QWidget's handler ignores the event, which lets it travel on to the parent.
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    clickAt({event->position().x(), event->position().y()});
}

}  // namespace tamsel
