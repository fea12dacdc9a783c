#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include "platform/WindowShadow.h"
#include "platform/sim/view/SimScreenView.h"
#include "platform/sim/view/WindowChrome.h"
#include "tests/platform/host/QtTestApp.h"
#include "tests/platform/sim/view/ScreenFixture.h"

namespace tamsel::sim {
namespace {

// A window's picture: a rounded rectangle of `colour` on clear pixels, as a popup draws itself.
QImage roundedPicture(QSize size, QColor colour, double radius = 8) {
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), radius, radius);
    painter.fillPath(path, colour);
    return picture;
}

// The window drawn with its chrome over `backdrop`: the picture the screen shows.
QImage composed(const QImage& window, QColor backdrop, QPoint at) {
    QImage screen(at.x() * 2 + window.width(), at.y() * 2 + window.height(), QImage::Format_ARGB32_Premultiplied);
    screen.fill(backdrop);
    QPainter painter(&screen);
    WindowChrome::paintBelow(painter, window, QRect(at, window.size()));
    painter.drawImage(at, window);
    return screen;
}

int grey(QRgb pixel) { return qGray(pixel); }

bool covers(const QRegion& region, const QRect& rect) { return QRegion(rect).subtracted(region).isEmpty(); }

TEST(WindowChrome, ADroppedSoftShadowDarkestNearTheWindowAndGoneWithinItsReach) {
    qtTestApp();
    const QImage window = roundedPicture({200, 100}, QColor(240, 240, 240));
    const QImage screen = composed(window, Qt::white, {60, 60});
    const int centre = 60 + 100;
    // Below: darker than above, fading with the distance, nothing left past the reach.
    const int below = grey(screen.pixel(centre, 160 + 3)), above = grey(screen.pixel(centre, 60 - 3));
    EXPECT_LT(below, above - 20);
    EXPECT_LT(grey(screen.pixel(centre, 160 + 3)), grey(screen.pixel(centre, 160 + 12)));
    EXPECT_LT(grey(screen.pixel(centre, 160 + 12)), grey(screen.pixel(centre, 160 + 24)));
    EXPECT_GE(grey(screen.pixel(centre, 160 + 18)), 215) << "soft, not a band";
    EXPECT_EQ(grey(screen.pixel(centre, 160 + WindowChrome::reach().bottom() + 1)), 255);
    EXPECT_EQ(grey(screen.pixel(60 - WindowChrome::reach().left() - 1, 110)), 255);
    // The sides darken alike.
    EXPECT_EQ(grey(screen.pixel(60 - 5, 110)), grey(screen.pixel(260 + 4, 110)));
    // The window itself is untouched: its chrome is clear under it.
    EXPECT_EQ(screen.pixel(centre, 110), window.pixel(100, 50));
    const QImage chrome = WindowChrome::chromeOf(window);
    EXPECT_EQ(chrome.size(), window.size().grownBy(WindowChrome::reach()));
    EXPECT_EQ(qAlpha(chrome.pixel(WindowChrome::reach().left() + 100, WindowChrome::reach().top() + 50)), 0);
}

// The hairline follows the shape: along a side it lies on the first pixel outside the window;
// at a rounded corner it bends with the curve, leaving the frame's corner pixel alone.
TEST(WindowChrome, AHairlineDarkAroundALightWindowLightAroundADarkOneFollowingItsCorners) {
    qtTestApp();
    struct Case {
        const char* what;
        QColor window, backdrop;
        bool lighter;  // the line is lighter than the backdrop beside it
    };
    const Case cases[] = {
        {"light window over white", QColor(245, 245, 245), Qt::white, false},
        {"light window over its own grey", QColor(200, 200, 200), QColor(200, 200, 200), false},
        {"dark window over black", QColor(30, 30, 30), Qt::black, true},
        {"dark window over its own grey", QColor(40, 40, 40), QColor(40, 40, 40), true},
    };
    for (const Case& c : cases) {
        const QImage window = roundedPicture({200, 100}, c.window, 10);
        const QImage screen = composed(window, c.backdrop, {60, 60});
        // The left side, halfway down: the line, and the shadow beyond it.
        const int line = grey(screen.pixel(59, 110)), beyond = grey(screen.pixel(57, 110));
        if (c.lighter)
            EXPECT_GT(line, beyond + 25) << c.what;
        else
            EXPECT_LT(line, beyond - 25) << c.what;
        EXPECT_GT(std::abs(line - c.window.lightness()), 25) << c.what;
        // The top-left corner of the frame lies outside the curve, away from the line.
        EXPECT_LT(std::abs(grey(screen.pixel(60, 60)) - grey(screen.pixel(55, 55))), 12) << c.what;
        // Where the curve passes, the line does.
        const int diagonal = 60 + 3;  // 10 - 10/√2 ≈ 2.9 in from each side
        EXPECT_GT(std::abs(grey(screen.pixel(diagonal - 1, diagonal - 1)) - grey(screen.pixel(55, 55))), 15) << c.what;
    }
}

TEST(WindowChrome, NothingForAWindowThatShowsNothing) {
    qtTestApp();
    QImage clear(50, 50, QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::transparent);
    EXPECT_TRUE(WindowChrome::chromeOf(clear).isNull());
    EXPECT_TRUE(WindowChrome::chromeOf(QImage()).isNull());
}

