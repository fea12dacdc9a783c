// The surface check's rules on small widgets whose faults are known: what the recorder notes
// and what each rule finds in it.

#include <gtest/gtest.h>

#include <functional>

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

#include "platform/host/QtSurfaceLook.h"
#include "platform/sim/view/WindowChrome.h"
#include "tests/app/taskbar/QtTestApp.h"
#include "tests/surfaces/EdgeRule.h"
#include "tests/surfaces/PaintRecorder.h"
#include "tests/surfaces/SurfaceCheck.h"

namespace tamsel::surfaces {
namespace {

// The application object, made before the first widget.
struct WithApplication {
    // Painted names this base before QWidget, and C++ constructs bases in the order they are
    // declared, so the application exists by the time QWidget's constructor runs. With the two
    // swapped, Qt would abort because a widget was made without an application.
    WithApplication() { qtTestApp(); }
};

// A widget that paints texts as a view of the program does: onto a fill, each in a frame.
struct Painted : WithApplication, QWidget {
    // An aggregate whose last two members have defaults, so a case can give just a frame and a
    // text and get black, clipped text.
    struct Line {
        QRectF frame;
        QString text;
        QColor color = Qt::black;
        bool clipped = true;
    };
    QColor fill = Qt::white;
    std::vector<Line> lines;
    // An icon drawn before the texts.
    std::optional<QRect> icon;

