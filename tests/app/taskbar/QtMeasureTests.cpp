#include "app/taskbar/QtMeasure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QFontMetricsF>
#include <QGuiApplication>

#include "tests/app/taskbar/QtTestApp.h"

namespace tamsel {
namespace {

Size fresh(const std::string& text, const FontSpec& font) {
    const QFontMetricsF metrics(QtMeasure::systemFont(font));
    return {metrics.horizontalAdvance(QString::fromStdString(text)), metrics.height()};
}

// Sizes come from a cache: each must still be the size of that text in that font.
TEST(QtMeasure, RemembersEachTextPerFontAndForgetsWhenTheApplicationFontChanges) {
    qtTestApp();
    const QtMeasure measure;
    const std::vector<FontSpec> fonts = {{12}, {12, FontSpec::Weight::bold}, {20}, {12, FontSpec::Weight::regular, true}};
    const std::vector<std::string> texts = {"Mail", "Mail — Inbox", "", "메일"};
    for (int round = 0; round < 2; ++round)
        for (const auto& font : fonts)
            for (const auto& text : texts) EXPECT_EQ(measure.text(text, font), fresh(text, font)) << text;
    EXPECT_NE(measure.text("Mail", fonts[0]).width, measure.text("Mail", fonts[2]).width);

    const QFont original = QGuiApplication::font();
    QFont spaced = original;
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    QGuiApplication::setFont(spaced);
    const Size wider = measure.text("Mail", fonts[0]);
    const Size expected = fresh("Mail", fonts[0]);
    QGuiApplication::setFont(original);
    EXPECT_EQ(wider, expected) << "measured in the application font of the time";
    EXPECT_GT(wider.width, measure.text("Mail", fonts[0]).width);
}

// A clock's text changes every minute: with digits of one width, each of its shapes is
// measured once, as zeros, and the system face's digits make that the text's own size.
TEST(QtMeasure, MeasuresDigitsOfOneWidthAsZeros) {
    qtTestApp();
    const QtMeasure measure;
    const FontSpec tabular{12, FontSpec::Weight::regular, false, true};
    const struct {
        std::string text, shape;
    } cases[] = {{"12:34", "00:00"}, {"9:58 PM", "0:00 PM"}, {"12/16/2026", "00/00/0000"}, {"오후 3:07", "오후 0:00"}};
    for (const auto& c : cases) {
        EXPECT_EQ(measure.text(c.text, tabular), fresh(c.shape, tabular)) << c.text;
        EXPECT_EQ(measure.text(c.text, tabular).width, fresh(c.text, tabular).width) << c.text;
    }
    const FontSpec proportional{12};
    EXPECT_EQ(measure.text("12:34", proportional), fresh("12:34", proportional));
}

}  // namespace
}  // namespace tamsel
