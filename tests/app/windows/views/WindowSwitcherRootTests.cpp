#include <gtest/gtest.h>

#include <memory>

#include "app/windows/views/WindowSwitcherRoot.h"
#include "tests/app/taskbar/FixedMeasure.h"

namespace tamsel::test {
namespace {

const FixedMeasure switcherMeasure;
const ThemeStyle switcherStyle(TaskbarTheme::windows11, platform::ColorScheme::light);
const platform::Image appIcon{platform::Image::Kind::fileIcon, "/Applications/Mail.app"};

WindowSwitcherModel model(int count, bool thumbnails) {
    WindowSwitcherModel m;
    for (int i = 0; i < count; ++i)
        m.items.push_back({"w" + std::to_string(i), 10, "Window " + std::to_string(i), "Mail", false, false});
    m.showsThumbnails = thumbnails;
    m.selected = count > 1 ? 1 : 0;
    return m;
}

WindowSwitcherLayout laidOut(const WindowSwitcherModel& m) {
    return WindowSwitcherRoot::layout(m, switcherStyle, false, [](int32_t) { return appIcon; }, switcherMeasure);
}

PreviewService::Image picture() {
    return {std::make_shared<platform::CapturedImage>(platform::CapturedImage{4, 2, platform::Pixels(8)}), {400, 200}};
}

// The image items drawn inside a cell's preview area.
std::vector<ImageItem> imagesIn(const WindowSwitcherLayout& l, size_t cell) {
    std::vector<ImageItem> found;
    for (const ImageItem& image : l.content.itemsOf<ImageItem>())
        if (l.previews[cell].insetBy(-5, -5).contains(image.frame)) found.push_back(image);
    return found;
}

TEST(WindowSwitcherRoot, CellsFillRowsOfTheColumnCountFromTheLeft) {
    struct Case {
        const char* name;
        int count;
        bool thumbnails;
        std::vector<int> rowLengths;
    };
    for (const Case& c : {Case{"three with images", 3, true, {3}}, Case{"twelve without", 12, false, {7, 5}},
                          Case{"six with images", 6, true, {5, 1}}}) {
        const auto l = laidOut(model(c.count, c.thumbnails));
        ASSERT_EQ(l.cells.size(), static_cast<size_t>(c.count)) << c.name;
        std::vector<int> rows;
        for (size_t i = 0; i < l.cells.size(); ++i) {
            if (i == 0 || l.cells[i].minY() != l.cells[i - 1].minY()) rows.push_back(0);
            ++rows.back();
            if (i > 0 && l.cells[i].minY() != l.cells[i - 1].minY()) {
                EXPECT_EQ(l.cells[i].minX(), l.cells[0].minX()) << c.name << ": every row starts at the left";
            }
        }
        EXPECT_EQ(rows, c.rowLengths) << c.name;
        const double pitch = WindowSwitcherRoot::sizes(c.thumbnails).pitch;
        EXPECT_EQ(l.cells[1].minX() - l.cells[0].minX(), pitch) << c.name;
    }
}

TEST(WindowSwitcherRoot, TheLabelNamesTheSelectionWithinTheGridWidth) {
    auto m = model(3, true);
    m.items[1].title = std::string(200, 'x');
    const auto l = laidOut(m);
    EXPECT_EQ(l.label, "Mail \u2014 " + std::string(200, 'x'));
    EXPECT_EQ(l.labelFrame.width(), 624);

    m.items[1].title.clear();
    const auto empty = laidOut(m);
    EXPECT_EQ(empty.label, "Mail") << "no dash without a title";
    const auto titles = empty.content.itemsOf<TextItem>();
    EXPECT_EQ(titles[1].text, "Mail") << "the cell falls back to the application's name";

    m.selected = 5;
    EXPECT_TRUE(laidOut(m).label.empty());
}

TEST(WindowSwitcherRoot, ImagesShowOnlyForWindowsThatMayShowThemAndIconsStandInOtherwise) {
    auto m = model(3, true);
    m.items[2].isPrivate = true;
    m.items[1].minimized = true;
    auto l = laidOut(m);
    for (size_t i = 0; i < 3; ++i) {
        const auto images = imagesIn(l, i);
        ASSERT_EQ(images.size(), 1u) << "while loading, cell " << i;
        EXPECT_EQ(images[0].frame.size, (Size{64, 64}));
    }
    EXPECT_EQ(imagesIn(l, 1)[0].opacity, 0.6);
    EXPECT_EQ(l.content.itemsOf<TextItem>()[1].color.opacity, switcherStyle.popupForeground.opacity * 0.7);

    for (const auto& item : m.items) m.thumbnails[item.id] = picture();
    l = laidOut(m);
    EXPECT_EQ(l.showsImage, (std::vector<bool>{true, true, false})) << "a private window keeps its icon";
    const auto shown = imagesIn(l, 0);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].frame, Rect(l.previews[0].minX(), l.previews[0].minY() + 12, 184, 92)) << "fitted, aspect kept";
    EXPECT_EQ(shown[1].frame.size, (Size{22, 22}));
    EXPECT_EQ(imagesIn(l, 2)[0].frame.size, (Size{64, 64}));

    m.showsThumbnails = false;
    l = laidOut(m);
    EXPECT_EQ(l.showsImage, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(imagesIn(l, 0)[0].frame.size, (Size{48, 48}));
}

}  // namespace
}  // namespace tamsel::test
