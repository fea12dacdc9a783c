/*
 * Checks how windows are placed in an area, first by templates and then by fixed arrangements. A
 * LayoutTemplate holds weighted columns with a number of rows each; zones turns them into
 * fractions of the area, and frames turns the first of those into whole-point rectangles.
 * WindowArrangement reaches rectangles directly from a window count and an area. The tests also
 * cover the stored form of templates and their translated names, for which the shared language is
 * switched and has to be put back.
 */
#include <gtest/gtest.h>

#include "core/Json.h"
#include "core/LayoutTemplate.h"
#include "core/Localization.h"
#include "core/WindowArrangement.h"

using namespace tamsel;

namespace {

// The returned reference needs builtIns() to hand out a list that outlives the call. An unknown id
// throws, and GoogleTest reports that as a failure of the running test.
const LayoutTemplate& builtIn(const std::string& id) {
    for (const auto& t : LayoutTemplate::builtIns())
        if (t.id == id) return t;
    throw std::runtime_error("no built-in " + id);
}

// The parentheses of this call keep the commas of a braced list together; a bare list inside
// EXPECT_EQ would be split into several macro arguments.
std::vector<Rect> grid(std::initializer_list<Rect> frames) { return frames; }

}  // namespace

TEST(LayoutTemplate, BuiltInsAndTheirZones) {
    const double t = 1.0 / 3.0;
    struct Case {
        const char* id;
        const char* name;
        std::vector<NormalizedRect> zones;
    };
    // Zones run down each column before moving to the next, so the second of the quarters is the
    // lower left one. This order decides which window gets which place.
    const Case cases[] = {
        {"halves", "Two columns", {{0, 0, 0.5, 1}, {0.5, 0, 0.5, 1}}},
        {"thirds", "Three columns", {{0, 0, t, 1}, {t, 0, t, 1}, {2 * t, 0, t, 1}}},
        {"wideLeft", "Wide left", {{0, 0, 2 * t, 1}, {2 * t, 0, t, 1}}},
        {"wideRight", "Wide right", {{0, 0, t, 1}, {t, 0, 2 * t, 1}}},
        {"mainAndStack", "Main and stack", {{0, 0, 0.6, 1}, {0.6, 0, 0.4, 0.5}, {0.6, 0.5, 0.4, 0.5}}},
        {"quarters", "Four quarters",
         {{0, 0, 0.5, 0.5}, {0, 0.5, 0.5, 0.5}, {0.5, 0, 0.5, 0.5}, {0.5, 0.5, 0.5, 0.5}}},
    };
    const auto& builtIns = LayoutTemplate::builtIns();
    // An assertion that stops the test, because the loop uses the same index for both lists.
    ASSERT_EQ(builtIns.size(), std::size(cases));
    for (std::size_t i = 0; i < builtIns.size(); ++i) {
        EXPECT_EQ(builtIns[i].id, cases[i].id);
        EXPECT_EQ(builtIns[i].name, cases[i].name);
        EXPECT_TRUE(builtIns[i].isBuiltIn);
        EXPECT_EQ(builtIns[i].zones(), cases[i].zones) << cases[i].id;
    }
}

TEST(LayoutTemplate, ZonesOfUnusualColumns) {
    const std::vector<NormalizedRect> full{NormalizedRect::full};
    EXPECT_EQ((LayoutTemplate{"a", "A", {}, false}).zones(), full);
    // No column here has a positive weight, so there is no width to share and the whole area
    // becomes one zone.
    EXPECT_EQ((LayoutTemplate{"a", "A", {{0, 2}, {-1, 1}}, false}).zones(), full);
    EXPECT_EQ((LayoutTemplate{"a", "A", {{1, 0}}, false}).zones(), full);  // rows 0 counts as 1
    // Columns without weight are skipped; the rest share the width.
    EXPECT_EQ((LayoutTemplate{"a", "A", {{0, 3}, {1, -2}, {-4, 1}, {3, 2}}, false}).zones(),
              (std::vector<NormalizedRect>{{0, 0, 0.25, 1}, {0.25, 0, 0.75, 0.5}, {0.25, 0.5, 0.75, 0.5}}));
}

