/*
 * Measures text with Qt's font metrics and symbols through the registry, and caches the text
 * sizes. A text is first reduced to its digit shape if the font asks for it, then the cache is
 * checked for staleness, then searched by font and by text. The cache members are mutable and
 * unguarded, so a const `text` call still changes shared state.
 */
#include "app/taskbar/QtMeasure.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QGuiApplication>

namespace tamsel {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

QFont QtMeasure::systemFont(const FontSpec& spec) {
    QFont font = QGuiApplication::font();
    // Qt needs a pixel size above zero; 12.5 rounds to 13.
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
    // With digits of one width, every digit measures as a zero does: a ticking clock keeps
    // one size per shape of its text instead of adding a cache entry every minute.
    if (font.monospacedDigits && std::any_of(text.begin(), text.end(), isDigit)) {
        // "12:45" becomes "00:00". From here `text` points into `digitShape_`, which must stay
        // unchanged until the size is stored.
        digitShape_.assign(text);
        std::replace_if(digitShape_.begin(), digitShape_.end(), isDigit, '0');
        text = digitShape_;
    }
    // Checked before the search, since clearing later would invalidate `sizes`. Both a full cache
    // and a changed application font drop the sizes of all fonts.
    if (const QFont application = QGuiApplication::font(); textCount_ >= textCacheLimit || application != measuredIn_) {
        texts_.clear();
        textCount_ = 0;
        measuredIn_ = application;
    }
    auto sizes = std::find_if(texts_.begin(), texts_.end(), [&](const auto& entry) { return entry.first == font; });
    if (sizes == texts_.end()) sizes = texts_.insert(texts_.end(), {font, {}});
    if (const auto found = sizes->second.find(text); found != sizes->second.end()) return found->second;

    const QFontMetricsF metrics(systemFont(font));
    const Size size{metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))),
                    metrics.height()};
    // The key is copied into a string of its own, as `text` may point at the caller's buffer or at
    // `digitShape_`.
    sizes->second.emplace(std::string(text), size);
    ++textCount_;
    return size;
}

Size QtMeasure::symbol(std::string_view name, const FontSpec& font) const {
    const QRectF bounds = registry_.bounds(name, font);
    return {bounds.width(), bounds.height()};
}

}  // namespace tamsel
