#include "platform/sim/view/ScreenPainter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QTextLayout>

#include "core/AppTile.h"

namespace tamsel::sim {

namespace {

QRectF toQt(const Rect& r) { return QRectF(r.minX(), r.minY(), r.width(), r.height()); }

QColor tileColor(const std::string& key) { return QColor::fromHsv(AppTile::hue(key), AppTile::saturation, AppTile::value); }

// The desktop's gradient over the display's `bounds`, filled where `area` reaches, which the
// painter clips to. Each rectangle of the area is filled on its own: the rows of one are the
// spans the clip leaves of the whole, which start where they do in the whole (the gradient
// depends on where its spans start), and the rows the area misses cost nothing.
QBrush desktopBrush(const QRectF& bounds) {
    QLinearGradient sky(bounds.topLeft(), bounds.bottomRight());
    sky.setColorAt(0, QColor(42, 74, 140));
    sky.setColorAt(0.55, QColor(112, 86, 170));
    sky.setColorAt(1, QColor(226, 130, 110));
    return QBrush(sky);
}

void paintDesktop(QPainter& p, const QRectF& bounds, const QRegion& area) {
    const QBrush brush = desktopBrush(bounds);
    for (const QRect& r : area) p.fillRect(QRectF(r), brush);
}

// The part of a window that paints every pixel opaque: its frame less the rounded corners
// and the antialiased edge.
constexpr int cornerRadius = 10;
// The farthest a window's shadow falls below it.
constexpr double shadowDrop = std::max(ScreenScene::activeShadowDrop, ScreenScene::inactiveShadowDrop);

// The pixels of `outer` less its corners, where a rounded corner of `corner` pixels leaves
// whole the pixels `step` in on both sides: the union of a tall band, a wide one and the
// rectangle `step` in, made straight as its five bands of rows (no region is united).
QRegion roundedCore(const QRect& outer, int corner, int step) {
    const int l = outer.left(), t = outer.top(), r = outer.right(), b = outer.bottom();
    const QRect bands[] = {QRect(QPoint(l + corner, t), QPoint(r - corner, t + step - 1)),
                           QRect(QPoint(l + step, t + step), QPoint(r - step, t + corner - 1)),
                           QRect(QPoint(l, t + corner), QPoint(r, b - corner)),
                           QRect(QPoint(l + step, b - corner + 1), QPoint(r - step, b - step)),
                           QRect(QPoint(l + corner, b - step + 1), QPoint(r - corner, b))};
    QRegion core;
    core.setRects(bands, 5);
    return core;
}

QRegion opaqueCore(const Rect& frame) {
    const int left = static_cast<int>(std::ceil(frame.minX())) + 1;
    const int top = static_cast<int>(std::ceil(frame.minY())) + 1;
    const int right = static_cast<int>(std::floor(frame.maxX())) - 1;
    const int bottom = static_cast<int>(std::floor(frame.maxY())) - 1;
    constexpr int corner = 10;
    if (right - left <= 2 * corner || bottom - top <= 2 * corner) return {};
    // A rounded corner of radius 10 covers every pixel from 4 points in on both sides.
    constexpr int step = 4;
    return roundedCore(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), corner, step);
}

// A window on whole pixels, wide and tall enough for full corners and a whole title bar: its
// outline crosses pixels only in the corner squares, so everywhere else its shapes are plain
// rectangles of whole pixels.
bool onWholePixels(const Rect& frame) {
    const auto whole = [](double v) { return v == std::floor(v); };
    return whole(frame.minX()) && whole(frame.minY()) && whole(frame.width()) && whole(frame.height()) &&
           frame.width() >= 2 * cornerRadius && frame.height() >= ScreenScene::titleBarHeight + cornerRadius;
}

QRect pixelRect(const Rect& r) {
    return QRect(static_cast<int>(r.minX()), static_cast<int>(r.minY()), static_cast<int>(r.width()),
                 static_cast<int>(r.height()));
}

// The squares at the corners of a rectangle on whole pixels where the rounding cuts pixels.
QRegion cornerSquares(const QRect& r) {
    constexpr int c = cornerRadius;
    if (r.width() <= 2 * c || r.height() <= 2 * c)
        return QRegion(r.left(), r.top(), c, c) + QRegion(r.right() - c + 1, r.top(), c, c) +
               QRegion(r.left(), r.bottom() - c + 1, c, c) + QRegion(r.right() - c + 1, r.bottom() - c + 1, c, c);
    // Squares apart from each other make two bands of two, set straight rather than united.
    const QRect squares[] = {QRect(r.left(), r.top(), c, c), QRect(r.right() - c + 1, r.top(), c, c),
                             QRect(r.left(), r.bottom() - c + 1, c, c), QRect(r.right() - c + 1, r.bottom() - c + 1, c, c)};
    QRegion region;
    region.setRects(squares, 4);
    return region;
}

// Every pixel a window on whole pixels covers opaque: the frame less what the rounding cuts.
QRegion wholeCore(const QRect& frame) {
    constexpr int c = cornerRadius, step = 4;
    if (frame.width() > 2 * c && frame.height() > 2 * c) return roundedCore(frame, c, step);
    // The frame less its corner squares is a wide band and a tall one.
    return QRegion(frame.adjusted(c, 0, -c, 0)) + QRegion(frame.adjusted(0, c, 0, -c)) +
           QRegion(frame.adjusted(step, step, -step, -step));
}

// A window on whole pixels wide and tall enough that nothing it draws but its title reaches
// its corner squares or leaves its frame: the lights and the lines of content keep clear of
// the corners, the line under the bar clear of the bottom ones.
bool keepsBody(const QRect& frame) { return frame.width() >= 80 && frame.height() >= 40; }

// What a window leaves to show behind it for the windows further back.
QRegion coverOf(const Rect& frame) { return onWholePixels(frame) ? wholeCore(pixelRect(frame)) : opaqueCore(frame); }

// The window's rounded shape down to `bottom`: the two top corners, the sides straight below.
QPainterPath titleBarShape(const QRectF& frame, double bottom) {
    const double radius = std::min({10.0, frame.width() / 2, frame.height() / 2});
    bottom = std::max(frame.top() + radius, std::min(bottom, frame.bottom() - radius));
    QPainterPath path;
    path.moveTo(frame.left(), bottom);
    path.lineTo(frame.left(), frame.top() + radius);
    path.arcTo(QRectF(frame.left(), frame.top(), 2 * radius, 2 * radius), 180, -90);
    path.lineTo(frame.right() - radius, frame.top());
    path.arcTo(QRectF(frame.right() - 2 * radius, frame.top(), 2 * radius, 2 * radius), 90, -90);
    path.lineTo(frame.right(), bottom);
    path.closeSubpath();
    return path;
}

// The shadow lies under the whole window but shows only around it: the screen clips it to
// leave out the window's opaque core, which the window covers whole anyway, and saves blending
// it into every pixel of the window.
void paintShadow(QPainter& p, const SceneWindow& w) {
    QPainterPath shape;
    shape.addRoundedRect(toQt(w.frame), 10, 10);
    p.setPen(Qt::NoPen);
    const double drop = w.active ? ScreenScene::activeShadowDrop : ScreenScene::inactiveShadowDrop;
    p.setBrush(QColor(0, 0, 0, w.active ? 70 : 40));
    p.drawPath(shape.translated(0, drop));
}

// The lines and dots over a window's body and title bar: the bar's bottom line, the lines of
// content, the lights and the title. With `visible`, the parts that do not reach it are left
// out: a window that shows only a strip between others costs no title to shape and no lights to
// draw.
// The title, centred in the bar right of the lights: drawn last of all a window draws.
void paintTitle(QPainter& p, const SceneWindow& w, const QRectF& titleRect, TitleCache* titles) {
    QFont font = p.font();
    font.setPixelSize(13);
    font.setBold(true);
    p.setFont(font);
    if (w.dark)
        p.setPen(w.active ? QColor(223, 223, 223) : QColor(128, 128, 128));
    else
        p.setPen(w.active ? QColor(40, 40, 40) : QColor(150, 150, 150));
    if (titles) {
        titles->draw(p, titleRect, w.title);
        return;
    }
    p.drawText(titleRect, Qt::AlignCenter,
               p.fontMetrics().elidedText(QString::fromStdString(w.title), Qt::ElideRight,
                                          static_cast<int>(titleRect.width())));
}

// How far the title keeps from the window's left edge, right of the lights, and from its right edge.
constexpr int titleLeft = 76, titleRight = 12;

QRectF titleRectOf(const QRectF& frame) {
    return QRectF(frame.left(), frame.top(), frame.width(), ScreenScene::titleBarHeight)
        .adjusted(titleLeft, 0, -titleRight, 0);
}

void paintDetails(QPainter& p, const SceneWindow& w, const QRegion* visible, TitleCache* titles, bool withTitle = true) {
    const auto shows = [visible](const QRectF& r) { return !visible || visible->intersects(r.toAlignedRect()); };
    const QRectF frame = toQt(w.frame);
    const QRectF bar(frame.left(), frame.top(), frame.width(), ScreenScene::titleBarHeight);
    // A 1-point line centred on the bar's bottom edge.
    if (shows(bar) && bar.bottom() < frame.bottom())
        p.fillRect(QRectF(bar.left(), bar.bottom() - 0.5, bar.width(), 1), QColor(0, 0, 0, w.dark ? 110 : 30));
    // A few lines of content, so windows stacked on each other stay apart; a window too narrow
    // to hold them shows none.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 14));
    for (int i = 0; i < 6 && frame.width() > 48; ++i) {
        const double y = bar.bottom() + 24 + i * 26;
        if (y + 10 > frame.bottom()) break;
        const QRectF line(frame.left() + 24, y, (frame.width() - 48) * (i % 3 == 2 ? 0.6 : 0.9), 10);
        if (shows(line)) p.drawRoundedRect(line, 4, 4);
    }
    if (!shows(bar)) return;

    // A window that shows only a corner of its bar draws no lights.
    const QColor lights[] = {{255, 95, 87}, {254, 188, 46}, {40, 200, 64}};
    for (int i = 0; i < 3; ++i) {
        const QPointF centre(frame.left() + 16 + i * 20, bar.center().y());
        if (!shows(QRectF(centre.x() - 7, centre.y() - 7, 14, 14))) continue;
        p.setPen(Qt::NoPen);
        p.setBrush(w.active ? lights[i] : QColor(205, 205, 205));
        p.drawEllipse(centre, 6, 6);
    }
    const QRectF titleRect = titleRectOf(frame);
    if (withTitle && shows(titleRect)) paintTitle(p, w, titleRect, titles);
}

// The window above its shadow, every part of it clipped by the painter. With `visible`, see
// paintDetails.
void paintWindow(QPainter& p, const SceneWindow& w, const QRegion* visible = nullptr, TitleCache* titles = nullptr,
                 bool withTitle = true) {
    const QRectF frame = toQt(w.frame);
    QPainterPath shape;
    shape.addRoundedRect(frame, 10, 10);
    p.setPen(Qt::NoPen);
    p.setBrush(w.dark ? QColor(30, 30, 30) : QColor(250, 250, 250));
    p.drawPath(shape);

    // The title bar is the window's shape down to the bar's bottom edge, drawn as its own path:
    // clipping to the rounded shape costs more than the whole window.
    const QRectF bar(frame.left(), frame.top(), frame.width(), ScreenScene::titleBarHeight);
    if (!visible || visible->intersects(bar.toAlignedRect())) {
        if (w.dark)
            p.setBrush(w.active ? QColor(56, 56, 56) : QColor(44, 44, 44));
        else
            p.setBrush(w.active ? QColor(232, 232, 232) : QColor(244, 244, 244));
        p.drawPath(titleBarShape(frame, bar.bottom()));
    }
    paintDetails(p, w, visible, titles, withTitle);
}

// Fills `shape` where it crosses the corner squares of `r` that reach `clip`, which the painter
// clips to and which lies within those squares.
void fillCorners(QPainter& p, const QPainterPath& shape, const QRect& r, const QRegion& clip) {
    constexpr int c = cornerRadius;
    const std::pair<QRect, Qt::Corner> corners[] = {
        {QRect(r.left(), r.top(), c, c), Qt::TopLeftCorner},
        {QRect(r.right() - c + 1, r.top(), c, c), Qt::TopRightCorner},
        {QRect(r.left(), r.bottom() - c + 1, c, c), Qt::BottomLeftCorner},
        {QRect(r.right() - c + 1, r.bottom() - c + 1, c, c), Qt::BottomRightCorner}};
    for (const auto& [square, corner] : corners) {
        if (!clip.intersects(square)) continue;
        if (const auto piece = cornerPiece(shape, square, corner)) {
            p.drawPath(*piece);
            continue;
        }
        p.save();
        p.setClipRect(square, Qt::IntersectClip);
        p.drawPath(shape);
        p.restore();
    }
}

// The same with the kept pieces of `bodies` in `colour`, of a window's outline or, with `bar`,
// of its title bar's: each is the piece filled alone on a clear square, which a copy blends
// over what lies behind as the fill does. False, with nothing drawn, when no piece is kept.
bool blendCorners(QPainter& p, WindowBodies& bodies, bool bar, const QColor& colour, const QRect& r,
                  const QRegion& clip) {
    constexpr int c = cornerRadius;
    const std::pair<QPoint, Qt::Corner> corners[] = {{QPoint(r.left(), r.top()), Qt::TopLeftCorner},
                                                     {QPoint(r.right() - c + 1, r.top()), Qt::TopRightCorner},
                                                     {QPoint(r.left(), r.bottom() - c + 1), Qt::BottomLeftCorner},
                                                     {QPoint(r.right() - c + 1, r.bottom() - c + 1), Qt::BottomRightCorner}};
    for (const auto& [at, corner] : corners)
        if (clip.intersects(QRect(at, QSize(c, c))) && !bodies.corner(bar, colour, corner)) return false;
    for (const auto& [at, corner] : corners)
        if (clip.intersects(QRect(at, QSize(c, c)))) p.drawImage(at, *bodies.corner(bar, colour, corner));
    return true;
}

// A window on whole pixels with its shadow, where `visible` says, in the same pixels as
// paintShadow and paintWindow give. Whole pixels of the shadow, the body and the title bar are
// filled as plain rectangles and only the corner squares go through the rounded outlines: a
// window that shows a strip between others does not rasterize its whole outline, and the
// shadow, which is translucent, is never filled in bands tall enough for Qt to hand them to its
// thread pool.
void paintWholeWindow(QPainter& p, const SceneWindow& w, const QRegion& visible, TitleCache* titles,
                      WindowBodies* bodies = nullptr, bool withTitle = true) {
    const QRect frame = pixelRect(w.frame);
    const QRectF frameF = toQt(w.frame);
    // The rounded outline, made only for a repaint that reaches a corner.
    std::optional<QPainterPath> outline;
    const auto shape = [&]() -> const QPainterPath& {
        if (!outline) {
            outline.emplace();
            outline->addRoundedRect(frameF, 10, 10);
        }
        return *outline;
    };
    p.setPen(Qt::NoPen);

    const bool bodyKept = bodies && keepsBody(frame) && p.deviceTransform().type() == QTransform::TxNone;

    // The shadow shows only outside the window's opaque pixels: below it and at its corners.
    const int drop = static_cast<int>(w.active ? ScreenScene::activeShadowDrop : ScreenScene::inactiveShadowDrop);
    const QRect shadowRect = frame.translated(0, drop);
    const QRegion core = wholeCore(frame);
    const QRegion shadow = (visible - core) & shadowRect;
    const QRegion shadowCorners = shadow & cornerSquares(shadowRect);
    const QColor shade(0, 0, 0, w.active ? 70 : 40);
    p.setClipRegion(visible);
    for (const QRect& r : shadow - shadowCorners) p.fillRect(r, shade);
    if (!shadowCorners.isEmpty()) {
        p.setClipRegion(shadowCorners);
        p.setBrush(shade);
        if (!bodyKept || !blendCorners(p, *bodies, false, shade, shadowRect, shadowCorners))
            fillCorners(p, shape().translated(0, drop), shadowRect, shadowCorners);
        // A kept look sets the clip it copies through itself.
        if (!bodyKept) p.setClipRegion(visible);
    }

    // The body, and the title bar over its top; the body under the bar's whole pixels is
    // covered by the bar anyway.
    const QRect bar(frame.left(), frame.top(), frame.width(), static_cast<int>(ScreenScene::titleBarHeight));
    const QRegion corners = cornerSquares(frame);
    const QRegion shown = visible & frame;
    QRegion shownCorners = shown & corners;
    const QColor barColour = w.active ? QColor(232, 232, 232) : QColor(244, 244, 244);
    // A kept body holds all a window draws but its title, opaque wherever the window is: copied
    // there, it stands for the fills and the details over them, and leaves to the corners only
    // the pixels their rounding blends with what lies behind.
    const WindowBodies::Body* body = bodyKept ? &bodies->body(w, frame.size()) : nullptr;
    if (body) {
        shownCorners -= core;
        // Large plain stretches of the body are filled, the rest copied: a fill moves half the
        // memory a copy does, but a few small rectangles cost less as one. Clipped to a
        // rectangle, an opaque image is copied row by row on this thread; clipped to a region,
        // it would be blended span by span, a tall one in Qt's thread pool.
        QRegion copied = shown - shownCorners;
        QRegion filled;
        for (const QRect& r : copied - body->detail.translated(frame.topLeft()))
            if (r.width() * r.height() >= 16384) filled += r;
        copied -= filled;
        for (const QRect& r : filled) {
            p.setClipRect(r);
            p.fillRect(r, QColor(250, 250, 250));
        }
        for (const QRect& r : copied) {
            p.setClipRect(r);
            p.drawImage(r.topLeft(), body->image, r.translated(-frame.topLeft()));
        }
    } else {
        for (const QRect& r : shown - corners - bar) p.fillRect(r, QColor(250, 250, 250));
        for (const QRect& r : (shown & bar) - corners) p.fillRect(r, barColour);
    }
    if (!shownCorners.isEmpty()) {
        p.setClipRegion(shownCorners);
        p.setBrush(QColor(250, 250, 250));
        if (!body || !blendCorners(p, *bodies, false, QColor(250, 250, 250), frame, shownCorners))
            fillCorners(p, shape(), frame, shownCorners);
        if (shownCorners.intersects(bar)) {
            p.setBrush(barColour);
            const QRegion barCorners = shownCorners & bar;
            if (!body || !blendCorners(p, *bodies, true, barColour, frame, barCorners))
                fillCorners(p, titleBarShape(frameF, bar.bottom() + 1), frame, barCorners);
        }
    }
    if (!body) {
        p.setClipRegion(visible);
        paintDetails(p, w, &visible, titles, withTitle);
        return;
    }
    const QRectF titleRect = titleRectOf(toQt(w.frame));
    if (withTitle && visible.intersects(titleRect.toAlignedRect())) {
        p.setClipRegion(visible);
        paintTitle(p, w, titleRect, titles);
    }
}

// The pixels a one-point outline of `rect`, rounded by at most `radius`, can touch: a band a
// couple of pixels wide on each side of its edge.
QRegion outlineReach(const QRectF& rect, double radius) {
    const auto inside = [](const QRectF& r) {
        return QRect(QPoint(static_cast<int>(std::ceil(r.left())), static_cast<int>(std::ceil(r.top()))),
                     QPoint(static_cast<int>(std::floor(r.right())) - 1, static_cast<int>(std::floor(r.bottom())) - 1));
    };
    constexpr double margin = 2;
    const QRegion interior = QRegion(inside(rect.adjusted(margin + radius, margin, -margin - radius, -margin))) +
                             QRegion(inside(rect.adjusted(margin, margin + radius, -margin, -margin - radius)));
    return QRegion(rect.adjusted(-margin, -margin, margin, margin).toAlignedRect()) - interior;
}

// The Dock; only the tiles that reach `clip` are drawn. Qt clips every span of an outline to a
// complex clip one by one, so the plate's outline is clipped to where it runs, and the Dock to
// its own band.
void paintDock(QPainter& p, const ScreenScene& s, const QRegion& clip) {
    const QRectF band = toQt(*s.dock);
    const QRegion dockClip = clip & band.toAlignedRect().adjusted(-1, -1, 1, 1);
    const bool horizontal = band.width() > band.height();
    const double icon = std::min(band.width(), band.height()) - 22;
    const double step = icon + 8;
    const double length = std::max<double>(1, static_cast<double>(s.dockApps.size())) * step + 12;
    QRectF plate = horizontal ? QRectF(band.center().x() - length / 2, band.top() + 4, length, band.height() - 8)
                              : QRectF(band.left() + 4, band.center().y() - length / 2, band.width() - 8, length);
    constexpr double plateRadius = 16;
    p.setClipRegion(dockClip);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawRoundedRect(plate, plateRadius, plateRadius);
    if (const QRegion outline = dockClip & outlineReach(plate, plateRadius); !outline.isEmpty()) {
        p.setClipRegion(outline);
        p.setPen(QColor(255, 255, 255, 90));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(plate, plateRadius, plateRadius);
        p.setClipRegion(dockClip);
    }
    QFont font = p.font();
    font.setPixelSize(static_cast<int>(icon * 0.5));
    font.setBold(true);
    p.setFont(font);
    for (size_t i = 0; i < s.dockApps.size(); ++i) {
        const double offset = 10 + static_cast<double>(i) * step;
        const QRectF r = horizontal ? QRectF(plate.left() + offset, plate.center().y() - icon / 2, icon, icon)
                                    : QRectF(plate.center().x() - icon / 2, plate.top() + offset, icon, icon);
        if (!clip.intersects(r.toAlignedRect().adjusted(-2, -2, 2, 2))) continue;
        p.setPen(Qt::NoPen);
        p.setBrush(tileColor(s.dockApps[i].tileKey));
        p.drawRoundedRect(r, icon * 0.22, icon * 0.22);
        p.setPen(Qt::white);
        p.drawText(r, Qt::AlignCenter, QString::fromStdString(AppTile::letter(s.dockApps[i].name)));
    }
    p.setClipRegion(clip);
}

// A status item: its symbol stands in as a rounded frame with its lower third filled, followed
// by the title.
void paintStatusItem(QPainter& p, const SceneStatusItem& item) {
    const QRectF r = toQt(item.frame).adjusted(6, 0, -6, 0);
    double x = r.left();
    p.save();
    if (item.hasImage) {
        const QRectF glyph(x, r.center().y() - 6, 16, 12);
        p.setPen(QPen(QColor(30, 30, 30), 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(glyph, 2.5, 2.5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 30, 30));
        p.drawRoundedRect(QRectF(glyph.left() + 2, glyph.bottom() - 5, glyph.width() - 4, 3), 1, 1);
        x += 20;
    }
    if (!item.title.empty()) {
        QFont font = p.font();
        font.setBold(false);
        font.setPixelSize(static_cast<int>(std::lround(item.fontSize)));
        p.setFont(font);
        p.setPen(QColor(30, 30, 30));
        p.drawText(QRectF(x, r.top(), r.right() - x + 6, r.height()), Qt::AlignVCenter | Qt::AlignLeft,
                   QString::fromStdString(item.title));
    }
    p.restore();
}

// The menu bar's text: sized to the bar, within limits.
int menuFontSize(const QRectF& bar) { return static_cast<int>(std::clamp(bar.height() * 0.5, 11.0, 15.0)); }
// Where the name of the application in front starts in the menu bar.
constexpr double menuTitleInset = 40;

// The menu bar's translucent fill and its Apple menu, which stands in as a filled circle.
QPointF appleMenuCentre(const QRectF& bar) { return QPointF(bar.left() + 20, bar.center().y()); }

void paintMenuBarBackdrop(QPainter& p, const QRectF& bar) {
    p.fillRect(bar, QColor(246, 246, 246, 200));
    p.setPen(QColor(30, 30, 30));
    p.setBrush(QColor(30, 30, 30));
    p.drawEllipse(appleMenuCentre(bar), 6, 6);
}

// Where paintMenuBarBackdrop draws: the bar, and the circle with its outline.
QRect menuBarBackdropReach(const QRectF& bar) {
    const QPointF centre = appleMenuCentre(bar);
    return bar.toAlignedRect().united(QRectF(centre.x() - 8, centre.y() - 8, 16, 16).toAlignedRect());
}

// The menu bar over what `clip` holds of the screen, which the painter clips to; with
// `picture`, the backdrop is copied from it where `kept` says, which `clip` holds.
void paintMenuBar(QPainter& p, const ScreenScene& s, const QRegion& clip, const QRegion& kept, const QImage* picture) {
    const QRectF bar = toQt(*s.menuBar);
    if (picture) {
        // Clipped to a rectangle, the picture is copied row by row.
        for (const QRect& r : kept) {
            p.setClipRect(r);
            p.drawImage(r.topLeft(), *picture, r);
        }
        if (const QRegion rest = clip - kept; rest.intersects(menuBarBackdropReach(bar))) {
            p.setClipRegion(rest);
            paintMenuBarBackdrop(p, bar);
        }
        p.setClipRegion(clip);
        p.setPen(QColor(30, 30, 30));
        p.setBrush(QColor(30, 30, 30));
    } else {
        paintMenuBarBackdrop(p, bar);
    }
    QFont font = p.font();
    font.setPixelSize(menuFontSize(bar));
    font.setBold(true);
    p.setFont(font);
    p.drawText(bar.adjusted(menuTitleInset, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, QString::fromStdString(s.menuTitle));
    for (const SceneStatusItem& item : s.statusItems) paintStatusItem(p, item);
}

}  // namespace

struct TitleCache::Title {
    QString text;  // elided
    // The text laid out as drawText lays out one line of it; none where drawText must do it.
    std::unique_ptr<QTextLayout> layout;
    double advance = 0, width = 0, height = 0;
};

TitleCache::TitleCache(size_t capacity) : capacity_(capacity) {}
TitleCache::~TitleCache() = default;

const TitleCache::Title& TitleCache::find(const QPainter& painter, const std::string& title, int width) {
    if (painter.font() != font_ || painter.layoutDirection() != direction_) {
        titles_.clear();
        font_ = painter.font();
        direction_ = painter.layoutDirection();
    }
    key_.assign(reinterpret_cast<const char*>(&width), sizeof width);
    key_ += title;
    if (const auto it = titles_.find(key_); it != titles_.end()) return *it->second;
    if (titles_.size() >= capacity_) titles_.clear();
    auto made = std::make_unique<Title>();
    made->text = painter.fontMetrics().elidedText(QString::fromStdString(title), Qt::ElideRight, width);
    // drawText turns line breaks and tabs into other characters and treats spaces at the ends
    // apart: such titles are left to it.
    const bool plain =
        !made->text.isEmpty() && !made->text.front().isSpace() && !made->text.back().isSpace() &&
        std::none_of(made->text.begin(), made->text.end(), [](QChar c) {
            return c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
        });
    if (plain) {
        auto layout = std::make_unique<QTextLayout>(made->text, font_);
        QTextOption option;
        option.setTextDirection(direction_);
        option.setAlignment(Qt::AlignLeft);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        QTextLine line = layout->createLine();
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0, 0));
        const bool oneLine = !layout->createLine().isValid();
        layout->endLayout();
        if (oneLine) {
            made->advance = line.horizontalAdvance();
            made->width = line.naturalTextWidth();
            made->height = line.ascent() + line.descent();
            made->layout = std::move(layout);
        }
    }
    return *titles_.emplace(key_, std::move(made)).first->second;
}

