#include "tests/surfaces/SurfaceCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

#include <QAbstractScrollArea>
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QWidget>

namespace tamsel::surfaces {

namespace {

std::string format(const char* pattern, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

std::string quoted(const QString& text) { return "\"" + text.toStdString() + "\""; }

// What a text shows of itself: its ink inside the painter's clip.
QRectF shown(const DrawnText& text) {
    if (!text.clip) return text.ink;
    return text.ink.intersected(text.clip->boundingRect());
}

bool elided(const DrawnText& text) { return text.text.endsWith(QChar(0x2026)); }

// A text drawn again a few pixels beside itself soon after is the shadow, glow or etched
// edge of the last of them, the one to read.
bool isShadow(const std::vector<DrawnText>& texts, size_t index) {
    const DrawnText& text = texts[index];
    for (size_t later = index + 1; later < texts.size() && later <= index + 9; ++later) {
        const DrawnText& next = texts[later];
        if (next.text == text.text && next.pixelSize == text.pixelSize && std::abs(next.ink.x() - text.ink.x()) <= 3 &&
            std::abs(next.ink.y() - text.ink.y()) <= 3)
            return true;
    }
    return false;
}

// The view that scrolls the widget's contents, when one of its ancestors (or itself) is a
// scroll area's viewport.
const QWidget* scrolledBy(const QWidget* widget) {
    for (const QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget())
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget()); area && area->viewport() == w)
            return w;
    return nullptr;
}

QRectF inWindow(const QWidget& widget) {
    return QRectF(QRect(widget.mapTo(widget.window(), QPoint(0, 0)), widget.size()));
}

// How far the painter's clip cuts into the text's glyphs, beyond the edge pixels antialiasing
// may lose; nothing where a scrolled view's edge cuts its contents, as it should.
std::optional<double> hiddenPart(const DrawnText& text) {
    if (!text.clip) return std::nullopt;
    constexpr double edge = 2;
    const QRectF inner = text.ink.adjusted(edge, edge, -edge, -edge);
    if (inner.isEmpty() || text.clip->contains(inner)) return std::nullopt;
    if (const QWidget* view = text.widget ? scrolledBy(text.widget) : nullptr)
        if (!inWindow(*view).contains(inner)) return std::nullopt;
    const QRectF visible = shown(text);
    return std::max({visible.left() - text.ink.left(), text.ink.right() - visible.right(), visible.top() - text.ink.top(),
                     text.ink.bottom() - visible.bottom(), edge});
}

// A letter on a tile painted just before it stands in for an application's icon, which bundles
// on this machine do not carry: it is a picture, not a text to read.
bool isIconLetter(const DrawnText& text, const Recording& drawn) {
    if (text.text.size() > 2 || text.text.isEmpty() || !text.text.front().isLetter()) return false;
    return std::any_of(drawn.fills.begin(), drawn.fills.end(), [&](const DrawnFill& fill) {
        return fill.order == text.order - 1 && fill.bounds.contains(text.ink) && fill.bounds.width() <= 64 &&
               std::abs(fill.bounds.width() - fill.bounds.height()) <= 2;
    });
}

// Where any text of the panel has ink: where it differs drawn with and without its texts,
// and a pixel around, as antialiasing spreads the glyphs.
std::vector<bool> inkMask(const DrawnPanel& panel) {
    const QImage& drawn = panel.drawn.image;
    const int width = drawn.width(), height = drawn.height();
    std::vector<bool> differs(static_cast<size_t>(width) * height, false);
    for (int y = 0; y < height; ++y) {
        const auto* with = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
        const auto* without = reinterpret_cast<const QRgb*>(panel.bare.constScanLine(y));
        for (int x = 0; x < width; ++x) differs[static_cast<size_t>(y) * width + x] = with[x] != without[x];
    }
    std::vector<bool> mask(differs.size(), false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (!differs[static_cast<size_t>(y) * width + x]) continue;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (x + dx >= 0 && x + dx < width && y + dy >= 0 && y + dy < height)
                        mask[static_cast<size_t>(y + dy) * width + x + dx] = true;
        }
    return mask;
}

// The worst contrast of the middle 80 % of the text's background pixels: the pixels of the
// picture under its ink box that no text covers.
std::optional<double> contrastOf(const DrawnText& text, const DrawnPanel& panel, const std::vector<bool>& ink,
                                 const QImage& picture) {
    const QImage& drawn = panel.drawn.image;
    const QRect box = shown(text).toAlignedRect().intersected(drawn.rect());
    std::vector<double> ratios;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            if (ink[static_cast<size_t>(y) * drawn.width() + x]) continue;
            const QPoint inPicture = QPoint(x, y) + panel.at;
            if (!picture.rect().contains(inPicture)) continue;
            const QColor below = QColor::fromRgb(picture.pixel(inPicture));
            ratios.push_back(contrastRatio(over(text.color, below), below));
        }
    if (ratios.size() < 3) return std::nullopt;
    std::sort(ratios.begin(), ratios.end());
    return ratios[ratios.size() / 10];
}

