/*
 * Checks the registry that maps symbol names to glyphs of an icon font and paints them. The first
 * tests compare its names with the font itself and with the names that the tray's formatting rules
 * produce. The others paint on a transparent canvas and inspect both the pixels and the list of
 * drawn names. That list is filled by a registry made for a test, while the shared one leaves it
 * empty.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <QRawFont>

#include "app/taskbar/SymbolRegistry.h"
#include "core/TrayFormatting.h"
#include "tests/app/taskbar/QtTestApp.h"

using namespace tamsel;

TEST(SymbolRegistry, EveryNameHasAGlyphInTheIconFont) {
    qtTestApp();
    SymbolRegistry registry;
    const QRawFont font = QRawFont::fromFont(registry.font(FontSpec{16}));
    ASSERT_TRUE(font.isValid());
    // Qt substitutes another font when the requested one cannot be found, so a valid font is not
    // enough: the family name shows that the icon font was really loaded.
    ASSERT_TRUE(font.familyName().contains("FontAwesome", Qt::CaseInsensitive)) << font.familyName().toStdString();
    for (const auto name : registry.names()) {
        // The glyph is optional, but these names come from the registry itself, so each must have
        // one.
        const char32_t code = *registry.glyph(name);
        EXPECT_TRUE(font.supportsCharacter(code)) << name;
    }
}

TEST(SymbolRegistry, KnowsTheSymbolsOfTheBarAndTheTray) {
    SymbolRegistry registry;
    for (const char* name : {"rectangle.bottomthird.inset.filled", "magnifyingglass", "chevron.up",
                             "exclamationmark.triangle.fill", "speaker.wave.2.fill", "app.dashed"})
        EXPECT_TRUE(registry.contains(name)) << name;
    // Every symbol the tray's formatting rules can name.
    for (const double level : {0.0, 0.2, 0.5, 0.9}) EXPECT_TRUE(registry.contains(TrayFormatting::volumeSymbol(false, level)));
    EXPECT_TRUE(registry.contains(TrayFormatting::volumeSymbol(true, 0.5)));
    EXPECT_TRUE(registry.contains(*TrayFormatting::batterySymbol(true, false)));
    EXPECT_TRUE(registry.contains(*TrayFormatting::batterySymbol(false, true)));

    EXPECT_FALSE(registry.contains("no.such.symbol"));
    EXPECT_FALSE(registry.contains(""));
    // Lookup is case-sensitive: the capital M makes this an unknown name.
    EXPECT_FALSE(registry.glyph("Magnifyingglass"));
}

TEST(SymbolRegistry, DrawsKnownSymbolsAndRecordsTheirNames) {
    qtTestApp();
    SymbolRegistry registry;
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // An unknown name is reported by the result, and neither the canvas nor the list of names
    // changes.
    EXPECT_FALSE(registry.draw(painter, "no.such.symbol", QRectF(0, 0, 32, 32), FontSpec{20}, QBrush(Qt::red)));
    EXPECT_TRUE(registry.drawnNames().empty());
    EXPECT_EQ(image, [] { QImage blank(32, 32, QImage::Format_ARGB32_Premultiplied); blank.fill(Qt::transparent); return blank; }());

    EXPECT_TRUE(registry.draw(painter, "magnifyingglass", QRectF(0, 0, 32, 32), FontSpec{20}, QBrush(Qt::red)));
    painter.end();
    EXPECT_EQ(registry.drawnNames(), std::vector<std::string>{"magnifyingglass"});
    // The threshold leaves out the faint pixels of smoothed edges, so the box follows the solid
    // part of the glyph.
    const QRect ink = boundingBox(image, [](const QColor& c) { return c.alpha() > 128; });
    ASSERT_FALSE(ink.isEmpty());
    // Centred in the frame.
    EXPECT_NEAR(ink.center().x(), 16, 1.5);
    // The canvas is 32 wide and high, so its middle is 16. The tolerance allows for whole-pixel
    // rounding and for a glyph that is not quite symmetrical.
    EXPECT_NEAR(ink.center().y(), 16, 1.5);
    registry.clearDrawn();
    EXPECT_TRUE(registry.drawnNames().empty());
}

TEST(SymbolRegistry, TheSharedRegistryDrawsWithoutKeepingNames) {
    qtTestApp();
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    auto& shared = SymbolRegistry::shared();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(shared.draw(painter, "magnifyingglass", QRectF(0, 0, 32, 32), FontSpec{20}, QBrush(Qt::red)));
    painter.end();
    EXPECT_TRUE(shared.drawnNames().empty());
    // Ink on the canvas shows that the draws took place, so the empty list does not come from
    // failed drawing.
    EXPECT_FALSE(boundingBox(image, [](const QColor& c) { return c.alpha() > 128; }).isEmpty());
}
