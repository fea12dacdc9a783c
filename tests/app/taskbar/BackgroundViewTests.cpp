/*
 * Checks the painted background of a bar and a popup by rendering the view into an image and
 * reading single pixels. Each test starts the Qt application, then sets the view's style and size
 * before it reads a colour.
 */
#include <gtest/gtest.h>

#include "app/taskbar/BackgroundView.h"
#include "platform/sim/SimAppearance.h"
#include "tests/app/taskbar/QtTestApp.h"

using namespace tamsel;

namespace {
// Every call renders anew, so a changed appearance setting shows in the next pixel read.
QColor pixelAt(BackgroundView& view, int x, int y) {
    QImage image = transparentCanvas(view.width(), view.height());
    view.render(&image);
    return image.pixelColor(x, y);
}
}  // namespace

TEST(BackgroundView, ReadsReduceTransparencyAtEachPaint) {
    qtTestApp();
    sim::SimAppearance appearance;
    BackgroundView bar(BackgroundView::Kind::bar, appearance);
    bar.setStyle(ThemeStyle(TaskbarTheme::windows11, platform::ColorScheme::dark));
    bar.resize(200, 40);

    // Without the platform's materials the tint stands for the material, the black 25 % fill
    // over it.
    const Color tint = platform::materialTint(platform::Material::hudWindow);
    const QColor translucent = pixelAt(bar, 100, 20);
    // The black fill lets 75 % of what is below through: a tint of opacity 0.6 would give 1 - 0.4
    // * 0.75 = 0.7.
    EXPECT_NEAR(translucent.alphaF(), 1 - (1 - tint.opacity) * 0.75, 0.01);
    // QColor holds colour without alpha multiplied in, hence the division.
    EXPECT_NEAR(translucent.redF(), tint.red * tint.opacity * 0.75 / translucent.alphaF(), 0.01);

    appearance.transparencyReduced = true;
    const QColor opaque = pixelAt(bar, 100, 20);
    EXPECT_EQ(opaque.alpha(), 255);
    EXPECT_NEAR(opaque.redF(), 0.13, 0.01);
}

TEST(BackgroundView, WindowsXPBarGradientRunsTopToBottom) {
    qtTestApp();
    sim::SimAppearance appearance;
    BackgroundView bar(BackgroundView::Kind::bar, appearance);
    bar.setStyle(ThemeStyle(TaskbarTheme::windowsXP, platform::ColorScheme::light));
    bar.resize(100, 100);
    const QColor top = pixelAt(bar, 50, 0), bottom = pixelAt(bar, 50, 99);
    EXPECT_EQ(top.alpha(), 255);
    EXPECT_NEAR(top.blueF(), 0.93, 0.02);
    EXPECT_NEAR(bottom.blueF(), 0.78, 0.02);

    BackgroundView popup(BackgroundView::Kind::popup, appearance);
    popup.setStyle(ThemeStyle(TaskbarTheme::windowsXP, platform::ColorScheme::dark));
    popup.resize(50, 50);
    // The popup is near white even in the dark scheme.
    EXPECT_EQ(pixelAt(popup, 25, 25).rgba(), QColor::fromRgbF(0.98f, 0.98f, 0.96f).rgba());
}
