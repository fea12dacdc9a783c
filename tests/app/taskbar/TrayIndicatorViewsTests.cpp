/*
 * Checks the tray's small views at two levels: the items a view puts into its Drawing, and, for
 * the battery, the pixels those items produce. Views are plain values whose fields a test changes
 * before asking for a fresh drawing, so one object can go through several states. FixedMeasure
 * gives text a known width, which lets sizes be worked out by hand. The pixel test paints through
 * DrawingPainter at 8 times the size, so that a probed point lies well inside the part it is meant
 * to hit.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include "app/taskbar/BatteryGlyph.h"
#include "app/taskbar/DrawingPainter.h"
#include "app/taskbar/InputSourceView.h"
#include "app/taskbar/QuickSettingsButtonView.h"
#include "app/taskbar/ResourceMeterView.h"
#include "tests/app/taskbar/FixedMeasure.h"
#include "tests/app/taskbar/QtTestApp.h"

using namespace tamsel;

namespace {

const ThemeStyle lightStyle(TaskbarTheme::windows11, platform::ColorScheme::light);
const TaskbarMetrics mediumMetrics(TaskbarTheme::windows11, TaskbarSize::medium);

// The glyph drawn 8 times over (a 20 pt body is 160 px) on a transparent canvas.
QImage render(const TrayBattery& battery, const Color& primary = Color::grey(0)) {
    qtTestApp();
    const BatteryGlyph glyph{battery, 8};
    // The glyph is 22.4 by 10 pt at scale 1, so at scale 8 the width is 179.2, rounded up to 180
    // pixels to keep the terminal's edge, and the height is exactly 80.
    QImage image = transparentCanvas(static_cast<int>(std::ceil(glyph.size().width)), 80);
    QPainter painter(&image);
    DrawingPainter::paint(painter, glyph.drawing(primary), SymbolRegistry::shared());
    // Ends painting before the image is handed back. The return value is formed before locals are
    // destroyed, so otherwise the painter would still be active on the image at that point.
    painter.end();
    return image;
}

// Each channel may differ by less than 40 out of 255. The alpha condition makes a transparent or
// faint pixel fail, whatever colour it carries.
bool near(const QColor& pixel, const Color& expected) {
    const QColor e = DrawingPainter::qColor(expected);
    return pixel.alpha() > 200 && std::abs(pixel.red() - e.red()) < 40 && std::abs(pixel.green() - e.green()) < 40 &&
           std::abs(pixel.blue() - e.blue()) < 40;
}

}  // namespace

TEST(InputSourceView, AMarkInAThirtyPointCell) {
    InputSourceView view{"\uAC00", lightStyle, mediumMetrics, false};
    view.metrics.barHeight = 40;
    const Drawing d = view.drawing();
    EXPECT_EQ(d.size, (Size{30, 36}));
    // The background is the rearmost item and is present even without hover, with a clear fill.
    // Hovering therefore changes its fill and not the number or order of items.
    const auto background = std::get<ShapeItem>(d.items.front());
    EXPECT_EQ(background.fill, Fill{Color::clear()});
    const auto mark = d.itemsOf<TextItem>().front();
    EXPECT_EQ(mark.text, "\uAC00");
    EXPECT_EQ(mark.font, (FontSpec{13, FontSpec::Weight::medium}));
    EXPECT_EQ(mark.alignment, TextAlignment::center);
    EXPECT_EQ(mark.color, lightStyle.foreground);
    view.hovered = true;
    EXPECT_EQ(std::get<ShapeItem>(view.drawing().items.front()).fill, Fill{lightStyle.hoverFill});
}

TEST(ResourceMeterView, TwoLinesOnAHorizontalBarAndGaugesOnAVerticalOne) {
    const FixedMeasure measure;
    ResourceMeterView meter{std::nullopt, std::nullopt, lightStyle, mediumMetrics, false, false};
    Drawing d = meter.drawing(measure);
    auto lines = d.itemsOf<TextItem>();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "CPU \u2014");
    EXPECT_EQ(lines[1].text, "Memory \u2014");
    EXPECT_TRUE(lines[0].font.monospacedDigits);
    EXPECT_EQ(lines[0].font.size, 10);
    EXPECT_EQ(lines[0].frame.minX(), 6);
    EXPECT_EQ(lines[1].frame.minY(), lines[0].frame.maxY()) << "no spacing";
    // "Memory —" is 8 characters of 5 pt, with 6 on each side.
    EXPECT_EQ(d.size.width, 40 + 12);
    EXPECT_EQ(meter.toolTip(), "CPU \u2014, memory \u2014");

    // 0.426 is 42.6 percent and must show as 43, so the text rounds where cutting off would give
    // 42. The tool tip has to agree with the line.
    meter.cpu = 0.426;
    meter.memory = 0.61;
    EXPECT_EQ(meter.drawing(measure).itemsOf<TextItem>()[0].text, "CPU 43%");
    EXPECT_EQ(meter.toolTip(), "CPU 43%, memory 61%");

    // A full gauge is 22 pt high and the fraction is limited to 0 to 1: 0.5 gives 11, 1.3 stays at
    // 22 and -0.2 at 0. An absent reading draws the same empty gauge as 0.
    const struct {
        std::optional<double> fraction;
        double level;
    } gauges[] = {{std::nullopt, 0}, {-0.2, 0}, {0, 0}, {0.5, 11}, {1.3, 22}};
    meter.vertical = true;
    for (const auto& g : gauges) {
        meter.cpu = g.fraction;
        d = meter.drawing(measure);
        EXPECT_EQ(d.size, (Size{30, mediumMetrics.barHeight - 4}));
        const auto shapes = d.itemsOf<ShapeItem>();
        ASSERT_EQ(shapes.size(), 5u);  // background, then outline and level of each gauge
        // Shapes 1 and 2 are the outline and level of the processor gauge, 3 and 4 those of the
        // memory gauge, which keeps its 0.61 throughout the loop.
        EXPECT_EQ(shapes[1].stroke, (Stroke{lightStyle.secondaryForeground, 1}));
        EXPECT_EQ(shapes[2].frame.height(), g.level) << g.fraction.value_or(-1);
        EXPECT_EQ(shapes[2].frame.maxY(), shapes[4].frame.maxY()) << "bottom-aligned";
        EXPECT_EQ(shapes[3].frame.minX() - shapes[1].frame.maxX(), 4 + 1) << "4 apart";
        EXPECT_EQ(shapes[2].fill, Fill{lightStyle.accent});
    }
}

TEST(BatteryGlyph, ColourSymbolAndSize) {
    const Color primary = Color::grey(0.1);
    // 10 percent is the last value that warns; 11 already uses the primary colour. The third flag
    // alone shows the plug and suppresses the red, while the second gives green and the bolt
    // whatever the level, even at 0 and whether or not the third is set.
    const struct {
        TrayBattery battery;
        Color fill;
        std::optional<std::string> symbol;
    } cases[] = {
        {{10, false, false}, BatteryGlyph::warningRed(), std::nullopt},
        {{10, false, true}, primary, "powerplug.fill"},
        {{11, false, false}, primary, std::nullopt},
        {{-5, false, false}, BatteryGlyph::warningRed(), std::nullopt},
        {{0, true, true}, BatteryGlyph::chargingGreen(), "bolt.fill"},
        {{95, true, false}, BatteryGlyph::chargingGreen(), "bolt.fill"},
    };
    for (const auto& c : cases) {
        const BatteryGlyph glyph{c.battery, 1};
        EXPECT_EQ(glyph.fillColor(primary), c.fill) << c.battery.percent;
        EXPECT_EQ(glyph.symbol(), c.symbol) << c.battery.percent;
    }
    EXPECT_DOUBLE_EQ(BatteryGlyph({100, false, false}, 1).size().width, 22.4);
    EXPECT_EQ(BatteryGlyph({100, false, false}, 1).size().height, 10);
    // The level spans 17 pt at scale 1, so 50 percent is 8.5. The percentage is limited to 0 to
    // 100 before scaling: 150 at scale 2 gives 17 * 2 = 34, and -5 gives 0.
    EXPECT_DOUBLE_EQ(BatteryGlyph({50, false, false}, 1).fillWidth(), 8.5);
    EXPECT_DOUBLE_EQ(BatteryGlyph({150, false, false}, 2).fillWidth(), 34);
    EXPECT_EQ(BatteryGlyph({-5, false, false}, 1).fillWidth(), 0);
}

TEST(BatteryGlyph, PixelsShowTheLevelTheWarningAndTheCutOutBolt) {
    // Inner area at scale 8: x 12...148, y 12...68; its middle row is y 40.
    const QImage low = render({10, false, false});
    // 10 percent of the 136 pixel inner width is 13.6, so the level ends near x 25.6. The probe at
    // 16 is inside it and the one at 100 is far beyond.
    EXPECT_TRUE(near(low.pixelColor(16, 40), BatteryGlyph::warningRed())) << "the level is red";
    EXPECT_EQ(low.pixelColor(100, 40).alpha(), 0) << "nothing past the level";

    const QImage full = render({100, true, true});
    EXPECT_TRUE(near(full.pixelColor(16, 40), BatteryGlyph::chargingGreen()));
    EXPECT_TRUE(near(full.pixelColor(144, 40), BatteryGlyph::chargingGreen()));
    // The bolt is cut out of the level: its middle lets the canvas through.
    EXPECT_LT(full.pixelColor(80, 40).alpha(), 60);

    const QImage empty = render({0, true, true});
    // Nothing but the bolt inside, drawn whole in green.
    EXPECT_TRUE(near(empty.pixelColor(80, 40), BatteryGlyph::chargingGreen()));
    // At 0 percent there is no level to cut from, so the pixel that was filled in the two images
    // above must be fully transparent here.
    EXPECT_EQ(empty.pixelColor(16, 40).alpha(), 0);

    // The outline and the terminal at half the primary colour.
    const QImage plain = render({50, false, false}, Color::grey(0));
    // Half of 255 is about 128, with 30 allowed either way. The first point is on the top edge of
    // the outline; the second, at x 172, is past the 160 pixel body and so on the terminal.
    EXPECT_NEAR(plain.pixelColor(80, 4).alpha(), 128, 30);
    EXPECT_NEAR(plain.pixelColor(172, 40).alpha(), 128, 30);
}

TEST(QuickSettingsButtonView, NetworkVolumeAndBatteryInOneRow) {
    const FixedMeasure measure;
    QuickSettingsButtonView button{TrayNetworkState::wifi(0), 0.375, false, TrayBattery{80, true, true},
                                   lightStyle, mediumMetrics, false};
    Drawing d = button.drawing(measure);
    const auto symbols = d.itemsOf<SymbolItem>();
    ASSERT_EQ(symbols.size(), 2u);
    EXPECT_EQ(symbols[0].name, "wifi");
    // Even the weakest signal lights a third of the symbol instead of none. The fallback of -1
    // makes a missing value fail the comparison.
    EXPECT_DOUBLE_EQ(symbols[0].variableValue.value_or(-1), 1.0 / 3);
    EXPECT_EQ(symbols[1].name, "speaker.wave.2.fill");
    EXPECT_EQ(symbols[0].font.size, 12.5);
    EXPECT_EQ(symbols[0].frame.minX(), 7);
    EXPECT_EQ(symbols[1].frame.minX(), symbols[0].frame.maxX() + 7);
    EXPECT_EQ(d.itemsOf<LayerItem>().size(), 1u) << "the battery's charge";
    // 7 + 12.5 + 7 + 12.5 + 7 + 22.4 + 7.
    EXPECT_DOUBLE_EQ(d.size.width, 75.4);
    EXPECT_EQ(d.size.height, mediumMetrics.barHeight - 4);

    // Without a battery its gap must go too: 75.4 - 22.4 - 7 = 46, the sum expected at the end.
    // The volume is still 0.375, so the slashed speaker shows that muting takes precedence over
    // the level.
    button.battery.reset();
    button.network = TrayNetworkState::wired();
    button.muted = true;
    d = button.drawing(measure);
    ASSERT_EQ(d.itemsOf<SymbolItem>().size(), 2u);
    EXPECT_EQ(d.itemsOf<SymbolItem>()[0].name, "network");
    EXPECT_FALSE(d.itemsOf<SymbolItem>()[0].variableValue);
    EXPECT_EQ(d.itemsOf<SymbolItem>()[1].name, "speaker.slash.fill");
    EXPECT_TRUE(d.itemsOf<LayerItem>().empty());
    EXPECT_DOUBLE_EQ(d.size.width, 7 + 12.5 + 7 + 12.5 + 7);
}
