// The shell's own headers come before Qt's: Qt defines `emit` as a macro.
#include "platform/sim/SimMac.h"

#include "app/arrangement/views/SnapPreviewPanel.h"

#include <QApplication>
#include <QImage>

#include "app/taskbar/TamselPanel.h"
#include "tests/app/taskbar/QtTestApp.h"

namespace tamsel::test {
namespace {

// Checks the panel's flags, its placement and then its painted pixels, so the accent has to be set
// before the panel is drawn.
TEST(SnapPreviewPanel, AFloatingPanelThatLetsTheMouseThroughAndPaintsTheAccent) {
    sim::SimMac mac;
    // Qt needs its application object before any widget is made, and the panel is one.
    QApplication& app = qtTestApp();
    (void)app;
    mac.appearance.accent = Color::rgb255(255, 0, 0);
    SnapPreviewPanel preview(mac.platform());
    TamselPanel& panel = preview.panel();
    EXPECT_FALSE(panel.allowsKey());
    EXPECT_EQ(panel.level, TamselPanel::floatingLevel);
    EXPECT_TRUE(panel.isFloatingPanel);
    EXPECT_FALSE(panel.hidesOnDeactivate || panel.isOpaque || panel.hasShadow || panel.isMovable);
    EXPECT_EQ(panel.collectionBehavior(), 81u);
    EXPECT_TRUE(panel.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::WindowTransparentForInput));

    // Screen coordinates: the primary display is 900 high.
    preview.setFrame({4, 74, 712, 798});
    EXPECT_EQ(panel.frame(), Rect(4, 74, 712, 798));
    // Qt counts y downwards from the top, the panel's frame upwards from the bottom: 900 - (74 +
    // 798) = 28.
    EXPECT_EQ(panel.geometry(), QRect(4, 28, 712, 798));
    preview.orderFrontRegardless();
    EXPECT_TRUE(panel.isVisible());

    const QImage image = panel.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // Half of the width of 712 and about half of the height, far from the border, so only the fill
    // is measured.
    const QColor fill = image.pixelColor(356, 400);
    EXPECT_EQ(fill.red(), 255);
    EXPECT_EQ(fill.green(), 0);
    EXPECT_NEAR(fill.alphaF(), SnapPreviewLook::fillOpacity, 0.01);
    // The leftmost pixel at mid-height lies on the border, clear of the rounded corners.
    const QColor border = image.pixelColor(0, 400);
    EXPECT_NEAR(border.alphaF(), SnapPreviewLook::borderOpacity, 0.05);
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);  // the rounded corner

    preview.orderOut();
    EXPECT_FALSE(panel.isVisible());
}

}  // namespace
}  // namespace tamsel::test
