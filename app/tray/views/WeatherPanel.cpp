/*
 * Shows the weather popup as a widget: it gathers the weather, the settings and the mark's
 * picture, has WeatherPanelRoot lay them out, and paints the result. relayout() is the one place
 * where the layout is replaced, and the three change signals run it. Clicks, the cursor and the
 * tooltip are tested against the rectangles of the last layout.
 */
#include "app/tray/views/WeatherPanel.h"
#include "app/taskbar/PopupPalette.h"

#include <cstring>

#include <QImage>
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
    // The constructor only connects; layout_ keeps its default value until relayout() first runs.
    weatherChanged_ = popup_.weather().published.connect([this] { relayout(); });
    storeChanged_ = store_.published.connect([this] { relayout(); });
    markChanged_ = popup_.mark().changed.connect([this] { relayout(); });
}

// Decodes the bytes once and keeps the result, as every relayout with a loaded mark asks for the
// picture. Null means there are no bytes or they can't be read as an image.
std::shared_ptr<const platform::CapturedImage> WeatherPanelView::markPicture(
    const std::shared_ptr<const std::string>& bytes) {
    // Compares pointers, not contents. Holding markBytes_ keeps the old buffer alive, so a new one
    // can't turn up at the same address. A failed decode is remembered too and isn't tried again
    // for the same bytes.
    if (bytes == markBytes_) return mark_;
    markBytes_ = bytes;
    mark_.reset();
    if (!bytes) return mark_;
    // Whatever Qt reads (PNG, JPEG, ...), at one point a pixel.
    const QImage image = QImage::fromData(reinterpret_cast<const uchar*>(bytes->data()), static_cast<int>(bytes->size()))
                             .convertToFormat(QImage::Format_ARGB32);
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) return mark_;
    const auto width = static_cast<size_t>(image.width());
    platform::Pixels pixels(width * static_cast<size_t>(image.height()));
    // QImage hands out its pixels by scan line, while the target is one run without gaps: with a
    // width of 2, row 2 starts at index 4.
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(pixels.data() + static_cast<size_t>(y) * width, image.constScanLine(y), width * sizeof(uint32_t));
    mark_ = std::make_shared<const platform::CapturedImage>(
        platform::CapturedImage{image.width(), image.height(), platform::CapturedPixels(std::move(pixels))});
    return mark_;
}

Size WeatherPanelView::relayout() {
    const auto scheme = platform::colorSchemeOf(platform_.appearance);
    const bool reduceTransparency = platform_.appearance && platform_.appearance->reduceTransparency();
    const TaskbarWeather& weather = popup_.weather();
    WeatherPanelValues values{weather.report(), weather.status(), weather.markLight(), weather.markDark(),
                              weather.legalPage(), nullptr};
    const auto& settings = store_.settings();
    const ThemeStyle style(settings.theme, scheme);
    if (const auto address = WeatherPanelRoot::markAddress(values, style)) {
        RemoteImage& mark = popup_.mark();
        // Until the mark is loaded, values.mark stays null and the layout shows text in its place;
        // the mark's change signal then brings another relayout.
        mark.load(*address);
        if (mark.phase() == RemoteImage::Phase::loaded) values.mark = markPicture(mark.bytes());
    }
    // The popup is dressed in the same style the layout is made with, so both follow a change of
    // theme together.
    dressPopup(*this, style);
    layout_ = WeatherPanelRoot::layout(values, style, reduceTransparency,
                                       settings.temperatureUnit, QtMeasure(), platform_.clock->localeIdentifier(),
                                       platform_.clock->timeZoneIdentifier());
    update();
    return layout_.size;
}

void WeatherPanelView::clickAt(Point p) {
    // The legal link is optional, so it is tested for presence before its rectangle is used.
    if (layout_.legalLink && layout_.legalLink->contains(p)) popup_.openLegalPage();
    else if (layout_.settingsLink.contains(p)) popup_.openSettings();
}

void WeatherPanelView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintRoundedPanel(painter, layout_.size, layout_.cornerRadius, layout_.background, layout_.content, true, &backdrop_);
}

void WeatherPanelView::mouseMoveEvent(QMouseEvent* event) {
    const Point p{event->position().x(), event->position().y()};
    const bool onLegal = layout_.legalLink && layout_.legalLink->contains(p);
    // An empty string takes the tooltip away again once the pointer leaves the legal link.
    setToolTip(onLegal ? QString::fromStdString(tamsel::tr("Weather data sources and legal information")) : QString());
    setCursor(onLegal || layout_.settingsLink.contains(p) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void WeatherPanelView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    clickAt({event->position().x(), event->position().y()});
}

}  // namespace tamsel