WindowBodies::WindowBodies() = default;
WindowBodies::~WindowBodies() = default;

const WindowBodies::Body& WindowBodies::body(const SceneWindow& window, QSize size) {
    const auto kept = std::find_if(bodies_.begin(), bodies_.end(),
                                   [&](const Body& b) { return b.size == size && b.active == window.active; });
    if (kept != bodies_.end()) {
        std::rotate(kept, kept + 1, bodies_.end());
        return bodies_.back();
    }
    if (bodies_.size() >= capacity) bodies_.erase(bodies_.begin());
    // Opaque where it is copied, and without alpha: Qt copies its rows as they are onto a
    // screen with or without alpha.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        SceneWindow alone;
        alone.frame = Rect(0, 0, size.width(), size.height());
        alone.active = window.active;
        paintWholeWindow(painter, alone, QRegion(0, 0, size.width(), size.height()), nullptr, nullptr, false);
    }
    // Each row's run from the first pixel to the last that is not the plain body, in bands of
    // rows alike.
    const QRgb plain = QColor(250, 250, 250).rgba();
    std::vector<QRect> runs;
    for (int y = 0; y < size.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int first = 0, last = size.width() - 1;
        while (first <= last && row[first] == plain) ++first;
        while (last >= first && row[last] == plain) --last;
        if (first > last) continue;
        if (!runs.empty() && runs.back().bottom() == y - 1 && runs.back().left() == first && runs.back().right() == last)
            runs.back().setBottom(y);
        else
            runs.push_back(QRect(QPoint(first, y), QPoint(last, y)));
    }
    QRegion detail;
    detail.setRects(runs.data(), static_cast<int>(runs.size()));
    bodies_.push_back({size, window.active, std::move(image), std::move(detail)});
    return bodies_.back();
}