    Painted() {
        resize(200, 60);
        // The tests call show() on these widgets; with this attribute Qt treats them as shown
        // without putting a window on the screen.
        setAttribute(Qt::WA_DontShowOnScreen);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The order matters: fill first, then the icon, then the texts, so that a text sharing
        // pixels with the icon is drawn over it.
        painter.fillRect(rect(), fill);
        if (icon) {
            QPixmap picture(icon->size());
            picture.fill(QColor(255, 230, 120));
            painter.drawPixmap(icon->topLeft(), picture);
        }
        QFont font = painter.font();
        // This must stay the size used to elide the text in FindTextsCutFaintOrOverlapping. If
        // only one of them changes, the elided text no longer matches the width it was shortened
        // for.
        font.setPixelSize(13);
        painter.setFont(font);
        for (const Line& line : lines) {
            painter.setPen(line.color);
            // drawText clips to the frame unless TextDontClip is set, so `clipped = false` lets a
            // long text run on past its frame and into a neighbour.
            painter.drawText(line.frame, Qt::AlignLeft | Qt::AlignVCenter | (line.clipped ? 0 : Qt::TextDontClip),
                             line.text);
        }
    }
};

// Records the widget twice, with and without its texts, and uses its own drawing as the picture of
// the whole screen. The panel therefore stands at (0, 0) with nothing above it, and panel and
// picture coordinates are the same.
std::vector<Finding> findingsOf(Painted& widget) {
    DrawnPanel panel{record(widget), record(widget, false).image, QPoint(), {}};
    return textFindings(panel, panel.drawn.image);
}

// Keeps order and duplicates, so a case's expected list must match the findings one for one; an
// empty list means that nothing may be found.
std::vector<std::string> kinds(const std::vector<Finding>& findings) {
    std::vector<std::string> result;
    for (const auto& finding : findings) result.push_back(finding.kind);
    return result;
}

TEST(PaintRecorder, NotesQtsOwnTextsWhereTheyStandAndDrawsAsTheWindowSystemDoes) {
    qtTestApp();
    QWidget window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(240, 80);
    auto* label = new QLabel("Battery charging", &window);
    label->setGeometry(40, 30, 150, 20);
    window.show();
    const Recording drawn = record(window);
    ASSERT_EQ(drawn.texts.size(), 1u);
    const DrawnText& text = drawn.texts.front();
    EXPECT_EQ(text.text, "Battery charging");
    EXPECT_EQ(text.widget, label);
    EXPECT_TRUE(QRectF(label->geometry()).contains(text.ink)) << text.ink.x() << "," << text.ink.y();
    ASSERT_TRUE(text.clip);
    EXPECT_TRUE(QRectF(label->geometry()).contains(text.clip->boundingRect()));
    EXPECT_EQ(text.color, label->palette().color(QPalette::WindowText));
    // QImage's comparison also fails on differing pixel formats, so the grab is converted to the
    // recording's format first.
    EXPECT_EQ(drawn.image, window.grab().toImage().convertToFormat(drawn.image.format()));
    // Left out, the text leaves the pixels under it.
    const Recording bare = record(window, false);
    // Leaving the texts out affects the pixels alone: the image changes, but the text is still
    // noted in the recording.
    EXPECT_NE(bare.image, drawn.image);
    EXPECT_EQ(bare.texts.size(), 1u);
}

TEST(SurfaceCheckRules, FindTextsCutFaintOrOverlapping) {
    qtTestApp();
    struct Case {
        const char* name;
        QColor fill;
        std::vector<Painted::Line> lines;
        std::vector<std::string> kinds;
    };
    const QString longText = "A label far too long for its frame";
    // Elided to 60 pixels, the width of the frame it is drawn in. The case before it puts the full
    // text in the same frame, so the pair shows that shortening with an ellipsis is accepted where
    // plain cutting is not.
    const QString elided = QFontMetricsF([] {
                               QFont font;
                               font.setPixelSize(13);
                               return font;
                           }())
                               .elidedText(longText, Qt::ElideRight, 60);
    const std::vector<Case> cases = {
        {"readable", Qt::white, {{{10, 10, 180, 20}, "Wi-Fi"}}, {}},
        {"white on light grey", QColor(220, 220, 220), {{{10, 10, 180, 20}, "Wi-Fi", Qt::white}}, {contrastKind}},
        {"black on black", Qt::black, {{{10, 10, 180, 20}, "29", Qt::black}}, {contrastKind}},
        {"cut by its frame", Qt::white, {{{10, 10, 60, 20}, longText}}, {cutKind}},
        {"elided to its frame", Qt::white, {{{10, 10, 60, 20}, elided}}, {}},
        {"spilling over the next", Qt::white, {{{10, 10, 40, 20}, "Overflowing", Qt::black, false}, {{40, 10, 100, 20}, "Next"}},
         {overlapKind}},
        {"side by side", Qt::white, {{{10, 10, 60, 20}, "Left"}, {{100, 10, 60, 20}, "Right"}}, {}},
    };
    for (const Case& c : cases) {
        // A new widget for each case, so no fill or line carries over from the one before.
        Painted widget;
        widget.fill = c.fill;
        widget.lines = c.lines;
        widget.show();
        EXPECT_EQ(kinds(findingsOf(widget)), c.kinds) << c.name;
    }
}

TEST(SurfaceCheckRules, FindTextOverAnIconButNotBesideIt) {
    // The text starts at x 10 and its frame ends at x 130. The first icon covers x 10 to 30, under
    // the start of the text; the second begins at 150, clear of the frame. The binding is called
    // `kinds_` because `kinds` would hide the function called in the loop.
    for (const auto& [icon, kinds_] : std::vector<std::pair<QRect, std::vector<std::string>>>{
             {QRect(10, 12, 20, 20), {overIconKind}}, {QRect(150, 12, 20, 20), {}}}) {
        Painted widget;
        widget.icon = icon;
        widget.lines = {{{10, 10, 120, 24}, "Wi-Fi"}};
        widget.show();
        EXPECT_EQ(kinds(findingsOf(widget)), kinds_) << icon.x();
    }
}

TEST(SurfaceCheckRules, NamesTheContrastItMeasures) {
    Painted widget;
    widget.fill = Qt::black;
    // The grey has a luminance of about 0.021 and black has 0, so the ratio is (0.021 + 0.05) / (0
    // + 0.05), about 1.4.
    widget.lines = {{{10, 10, 180, 20}, "29", QColor(40, 40, 40)}};
    widget.show();
    const auto findings = findingsOf(widget);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings.front().subject, "\"29\"");
    EXPECT_EQ(findings.front().figure, "1.4:1 (needs 4.5:1)");
    EXPECT_NEAR(contrastRatio(Qt::white, Qt::black), 21, 1e-9);
    // This grey on white lies just above the 4.5:1 limit, so a small error in the luminance
    // formula shows here, while white on black would still give 21.
    EXPECT_NEAR(contrastRatio(QColor(118, 118, 118), Qt::white), 4.54, 0.01);
}

TEST(SurfaceCheckRules, ReadTheRoomBetweenATitleAndWhatBoundsIt) {
    QImage bare(120, 30, QImage::Format_ARGB32_Premultiplied);
    bare.fill(Qt::white);
    {
        // The inner block ends the painter before titleRoom reads the image. The middle row of the
        // ink is y 15, between the frame's top and bottom lines, so a scan along it meets only the
        // upright sides.
        QPainter painter(&bare);
        painter.setPen(QColor(120, 120, 120));
        painter.drawRect(10, 2, 99, 25);
    }
    // The frame's lines stand at x 10 and 109: the face runs from 11 to 108.
    EXPECT_DOUBLE_EQ(titleRoom(bare, QRectF(30, 10, 60, 10), bare.rect()), 19);
    // The ink spans x 14 to 74. On its left the face has just pixels 11, 12 and 13, on its right
    // 35 pixels, and the smaller side counts.
    EXPECT_DOUBLE_EQ(titleRoom(bare, QRectF(14, 10, 60, 10), bare.rect()), 3);
    // Without a frame in reach, the bounds end the face.
    EXPECT_DOUBLE_EQ(titleRoom(bare, QRectF(30, 10, 60, 10), QRect(25, 0, 70, 30)), 5);
}

TEST(SurfaceCheckRules, FindAPushButtonsTitleCrampedAgainstItsFrame) {
    qtTestApp();
    const QString title = QStringLiteral("Allow Accessibility…");
    struct Case {
        const char* name;
        int room;  // the width beyond the title's
        bool flat;
        std::vector<std::string> kinds;
    };
    const std::vector<Case> cases = {
        {"tight", 6, false, {crampedKind}},
        {"with the Mac's room", 30, false, {}},
        {"a link has no frame to keep off", 0, true, {}},
    };
    for (const Case& c : cases) {
        QWidget window;
        window.setAttribute(Qt::WA_DontShowOnScreen);
        host::dressSurface(window, host::systemPalette(nullptr, platform::ColorScheme::light));
        window.resize(240, 60);
        // The button is a child of the window, which deletes it at the end of each turn.
        auto* button = new QPushButton(title, &window);
        button->setFlat(c.flat);
        // The width follows the measured title, so the cases hold whatever font is in use. A push
        // button centres its title, so a room of 6 leaves about 3 pixels a side, under
        // buttonTitleRoom's 8, and 30 leaves about 15.
        button->setGeometry(10, 15, button->fontMetrics().horizontalAdvance(title) + c.room, 28);
        window.show();
        DrawnPanel panel{record(window), record(window, false).image, QPoint(), {}};
        EXPECT_EQ(kinds(buttonFindings(panel, window)), c.kinds) << c.name;
    }
}

TEST(SurfaceCheckRules, PlacePopupsInsideTheirDisplayBesideTheirAnchorAndOffTheBar) {
    // Two displays side by side. The bar fills the bottom 48 pixels of the left one, from y 752 to
    // 800, and the clock lies within it.
    const std::vector<QRectF> displays = {{0, 0, 1000, 800}, {1000, 0, 1000, 800}};
    const QRectF bar(0, 752, 1000, 48);
    const QRectF clock(900, 756, 80, 40);
    struct Case {
        const char* name;
        QRectF frame;
        std::optional<QRectF> anchor;
        std::vector<std::string> kinds;
    };
    // The two menus opened from a click at y 776 mark the limit of the bar rule. The one from 656
    // ends exactly at the click and is accepted, though it covers the bar from 752 down; the one
    // from 680 reaches 800, past the click, and is a fault. The field from 760 to 792 lies wholly
    // inside the bar, which is allowed.
    const std::vector<Case> cases = {
        {"above the clock", {700, 400, 290, 350}, clock, {}},
        {"over the bar", {700, 500, 290, 300}, clock, {overBarKind}},
        {"off the display's edge", {900, 400, 290, 350}, clock, {outsideDisplayKind}},
        {"far from the clock", {100, 100, 290, 340}, clock, {awayFromAnchorKind}},
        {"a menu at its click", {400, 300, 200, 120}, QRectF(400, 300, 0, 0), {}},
        {"a menu away from its click", {420, 300, 200, 120}, QRectF(400, 300, 0, 0), {awayFromAnchorKind}},
        {"a field laid over the bar", {100, 760, 200, 32}, QRectF(100, 760, 200, 32), {}},
        {"a menu opened above a click on the bar", {400, 656, 200, 120}, QRectF(400, 776, 0, 0), {}},
        {"a menu across a click on the bar", {400, 680, 200, 120}, QRectF(400, 776, 0, 0), {overBarKind}},
        {"on the other display", {1200, 200, 300, 300}, std::nullopt, {}},
    };
    // The bar is handed over in every case, also for the popup on the other display, which has no
    // anchor and is judged by the display it mostly covers.
    for (const Case& c : cases)
        EXPECT_EQ(kinds(placementFindings("popup", {c.frame, displays, c.anchor, {bar}})), c.kinds) << c.name;
}

TEST(SurfaceCheckRules, FindChildrenOutsideTheirWindow) {
    qtTestApp();
    QWidget window;
    // The window is never shown, so isVisible() is false for both labels. The finding expected
    // below means the rule must not depend on the window being on screen.
    window.resize(100, 100);
    auto* inside = new QLabel("in", &window);
    inside->setGeometry(10, 10, 50, 20);
    auto* outside = new QLabel("out", &window);
    outside->setObjectName("spill");
    // Reaches from x 70 to 120 in a window 100 wide, hence the 20 px in the figure.
    outside->setGeometry(70, 10, 50, 20);
    const auto findings = childFindings(window);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings.front().subject, "QLabel \"spill\"");
    EXPECT_EQ(findings.front().figure, "20 px out");
}

}  // namespace
}  // namespace tamsel::surfaces

