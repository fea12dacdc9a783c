#include "app/tray/views/WeatherPanel.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/taskbar/PanelPainter.h"
#include "app/taskbar/QtMeasure.h"
#include "core/Localization.h"
#include "platform/Appearance.h"
#include "platform/Clock.h"

namespace tamsel {

WeatherPanelView::WeatherPanelView(WeatherPopup& popup, SettingsStore& store, const platform::Platform& platform,
                                   QWidget* parent)
    : QWidget(parent), popup_(popup), store_(store), platform_(platform) {
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    weatherChanged_ = popup_.weather().published.connect([this] { relayout(); });
    storeChanged_ = store_.published.connect([this] { relayout(); });
}

Size WeatherPanelView::relayout() {
    const auto scheme = platform::colorSchemeOf(platform_.appearance);
    const bool reduceTransparency = platform_.appearance && platform_.appearance->reduceTransparency();
    const TaskbarWeather& weather = popup_.weather();
    const WeatherPanelValues values{weather.report(), weather.status(), weather.markLight(), weather.markDark(),
                                    weather.legalPage()};
    const auto& settings = store_.settings();
    layout_ = WeatherPanelRoot::layout(values, ThemeStyle(settings.theme, scheme), reduceTransparency,
                                       settings.temperatureUnit, QtMeasure(), platform_.clock->localeIdentifier(),
                                       platform_.clock->timeZoneIdentifier());
    update();
    return layout_.size;
}

void WeatherPanelView::clickAt(Point p) {
    if (layout_.legalLink && layout_.legalLink->contains(p)) popup_.openLegalPage();
    else if (layout_.settingsLink.contains(p)) popup_.openSettings();
}

void WeatherPanelView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintRoundedPanel(painter, layout_.size, layout_.cornerRadius, layout_.background, layout_.content, true);
}

void WeatherPanelView::mouseMoveEvent(QMouseEvent* event) {
    const Point p{event->position().x(), event->position().y()};
    const bool onLegal = layout_.legalLink && layout_.legalLink->contains(p);
    setToolTip(onLegal ? QString::fromStdString(tamsel::tr("Weather data sources and legal information")) : QString());
    setCursor(onLegal || layout_.settingsLink.contains(p) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void WeatherPanelView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    clickAt({event->position().x(), event->position().y()});
}

}  // namespace tamsel