const QImage* WindowBodies::corner(bool bar, const QColor& colour, Qt::Corner corner) {
    const Piece key{bar, colour.rgba(), corner};
    const auto kept = std::find_if(pieces_.begin(), pieces_.end(), [&](const auto& p) { return p.first == key; });
    if (kept != pieces_.end()) return kept->second ? &*kept->second : nullptr;
    // The corner of a frame whose square lies at the origin: a corner square of any window on
    // whole pixels and wide and tall enough for a body crosses the same piece of outline.
    constexpr int c = cornerRadius, side = 80;
    const bool left = corner == Qt::TopLeftCorner || corner == Qt::BottomLeftCorner;
    const bool top = corner == Qt::TopLeftCorner || corner == Qt::TopRightCorner;
    const QRectF frame(left ? 0 : c - side, top ? 0 : c - side, side, side);
    QPainterPath shape;
    if (bar) {
        shape = titleBarShape(frame, frame.top() + ScreenScene::titleBarHeight);
    } else {
        shape.addRoundedRect(frame, 10, 10);
    }
    std::optional<QImage> made;
    if (const auto piece = cornerPiece(shape, QRect(0, 0, c, c), corner)) {
        made.emplace(c, c, QImage::Format_ARGB32_Premultiplied);
        made->fill(Qt::transparent);
        QPainter painter(&*made);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawPath(*piece);
    }
    pieces_.emplace_back(key, std::move(made));
    return pieces_.back().second ? &*pieces_.back().second : nullptr;
}

