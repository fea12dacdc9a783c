/*
 * Checks the colours, sizes and drawn pixels of host widgets in the light and dark schemes. A
 * palette comes from systemPalette, goes onto a window through dressSurface or onto a menu through
 * QtMenus::build, and is then judged by its roles, by size hints or by pixels read from a picture
 * of the widget. Contrast is measured between sampled pixels, so the sampling points depend on the
 * geometry each test sets. Tests that make widgets call qtTestApp first, since Qt needs its
 * application object before any widget exists.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <memory>

#include "platform/host/QtMenus.h"
#include "platform/host/QtSurfaceLook.h"
#include "platform/host/SurfaceStyle.h"
#include "platform/sim/SimAppearance.h"
#include "QtTestApp.h"
#include "tests/support/ReadablePalette.h"

using namespace tamsel;
using platform::ColorScheme;

TEST(QtSurfaceLook, TheSystemsWindowsAreReadableInBothSchemes) {
    const sim::SimAppearance appearance;
    // Four palettes are checked: each scheme with an appearance and with a null one, for which
    // systemPalette must still give a readable set. Both list entries are cast because a braced
    // list needs a single element type.
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark})
        for (const platform::Appearance* given : {static_cast<const platform::Appearance*>(&appearance),
                                                  static_cast<const platform::Appearance*>(nullptr)}) {
            const SurfacePalette p = host::systemPalette(given, scheme);
            EXPECT_EQ(p.isDark(), scheme == ColorScheme::dark);
            EXPECT_TRUE(test::readable(p)) << (given ? "the appearance's" : "stand-ins");
        }
    const SurfacePalette dark = host::systemPalette(&appearance, ColorScheme::dark);
    EXPECT_EQ(dark.window, appearance.semanticColor(platform::SemanticColor::windowBackground, ColorScheme::dark));
    EXPECT_EQ(dark.base, appearance.semanticColor(platform::SemanticColor::controlBackground, ColorScheme::dark));
    EXPECT_EQ(dark.highlight, appearance.accent);

    // Qt keeps separate colours for active, inactive and disabled widgets, so equality across the
    // first two has to be checked on the converted palette, not on the SurfacePalette.
    const QPalette q = host::qPalette(dark);
    EXPECT_EQ(q.color(QPalette::Active, QPalette::Window), q.color(QPalette::Inactive, QPalette::Window))
        << "a surface that is not the key window looks the same";
    EXPECT_NE(q.color(QPalette::Disabled, QPalette::Text), q.color(QPalette::Active, QPalette::Text));
}

// The style lifts a button's face and tints a default button's: its title still reads on it.
TEST(QtSurfaceLook, ADefaultButtonsTitleReadsOnItsFace) {
    qtTestApp();
    host::useSurfaceStyle();
    const sim::SimAppearance appearance;
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark})
        for (const bool isDefault : {false, true}) {
            const SurfacePalette p = host::systemPalette(&appearance, scheme);
            QWidget window;
            host::dressSurface(window, p);
            window.resize(140, 50);
            // The window is the button's parent and deletes it at the end of each pass.
            auto* button = new QPushButton(QStringLiteral("Save"), &window);
            button->setDefault(isDefault);
            button->setGeometry(10, 10, 120, 30);
            QImage image(window.size(), QImage::Format_ARGB32);
            // Rendering works without showing the window, and it fills the image, whose pixels
            // start out uninitialised.
            window.render(&image);
            const auto colour = [&](int x, int y) {
                const QColor c = image.pixelColor(x, y);
                return Color::rgb(c.redF(), c.greenF(), c.blueF());
            };
            // The button covers x 10 to 129 and y 10 to 39, so this point lies 6 pixels inside its
            // left edge at mid-height, clear of the centred title.
            const Color face = colour(16, 25);
            // 1 is the lowest contrast ratio there is. The scan keeps the highest one found around
            // the centre, because antialiased glyph edges blend into the face and only the
            // strokes' cores show the title's full colour.
            double best = 1;
            for (int y = 14; y < 36; ++y)
                for (int x = 40; x < 100; ++x) best = std::max(best, SurfaceColors::contrast(colour(x, y), face));
            EXPECT_GE(best, 4.5) << (scheme == ColorScheme::dark ? "dark" : "light") << (isDefault ? " default" : "");
        }
}

// A push button sized by its title keeps the Mac's room between the title and its frame; a
// title short enough keeps the style's least width.
TEST(QtSurfaceLook, APushButtonKeepsTheMacsRoomAroundItsTitle) {
    qtTestApp();
    QWidget window;
    host::dressSurface(window, host::systemPalette(nullptr, ColorScheme::light));
    for (const char* title : {"Allow Accessibility…", "Use This Theme's Default Layout", "OK"}) {
        // Declared after the window, the button is destroyed before it and leaves its parent's
        // child list, so the window never deletes an object on the stack.
        QPushButton button(QString::fromUtf8(title), &window);
        const int frame = button.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &button);
        // What remains of the width covers both sides of the title: a hint of 150 with a title of
        // 110 and a frame of 2 leaves 36, or 18 a side. Hence the padding is doubled below.
        const int room = button.sizeHint().width() - button.fontMetrics().horizontalAdvance(button.text()) - 2 * frame;
        EXPECT_GE(room, 2 * host::SurfaceStyle::pushButtonPadding) << title;
    }
    QPushButton link(QStringLiteral("Learn More"), &window);
    link.setFlat(true);
    EXPECT_LT(link.sizeHint().width() - link.fontMetrics().horizontalAdvance(link.text()), 24) << "a link has no frame";
}

// Scroll bars are the Mac's scroller in either scheme: a thumb that stands out from its track
// by 3:1, and no arrows, so the track and the thumb run the whole length.
TEST(QtSurfaceLook, AScrollBarIsAScrollerWhoseThumbReadsOnItsTrack) {
    qtTestApp();
    const sim::SimAppearance appearance;
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        const char* name = scheme == ColorScheme::dark ? "dark" : "light";
        QWidget window;
        host::dressSurface(window, host::systemPalette(&appearance, scheme));
        auto* bar = new QScrollBar(Qt::Vertical, &window);
        bar->setRange(0, 1000);
        // By Qt's usual proportion the thumb takes 200 / (1000 + 200) of the track, about 50 of
        // its 300 pixels. At value 0 it spans roughly y 0 to 50, so y 30 falls on the thumb and y
        // 250 on the track; at the maximum it spans roughly 250 to 300.
        bar->setPageStep(200);
        const int width = bar->sizeHint().width();
        window.resize(width, 300);
        bar->setGeometry(0, 0, width, 300);
        const auto draw = [&] {
            QImage image(window.size(), QImage::Format_ARGB32);
            window.render(&image);
            return image;
        };
        const auto colour = [](const QImage& image, int x, int y) {
            const QColor c = image.pixelColor(x, y);
            return Color::rgb(c.redF(), c.greenF(), c.blueF());
        };
        const int middle = width / 2;

        bar->setValue(0);
        QImage image = draw();
        const Color thumbColour = colour(image, middle, 30);
        const Color trackColour = colour(image, middle, 250);
        EXPECT_GE(SurfaceColors::contrast(thumbColour, trackColour), 3) << name;
        // The track's end holds no arrow: it is the track's colour down to the last rows.
        for (int y = 280; y < 300; ++y)
            for (int x = 2; x < width - 1; ++x)
                ASSERT_LT(SurfaceColors::contrast(colour(image, x, y), trackColour), 1.05) << name << " at " << x << "," << y;

        // At the end the thumb reaches the end of the track.
        bar->setValue(bar->maximum());
        image = draw();
        EXPECT_GE(SurfaceColors::contrast(colour(image, middle, 295), trackColour), 3) << name;
        // The track colour sampled at value 0 still serves here, as only the thumb has moved: y
        // 30, on the thumb before, must now match the track.
        EXPECT_LT(SurfaceColors::contrast(colour(image, middle, 30), trackColour), 1.05) << name;
    }
}

// A menu draws in its own appearance, else in the system's scheme, and its submenus with it.
TEST(QtSurfaceLook, AMenuTakesThePaletteOfItsAppearance) {
    qtTestApp();
    sim::SimAppearance appearance;
    platform::MenuItem item;
    item.title = "Close window";
    platform::MenuItem more;
    more.title = "Move to";
    more.submenu = {item};
    const auto windowOf = [](const QMenu& menu) { return menu.palette().color(QPalette::Window); };
    // The first two cases set the menu's own appearance against the system's, so a build that
    // followed the wrong one would fail; the last two leave the choice to the system.
    const struct {
        std::optional<platform::MenuAppearance> menuAppearance;
        ColorScheme system;
        bool dark;
    } cases[] = {
        {platform::MenuAppearance::darkAqua, ColorScheme::light, true},
        {platform::MenuAppearance::aqua, ColorScheme::dark, false},
        {std::nullopt, ColorScheme::dark, true},
        {std::nullopt, ColorScheme::light, false},
    };
    for (const auto& c : cases) {
        // Set before the build, which reads the scheme from this appearance when the menu names
        // none.
        appearance.scheme = c.system;
        platform::Menu menu;
        menu.items = {item, more};
        menu.appearance = c.menuAppearance;
        const platform::MenuItem* chosen = nullptr;
        std::unique_ptr<QMenu> qmenu(host::QtMenus::build(menu, &chosen, nullptr, &appearance));
        const SurfacePalette expected = host::systemPalette(&appearance, c.dark ? ColorScheme::dark : ColorScheme::light);
        EXPECT_EQ(windowOf(*qmenu), host::qPalette(expected).color(QPalette::Window)) << c.dark;
        // Actions follow the order of the items, so index 1 is "Move to". The assertion guards the
        // dereference on the next line.
        ASSERT_TRUE(qmenu->actions()[1]->menu());
        EXPECT_EQ(windowOf(*qmenu->actions()[1]->menu()), windowOf(*qmenu)) << "the submenu too";
        // What is drawn: the menu's ground is dark exactly when its appearance is.
        qmenu->ensurePolished();
        // Sized only after polishing, since a style may change fonts or margins that the size hint
        // depends on.
        qmenu->resize(qmenu->sizeHint());
        const QImage image = qmenu->grab().toImage();
        // Near the bottom edge, below the last item's title, so the sample is ground and not text.
        const QColor ground = image.pixelColor(image.width() / 2, image.height() - 3);
        EXPECT_EQ(ground.lightnessF() < 0.5, c.dark) << ground.name().toStdString();
    }

    // Without an appearance, a menu that names none keeps the application's palette.
    platform::Menu plain;
    plain.items = {item};
    const platform::MenuItem* chosen = nullptr;
    std::unique_ptr<QMenu> qmenu(host::QtMenus::build(plain, &chosen));
    // Qt sets this attribute on a widget that is given a palette of its own, so finding it unset
    // shows that the build assigned none.
    EXPECT_FALSE(qmenu->testAttribute(Qt::WA_SetPalette));
}
