#include "app/taskbar/QtMeasure.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QGuiApplication>

namespace tamsel {

QFont QtMeasure::systemFont(const FontSpec& spec) {
    QFont font = QGuiApplication::font();
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(spec.size))));
    switch (spec.weight) {
    case FontSpec::Weight::regular: font.setWeight(QFont::Normal); break;
    case FontSpec::Weight::medium: font.setWeight(QFont::Medium); break;
    case FontSpec::Weight::semibold: font.setWeight(QFont::DemiBold); break;
    case FontSpec::Weight::bold: font.setWeight(QFont::Bold); break;
    }
    font.setItalic(spec.italic);
    return font;
}

Size QtMeasure::text(std::string_view text, const FontSpec& font) const {
    const QFontMetricsF metrics(systemFont(font));
    return {metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))), metrics.height()};
}

Size QtMeasure::symbol(std::string_view name, const FontSpec& font) const {
    const QRectF bounds = registry_.bounds(name, font);
    return {bounds.width(), bounds.height()};
}

}  // namespace tamsel