void TitleCache::draw(QPainter& painter, const QRectF& rect, const std::string& title) {
    const Title& t = find(painter, title, static_cast<int>(rect.width()));
    if (t.layout) {
        const double top = rect.y() + (rect.height() - t.height) / 2;
        // drawText clips a text that does not fit; that is left to it.
        if (rect.contains(QRectF(rect.x() + (rect.width() - t.width) / 2, top, t.width, t.height))) {
            t.layout->lineAt(0).draw(&painter, QPointF(rect.x() + (rect.width() - t.advance) / 2, top));
            return;
        }
    }
    painter.drawText(rect, Qt::AlignCenter, t.text);
}

MenuBarBackdrop::MenuBarBackdrop() = default;
MenuBarBackdrop::~MenuBarBackdrop() = default;

const QImage& MenuBarBackdrop::picture(const QRectF& bounds, const QRectF& bar) {
    if (!picture_.isNull() && bounds == bounds_ && bar == bar_) return picture_;
    bounds_ = bounds;
    bar_ = bar;
    // Opaque, and without alpha: Qt copies its rows as they are. The gradient is filled in
    // spans from the left end of each row, as a screen fills it where its repaint takes in
    // whole rows of the bar from the left.
    picture_ = QImage(static_cast<int>(std::floor(bar.right())), static_cast<int>(std::floor(bar.bottom())),
                      QImage::Format_RGB32);
    picture_.fill(Qt::black);
    QPainter painter(&picture_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(picture_.rect()), desktopBrush(bounds));
    paintMenuBarBackdrop(painter, bar);
    return picture_;
}