// Whether the text is on a control switched off: a disabled widget, or a disabled item of a menu.
bool switchedOff(const DrawnText& text) {
    if (!text.widget) return false;
    if (!text.widget->isEnabled()) return true;
    const auto* menu = qobject_cast<const QMenu*>(text.widget);
    const QAction* action = menu ? menu->actionAt(text.ink.center().toPoint()) : nullptr;
    return action && !action->isEnabled();
}

bool coveredByAbove(const DrawnText& text, const DrawnPanel& panel) {
    const QRect box = shown(text).toAlignedRect().translated(panel.at);
    return std::any_of(panel.above.begin(), panel.above.end(), [&](const QRect& frame) { return frame.intersects(box); });
}

// Whether a shape drawn over the icon and under the text holds the place where they meet: a
// badge's plate.
bool onPlate(const DrawnText& text, const DrawnIcon& icon, const QRectF& meeting, const Recording& drawn) {
    return std::any_of(drawn.fills.begin(), drawn.fills.end(), [&](const DrawnFill& fill) {
        return fill.order > icon.order && fill.order < text.order && fill.bounds.adjusted(-1, -1, 1, 1).contains(meeting);
    });
}

}  // namespace

double luminance(const QColor& color) {
    const auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const QColor rgb = color.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor over(const QColor& top, const QColor& below) {
    const double alpha = top.alphaF();
    const auto mix = [alpha](double t, double b) { return t * alpha + b * (1 - alpha); };
    return QColor::fromRgbF(static_cast<float>(mix(top.redF(), below.redF())),
                            static_cast<float>(mix(top.greenF(), below.greenF())),
                            static_cast<float>(mix(top.blueF(), below.blueF())));
}

double neededContrast(const DrawnText& text) {
    const bool large = text.pixelSize >= 18 || (text.bold && text.pixelSize >= 14);
    return large ? 3.0 : 4.5;
}

std::vector<Finding> textFindings(const DrawnPanel& panel, const QImage& picture) {
    std::vector<Finding> findings;
    const auto& texts = panel.drawn.texts;
    std::vector<size_t> checked;
    const std::vector<bool> ink = inkMask(panel);
    for (size_t i = 0; i < texts.size(); ++i) {
        const DrawnText& text = texts[i];
        if (shown(text).isEmpty() || isShadow(texts, i) || isIconLetter(text, panel.drawn)) continue;
        checked.push_back(i);
        if (!elided(text))
            if (const auto hidden = hiddenPart(text))
                findings.push_back({cutKind, quoted(text.text), format("(%.0f px of its glyphs hidden)", *hidden)});
        for (const DrawnIcon& icon : panel.drawn.icons) {
            const QRectF meeting = text.ink.adjusted(1, 1, -1, -1).intersected(icon.frame.adjusted(1, 1, -1, -1));
            if (meeting.width() < 2 || meeting.height() < 2 || onPlate(text, icon, meeting, panel.drawn)) continue;
            findings.push_back({overIconKind, quoted(text.text),
                                format("%.0f", meeting.width()) + " × " + format("%.0f px", meeting.height())});
        }
        // Text on a control switched off need not stand out: it is not there to be read.
        if (switchedOff(text)) continue;
        if (coveredByAbove(text, panel)) continue;
        if (const auto ratio = contrastOf(text, panel, ink, picture); ratio && *ratio < neededContrast(text))
            findings.push_back({contrastKind, quoted(text.text),
                                format("%.1f:1", *ratio) + format(" (needs %.1f:1)", neededContrast(text))});
    }
    for (size_t a = 0; a < checked.size(); ++a)
        for (size_t b = a + 1; b < checked.size(); ++b) {
            const DrawnText& first = texts[checked[a]];
            const DrawnText& second = texts[checked[b]];
            const QRectF meeting = shown(first).adjusted(1, 1, -1, -1).intersected(shown(second).adjusted(1, 1, -1, -1));
            if (meeting.width() < 2 || meeting.height() < 2) continue;
            findings.push_back({overlapKind, quoted(first.text) + " and " + quoted(second.text),
                                format("%.0f", meeting.width()) + " × " + format("%.0f px", meeting.height())});
        }
    return findings;
}

double titleRoom(const QImage& bare, const QRectF& ink, const QRect& bounds) {
    const QRect within = bounds.intersected(bare.rect());
    const int y = static_cast<int>(std::floor(ink.center().y()));
    const int left = static_cast<int>(std::floor(ink.left()));
    const int right = static_cast<int>(std::ceil(ink.right()));
    if (!within.contains(QPoint(left, y)) || !within.contains(QPoint(right - 1, y))) return 0;
    const QColor face = bare.pixelColor(static_cast<int>(ink.center().x()), y);
    const auto differs = [&](int x) {
        const QColor c = bare.pixelColor(x, y);
        constexpr int tolerance = 16;
        return std::abs(c.red() - face.red()) > tolerance || std::abs(c.green() - face.green()) > tolerance ||
               std::abs(c.blue() - face.blue()) > tolerance || std::abs(c.alpha() - face.alpha()) > tolerance;
    };
    int x = left - 1;
    while (x >= within.left() && !differs(x)) --x;
    const double before = ink.left() - (x + 1);
    x = right;
    while (x <= within.right() && !differs(x)) ++x;
    const double after = x - ink.right();
    return std::max(0.0, std::min(before, after));
}

std::vector<Finding> buttonFindings(const DrawnPanel& panel, const QWidget& window) {
    std::vector<Finding> findings;
    for (const DrawnText& text : panel.drawn.texts) {
        const auto* button = qobject_cast<const QPushButton*>(text.widget);
        if (!button || button->isFlat() || button->window() != &window) continue;
        // A button partly scrolled out of its view shows no frame to measure against.
        const QRectF visible = shown(text);
        if (visible.width() < text.ink.width() - 0.5 || visible.height() < text.ink.height() - 0.5) continue;
        const QRect bounds(button->mapTo(&window, QPoint(0, 0)), button->size());
        const double room = titleRoom(panel.bare, text.ink, bounds);
        if (room < buttonTitleRoom)
            findings.push_back({crampedKind, quoted(text.text),
                                format("%.0f px to its frame", room) + format(" (needs %.0f)", buttonTitleRoom)});
    }
    return findings;
}

std::vector<Finding> placementFindings(const std::string& panelName, const Placement& placement) {
    std::vector<Finding> findings;
    const QRectF& frame = placement.frame;
    // The anchor's display, else the one the panel covers most.
    const QRectF* display = nullptr;
    double most = 0;
    for (const QRectF& candidate : placement.displays) {
        if (placement.anchor) {
            if (candidate.contains(placement.anchor->center())) display = &candidate;
            continue;
        }
        const QRectF common = candidate.intersected(frame);
        if (common.width() * common.height() > most) {
            most = common.width() * common.height();
            display = &candidate;
        }
    }
    if (!display) {
        findings.push_back({outsideDisplayKind, panelName, "on no display"});
        return findings;
    }
    const double out = std::max({display->left() - frame.left(), frame.right() - display->right(),
                                 display->top() - frame.top(), frame.bottom() - display->bottom(), 0.0});
    if (out > 0.5) findings.push_back({outsideDisplayKind, panelName, format("%.0f pt out", out)});
    if (placement.anchor) {
        const QRectF& anchor = *placement.anchor;
        const double dx = std::max({anchor.left() - frame.right(), frame.left() - anchor.right(), 0.0});
        const double dy = std::max({anchor.top() - frame.bottom(), frame.top() - anchor.bottom(), 0.0});
        // A popup stands a few points off the part it opened from; a menu opens at the click.
        const double allowed = anchor.isEmpty() ? 4 : 12;
        const double gap = std::hypot(dx, dy);
        if (gap > allowed)
            findings.push_back({awayFromAnchorKind, panelName, format("%.0f pt", gap) + format(" (at most %.0f)", allowed)});
    }
    for (const QRectF& bar : placement.bars) {
        const QRectF common = bar.intersected(frame);
        if (common.width() < 1 || common.height() < 1 || bar.contains(frame)) continue;
        if (placement.anchor && placement.anchor->isEmpty() && bar.contains(placement.anchor->topLeft())) {
            // A menu opened at a click on the bar covers the bar on one side of the click, as the
            // system's menus do; one reaching across the click covers what was clicked.
            const QPointF click = placement.anchor->topLeft();
            const bool across = bar.width() >= bar.height()
                                    ? common.top() < click.y() - 0.5 && common.bottom() > click.y() + 0.5
                                    : common.left() < click.x() - 0.5 && common.right() > click.x() + 0.5;
            if (!across) continue;
        }
        findings.push_back({overBarKind, panelName, format("%.0f", common.width()) + " × " + format("%.0f pt", common.height())});
    }
    return findings;
}

std::vector<Finding> childFindings(const QWidget& window) {
    std::vector<Finding> findings;
    const QRectF bounds(window.rect());
    for (const QWidget* child : window.findChildren<QWidget*>()) {
        if (child->isWindow() || !child->isVisibleTo(&window) || scrolledBy(child->parentWidget())) continue;
        const QRectF frame = inWindow(*child);
        const double out = std::max({bounds.left() - frame.left(), frame.right() - bounds.right(),
                                     bounds.top() - frame.top(), frame.bottom() - bounds.bottom(), 0.0});
        if (out > 0.5) findings.push_back({childOutsideKind, widgetName(*child), format("%.0f px out", out)});
    }
    return findings;
}

std::string widgetName(const QWidget& widget) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(typeid(widget).name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : typeid(widget).name();
    if (name.rfind("tamsel::", 0) == 0) name.erase(0, 8);
    if (!widget.objectName().isEmpty()) name += " \"" + widget.objectName().toStdString() + "\"";
    return name;
}

}  // namespace tamsel::surfaces
