#include <gtest/gtest.h>

#include <QImage>
#include <QMenu>
#include <QPainter>
#include <optional>
#include <string_view>

#include "platform/host/RoundedWindow.h"
#include "platform/host/SurfaceStyle.h"
#include "platform/host/SystemDialog.h"
#include "QtTestApp.h"

using namespace tamsel;
using host::RoundedWindow::Corners;

TEST(RoundedWindow, CornersAreCutOnlyOnAnXServerWithoutACompositingManager) {
    struct Case {
        std::string_view platform;
        std::optional<bool> compositor;
        Corners expected;
    };
    const Case cases[] = {
        {"xcb", false, Corners::masked},
        {"xcb", std::nullopt, Corners::masked},
        {"xcb", true, Corners::clear},
        {"offscreen", std::nullopt, Corners::clear},
        {"wayland", std::nullopt, Corners::clear},
    };
    for (const auto& c : cases)
        EXPECT_EQ(host::RoundedWindow::cornersFor(c.platform, c.compositor), c.expected)
            << c.platform << " " << (c.compositor ? (*c.compositor ? "composited" : "not composited") : "unknown");
}

// Cut to its shape, an alert or a menu shows no pixel that is part clear (an X server without a
// compositing manager shows it darkened) and nothing beyond its shape.
TEST(RoundedWindow, ACutWindowIsSolidInsideItsShapeAndClearBeyondIt) {
    qtTestApp();
    host::SystemDialog dialog(nullptr);
    host::SurfaceStyle style;
    QMenu menu;
    menu.setStyle(&style);
    menu.addAction("Open");
    menu.addAction("Close all windows");
    dialog.resize(120, 80);
    menu.resize(menu.sizeHint());
    const std::pair<QWidget*, double> windows[] = {{&dialog, host::SystemDialog::cornerRadius},
                                                   {&menu, host::SurfaceStyle::menuCornerRadius}};
    for (const auto& [window, radius] : windows) {
        host::RoundedWindow::applyCorners(*window, radius, Corners::masked);
        const QRegion shape = window->mask();
        ASSERT_FALSE(shape.contains(QPoint(0, 0)));
        ASSERT_TRUE(shape.contains(QPoint(window->width() / 2, 0)));
        const QImage picture = window->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        int wrong = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                wrong += qAlpha(picture.pixel(x, y)) != (shape.contains(QPoint(x, y)) ? 255 : 0);
        EXPECT_EQ(wrong, 0) << window->metaObject()->className();
        host::RoundedWindow::applyCorners(*window, radius, Corners::clear);
        EXPECT_TRUE(window->mask().isEmpty());
    }
}

// A clear window whose views paint its shape (a popup's rounded ground) is cut, where nothing
// composites, to the pixels they paint solid: what they leave clear, or less than half covered,
// shows what lies behind it instead of black. One that paints nothing solid yet is shown whole.
TEST(RoundedWindow, AWindowIsCutToThePixelsItPaintsSolid) {
    qtTestApp();
    struct Popup final : QWidget {
        bool paints = true;
        Popup() {
            setAttribute(Qt::WA_TranslucentBackground);
            resize(120, 80);
        }
        void paintEvent(QPaintEvent*) override {
            if (!paints) return;
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::white);
            painter.drawRoundedRect(QRectF(0, 0, 120, 70), 12, 12);
            // A faint band below, as a card's shadow.
            painter.fillRect(QRect(0, 70, 120, 10), QColor(0, 0, 0, 40));
        }
    } popup;
    host::RoundedWindow::applyPaintedShape(popup, Corners::masked);
    const QRegion shape = popup.mask();
    EXPECT_FALSE(shape.contains(QPoint(0, 0)));
    EXPECT_FALSE(shape.contains(QPoint(119, 69)));
    EXPECT_TRUE(shape.contains(QPoint(60, 0)));
    EXPECT_TRUE(shape.contains(QPoint(0, 40)));
    EXPECT_TRUE(shape.contains(QPoint(60, 40)));
    EXPECT_FALSE(shape.contains(QPoint(60, 75))) << "less than half covered";

    host::RoundedWindow::applyPaintedShape(popup, Corners::clear);
    EXPECT_TRUE(popup.mask().isEmpty());
    popup.paints = false;
    host::RoundedWindow::applyPaintedShape(popup, Corners::masked);
    EXPECT_TRUE(popup.mask().isEmpty());
}
