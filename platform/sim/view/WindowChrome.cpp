/*
 * Builds a window's soft shadow and hairline from the alpha of its picture, and keeps one such
 * chrome for each visible top-level window whose shadow is on. The application's events lead to a
 * scheduled look at the windows, which rebuilds the record of what is shown, reports the area to
 * repaint, and then adds, updates or removes the layers over windows that a modal window's chrome
 * falls on. Painting reads that record and changes nothing, so what it draws is as of the last
 * look. Chrome is kept in global coordinates and shifted to the painter's when drawn.
 */
#include "platform/sim/view/WindowChrome.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include "core/SurfacePalette.h"
#include "platform/Material.h"
#include "platform/WindowShadow.h"

namespace tamsel::sim {

namespace {

// At least half covered: a solid pixel, the window's own.
constexpr int shapeSolidAlpha = 128;

// Beyond three sigmas a Gaussian has all but faded, so a sigma of 8 needs 24 pixels of room.
int falloffOf(double sigma) { return static_cast<int>(std::ceil(3 * sigma)); }

// Whether the window shows light at its edge: the mean luminance of its outermost solid pixels.
// None when it shows no solid pixel.
std::optional<bool> lightAtEdge(const QImage& picture) {
    const int w = picture.width(), h = picture.height();
    const auto alphaAt = [&](int x, int y) {
        // Outside the picture counts as clear, so a window that fills its picture still has an
        // edge: its outermost rows and columns.
        if (x < 0 || y < 0 || x >= w || y >= h) return 0;
        return qAlpha(reinterpret_cast<const QRgb*>(picture.constScanLine(y))[x]);
    };
    double sum = 0;
    long count = 0;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const int a = qAlpha(row[x]);
            if (a < shapeSolidAlpha) continue;
            const auto solidAt = [&](int u, int v) { return alphaAt(u, v) >= shapeSolidAlpha; };
            // Solid on all four sides means an inner pixel, which says nothing about the edge. The
            // solid pixels that get past here have an alpha of at least 128, so the division below
            // cannot be by zero.
            if (solidAt(x - 1, y) && solidAt(x + 1, y) && solidAt(x, y - 1) && solidAt(x, y + 1)) continue;
            // Premultiplied: the colour is the channel over the alpha.
            const auto channel = [a](int c) { return std::min(255, c * 255 / a) / 255.0; };
            sum += SurfaceColors::luminance(Color::rgb(channel(qRed(row[x])), channel(qGreen(row[x])), channel(qBlue(row[x]))));
            ++count;
        }
    }
    if (count == 0) return std::nullopt;
    // Halfway between black and white as the eye sees it.
    return sum / static_cast<double>(count) > 0.18;
}

}  // namespace

// A window without the property yields an invalid variant, which converts to false: no chrome
// unless the window asks for it.
bool WindowChrome::hasShadow(const QWidget& window) {
    return window.isWindow() && window.property(platform::windowHasShadowProperty).toBool();
}

QMargins WindowChrome::reach() {
    // With sigma 8 and drop 9 the side is 24 + 1 = 25, which gives margins of 25 left and right,
    // 16 above and 34 below. The lower bound of 1 above keeps room for the hairline even if the
    // drop outgrew the blur.
    const int side = falloffOf(shadowSigma) + 1;
    return QMargins(side, std::max(side - shadowDrop, 1), side, side + shadowDrop);
}

QImage WindowChrome::chromeOf(const QImage& picture) {
    if (picture.isNull()) return {};
    // The rows are read as QRgb below, which needs 32-bit pixels.
    const QImage window = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const auto light = lightAtEdge(window);
    // A picture with no pixel at least half covered has no edge to take an appearance from and
    // gets a null chrome, which callers check for before drawing.
    if (!light) return {};
    const QMargins m = reach();
    const int w = window.width() + m.left() + m.right(), h = window.height() + m.top() + m.bottom();
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    const auto at = [w](int x, int y) { return static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x); };

    // The window's shape on the grown frame, a level of cover a pixel.
    platform::LevelPlane shape(n, 0);
    for (int y = 0; y < window.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(window.constScanLine(y));
        for (int x = 0; x < window.width(); ++x) shape[at(x + m.left(), y + m.top())] = static_cast<uint16_t>(qAlpha(row[x]));
    }
    // The shape dropped by `drop` and blurred.
    const auto shadow = [&](int drop, double sigma) {
        platform::LevelPlane plane(n, 0);
        // Row y takes the shape's row y - drop, so with a drop of 9 the first nine rows stay
        // clear. The rows pushed off the bottom are clear margin, as the margin there is larger
        // than the drop.
        for (int y = drop; y < h; ++y) std::copy_n(shape.begin() + static_cast<ptrdiff_t>(at(0, y - drop)), w,
                                                   plane.begin() + static_cast<ptrdiff_t>(at(0, y)));
        platform::blur(plane, w, h, sigma);
        return plane;
    };
    const platform::LevelPlane wide = shadow(shadowDrop, shadowSigma);
    const platform::LevelPlane contact = shadow(contactDrop, contactSigma);

    const double edgeOpacity = *light ? lightEdgeOpacity : darkEdgeOpacity;
    const double edgeLevel = *light ? 0 : 255;
    QImage chrome(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(chrome.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const size_t i = at(x, y);
            const double cover = shape[i] / 255.0;
            // The hairline: the pixels just beyond the shape, as much as the shape does not cover them.
            int nearest = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (x + dx >= 0 && y + dy >= 0 && x + dx < w && y + dy < h)
                        nearest = std::max<int>(nearest, shape[at(x + dx, y + dy)]);
            // Beside a straight opaque edge the nearest cover is 255 and the pixel's own is 0, so
            // the line has its full opacity, 0.26 around a light window. Two pixels out nearest is
            // 0 and there is no line; under an opaque pixel the difference is 0 as well.
            const double edge = std::max(0.0, nearest / 255.0 - cover) * edgeOpacity;
            // The shadows lie under the window but show only where it lets them.
            const double shade =
                (1 - (1 - wide[i] / 255.0 * shadowOpacity) * (1 - contact[i] / 255.0 * contactOpacity)) * (1 - cover);
            // The hairline lies over the shade: an edge of 0.3 over a shade of 0.4 gives 0.3 + 0.4
            // * 0.7 = 0.58.
            const double alpha = edge + shade * (1 - edge);
            const int a = static_cast<int>(std::lround(alpha * 255));
            // The format is premultiplied and the shade is black, so the hairline alone adds
            // colour. It cannot exceed the alpha, which is never below the edge's share.
            const int c = static_cast<int>(std::lround(edgeLevel * edge));
            row[x] = qRgba(c, c, c, a);
        }
    }
    return chrome;
}

