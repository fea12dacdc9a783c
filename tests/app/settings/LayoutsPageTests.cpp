/*
 * Checks split layouts from three sides: the small preview drawings, the width label of the
 * editor, and the Layouts page with its grid and editor. The page tests run on a real layout
 * service over a simulated Mac, so a saved layout can be read back from the service and not just
 * from the page. Edits go to a draft in page.editor and reach the service when it is saved. Tests
 * call either a control's handler or the page's method of the same effect, the latter also where
 * the button is disabled or gone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "app/settings/LayoutsPage.h"
#include "app/shell/ArrangementServicesSeam.h"
#include "app/shell/factory/ServiceFactory.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "platform/sim/SimMac.h"
#include "tests/support/SettingsContentLookup.h"

namespace tamsel {
namespace {

// The closing false marks the layout as the user's own. A column is written as its width weight
// and then its number of windows, so {2, 1} is a column of weight two with one window.
LayoutTemplate userLayout(std::string id, std::string name, std::vector<LayoutTemplate::Column> columns) {
    return {std::move(id), std::move(name), std::move(columns), false};
}

std::vector<Rect> shapeFrames(const std::vector<SettingsShape>& shapes) {
    std::vector<Rect> frames;
    for (const auto& shape : shapes) frames.push_back(shape.frame);
    return frames;
}

std::vector<double> shapeOpacities(const std::vector<SettingsShape>& shapes) {
    std::vector<double> opacities;
    for (const auto& shape : shapes) opacities.push_back(shape.fillOpacity);
    return opacities;
}

TEST(LayoutPreviewTest, ZonesAreDrawnInsetFromTheirWholePointFramesAtThreeOpacitiesInTurn) {
    struct Case {
        const char* name;
        LayoutTemplate layout;
        std::vector<Rect> frames;
        std::vector<double> opacities;
    };
    // The canvas is 96 by 60 points and each zone is drawn 1.5 points in from all its sides. In
    // the first case the main zone covers 58 by 60, which leaves 55 by 57, and the stacked ones
    // cover 38 by 30, which leaves 35 by 27. A quarter of 48 by 30 becomes 45 by 27. With all
    // weights zero there is no ratio to divide by, so one zone takes the whole canvas and the row
    // counts are ignored.
    const std::vector<Case> cases = {
        {"main and stack", LayoutTemplate::builtIns()[4],
         {Rect(1.5, 1.5, 55, 57), Rect(59.5, 1.5, 35, 27), Rect(59.5, 31.5, 35, 27)},
         {0.25, 0.35, 0.45}},
        {"a fourth zone is at 0.25 again", LayoutTemplate::builtIns()[5],
         {Rect(1.5, 1.5, 45, 27), Rect(1.5, 31.5, 45, 27), Rect(49.5, 1.5, 45, 27), Rect(49.5, 31.5, 45, 27)},
         {0.25, 0.35, 0.45, 0.25}},
        {"all weights zero draw one full zone", userLayout("z", "Zero", {{0, 2}, {0, 1}}), {Rect(1.5, 1.5, 93, 57)},
         {0.25}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto shapes = LayoutPreview::shapes(c.layout);
        EXPECT_EQ(shapeFrames(shapes), c.frames);
        EXPECT_EQ(shapeOpacities(shapes), c.opacities);
        for (const auto& shape : shapes) {
            EXPECT_EQ(shape.cornerRadius, 2);
            EXPECT_EQ(shape.fill, SettingsColor::accent);
            EXPECT_EQ(shape.stroke, SettingsColor::accent);
            EXPECT_EQ(shape.strokeOpacity, 1);
            EXPECT_EQ(shape.lineWidth, 1);
        }
    }
    // The canvas keeps its size and the scale enlarges it: 96 by 60 at 1.25 is 120 by 75, which
    // fits in the 124 by 78 frame with a little room around it.
    const SettingsControl editorPreview = LayoutPreview::control(LayoutTemplate::builtIns()[0], 1.25, {124, 78});
    EXPECT_EQ(editorPreview.canvas, (Size{96, 60}));
    EXPECT_EQ(editorPreview.scale, 1.25);
    EXPECT_EQ(editorPreview.width, 124);
    EXPECT_EQ(editorPreview.height, 78);
}

TEST(LayoutEditorTest, TheWidthLabelShowsTheWeightTruncatedTowardZero) {
    // Converting a double that a long cannot hold, or a NaN, is undefined in C++. The label
    // therefore has to settle these cases before converting: the nearest end of the range for
    // large values and infinities, and zero for NaN.
    constexpr long most = std::numeric_limits<long>::max();
    constexpr long least = std::numeric_limits<long>::min();
    const struct {
        double weight;
        long shown;
    } cases[] = {{2.5, 2},
                 {3.99, 3},
                 {-0.5, 0},
                 {-2.7, -2},
                 {std::nan(""), 0},
                 {std::numeric_limits<double>::infinity(), most},
                 {1e30, most},
                 {-std::numeric_limits<double>::infinity(), least},
                 {-1e30, least}};
    for (const auto& c : cases) EXPECT_EQ(LayoutEditor::shownWeight(c.weight), c.shown) << c.weight;
}

// The page over the built layout service of a simulated Mac with no user layouts yet.
class LayoutsPageTest : public ::testing::Test {
public:
    sim::SimMac mac;
    DiagnosticsCenter diagnostics{mac.platform()};
    ServiceFactory factory{mac.platform(), diagnostics};
    std::unique_ptr<LayoutServiceSeam> layouts = factory.makeLayoutService();
    // Declared last because it takes a reference to the service, which has to exist before the
    // page and outlive it.
    LayoutsPage page{*layouts};

    // Asks the content rather than page.editor, so it tells what the user would see.
    bool editorShown() { return page.content().card("Edit layout") != nullptr; }
    const SettingsControl& control(const SettingsPageContent& shown, std::string_view label) {
        return test::controlOn(shown, label);
    }
    // The tiles of the grid: each its name and whether it has its two links.
    std::vector<std::pair<std::string, bool>> tiles() {
        std::vector<std::pair<std::string, bool>> shown;
        // Held in a local because grid refers into it; a temporary would be gone by the loop.
        const SettingsPageContent content = page.content();
        const SettingsControl& grid = content.card("Split layouts")->content.at(0);
        EXPECT_EQ(grid.kind, SettingsControl::Kind::grid);
        // A tile holds its preview, its name and, for a user layout, a third part with the links,
        // so three children mean the layout can be changed.
        for (const auto& tile : grid.children) shown.emplace_back(tile.children.at(1).label, tile.children.size() == 3);
        return shown;
    }
    // Presses a user tile's link.
    void press(size_t tile, const char* link) {
        // The tile number counts the six built-in layouts as well, so the first user layout is
        // tile 6. The local content also keeps the pressed button alive while its handler changes
        // the page.
        const SettingsPageContent content = page.content();
        const SettingsControl& grid = content.card("Split layouts")->content.at(0);
        for (const auto& button : grid.children.at(tile).children.at(2).children)
            if (button.label == link) return button.onPress();
        ADD_FAILURE() << link;
    }
    // Reads the service and not the page, in stored order, so unsaved edits never show up here.
    std::vector<std::string> storedNames() {
        std::vector<std::string> names;
        for (const auto& layout : layouts->custom.get()) names.push_back(layout.name);
        return names;
    }
};

TEST_F(LayoutsPageTest, TheGridShowsTheBuiltInsFirstAndOnlyUserLayoutsCanBeChanged) {
    using Tiles = std::vector<std::pair<std::string, bool>>;
    EXPECT_EQ(tiles(), (Tiles{{"Two columns", false},
                              {"Three columns", false},
                              {"Wide left", false},
                              {"Wide right", false},
                              {"Main and stack", false},
                              {"Four quarters", false}}));
    EXPECT_FALSE(editorShown());

    layouts->save(userLayout("A", "Desk", {{1, 1}}));
    EXPECT_EQ(tiles().size(), 7u);
    EXPECT_EQ(tiles().back(), (std::pair<std::string, bool>{"Desk", true}));
}

TEST_F(LayoutsPageTest, ANewLayoutStartsWithTwoColumnsAndEveryButtonEnabled) {
    control(page.content(), "New Layout…").onPress();
    ASSERT_TRUE(page.editor);
    EXPECT_EQ(page.editor->layout.name, "My layout");
    EXPECT_FALSE(page.editor->layout.isBuiltIn);
    // The new draft already has an identifier of its own, before it is ever saved.
    EXPECT_TRUE(Uuid::parse(page.editor->layout.id));
    EXPECT_EQ(page.editor->layout.columns, (std::vector<LayoutTemplate::Column>{{1, 1}, {1, 1}}));
    const auto shown = page.content();
    // Two columns lie between the limits of one and four, and the default name is not blank, so
    // nothing is disabled at the start.
    for (const char* title : {"Add Column", "Remove Column", "Cancel", "Save"})
        EXPECT_TRUE(control(shown, title).enabled) << title;
    EXPECT_TRUE(control(shown, "Save").isDefault);
    EXPECT_EQ(control(shown, "Column 2").width, 70);
    EXPECT_EQ(shown.card("Edit layout")->content.size(), 5u);  // name row, two columns, two button rows
}

TEST_F(LayoutsPageTest, ColumnButtonsAndSteppersStayWithinTheirBounds) {
    page.newLayout();
    control(page.content(), "Add Column").onPress();
    control(page.content(), "Add Column").onPress();
    EXPECT_EQ(page.editor->layout.columns.size(), 4u);
    EXPECT_FALSE(control(page.content(), "Add Column").enabled);
    // The button is disabled by now, so the method is called directly to show that it keeps the
    // limit of four itself.
    page.addColumn();
    EXPECT_EQ(page.editor->layout.columns.size(), 4u);
    for (int i = 0; i < 3; ++i) control(page.content(), "Remove Column").onPress();
    EXPECT_EQ(page.editor->layout.columns.size(), 1u);
    EXPECT_FALSE(control(page.content(), "Remove Column").enabled);
    // The same at the lower end: the last column stays even when the method is called without the
    // button.
    page.removeColumn();
    EXPECT_EQ(page.editor->layout.columns.size(), 1u);

    const SettingsPageContent bounded = page.content();
    const auto& width = control(bounded, "Width 1");
    EXPECT_EQ(std::tuple(width.value, width.minimum, width.maximum), std::tuple(1L, 1L, 4L));
    const auto& windows = control(bounded, "Windows 1");
    EXPECT_EQ(std::tuple(windows.value, windows.minimum, windows.maximum), std::tuple(1L, 1L, 3L));
    // The steppers clamp instead of refusing: a width of 9 becomes 4, and a window count of 0
    // becomes 1.
    control(page.content(), "Width 1").onStep(9);
    control(page.content(), "Windows 1").onStep(0);
    EXPECT_EQ(page.editor->layout.columns[0], (LayoutTemplate::Column{4, 1}));
    // The label carries the current value, not the column number, so the same stepper is now found
    // as "Width 4".
    control(page.content(), "Width 4").onStep(0);
    control(page.content(), "Windows 1").onStep(7);
    EXPECT_EQ(page.editor->layout.columns[0], (LayoutTemplate::Column{1, 3}));
    // The preview follows at once: one column of three rows.
    const SettingsPageContent content = page.content();
    // In the first row of the editor, child 0 is the name field and child 2 the preview.
    EXPECT_EQ(content.card("Edit layout")->content[0].children[2].shapes.size(), 3u);
}

TEST_F(LayoutsPageTest, SaveNeedsANameBeyondSpacesAndTabsAndKeepsItAsTyped) {
    page.newLayout();
    const struct {
        const char* name;
        // The third name is made of an ideographic space and a no-break space, which count as
        // blank too. The valid name comes last because the save after the loop uses it, and its
        // space and tab must be stored untrimmed.
        bool saves;
    } cases[] = {{"", false}, {" \t  ", false}, {"\u3000\u00a0", false}, {" Desk\t", true}};
    for (const auto& c : cases) {
        const SettingsPageContent content = page.content();
        content.card("Edit layout")->content[0].children[0].onText(c.name);
        EXPECT_EQ(control(page.content(), "Save").enabled, c.saves) << c.name;
    }
    page.save();
    EXPECT_FALSE(page.editor);
    EXPECT_EQ(storedNames(), (std::vector<std::string>{" Desk\t"}));
}

TEST_F(LayoutsPageTest, SavingAnEditedLayoutKeepsItsPlaceAndANewOneGoesLast) {
    layouts->save(userLayout("A", "First", {{1, 1}}));
    layouts->save(userLayout("B", "Second", {{1, 1}}));
    // Tile 6 is the first user layout, "First", and tile 7 is "Second".
    press(6, "Edit");
    page.setName("First, wider");
    page.addColumn();
    control(page.content(), "Save").onPress();
    // The draft keeps the identifier "A", so saving replaces that entry where it stands instead of
    // adding one at the end.
    EXPECT_EQ(storedNames(), (std::vector<std::string>{"First, wider", "Second"}));
    EXPECT_EQ(layouts->custom->front().columns.size(), 2u);

    page.newLayout();
    page.save();
    EXPECT_EQ(storedNames(), (std::vector<std::string>{"First, wider", "Second", "My layout"}));
    EXPECT_FALSE(editorShown());
}

TEST_F(LayoutsPageTest, EditOnTheOpenLayoutKeepsItsEditsAndAnyOtherOpeningStartsAfresh) {
    layouts->save(userLayout("A", "First", {{1, 1}}));
    layouts->save(userLayout("B", "Second", {{2, 1}}));
    press(6, "Edit");
    page.setName("Unsaved");
    // Pressing Edit on the layout already open must not load the stored one over the draft.
    press(6, "Edit");
    EXPECT_EQ(page.editor->layout.name, "Unsaved");
    press(7, "Edit");
    EXPECT_EQ(page.editor->layout.name, "Second");
    page.setName("Dropped");
    // Opening another draft discards the current one without saving it, so "Dropped" never reaches
    // the service.
    page.newLayout();
    EXPECT_EQ(page.editor->layout.name, "My layout");
    const std::string firstNew = page.editor->layout.id;
    page.newLayout();
    // Even a new layout opened over an untouched new one gets its own identifier, so the two can't
    // be taken for the same layout.
    EXPECT_NE(page.editor->layout.id, firstNew);
    control(page.content(), "Cancel").onPress();
    EXPECT_FALSE(editorShown());
    EXPECT_EQ(storedNames(), (std::vector<std::string>{"First", "Second"}));
}

TEST_F(LayoutsPageTest, DeletingTheLayoutBeingEditedClosesItsEditorAndNothingComesBack) {
    layouts->save(userLayout("A", "First", {{1, 1}}));
    layouts->save(userLayout("B", "Second", {{1, 1}}));
    press(6, "Edit");
    // Another layout's deletion leaves the editor open.
    press(7, "Delete");
    ASSERT_TRUE(editorShown());
    EXPECT_EQ(storedNames(), (std::vector<std::string>{"First"}));

    page.setName("Edited");
    // Tile 6 is still "First", since removing the tile after it moved nothing. Its open draft has
    // to go with it.
    press(6, "Delete");
    EXPECT_FALSE(editorShown());
    // With no editor open, save() must do nothing; writing the old draft here would bring the
    // deleted layout back.
    page.save();
    EXPECT_TRUE(layouts->custom->empty());
}

TEST_F(LayoutsPageTest, TheListFollowsTheServiceAndSaysSo) {
    int changes = 0;
    auto observer = page.changed.connect([&] { ++changes; });
    // Saves through the service directly, as another part of the app might. The page has to
    // announce it exactly once and show the new tile.
    layouts->save(userLayout("A", "Elsewhere", {{1, 1}}));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(tiles().back().first, "Elsewhere");
}

}  // namespace
}  // namespace tamsel
