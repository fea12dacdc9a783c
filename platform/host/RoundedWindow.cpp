#include "platform/host/RoundedWindow.h"

#include <cstdlib>
#include <memory>
#include <string>

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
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
    CornerKeeper(QWidget& window, double radius) : QObject(&window), window_(window), radius_(radius) {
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
            if (corners == Corners::masked || masked_) applyCorners(window_, radius_, corners);
            masked_ = corners == Corners::masked;
        } else if (event->type() == QEvent::Resize && masked_) {
            applyCorners(window_, radius_, Corners::masked);
        }
        return false;
    }

private:
    QWidget& window_;
    const double radius_;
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
    new CornerKeeper(window, radius);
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