QImage WindowChrome::pictureAt(const QImage& picture, const QRect& frame) {
    if (picture.size() == frame.size()) return picture;
    return picture.scaled(frame.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void WindowChrome::paintBelow(QPainter& painter, const QImage& picture, const QRect& frame) {
    const QImage chrome = chromeOf(pictureAt(picture, frame));
    if (chrome.isNull()) return;
    painter.drawImage(frame.marginsAdded(reach()).topLeft(), chrome);
}

QRect ShadowedWindows::Shown::drawn() const { return frame.marginsAdded(WindowChrome::reach()); }

// The layer over a window's views that draws the chrome falling over it; clicks go through it.
class ShadowedWindows::Cover final : public QWidget {
public:
    // As a child of the window the layer is deleted with it, which is why the owner holds it
    // through a QPointer.
    Cover(const ShadowedWindows& owner, QWidget& window) : QWidget(&window), owner_(owner) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }
    // What it drew last: each chrome with its frame, and where its window stood.
    std::vector<std::pair<qint64, QRect>> drawn;
    QRect under;

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        owner_.paintOver(painter, *parentWidget(), event->rect());
    }

private:
    const ShadowedWindows& owner_;
};

ShadowedWindows::ShadowedWindows() {
    qApp->installEventFilter(this);
    schedule();
}

ShadowedWindows::~ShadowedWindows() {
    if (qApp) qApp->removeEventFilter(this);
    // The windows may outlive this object, and their layers refer back to it when they paint, so
    // the layers go first. Deleting one that already went with its window is deleting null, which
    // does nothing.
    for (auto& [window, cover] : covers_) delete cover.data();
}

void ShadowedWindows::schedule() {
    if (scheduled_) return;
    scheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the look, so that a change which comes during it can schedule another.
        scheduled_ = false;
        update();
    });
}

bool ShadowedWindows::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::DynamicPropertyChange:
            // Moves and resizes of child widgets, the layers included, are not windows' and
            // schedule nothing. A property change counts because the shadow may be switched on or
            // off while the window is shown.
            if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) schedule();
            break;
        // A view added to a covered window goes over its cover, which goes back on top.
        case QEvent::ChildAdded:
            if (watched->isWidgetType() && covers_.count(static_cast<QWidget*>(watched))) schedule();
            break;
        default: break;
    }
    // The filter watches and never consumes: every event goes on to its receiver.
    return false;
}

namespace {

// A window's picture at its whole frame: where a window manager of this machine frames it, its
// title bar and borders stand as the window's fill around its content.
QImage framedPicture(QWidget& window, const QRect& frame) {
    const QRect content = window.geometry();
    QImage picture = WindowChrome::pictureAt(window.grab().toImage(), content);
    if (frame == content) return picture;
    QImage framed(frame.size(), QImage::Format_ARGB32_Premultiplied);
    framed.fill(window.palette().color(QPalette::Window).rgb());
    QPainter painter(&framed);
    // Source replaces the fill with the content's own pixels, alpha included. Blending would let
    // the fill show through the content's translucent pixels and make them solid in the shape.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(content.topLeft() - frame.topLeft(), picture);
    return framed;
}

}  // namespace