void paintScene(QPainter& painter, const ScreenScene& scene, std::optional<QRegion> area, TitleCache* titles,
                WindowBodies* bodies, MenuBarBackdrop* backdrop) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(0, 0, scene.frame.width(), scene.frame.height());
    const QRegion clip = area ? area->intersected(bounds.toAlignedRect()) : QRegion(bounds.toAlignedRect());
    const auto reach = [](const Rect& r) { return toQt(drawnArea(r)).toAlignedRect(); };
    // Front to back, what is still open in the clip: each window is drawn only where no window
    // in front covers it with opaque pixels, and one hidden whole is not drawn at all (a
    // crowded desktop would otherwise paint every window of the stack in full).
    std::vector<QRegion> visible(scene.windows.size());
    // The desktop shows where no window is sure to cover it. Its gradient is filled in spans
    // that begin where this region does, so it keeps to the conservative cover of every window
    // while the windows behind use the exact cover of those on whole pixels. The walk ends
    // once no window is left to draw in what is still open of the clip where windows reach: a
    // clip that takes in the menu bar, which windows seldom reach, would otherwise go through
    // every window of the stack.
    QRect stack;
    if (!scene.windows.empty()) {
        double left = scene.windows.front().frame.minX(), top = scene.windows.front().frame.minY();
        double right = scene.windows.front().frame.maxX(), bottom = scene.windows.front().frame.maxY();
        for (const SceneWindow& w : scene.windows) {
            left = std::min(left, w.frame.minX());
            top = std::min(top, w.frame.minY());
            right = std::max(right, w.frame.maxX());
            bottom = std::max(bottom, w.frame.maxY());
        }
        stack = reach(Rect(left, top, right - left, bottom - top));
    }
    QRegion open = clip, desktop = clip & stack;
    for (size_t i = scene.windows.size(); i-- > 0 && !desktop.isEmpty();) {
        const SceneWindow& w = scene.windows[i];
        const QRect drawn = reach(w.frame);
        if (!desktop.intersects(drawn)) continue;
        visible[i] = open.intersected(drawn);
        open -= coverOf(w.frame);
        desktop -= opaqueCore(w.frame);
    }
    desktop += clip - stack;
    // Where the repaint takes in rows of the menu bar from their left end and nothing but the
    // desktop lies under the bar, the bar's backdrop is copied. The desktop elsewhere keeps the
    // spans it is filled in: the bar takes in whole rows of the display.
    QRegion kept;
    const QImage* picture = nullptr;
    if (backdrop && scene.menuBar && painter.deviceTransform().type() == QTransform::TxNone &&
        painter.combinedTransform().type() == QTransform::TxNone) {
        const QRectF bar = toQt(*scene.menuBar);
        const QRect whole(0, 0, static_cast<int>(std::floor(bar.right())), static_cast<int>(std::floor(bar.bottom())));
        if (bar.topLeft() == QPointF(0, 0) && !whole.isEmpty() && whole.width() == bounds.toAlignedRect().width() &&
            !stack.intersects(whole) && !(scene.dock && reach(*scene.dock).intersects(whole))) {
            std::vector<QRect> rows;
            for (const QRect& r : clip & whole)
                if (r.left() == 0) rows.push_back(r);
            if (!rows.empty()) {
                kept.setRects(rows.data(), static_cast<int>(rows.size()));
                desktop -= kept;
                picture = &backdrop->picture(bounds, bar);
            }
        }
    }
    if (!desktop.isEmpty()) {
        painter.setClipRegion(desktop);
        paintDesktop(painter, bounds, desktop);
    }
    for (size_t i = 0; i < scene.windows.size(); ++i) {
        if (visible[i].isEmpty()) continue;
        const SceneWindow& w = scene.windows[i];
        if (onWholePixels(w.frame)) {
            paintWholeWindow(painter, w, visible[i], titles, bodies);
            continue;
        }
        const QRegion shadow = visible[i] - opaqueCore(w.frame);
        if (!shadow.isEmpty()) {
            painter.setClipRegion(shadow);
            paintShadow(painter, w);
        }
        painter.setClipRegion(visible[i]);
        paintWindow(painter, w, &visible[i], titles);
    }
    painter.setClipRegion(clip);
    if (scene.dock && clip.intersects(reach(*scene.dock))) paintDock(painter, scene, clip);
    if (scene.menuBar && clip.intersects(reach(*scene.menuBar))) paintMenuBar(painter, scene, clip, kept, picture);
    painter.restore();
}

