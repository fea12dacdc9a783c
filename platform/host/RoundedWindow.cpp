#include "platform/host/RoundedWindow.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

namespace tamsel::host::RoundedWindow {

namespace {

constexpr const char* keeperName = "tamselCornerKeeper";

template <typename Reply>
using XcbReply = std::unique_ptr<Reply, decltype(&std::free)>;

// Whether a compositing manager runs on the X screen of `window`: the owner of the screen's
// "_NET_WM_CM_S<n>" selection. None off X11 or when the server does not answer.
std::optional<bool> compositorRuns(const QWidget& window) {
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return std::nullopt;
    const XcbReply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, static_cast<xcb_window_t>(window.winId())), nullptr),
        &std::free);
    if (!tree) return std::nullopt;
    int screen = 0;
    for (auto roots = xcb_setup_roots_iterator(xcb_get_setup(connection)); roots.rem; xcb_screen_next(&roots), ++screen)
        if (roots.data->root == tree->root) break;
    const std::string name = "_NET_WM_CM_S" + std::to_string(screen);
    const XcbReply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(connection,
                              xcb_intern_atom(connection, 1, static_cast<uint16_t>(name.size()), name.c_str()), nullptr),
        &std::free);
    if (!atom) return std::nullopt;
    // A name no client ever made: no manager ever took the selection.
    if (atom->atom == XCB_ATOM_NONE) return false;
    const XcbReply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr), &std::free);
    if (!owner) return std::nullopt;
    return owner->owner != XCB_WINDOW_NONE;
}

QRegion shapeOf(const QWidget& window, double radius) {
    QPainterPath path;
    path.addRoundedRect(QRectF(window.rect()), radius, radius);
    return QRegion(path.toFillPolygon().toPolygon());
}

// Asks at each show, since a compositing manager may have started or stopped meanwhile.
class CornerKeeper final : public QObject {
public:
    // `apply` cuts the window, or takes its cut away.
    CornerKeeper(QWidget& window, std::function<void(Corners)> apply, bool followsPainting)
        : QObject(&window), window_(window), apply_(std::move(apply)), followsPainting_(followsPainting) {
        setObjectName(keeperName);
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &window_) return false;
        if (event->type() == QEvent::Show) {
            const QString platform = QGuiApplication::platformName();
            const Corners corners =
                cornersFor(platform.toStdString(), platform == "xcb" ? compositorRuns(window_) : std::nullopt);
            if (corners == Corners::masked || masked_) apply_(corners);
            masked_ = corners == Corners::masked;
        } else if (event->type() == QEvent::Resize && masked_) {
            // Its views take the new size after the window does: the shape they paint is read once
            // they have.
            if (followsPainting_)
                QTimer::singleShot(0, this, [this] {
                    if (masked_ && window_.isVisible()) apply_(Corners::masked);
                });
            else
                apply_(Corners::masked);
        }
        return false;
    }

private:
    QWidget& window_;
    const std::function<void(Corners)> apply_;
    const bool followsPainting_;
    bool masked_ = false;
};

}  // namespace

Corners cornersFor(std::string_view platformName, std::optional<bool> compositorRuns) {
    // Only an X server shows a window uncomposited. Not knowing there, the cut is the safe side:
    // it costs a smooth edge where clear corners would cost black ones.
    if (platformName == "xcb" && compositorRuns != true) return Corners::masked;
    return Corners::clear;
}

void keepCorners(QWidget& window, double radius) {
    if (window.findChild<QObject*>(keeperName, Qt::FindDirectChildrenOnly)) return;
    new CornerKeeper(window, [&window, radius](Corners corners) { applyCorners(window, radius, corners); }, false);
}

void keepPaintedShape(QWidget& window) {
    if (window.findChild<QObject*>(keeperName, Qt::FindDirectChildrenOnly)) return;
    new CornerKeeper(window, [&window](Corners corners) { applyPaintedShape(window, corners); }, true);
}

void applyPaintedShape(QWidget& window, Corners corners) {
    if (corners != Corners::masked) {
        window.clearMask();
        return;
    }
    // Read without the cut, which would leave out what it paints anew.
    window.clearMask();
    const QRegion shape = solidPixels(window.grab().toImage());
    // Painting nothing solid (not yet painted), it is shown whole rather than not at all.
    if (!shape.isEmpty() && shape != QRegion(window.rect())) window.setMask(shape);
}

QRegion solidPixels(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const double ratio = picture.devicePixelRatio() > 0 ? picture.devicePixelRatio() : 1;
    // One rectangle a run of solid pixels, row by row: already the bands a region is made of.
    std::vector<QRect> runs;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width();) {
            if (qAlpha(row[x]) < 128) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < image.width() && qAlpha(row[x]) >= 128) ++x;
            const auto scaled = [ratio](int at) { return static_cast<int>(std::lround(at / ratio)); };
            runs.emplace_back(QPoint(scaled(start), scaled(y)), QPoint(scaled(x) - 1, scaled(y + 1) - 1));
        }
    }
    QRegion solid;
    if (ratio == 1) {
        solid.setRects(runs.data(), static_cast<int>(runs.size()));
        return solid;
    }
    for (const QRect& run : runs)
        if (run.isValid()) solid += run;
    return solid;
}

void applyCorners(QWidget& window, double radius, Corners corners) {
    if (corners == Corners::masked)
        window.setMask(shapeOf(window, radius));
    else
        window.clearMask();
}

void paintGround(QPainter& painter, const QWidget* window, const QRectF& rect, double radius, const QColor& colour) {
    painter.save();
    if (const QRegion shape = window ? window->mask() : QRegion(); !shape.isEmpty()) {
        // Antialiased, the edge's pixels would be part clear, and show part black.
        painter.setClipRegion(shape, Qt::IntersectClip);
        painter.fillRect(rect, colour);
    } else {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawRoundedRect(rect, radius, radius);
    }
    painter.restore();
}

}  // namespace tamsel::host::RoundedWindow