namespace tamsel::surfaces {
namespace {

// A light popup (a rounded rectangle) on a picture of the screen: the backdrop, white on the
// left and dark on the right of `split`, then a line around the popup's shape, then the popup.
struct EdgeScene {
    QColor popup = QColor(245, 245, 245);
    QColor left = Qt::white, right = Qt::white;
    // The default equals the picture's width, so the right part is empty and `left` fills the
    // whole backdrop.
    int split = 200;
    std::optional<QColor> line;  // a hairline just outside the shape
    bool chrome = false;  // the window server's shadow and hairline below the popup
    std::optional<QColor> inner;  // a hairline on the shape's outermost pixels
    QRect frame{50, 40, 100, 60};

    // The popup's own pixels, transparent outside the rounded corners. The fill is needed because
    // a new QImage holds undefined pixels.
    QImage alone() const {
        QImage image(frame.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(0, 0, frame.width(), frame.height()), 8, 8);
        painter.fillPath(path, popup);
        if (inner) painter.strokePath(path, QPen(*inner, 2));  // half of it falls outside
        return image;
    }
    QImage picture() const {
        QImage image(200, 140, QImage::Format_ARGB32_Premultiplied);
        image.fill(left);
        QPainter painter(&image);
        painter.fillRect(QRect(split, 0, 200 - split, 140), right);
        if (line) {
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath path;
            path.addRoundedRect(QRectF(frame).adjusted(-0.5, -0.5, 0.5, 0.5), 8.5, 8.5);
            painter.strokePath(path, QPen(*line, 1));
        }
        // Painted before the popup, so that the popup covers whatever part of the chrome falls
        // under it.
        if (chrome) sim::WindowChrome::paintBelow(painter, alone(), frame);
        painter.drawImage(frame.topLeft(), alone());
        return image;
    }
};

// A figure starts with the side's name and a colon; the part before the colon is kept. The sides
// stay in the order found, so cases list them as top, bottom, left, right.
std::vector<std::string> edgeSides(const std::vector<Finding>& findings) {
    std::vector<std::string> sides;
    for (const auto& finding : findings) {
        EXPECT_EQ(finding.kind, edgeKind);
        sides.push_back(finding.figure.substr(0, finding.figure.find(':')));
    }
    return sides;
}

TEST(SurfaceCheckRules, FindPopupEdgesThatBlendIntoWhatLiesAroundThem) {
    qtTestApp();
    const QColor desktop(30, 40, 60);
    // Starts from the default light popup on white and applies a case's changes, so each case
    // spells out only what differs.
    const auto scene = [](const std::function<void(EdgeScene&)>& change) {
        EdgeScene made;
        change(made);
        return made;
    };
    struct Case {
        const char* name;
        EdgeScene scene;
        std::vector<std::string> sides;
    };
    // With the split at 100 the popup, x 50 to 150, has its left half on white: the whole left
    // side and half of the top and bottom blend in, enough to report all three. The faint line has
    // alpha 10, which darkens white from 255 to 245, the popup's own grey.
    const Case cases[] = {
        {"a light popup on a white page", {}, {"top", "bottom", "left", "right"}},
        {"the same with the window server's chrome", scene([](EdgeScene& s) { s.chrome = true; }), {}},
        {"the same on a dark desktop", scene([&](EdgeScene& s) { s.chrome = true, s.left = s.right = desktop; }), {}},
        {"a dark popup with the chrome on its own grey",
         scene([](EdgeScene& s) { s.chrome = true, s.popup = s.left = s.right = QColor(45, 45, 45); }), {}},
        {"a hairline of its own inside its edge", scene([](EdgeScene& s) { s.inner = QColor(150, 150, 150); }), {}},
        {"a dark popup on a white page", scene([](EdgeScene& s) { s.popup = QColor(40, 40, 40); }), {}},
        {"a light popup on a dark desktop", scene([&](EdgeScene& s) { s.left = s.right = desktop; }), {}},
        // Its right half over the dark desktop: half its edge is lost.
        {"half on a white page", scene([&](EdgeScene& s) { s.right = desktop, s.split = 100; }), {"top", "bottom", "left"}},
        {"a line too faint to see", scene([](EdgeScene& s) { s.line = QColor(0, 0, 0, 10); }),
         {"top", "bottom", "left", "right"}},
    };
    for (const Case& c : cases) {
        const QImage picture = c.scene.picture();
        const auto found = edgeFindings("popup", c.scene.alone(), c.scene.frame.topLeft(), picture);
        EXPECT_EQ(edgeSides(found), c.sides) << c.name << (found.empty() ? "" : ": " + found.front().figure);
    }
    // What stands over the popup's edge, or the picture's border, hides it: nothing to look at.
    const EdgeScene plain;
    // The covering frame reaches 4 pixels beyond the popup on every side, so no part of its edge
    // can be seen, though the same scene uncovered fails on all four sides.
    EXPECT_TRUE(
        edgeFindings("popup", plain.alone(), plain.frame.topLeft(), plain.picture(), {plain.frame.adjusted(-4, -4, 4, 4)})
            .empty());
    // The popup spans y -30 to 30, so its top side lies off the picture and is not reported, while
    // the visible parts of the other three still are.
    const EdgeScene atBorder = scene([](EdgeScene& s) { s.frame = QRect(50, -30, 100, 60); });
    EXPECT_EQ(edgeSides(edgeFindings("popup", atBorder.alone(), atBorder.frame.topLeft(), atBorder.picture())),
              (std::vector<std::string>{"bottom", "left", "right"}));
    const auto findings = edgeFindings("popup", plain.alone(), plain.frame.topLeft(), plain.picture());
    ASSERT_FALSE(findings.empty());
    EXPECT_EQ(findings.front().subject, "popup");
    EXPECT_NE(findings.front().figure.find("px blend in"), std::string::npos) << findings.front().figure;
}

}  // namespace
}  // namespace tamsel::surfaces