TEST(LayoutTemplate, FramesOfTheFirstZones) {
    const Rect area{0, 0, 1000, 700};
    // The inner edges 333.3 and 666.7 are rounded to 333 and 667, and the widths follow from the
    // edges: 333, 334, 333. Rounding each width by itself would give 333 three times and leave a
    // point unused.
    EXPECT_EQ(builtIn("thirds").frames(3, area), grid({{0, 0, 333, 700}, {333, 0, 334, 700}, {667, 0, 333, 700}}));
    // Two zones serve two windows at most; the other three get no frame.
    EXPECT_EQ(builtIn("halves").frames(5, area).size(), 2u);
    EXPECT_TRUE(builtIn("halves").frames(0, area).empty());
    EXPECT_TRUE(builtIn("halves").frames(-1, area).empty());
    // Half of 851 is 425.5, so the edge between the stacked zones lies at 450.5 and is rounded to
    // 451. Less the top at 25, that makes 426.
    EXPECT_EQ(builtIn("mainAndStack").frames(2, Rect{0, 25, 1440, 851}),
              grid({{0, 25, 864, 851}, {864, 25, 576, 426}}));
    // A stored template with a vast number of rows still places a few windows.
    const LayoutTemplate tall{"t", "Tall", {{1, 2'000'000'000}}, false};
    // Each row is 1 pt high. Only the two zones asked for may be built, since a list of all two
    // billion would need tens of gigabytes.
    EXPECT_EQ(tall.frames(2, Rect{0, 0, 100, 2'000'000'000}), grid({{0, 0, 100, 1}, {0, 1, 100, 1}}));
}

TEST(LayoutTemplate, DisplayNameIsLocalizedOnlyForRealBuiltIns) {
    EXPECT_EQ(builtIn("halves").displayName(), "Two columns");
    EXPECT_EQ((LayoutTemplate{"u1", "Coding", {{1, 1}}, false}).displayName(), "Coding");
    // Translation needs both a known id and the built-in flag. The id "halves" without the flag
    // keeps the user's name, and the flag with an unknown id keeps the stored one.
    EXPECT_EQ((LayoutTemplate{"halves", "Mine", {{1, 1}}, false}).displayName(), "Mine");
    EXPECT_EQ((LayoutTemplate{"other", "Flagged", {{1, 1}}, true}).displayName(), "Flagged");
    Localization::shared().use("ko");
    EXPECT_EQ(builtIn("halves").displayName(), "2열");
    EXPECT_EQ((LayoutTemplate{"u1", "Coding", {{1, 1}}, false}).displayName(), "Coding");
    Localization::shared().use("en");
}

TEST(LayoutTemplate, StoredFormIsStrictPerMember) {
    for (const auto& t : LayoutTemplate::builtIns()) EXPECT_EQ(LayoutTemplate::fromJson(t.toJson()), t);

    const auto read = [](const char* text) { return LayoutTemplate::fromJson(Json::parse(text)); };
    // Rows may be written as 2.0 because the value is whole; 1.5 rows is refused below.
    EXPECT_EQ(read(R"({"id":"u","name":"U","columns":[{"weight":1.5,"rows":2.0}],"isBuiltIn":false})"),
              (LayoutTemplate{"u", "U", {{1.5, 2}}, false}));
    EXPECT_EQ(read(R"({"id":"u","name":"U","columns":[],"isBuiltIn":false})"), (LayoutTemplate{"u", "U", {}, false}));
    // One bad or absent member rejects the whole template, even if it sits in a single column.
    // Types are not converted: 0 is no false and "1" is no number.
    for (const char* bad : {
             R"({"id":"u","name":"U","columns":[{"weight":1,"rows":1}]})",
             R"({"id":"u","name":"U","columns":[{"weight":1,"rows":1}],"isBuiltIn":0})",
             R"({"id":"u","columns":[{"weight":1,"rows":1}],"isBuiltIn":false})",
             R"({"id":7,"name":"U","columns":[{"weight":1,"rows":1}],"isBuiltIn":false})",
             R"({"id":"u","name":"U","columns":{},"isBuiltIn":false})",
             R"({"id":"u","name":"U","columns":[{"weight":1,"rows":1.5}],"isBuiltIn":false})",
             R"({"id":"u","name":"U","columns":[{"weight":"1","rows":1}],"isBuiltIn":false})",
             R"({"id":"u","name":"U","columns":[{"rows":1}],"isBuiltIn":false})",
             R"({"id":"u","name":"U","columns":[1],"isBuiltIn":false})",
         })
        EXPECT_EQ(LayoutTemplate::fromJson(Json::parse(bad)), std::nullopt) << bad;
}

TEST(WindowArrangement, NamesAndEmptyResults) {
    for (auto a : allCases<WindowArrangement>()) EXPECT_EQ(fromString<WindowArrangement>(toString(a)), a);
    EXPECT_EQ(toString(WindowArrangement::sideBySide), "sideBySide");
    // Names are matched with case, so a capital letter is enough to find nothing.
    EXPECT_EQ(fromString<WindowArrangement>("Cascade"), std::nullopt);
    for (auto a : allCases<WindowArrangement>()) {
        EXPECT_TRUE(frames(a, 0, Rect{0, 0, 800, 600}).empty());
        EXPECT_TRUE(frames(a, 3, Rect{0, 0, 0, 600}).empty());
        EXPECT_TRUE(frames(a, 3, Rect{0, 0, 800, 0}).empty());
    }
}

TEST(WindowArrangement, CascadeStepsAndStartsAgain) {
    // 850 x 0.3 / 28 = 9.1: nine steps, the eleventh window back at the corner.
    const auto cascade = frames(WindowArrangement::cascade, 11, Rect{0, 25, 1440, 850});
    const std::vector<Point> origins = {{0, 25},    {28, 53},   {56, 81},   {84, 109},  {112, 137}, {140, 165},
                                        {168, 193}, {196, 221}, {224, 249}, {252, 277}, {0, 25}};
    ASSERT_EQ(cascade.size(), origins.size());
    // 1008 x 595 is 70 % of 1440 x 850. The lowest window starts 252 pt down and ends at 847,
    // still inside the height of 850.
    for (std::size_t i = 0; i < cascade.size(); ++i) EXPECT_EQ(cascade[i], (Rect{origins[i], {1008, 595}})) << i;
    // A short side below 186.7 pt leaves one step: two origins, 28 pt apart.
    for (const Rect area : {Rect{10, 20, 400, 186}, Rect{10, 20, 60, 50}}) {
        // 186 x 0.3 / 28 is 1.99, which gives one step. For a height of 50 it is 0.5, yet one step
        // is still made, so the windows do not all lie on the same corner.
        const auto small = frames(WindowArrangement::cascade, 3, area);
        ASSERT_EQ(small.size(), 3u);
        EXPECT_EQ(small[0].origin, (Point{10, 20}));
        EXPECT_EQ(small[1].origin, (Point{38, 48}));
        EXPECT_EQ(small[2].origin, (Point{10, 20}));
    }
    // 700.7 and 350.7 are rounded to whole points.
    EXPECT_EQ(frames(WindowArrangement::cascade, 1, Rect{0, 0, 1001, 501}), grid({{0, 0, 701, 351}}));
}

TEST(WindowArrangement, SideBySideAndStackedForOneToSixWindows) {
    const Rect area{0, 0, 1200, 600};
    struct Case {
        int count;
        std::vector<Rect> sideBySide;
        std::vector<Rect> stacked;
    };
    // Up to three windows share one line; four make two lines of two, and five make three and two.
    // The shorter line is stretched to fill the area, so its windows are 600 wide instead of 400.
    // Stacked uses the same division with columns in place of rows.
    const Case cases[] = {
        {1, {{0, 0, 1200, 600}}, {{0, 0, 1200, 600}}},
        {2, {{0, 0, 600, 600}, {600, 0, 600, 600}}, {{0, 0, 1200, 300}, {0, 300, 1200, 300}}},
        {3,
         {{0, 0, 400, 600}, {400, 0, 400, 600}, {800, 0, 400, 600}},
         {{0, 0, 1200, 200}, {0, 200, 1200, 200}, {0, 400, 1200, 200}}},
        {4,
         {{0, 0, 600, 300}, {600, 0, 600, 300}, {0, 300, 600, 300}, {600, 300, 600, 300}},
         {{0, 0, 600, 300}, {0, 300, 600, 300}, {600, 0, 600, 300}, {600, 300, 600, 300}}},
        {5,
         {{0, 0, 400, 300}, {400, 0, 400, 300}, {800, 0, 400, 300}, {0, 300, 600, 300}, {600, 300, 600, 300}},
         {{0, 0, 600, 200}, {0, 200, 600, 200}, {0, 400, 600, 200}, {600, 0, 600, 300}, {600, 300, 600, 300}}},
        {6,
         {{0, 0, 400, 300}, {400, 0, 400, 300}, {800, 0, 400, 300},
          {0, 300, 400, 300}, {400, 300, 400, 300}, {800, 300, 400, 300}},
         {{0, 0, 600, 200}, {0, 200, 600, 200}, {0, 400, 600, 200},
          {600, 0, 600, 200}, {600, 200, 600, 200}, {600, 400, 600, 200}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(frames(WindowArrangement::sideBySide, c.count, area), c.sideBySide) << c.count;
        EXPECT_EQ(frames(WindowArrangement::stacked, c.count, area), c.stacked) << c.count;
    }

    // Lines of three and two in 1500 x 900, and ten windows in lines of four, four and two.
    EXPECT_EQ(frames(WindowArrangement::sideBySide, 5, Rect{0, 0, 1500, 900}),
              grid({{0, 0, 500, 450}, {500, 0, 500, 450}, {1000, 0, 500, 450}, {0, 450, 750, 450},
                    {750, 450, 750, 450}}));
    EXPECT_EQ(frames(WindowArrangement::stacked, 5, Rect{0, 0, 1500, 900}),
              grid({{0, 0, 750, 300}, {0, 300, 750, 300}, {0, 600, 750, 300}, {750, 0, 750, 450},
                    {750, 450, 750, 450}}));
    const auto ten = frames(WindowArrangement::sideBySide, 10, Rect{0, 0, 1000, 900});
    ASSERT_EQ(ten.size(), 10u);
    // The fourth window ends the first line of four, each 1000 / 4 = 250 wide and 900 / 3 = 300
    // high.
    EXPECT_EQ(ten[3], (Rect{750, 0, 250, 300}));
    // The last line has two windows of 500, so the tenth starts at 500, below two lines of 300.
    EXPECT_EQ(ten[9], (Rect{500, 600, 500, 300}));
}
