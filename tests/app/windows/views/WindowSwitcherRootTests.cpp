/*
 * Checks the switcher's grid as pure geometry, without a panel or a display. A model of numbered
 * windows goes through the layout with a fixed theme, a fixed text measure and one icon for every
 * application, and the tests read the cells, captions, images and label that come out. The layout
 * keeps no state between calls: the first visible row goes in as an argument and comes back in the
 * result, and the scrolling test feeds it round in this way.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/windows/views/WindowSwitcherRoot.h"
#include "core/Text.h"
#include "core/WindowTitle.h"
#include "tests/app/taskbar/FixedMeasure.h"

namespace tamsel::test {
namespace {

const FixedMeasure switcherMeasure;
const ThemeStyle switcherStyle(TaskbarTheme::windows11, platform::ColorScheme::light);
const platform::Image appIcon{platform::Image::Kind::fileIcon, "/Applications/Mail.app"};

// The second window is selected whenever there is one, so item 1 is both an ordinary cell and the
// source of the label in the tests below.
WindowSwitcherModel model(int count, bool thumbnails) {
    WindowSwitcherModel m;
    for (int i = 0; i < count; ++i)
        m.items.push_back({"w" + std::to_string(i), 10, "Window " + std::to_string(i), "Mail", false, false});
    m.showsThumbnails = thumbnails;
    m.selected = count > 1 ? 1 : 0;
    return m;
}

// Passes no room, so the grid is not limited to a given display. The icon lookup gives the same
// icon whatever it is asked for.
WindowSwitcherLayout laidOut(const WindowSwitcherModel& m) {
    return WindowSwitcherRoot::layout(m, switcherStyle, false, [](int32_t) { return appIcon; }, switcherMeasure);
}

// The first row is where the previous layout began. The layout may move it to keep the selection
// in view, so callers must go on with the value it returns.
WindowSwitcherLayout laidOut(const WindowSwitcherModel& m, Size room, int firstRow) {
    return WindowSwitcherRoot::layout(m, switcherStyle, false, [](int32_t) { return appIcon; }, switcherMeasure, room,
                                      firstRow);
}

// The size of 400 × 200 beside the tiny bitmap gives the proportions for fitting; the pixels
// themselves do not matter.
PreviewService::Image picture() {
    return {std::make_shared<platform::CapturedImage>(platform::CapturedImage{4, 2, platform::Pixels(8, 0)}), {400, 200}};
}

// The texts drawn, in the layout's space: the cells' titles, then the label.
std::vector<TextItem> texts(const WindowSwitcherLayout& l) {
    std::vector<TextItem> out;
    for (const SwitcherCaption& caption : l.captions) out.push_back(caption.text());
    return out;
}

// The image items drawn inside a cell's preview area.
std::vector<ImageItem> imagesIn(const WindowSwitcherLayout& l, size_t cell) {
    // Reaches five points beyond the preview on each side, so an image that juts out slightly over
    // the edge still counts for its cell.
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
    // Six windows with images break after five and twelve without break after seven, so these two
    // show the column counts. Three windows stay in a single row.
    for (const Case& c : {Case{"three with images", 3, true, {3}}, Case{"twelve without", 12, false, {7, 5}},
                          Case{"six with images", 6, true, {5, 1}}}) {
        const auto l = laidOut(model(c.count, c.thumbnails));
        ASSERT_EQ(l.cells.size(), static_cast<size_t>(c.count)) << c.name;
        std::vector<int> rows;
        for (size_t i = 0; i < l.cells.size(); ++i) {
            // A new row is recognised by a change of the upper edge from one cell to the next.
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
    // The label string holds the title in full, all 200 characters, and it is the frame that stays
    // limited in width. Name and title are isolated separately, with the dash between them.
    EXPECT_EQ(l.label, WindowTitle::isolated("Mail") + " \u2014 " + WindowTitle::isolated(std::string(200, 'x')));
    EXPECT_EQ(l.labelFrame.width(), 624);

    m.items[1].title.clear();
    const auto empty = laidOut(m);
    EXPECT_EQ(empty.label, WindowTitle::isolated("Mail")) << "no dash without a title";
    const auto titles = texts(empty);
    EXPECT_EQ(titles[1].text, WindowTitle::isolated("Mail")) << "the cell falls back to the application's name";

    // With three items, 5 is past the end. The layout must give an empty label and not read
    // outside the list.
    m.selected = 5;
    EXPECT_TRUE(laidOut(m).label.empty());
}

TEST(WindowSwitcherRoot, ImagesShowOnlyForWindowsThatMayShowThemAndIconsStandInOtherwise) {
    auto m = model(3, true);
    m.items[2].isPrivate = true;
    m.items[1].minimized = true;
    // No images have arrived yet, so all three cells draw just an icon, whatever their state.
    auto l = laidOut(m);
    for (size_t i = 0; i < 3; ++i) {
        const auto images = imagesIn(l, i);
        ASSERT_EQ(images.size(), 1u) << "while loading, cell " << i;
        EXPECT_EQ(images[0].frame.size, (Size{64, 64}));
    }
    // A minimized window is dimmed twice over: its icon to 0.6 and its caption to 0.7 of the
    // theme's foreground opacity.
    EXPECT_EQ(imagesIn(l, 1)[0].opacity, 0.6);
    EXPECT_EQ(texts(l)[1].color.opacity, switcherStyle.popupForeground.opacity * 0.7);

    // The private window is given an image too, so that the layout itself has to hold it back.
    for (const auto& item : m.items) m.thumbnails[item.id] = picture();
    l = laidOut(m);
    EXPECT_EQ(l.showsImage, (std::vector<bool>{true, true, false})) << "a private window keeps its icon";
    const auto shown = imagesIn(l, 0);
    ASSERT_EQ(shown.size(), 2u);
    // 400 × 200 scaled by 0.46 to a width of 184 is 92 high, and it starts 12 below the preview's
    // upper edge. The small icon of 22 is drawn after it.
    EXPECT_EQ(shown[0].frame, Rect(l.previews[0].minX(), l.previews[0].minY() + 12, 184, 92)) << "fitted, aspect kept";
    EXPECT_EQ(shown[1].frame.size, (Size{22, 22}));
    EXPECT_EQ(imagesIn(l, 2)[0].frame.size, (Size{64, 64}));

    // The images are still in the model; the switch alone must keep them from showing. The icon is
    // 48 in this mode and 64 in the mode with images.
    m.showsThumbnails = false;
    l = laidOut(m);
    EXPECT_EQ(l.showsImage, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(imagesIn(l, 0)[0].frame.size, (Size{48, 48}));
}

TEST(WindowSwitcherRoot, ThousandsOfWindowsShowTheRowsThatFitWithTheSelectionInView) {
    for (const bool thumbnails : {false, true}) {
        auto m = model(5000, thumbnails);
        const Size room{1472, 918};
        m.selected = 0;
        auto l = laidOut(m, room, 0);
        EXPECT_LE(l.size.height, room.height) << thumbnails;
        EXPECT_LE(l.size.width, room.width) << thumbnails;
        const int columns = m.columns();
        EXPECT_GE(l.shownRows, 2) << thumbnails;
        // Rounds up, so that a last row that is not full counts. With 7 columns, 5006 / 7 gives
        // 715 rows, the last of them holding two windows.
        EXPECT_EQ(l.rows, (5000 + columns - 1) / columns);
        const size_t bound = static_cast<size_t>(l.shownRows * columns);
        ASSERT_TRUE(l.indicator) << "more rows than show";
        int firstRow = 0;
        int moves = 0;
        // Forward through every window and back over the wrap, as Tab and Shift-Tab go.
        for (int step = 1; step <= 5002; ++step) {
            // Steps 1 to 4999 select the windows in turn; steps 5000 to 5002 wrap round to 0, 1
            // and 2.
            m.selected = step % 5000;
            l = laidOut(m, room, firstRow);
            moves += l.firstRow != firstRow;
            firstRow = l.firstRow;
            ASSERT_LE(l.cells.size(), bound) << "only the rows that show are built";
            // Bounds the drawing as well as the cells: at most four items for each cell that can
            // show, and three more for the whole panel.
            ASSERT_LE(l.content.items.size(), 4 * bound + 3);
            const int shownIndex = m.selected - l.firstItem;
            ASSERT_TRUE(shownIndex >= 0 && shownIndex < static_cast<int>(l.cells.size()))
                << thumbnails << ": selection " << m.selected << " out of view";
            const Rect cell = l.cells[static_cast<size_t>(shownIndex)];
            ASSERT_TRUE(Rect({0, 0}, l.size).contains(cell)) << m.selected;
            ASSERT_LE(l.size.height, room.height);
            ASSERT_LT(l.indicator->maxY(), l.labelFrame.minY()) << "the indicator stays beside the grid";
        }
        // One row at a time, and once from the last row back to the first.
        EXPECT_EQ(moves, l.rows - l.shownRows + 1) << thumbnails;
        EXPECT_EQ(l.firstRow, 0);
    }

    // A room lower than one row still shows the selection's row.
    auto m = model(50, false);
    // With 7 columns, item 30 is in row 4, which starts at item 28. The first row passed in is 0,
    // so the layout has to move it.
    m.selected = 30;
    const auto low = laidOut(m, {900, 10}, 0);
    EXPECT_EQ(low.shownRows, 1);
    EXPECT_EQ(low.firstItem, 28);
    // Within the room, every row shows as before.
    const auto all = laidOut(m, {900, 900}, 3);
    // Fifty windows make 8 rows of 7, and these fit in 900. The first row passed in was 3; when
    // nothing needs scrolling it goes back to 0.
    EXPECT_EQ(all.shownRows, all.rows);
    EXPECT_EQ(all.firstRow, 0);
    EXPECT_FALSE(all.indicator);
}

// Window 1 has an override in its title; window 2 has none in its empty title but one in the
// application's name, which the cell then shows instead. Both ways into a caption must be
// isolated.
TEST(WindowSwitcherRoot, TitlesAreDrawnIsolatedInTheirOwnDirectionAndClippedToTheirCell) {
    auto m = model(3, false);
    const std::string overriding = "\u202Eabc";
    m.items[1].title = overriding;
    m.items[2].title = "";
    m.items[2].appName = "\u202EApp";
    const auto l = laidOut(m);
    const auto drawn = texts(l);
    // Three cell captions and, last, the label under the grid, so index 3 below is the label.
    ASSERT_EQ(drawn.size(), 4u);
    ASSERT_EQ(l.captions.size(), 4u);
    EXPECT_TRUE(l.content.itemsOf<TextItem>().empty()) << "every text is drawn on its own";
    EXPECT_EQ(drawn[1].text, "\u2068\u202Eabc\u2069");
    EXPECT_EQ(drawn[2].text, "\u2068\u202EApp\u2069");
    EXPECT_EQ(drawn[3].text, "\u2068Mail\u2069 \u2014 \u2068\u202Eabc\u2069") << "the dash stays out of the override";
    // Each caption frame lies inside its cell and below the preview, and the text lies inside that
    // frame. Clipping to the frame therefore keeps tall marks off the icon and off the
    // neighbouring cells.
    for (size_t i = 0; i < 3; ++i) {
        const Rect clip = l.captions[i].frame;
        EXPECT_TRUE(l.cells[i].contains(clip)) << i;
        EXPECT_TRUE(clip.contains(drawn[i].frame)) << i;
        EXPECT_GE(clip.minY(), l.previews[i].maxY()) << "marks stacked above stay off the icon";
    }
    EXPECT_GE(l.captions[3].frame.minY(), l.cells[2].maxY()) << "the name's marks stay off the grid";
}

}  // namespace
}  // namespace tamsel::test
