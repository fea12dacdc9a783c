#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ScreenCapture.h"
#include "platform/sim/view/ScreenScene.h"

#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QRegion>
#include <QString>

class QPainter;

namespace tamsel::sim {

// The window titles a screen has drawn, elided to the width they had and laid out: a repaint
// draws a title again without measuring or shaping it again. Bounded: it starts afresh when it
// holds too many.
class TitleCache {
public:
    // The titles one repaint of a crowded display draws, and not many more: each title keeps its
    // laid-out text.
    static constexpr size_t screenCapacity = 64;

    explicit TitleCache(size_t capacity = screenCapacity);
    ~TitleCache();

    // Draws `title` elided to the rectangle's width in the painter's font, centred in it, as
    // QPainter::drawText draws it.
    void draw(QPainter& painter, const QRectF& rect, const std::string& title);

private:
    struct Title;
    const Title& find(const QPainter& painter, const std::string& title, int width);

    size_t capacity_;
    QFont font_;
    Qt::LayoutDirection direction_ = Qt::LayoutDirectionAuto;
    std::unordered_map<std::string, std::unique_ptr<Title>> titles_;  // keyed by the width and the title
    std::string key_;
};

// What a screen has drawn of the bodies of windows on whole pixels: all but the title, which
// looks the same for every window of one size and look. Windows share one picture, which a
// repaint copies where the window is opaque instead of filling it and drawing its lights and
// lines again. Bounded: it keeps the few looks drawn last.
class WindowBodies {
public:
    WindowBodies();
    ~WindowBodies();

    // The body of a window of `size` with `window`'s look, at the origin: its picture, whose
    // pixels between its corner squares are opaque, and where it shows more than the plain
    // colour of a window's body.
    struct Body {
        QSize size;
        bool active = false;
        QImage image;
        QRegion detail;
    };
    const Body& body(const SceneWindow& window, QSize size);
    // How many pictures are kept.
    size_t size() const { return bodies_.size(); }
    // The piece of a window's outline, or with `bar` of its title bar's, that crosses its
    // `corner` square, filled in `colour` alone on a clear square of its size; none when the
    // outline does not cross the square in one piece. Kept for every colour a window draws
    // its corners in: a handful.
    const QImage* corner(bool bar, const QColor& colour, Qt::Corner corner);

    static constexpr size_t capacity = 4;

private:
    struct Piece {
        bool bar = false;
        QRgb colour = 0;
        Qt::Corner corner = Qt::TopLeftCorner;
        friend bool operator==(const Piece&, const Piece&) = default;
    };
    std::vector<std::pair<Piece, std::optional<QImage>>> pieces_;
    std::vector<Body> bodies_;  // the one used last at the back
};

// The menu bar of one display over the desktop, as it shows where no window and no Dock
// reaches it, without the name of the application in front and the status items: a repaint
// for a new name copies it instead of filling the desktop's gradient, the bar's translucent
// fill and its Apple menu again. One picture of the bar's rows, made again only when the
// display or its bar changes size.
class MenuBarBackdrop {
public:
    MenuBarBackdrop();
    ~MenuBarBackdrop();

    // The picture of the whole pixels of `bar`, a menu bar at the top-left corner of a display
    // of `bounds`, at the display's origin.
    const QImage& picture(const QRectF& bounds, const QRectF& bar);

private:
    QRectF bounds_, bar_;
    QImage picture_;
};

// Draws a display's scene with its top-left corner at the painter's origin: the desktop, the
// windows from back to front, the Dock and the menu bar; with `area`, only what reaches it.
// With `titles`, titles are elided once for every repaint that draws them; with `bodies`, the
// bodies of windows are drawn once for every repaint that draws a window of the same look;
// with `backdrop`, the menu bar's backdrop is drawn once for every repaint that draws the bar
// where nothing else reaches it.
void paintScene(QPainter& painter, const ScreenScene& scene, std::optional<QRegion> area = std::nullopt,
                TitleCache* titles = nullptr, WindowBodies* bodies = nullptr, MenuBarBackdrop* backdrop = nullptr);

// The pixels of the display that `changedArea` covers: what a screen showing `before` paints
// again to show `after`.
QRegion changedRegion(const ScreenScene& before, const ScreenScene& after);
// The same of changes already found between them.
QRegion changedRegion(const SceneChanges& changes, const ScreenScene& before, const ScreenScene& after);

// The part of `shape` in `square`, a corner square of whole pixels that `shape`'s outline
// crosses only with the curve of its rounded `corner`: that curve, point for point, closed
// along the square's inner sides. Filled, it gives the square's pixels as `shape` filled whole
// does (Qt rasterizes row by row from the left, and left of the curve `shape` adds a whole
// pixel of cover to each of the square's rows as the piece's inner side does), but only the
// square's rows are rasterized. None when `shape` does not cross the square that way.
std::optional<QPainterPath> cornerPiece(const QPainterPath& shape, const QRect& square, Qt::Corner corner);

// The scene drawn on an image of the display's size (one pixel per point).
QImage renderScene(const ScreenScene& scene);

// One window as its display draws it, alone on a clear image of `size` pixels that it fills.
QImage renderWindow(const SceneWindow& window, QSize size);

// A window of the desktop as the screens draw it; inactive, at its own frame, when no display
// shows it now.
SceneWindow sceneWindow(const SimDesktop& desktop, const SimWindow& window);

// What the captures of windows keep between them: the titles they elided and the pictures of
// windows without their titles. Windows of one size and look share one picture, so a capture
// copies it and draws only its title. Bounded: it keeps the few looks captured last.
class CaptureCache {
public:
    // The titles of the windows captured again soon: those whose thumbnails are shown and
    // refreshed, a few, not every window ever captured.
    static constexpr size_t titleCapacity = 16;

    CaptureCache();
    ~CaptureCache();

    // What a window's picture depends on but its title.
    struct Look {
        double frameWidth = 0, frameHeight = 0;
        int width = 0, height = 0;
        bool active = false;
        friend bool operator==(const Look&, const Look&) = default;
    };
    // A premultiplied picture kept as its distinct runs of rows: most rows of a window repeat
    // the one above, and a capture reads only the few distinct ones.
    struct Picture {
        Look look;
        std::vector<uint32_t> rows;      // the distinct rows, one after the other
        std::vector<uint32_t> rowIndex;  // which of them each row of the picture is
        // The picture's pixels, appended to `pixels`.
        void appendTo(platform::Pixels& pixels) const;
    };
    // The picture of `look`, painted by `paint` into clear pixels when none is kept.
    const Picture& picture(const Look& look, const std::function<void(QImage&)>& paint);
    TitleCache& titles() { return titles_; }

private:

    static constexpr size_t capacity = 4;
    TitleCache titles_;
    std::vector<Picture> pictures_;  // the one used last at the back
};

// A window of the desktop as a capture of `width` x `height` pixels sees it: what the screen
// draws of it. With `cache`, only its title is drawn again for every capture of a look it keeps.
platform::CapturedImage capturedWindow(const SimDesktop& desktop, const SimWindow& window, int width, int height,
                                       CaptureCache* cache = nullptr);
// The same, of the window as the screen draws it (`sceneWindow`), already looked up.
platform::CapturedImage capturedWindow(const SceneWindow& shown, int width, int height, CaptureCache* cache = nullptr);

}  // namespace tamsel::sim