namespace {

// The wider of two names as one line of the menu bar's bold font of `pixelSize` lays them out;
// none when either may draw as more than one line or with tabs drawText expands.
std::optional<double> lineWidth(const std::string& one, const std::string& other, int pixelSize) {
    const QString names[] = {QString::fromStdString(one), QString::fromStdString(other)};
    for (const QString& name : names)
        if (std::any_of(name.begin(), name.end(), [](QChar c) {
                return c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
                       c == QChar::ParagraphSeparator;
            }))
            return std::nullopt;
    QFont font;
    font.setPixelSize(pixelSize);
    font.setBold(true);
    const QFontMetricsF metrics(font);
    return std::max(metrics.horizontalAdvance(names[0]), metrics.horizontalAdvance(names[1]));
}

}  // namespace

QRegion changedRegion(const ScreenScene& before, const ScreenScene& after) {
    return changedRegion(sceneChanges(before, after), before, after);
}

QRegion changedRegion(const SceneChanges& changes, const ScreenScene& before, const ScreenScene& after) {
    const auto pixels = [](const Rect& r) {
        return QRect(static_cast<int>(std::floor(r.minX())), static_cast<int>(std::floor(r.minY())),
                     static_cast<int>(std::ceil(r.width())) + 1, static_cast<int>(std::ceil(r.height())) + 1);
    };
    if (changes.display) return pixels(Rect(0, 0, after.frame.width(), after.frame.height()));
    QRegion changed;
    for (const Rect& r : changes.bars) changed += pixels(r);
    if (changes.menuTitleBar) {
        // Only the name changed: the bar from its left end past the longer of the two names.
        // Printable ASCII letters stay well within one and a half of the font's size apart;
        // any other name may draw anywhere along the bar.
        const Rect& bar = *changes.menuTitleBar;
        const auto plain = [](const std::string& t) {
            return std::all_of(t.begin(), t.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
        };
        Rect reach = bar;
        const double size = menuFontSize(toQt(bar));
        if (plain(before.menuTitle) && plain(after.menuTitle)) {
            const size_t letters = std::max(before.menuTitle.size(), after.menuTitle.size());
            reach.size.width = std::min(bar.width(), menuTitleInset + (static_cast<double>(letters) * 1.5 + 2) * size);
        } else if (const auto widest = lineWidth(before.menuTitle, after.menuTitle, static_cast<int>(size))) {
            // Other names of one line are measured as the bar draws them; letters stay within
            // a couple of the font's sizes past their advance.
            reach.size.width = std::min(bar.width(), menuTitleInset + *widest + 2 * size);
        }
        changed += pixels(reach);
    }
    // A window on whole pixels draws nothing beside its frame and nothing above it; its
    // shadow falls below it.
    const auto drawnRect = [&](const Rect& frame) {
        return onWholePixels(frame) ? pixelRect(frame).adjusted(0, 0, 0, static_cast<int>(shadowDrop))
                                    : pixels(drawnArea(frame));
    };
    // Below its title bar and its line a window's opaque pixels look the same active or not.
    const auto lookBand = [](const Rect& frame, QRegion drawn) {
        const QRegion cover = coverOf(frame);
        const int below = static_cast<int>(std::floor(frame.minY() + ScreenScene::titleBarHeight + 0.5)) + 1;
        const QRect bounds = cover.boundingRect();
        return drawn - (cover & QRect(bounds.left(), below, bounds.width(), bounds.height()));
    };
    for (const auto& w : changes.windows) {
        QRegion drawn = drawnRect(w.frame);
        if (w.restacked) {
            // Where it crosses none of the windows it passed, the same windows draw in the same
            // order as before.
            QRegion apart = drawn;
            for (const Rect& passed : w.passed) {
                apart -= drawnRect(passed);
                if (apart.isEmpty()) break;
            }
            changed += apart.isEmpty() || w.passedMore ? drawn : drawn - apart;
            if (w.lookChanged) changed += lookBand(w.frame, drawn);
            continue;
        }
        if (w.titleOnly && onWholePixels(w.frame)) {
            // Letters of a line of plain text draw within a couple of pixels of the title's
            // rectangle and are clipped to it when they do not fit; the band stays clear of
            // the lights and the rounded corners.
            const QRect frame = pixelRect(w.frame);
            const QRect band(frame.left() + titleLeft - 6, frame.top(), frame.width() - titleLeft - titleRight + 6 + 2,
                             static_cast<int>(ScreenScene::titleBarHeight));
            if (!band.isEmpty()) {
                changed += band;
                continue;
            }
        }
        changed += w.lookOnly ? lookBand(w.frame, std::move(drawn)) : drawn;
    }
    return changed;
}

std::optional<QPainterPath> cornerPiece(const QPainterPath& shape, const QRect& square, Qt::Corner corner) {
    const QRectF bounds(square);
    const QRectF inside = bounds.adjusted(-1e-9, -1e-9, 1e-9, 1e-9);
    const auto near = [](double a, double b) { return std::abs(a - b) < 1e-9; };
    const bool left = corner == Qt::TopLeftCorner || corner == Qt::BottomLeftCorner;
    const bool top = corner == Qt::TopLeftCorner || corner == Qt::TopRightCorner;
    const QPointF outer(left ? bounds.left() : bounds.right(), top ? bounds.top() : bounds.bottom());
    const QPointF inner(left ? bounds.right() : bounds.left(), top ? bounds.bottom() : bounds.top());
    QPainterPath piece;
    int curves = 0;
    QPointF end;
    for (int i = 1; i + 2 < shape.elementCount(); ++i) {
        if (shape.elementAt(i).type != QPainterPath::CurveToElement) continue;
        const QPointF start = shape.elementAt(i - 1), first = shape.elementAt(i), second = shape.elementAt(i + 1),
                      last = shape.elementAt(i + 2);
        if (!inside.contains(start) || !inside.contains(first) || !inside.contains(second) || !inside.contains(last))
            continue;
        if (curves == 0) piece.moveTo(start);
        else if (start != end) return std::nullopt;  // curves apart
        piece.cubicTo(first, second, last);
        end = last;
        ++curves;
        i += 2;
    }
    if (curves == 0) return std::nullopt;
    const QPointF begin = piece.elementAt(0);
    // The curve runs from one of the square's outer sides to the other; the piece goes back
    // along its inner sides.
    if (near(end.x(), outer.x()) && near(begin.y(), outer.y())) {
        piece.lineTo(outer.x(), inner.y());
        piece.lineTo(inner);
        piece.lineTo(inner.x(), outer.y());
    } else if (near(end.y(), outer.y()) && near(begin.x(), outer.x())) {
        piece.lineTo(inner.x(), outer.y());
        piece.lineTo(inner);
        piece.lineTo(outer.x(), inner.y());
    } else {
        return std::nullopt;
    }
    piece.closeSubpath();
    return piece;
}

QImage renderScene(const ScreenScene& scene) {
    QImage image(static_cast<int>(std::ceil(scene.frame.width())), static_cast<int>(std::ceil(scene.frame.height())),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    paintScene(painter, scene);
    return image;
}

}  // namespace tamsel::sim

namespace tamsel::sim {

namespace {

// The rows of an image of `size` that `window` alone fills where its opaque body covers every
// pixel: it fills the image's width, so those are all the rows between its rounded corners.
// Its shadow does not show there and every pixel there is opaque. Empty when the corners leave
// no such rows.
std::pair<int, int> coveredRows(const SceneWindow& window, QSize size) {
    if (window.frame.width() <= 0 || window.frame.height() <= 0 || size.isEmpty()) return {0, 0};
    const double radius = std::min({10.0, window.frame.width() / 2, window.frame.height() / 2}) * size.height() /
                          window.frame.height();
    const int top = static_cast<int>(std::ceil(radius)) + 1;
    const int bottom = static_cast<int>(std::floor(size.height() - radius)) - 1;
    return top < bottom ? std::pair(top, bottom) : std::pair(0, 0);
}

bool paintsAlone(const QImage& image, const SceneWindow& window) {
    return window.frame.width() > 0 && window.frame.height() > 0 && !image.isNull();
}

// A painter that draws `window`, at the origin, scaled to fill `image`.
void scaleToFill(QPainter& painter, const QImage& image, const SceneWindow& window) {
    painter.scale(image.width() / window.frame.width(), image.height() / window.frame.height());
}

// Paints `window` alone so that it fills `image`, which must be clear; with `shadowInBands`,
// its shadow only above and below its covered rows, in the same pixels: filled whole, the
// shadow is tall enough for Qt to hand its translucent spans to its thread pool. Without
// `withTitle`, all but the title, which paintTitleAlone draws over it in the same pixels.
void paintAlone(QImage& image, const SceneWindow& window, bool shadowInBands, TitleCache* titles = nullptr,
                bool withTitle = true) {
    if (!paintsAlone(image, window)) return;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    SceneWindow alone = window;
    alone.frame.origin = {0, 0};
    const auto [top, bottom] = coveredRows(window, image.size());
    if (shadowInBands && top < bottom) {
        for (const QRect& band : {QRect(0, 0, image.width(), top), QRect(0, bottom, image.width(), image.height() - bottom)}) {
            painter.save();
            painter.setClipRect(band);
            scaleToFill(painter, image, window);
            paintShadow(painter, alone);
            painter.restore();
        }
        scaleToFill(painter, image, window);
    } else {
        scaleToFill(painter, image, window);
        paintShadow(painter, alone);
    }
    paintWindow(painter, alone, nullptr, titles, withTitle);
}

// The title of `window` over what paintAlone drew without it.
void paintTitleAlone(QImage& image, const SceneWindow& window, TitleCache* titles) {
    if (!paintsAlone(image, window)) return;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    scaleToFill(painter, image, window);
    paintTitle(painter, window, titleRectOf(QRectF(0, 0, window.frame.width(), window.frame.height())), titles);
}

}  // namespace

QImage renderWindow(const SceneWindow& window, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (!size.isEmpty()) paintAlone(image, window, false);
    return image;
}

SceneWindow sceneWindow(const SimDesktop& desktop, const SimWindow& window) {
    // Only this window, as `sceneOf` would show it: a capture of one window must not copy
    // every window of a crowded desktop.
    auto guard = desktop.lock();
    SceneWindow shown;
    shown.serial = window.serial;
    shown.pid = window.pid;
    shown.title = drawnTitle(window.title);
    shown.frame = window.frame;
    const SimWindow* current = desktop.windowLocked(window.serial);
    if (!current || !desktop.isOnScreen(*current) || current->alpha <= 0) return shown;
    for (const auto& display : desktop.displays()) {
        if (!current->frame.intersects(display.frame)) continue;
        const SimApp* app = desktop.appLocked(current->pid);
        shown.pid = current->pid;
        shown.title = drawnTitle(current->title);
        shown.frame = Rect(current->frame.minX() - display.frame.minX(), current->frame.minY() - display.frame.minY(),
                           current->frame.width(), current->frame.height());
        shown.active = app && current->pid == desktop.frontmostPID() && app->mainWindow == current->serial;
        break;
    }
    return shown;
}

CaptureCache::CaptureCache() : titles_(titleCapacity) {}
CaptureCache::~CaptureCache() = default;

const CaptureCache::Picture& CaptureCache::picture(const Look& look, const std::function<void(QImage&)>& paint) {
    const auto kept = std::find_if(pictures_.begin(), pictures_.end(), [&](const Picture& p) { return p.look == look; });
    if (kept != pictures_.end()) {
        std::rotate(kept, kept + 1, pictures_.end());
        return pictures_.back();
    }
    if (pictures_.size() >= capacity) pictures_.erase(pictures_.begin());
    const auto width = static_cast<size_t>(look.width);
    std::vector<uint32_t> pixels(width * static_cast<size_t>(look.height), 0);
    QImage canvas(reinterpret_cast<uchar*>(pixels.data()), look.width, look.height, look.width * 4,
                  QImage::Format_ARGB32_Premultiplied);
    paint(canvas);
    Picture made{look, {}, {}};
    for (size_t y = 0; y < static_cast<size_t>(look.height); ++y) {
        const uint32_t* row = pixels.data() + y * width;
        if (y == 0 || !std::equal(row, row + width, row - width)) made.rows.insert(made.rows.end(), row, row + width);
        made.rowIndex.push_back(static_cast<uint32_t>(made.rows.size() / width - 1));
    }
    pictures_.push_back(std::move(made));
    return pictures_.back();
}

void CaptureCache::Picture::appendTo(platform::Pixels& pixels) const {
    const auto width = static_cast<size_t>(look.width);
    // Made room for at once and copied a row at a time: inserted, each pixel would be
    // constructed on its own.
    const size_t start = pixels.size();
    pixels.resize(start + width * rowIndex.size());
    uint32_t* to = pixels.data() + start;
    for (const uint32_t index : rowIndex) {
        std::memcpy(to, rows.data() + index * width, width * sizeof(uint32_t));
        to += width;
    }
}

platform::CapturedImage capturedWindow(const SimDesktop& desktop, const SimWindow& window, int width, int height,
                                       CaptureCache* cache) {
    if (width <= 0 || height <= 0) return {};
    return capturedWindow(sceneWindow(desktop, window), width, height, cache);
}

platform::CapturedImage capturedWindow(const SceneWindow& shown, int width, int height, CaptureCache* cache) {
    platform::CapturedImage image;
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    // The painter draws straight into the capture's own pixels, clear to begin with or the kept
    // picture of the window's look; only the pixels left partly transparent need converting
    // afterwards.
    platform::Pixels pixels;
    if (cache) {
        const CaptureCache::Look look{shown.frame.width(), shown.frame.height(), width, height, shown.active};
        cache->picture(look, [&](QImage& canvas) { paintAlone(canvas, shown, true, nullptr, false); })
            .appendTo(pixels);
    } else {
        pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    }
    QImage canvas(reinterpret_cast<uchar*>(pixels.data()), width, height, width * 4,
                  QImage::Format_ARGB32_Premultiplied);
    if (cache) paintTitleAlone(canvas, shown, &cache->titles());
    else paintAlone(canvas, shown, true);
    // Qt converts to straight alpha, a band of rows at a time: a band this small stays in the
    // cache and is converted on this thread, where a whole picture would go to Qt's thread pool.
    // The covered rows are opaque and stay as they are.
    const auto convert = [&](int from, int to) {
        const int band = std::max(1, 16384 / width);
        for (int y = from; y < to; y += band) {
            const int rows = std::min(band, to - y);
            uint32_t* first = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
            const QImage straight = QImage(reinterpret_cast<const uchar*>(first), width, rows, width * 4,
                                           QImage::Format_ARGB32_Premultiplied)
                                        .convertToFormat(QImage::Format_ARGB32);
            for (int r = 0; r < rows; ++r)
                std::memcpy(first + static_cast<size_t>(r) * static_cast<size_t>(width), straight.constScanLine(r),
                            static_cast<size_t>(width) * 4);
        }
    };
    const auto [top, bottom] = coveredRows(shown, QSize(width, height));
    if (top < bottom) {
        convert(0, top);
        convert(bottom, height);
    } else {
        convert(0, height);
    }
    image.pixels = std::move(pixels);
    return image;
}

}  // namespace tamsel::sim