// A top-level window of any kind says its shadow is on: the screens keep its chrome where it
// stands, follow it as it moves and drop it when it hides or says its shadow is off.
struct ShadowedPopup : QWidget {
    ShadowedPopup() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint) {
        setAttribute(Qt::WA_TranslucentBackground);
        setProperty(platform::windowHasShadowProperty, true);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(245, 245, 245));
    }
};

TEST_F(ScreenFixture, TheScreenDrawsTheChromeOfEveryShownWindowWhoseShadowIsOn) {
    qtTestApp();
    ShadowedWindows shadowed;
    std::vector<QRegion> told;
    SimScreenView view(mac.desktop, mac.events, 1);
    view.drawChromeOf(&shadowed);
    shadowed.changed = [&](const QRegion& area) {
        told.push_back(area);
        view.chromeChanged(area);
    };
    const QImage bare = view.grab().toImage();

    ShadowedPopup popup;
    popup.setGeometry(600, 500, 200, 120);
    popup.show();
    QCoreApplication::processEvents();
    const QRect drawn = QRect(600, 500, 200, 120).marginsAdded(WindowChrome::reach());
    EXPECT_EQ(shadowed.region(), QRegion(drawn));
    ASSERT_FALSE(told.empty());
    EXPECT_TRUE(covers(told.back(), drawn));
    QImage shown = view.grab().toImage();
    EXPECT_LT(grey(shown.pixel(700, 625)), grey(bare.pixel(700, 625)) - 20) << "the shadow below it";
    EXPECT_EQ(shown.pixel(700, 400), bare.pixel(700, 400)) << "far from it";

    told.clear();
    popup.move(300, 500);
    QCoreApplication::processEvents();
    EXPECT_EQ(shadowed.region(), QRegion(drawn.translated(-300, 0)));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(covers(told.back(), drawn) && covers(told.back(), drawn.translated(-300, 0)));
    shown = view.grab().toImage();
    EXPECT_EQ(shown.pixel(700, 625), bare.pixel(700, 625)) << "gone from where it was";
    EXPECT_LT(grey(shown.pixel(400, 625)), grey(bare.pixel(400, 625)) - 20);

    popup.setProperty(platform::windowHasShadowProperty, false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(shadowed.region().isEmpty());
    popup.setProperty(platform::windowHasShadowProperty, true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(shadowed.region().isEmpty());
    popup.hide();
    QCoreApplication::processEvents();
    EXPECT_TRUE(shadowed.region().isEmpty());
    EXPECT_EQ(view.grab().toImage().pixel(400, 625), bare.pixel(400, 625));
    view.drawChromeOf(nullptr);
}

// A modal window (an alert, a file panel) stands above the program's other windows, whose own
// pixels cover what the screens draw below them: its chrome is drawn over each window it reaches
// as well, over a modal window shown before it too, and goes when it hides. A window that is not
// modal casts nothing over another.
TEST(WindowChrome, AModalWindowsChromeIsDrawnOverTheProgramsWindowsBelowIt) {
    qtTestApp();
    ShadowedWindows shadowed;
    ShadowedPopup window, popup, panel, alert;
    window.setGeometry(300, 200, 400, 300);
    popup.setGeometry(320, 420, 100, 40);
    panel.setGeometry(350, 230, 300, 200);
    alert.setGeometry(400, 250, 200, 100);
    panel.setWindowModality(Qt::ApplicationModal);
    alert.setWindowModality(Qt::ApplicationModal);
    window.show();
    QCoreApplication::processEvents();
    const QImage bare = window.grab().toImage();
    popup.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.grab().toImage(), bare) << "a popup's chrome is the screens' alone";

    panel.show();
    QCoreApplication::processEvents();
    const QImage panelBare = panel.grab().toImage();
    alert.show();
    QCoreApplication::processEvents();
    const QImage overWindow = window.grab().toImage(), overPanel = panel.grab().toImage();
    // Below the alert and left of it, in each window's own pixels.
    EXPECT_LT(grey(overPanel.pixel(150, 125)), grey(panelBare.pixel(150, 125)) - 20) << "the alert's shadow on the panel";
    EXPECT_LT(grey(overPanel.pixel(49, 70)), grey(panelBare.pixel(49, 70)) - 20) << "the alert's hairline on the panel";
    EXPECT_LT(grey(overWindow.pixel(150, 235)), grey(bare.pixel(150, 235)) - 20) << "the panel's shadow on the window";
    EXPECT_LT(grey(overWindow.pixel(49, 100)), grey(bare.pixel(49, 100)) - 20) << "the panel's hairline on the window";
    EXPECT_EQ(overWindow.pixel(10, 10), bare.pixel(10, 10)) << "far from both";
    EXPECT_EQ(alert.grab().toImage(), [] {
        ShadowedPopup alone;
        alone.resize(200, 100);
        return alone.grab().toImage();
    }()) << "nothing over the alert on top";

    alert.hide();
    panel.hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.grab().toImage(), bare);
}

}  // namespace
}  // namespace tamsel::sim