void ShadowedWindows::update() {
    std::map<const QWidget*, Shown> next;
    QRegion dirty;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || !WindowChrome::hasShadow(*window)) continue;
        const QRect frame = window->frameGeometry();
        Shown entry;
        // The map is keyed by address, which a new window may reuse after an old one is destroyed.
        // The QPointer in the entry is null by then, so comparing it with the window tells the two
        // apart.
        const auto was = shown_.find(window);
        // Moved only: the same chrome elsewhere. Its picture is taken again for a new size.
        if (was != shown_.end() && was->second.window == window && was->second.frame.size() == frame.size()) {
            entry = was->second;
        } else {
            entry.window = window;
            // Grabbing renders child widgets too; with this set, a layer on the window paints
            // nothing, and another window's shadow stays out of the shape.
            grabbing_ = true;
            entry.chrome = WindowChrome::chromeOf(framedPicture(*window, frame));
            grabbing_ = false;
            entry.frame = QRect();
            // A resized window keeps its place in the order of shows. One that was hidden at an
            // earlier look has left the record, so it gets a new number when it returns.
            entry.since = was != shown_.end() && was->second.window == window ? was->second.since : ++shows_;
        }
        if (entry.frame != frame) {
            // A moved window dirties both its old and its new place. A new picture starts with a
            // null frame and adds the new place here; the old one is added by the loop below.
            if (!entry.frame.isNull()) dirty += entry.drawn();
            entry.frame = frame;
            dirty += entry.drawn();
        }
        next.emplace(window, std::move(entry));
    }
    for (const auto& [window, entry] : shown_) {
        const auto now = next.find(window);
        // The cache key differs once the chrome was made anew, as after a resize, so the area it
        // had before is repainted, like that of a window that is gone.
        if (now == next.end() || now->second.chrome.cacheKey() != entry.chrome.cacheKey()) dirty += entry.drawn();
    }
    shown_ = std::move(next);
    // Called after the record is replaced, so a listener that paints or asks for the region at
    // once gets the new state.
    if (!dirty.isEmpty() && changed) changed(dirty);
    cover();
}

// Of two modal windows the later show wins: number 5 falls over number 3, not the reverse. The
// null checks cover a window destroyed since the last look, whose entry is still in the record.
bool ShadowedWindows::over(const Shown& upper, const Shown& lower) {
    if (!upper.window || !lower.window || upper.chrome.isNull() || !upper.window->isModal()) return false;
    return !lower.window->isModal() || lower.since < upper.since;
}

void ShadowedWindows::cover() {
    for (auto it = covers_.begin(); it != covers_.end();) {
        // Drops the layers whose window is no longer shown, and the entries whose layer was
        // deleted with its window. Past this loop each entry left holds a live layer.
        if (it->second && shown_.count(it->first)) {
            ++it;
            continue;
        }
        delete it->second.data();
        it = covers_.erase(it);
    }
    for (const auto& [window, lower] : shown_) {
        std::vector<std::pair<qint64, QRect>> drawn;
        for (const auto& [other, upper] : shown_)
            if (other != window && over(upper, lower) && upper.drawn().intersects(lower.frame))
                drawn.emplace_back(upper.chrome.cacheKey(), upper.drawn());
        const auto found = covers_.find(window);
        if (drawn.empty()) {
            if (found != covers_.end()) {
                delete found->second.data();
                covers_.erase(found);
            }
            continue;
        }
        Cover* cover = found != covers_.end() ? found->second.data() : nullptr;
        if (!cover) {
            cover = new Cover(*this, *lower.window);
            covers_[window] = cover;
        }
        cover->setGeometry(lower.window->rect());
        cover->raise();
        cover->show();
        const QRect under = lower.window->geometry();
        // Repaints when a chrome, its place or the window's own place differs. The window's place
        // matters because a still shadow falls elsewhere on a window that moved.
        if (cover->drawn != drawn || cover->under != under) {
            cover->drawn = std::move(drawn);
            cover->under = under;
            cover->update();
        }
    }
}

void ShadowedWindows::paintOver(QPainter& painter, const QWidget& window, const QRect& area) const {
    const auto lower = shown_.find(&window);
    if (grabbing_ || lower == shown_.end()) return;
    const QPoint origin = window.geometry().topLeft();
    for (const auto& [other, upper] : shown_) {
        // From global to the window's coordinates: chrome at (300, 200) over a window at (250,
        // 150) is drawn at (50, 50).
        const QRect drawn = upper.drawn().translated(-origin);
        if (other != &window && over(upper, lower->second) && drawn.intersects(area))
            painter.drawImage(drawn.topLeft(), upper.chrome);
    }
}

void ShadowedWindows::paint(QPainter& painter, QPoint origin, const QRect& area) const {
    for (const auto& [window, entry] : shown_) {
        const QRect drawn = entry.drawn();
        // The area is tested in global coordinates; the origin is taken off for drawing alone.
        if (!entry.chrome.isNull() && drawn.intersects(area)) painter.drawImage(drawn.topLeft() - origin, entry.chrome);
    }
}

QRegion ShadowedWindows::region() const {
    QRegion all;
    for (const auto& [window, entry] : shown_)
        if (!entry.chrome.isNull()) all += entry.drawn();
    return all;
}

}  // namespace tamsel::sim
