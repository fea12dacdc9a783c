#include "core/TaskbarRoom.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

namespace tamsel {
namespace {

TaskbarSettings large(const std::function<void(TaskbarSettings&)>& edit = {}) {
    TaskbarSettings s;
    s.size = TaskbarSize::large;
    if (edit) edit(s);
    return s;
}

double fixed(const TaskbarSettings& s, std::optional<double> start, std::optional<double> tray, double length = 1440) {
    return TaskbarRoom::fixedLength(s, TaskbarMetrics(s.theme, s.size), length, start, tray);
}

double estimate(const TaskbarSettings& s, double length = 1440) {
    return TaskbarRoom::estimatedFixedLength(s, TaskbarMetrics(s.theme, s.size), length);
}

// The measured start group and tray, with the room kept beside each.
TEST(TaskbarRoom, MeasuredPartsKeepTheirClearanceAndCentringKeepsBothSidesClear) {
    const auto leading = [](TaskbarSettings& s) { s.alignment = TaskbarAlignment::leading; };
    struct Case {
        const char* name;
        TaskbarSettings settings;
        double expected;
    };
    const Case cases[] = {
        {"centred: the start side and twice the tray's", large(), 744},
        {"leading: both sides", large(leading), 428},
        {"separate quick launch widens the start side", large([&](TaskbarSettings& s) {
             leading(s);
             s.separateQuickLaunch = true;
         }),
         442},
        {"a vertical bar is never centred", large([](TaskbarSettings& s) { s.edge = TaskbarEdge::left; }), 428},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(fixed(c.settings, 100, 300), c.expected) << c.name;
    // Centred with the start side the larger one.
    EXPECT_DOUBLE_EQ(fixed(large(), 400, 100), 644);
}

// A centred strip (the start group and the buttons) fitted to the room left stands in the middle
// of the bar and ends before the tray, however the start group and the tray compare.
TEST(TaskbarRoom, ACentredStripFittedToTheRoomEndsBeforeTheTray) {
    const double length = 1440;
    for (const auto& [start, tray] : {std::pair{100.0, 300.0}, {300.0, 100.0}, {240.0, 240.0}, {40.0, 420.0}}) {
        SCOPED_TRACE(std::to_string(start) + " " + std::to_string(tray));
        const double buttons = length - fixed(large(), start, tray, length);
        const double strip = start + buttons;
        const double stripEnd = (length + strip) / 2;
        EXPECT_LE(stripEnd, length - tray);
    }
}

TEST(TaskbarRoom, OneMeasurementAloneFallsBackToTheEstimate) {
    const TaskbarSettings s = large();
    EXPECT_DOUBLE_EQ(fixed(s, 100, std::nullopt), estimate(s));
    EXPECT_DOUBLE_EQ(fixed(s, std::nullopt, 300), estimate(s));
}

// Each part the tray shows takes room; a centred bar keeps it on both sides.
TEST(TaskbarRoom, EveryShownTrayPartTakesRoomInTheEstimate) {
    const std::pair<const char*, bool TaskbarSettings::*> parts[] = {
        {"clock", &TaskbarSettings::showClock},
        {"input source", &TaskbarSettings::showInputSource},
        {"quick settings", &TaskbarSettings::showQuickSettings},
        {"resource meter", &TaskbarSettings::showResourceMeter},
        {"show desktop", &TaskbarSettings::showDesktopButton},
    };
    for (const auto& [name, flag] : parts) {
        SCOPED_TRACE(name);
        for (TaskbarAlignment alignment : {TaskbarAlignment::leading, TaskbarAlignment::center}) {
            const auto with = large([&](TaskbarSettings& s) {
                s.alignment = alignment;
                s.*flag = true;
            });
            const auto without = large([&](TaskbarSettings& s) {
                s.alignment = alignment;
                s.*flag = false;
            });
            EXPECT_GT(estimate(with), estimate(without));
            if (alignment == TaskbarAlignment::center) {
                const auto leadingWith = large([&](TaskbarSettings& s) { s.*flag = true; s.alignment = TaskbarAlignment::leading; });
                const auto leadingWithout = large([&](TaskbarSettings& s) { s.*flag = false; s.alignment = TaskbarAlignment::leading; });
                EXPECT_DOUBLE_EQ(estimate(with) - estimate(without),
                                 2 * (estimate(leadingWith) - estimate(leadingWithout)));
            }
        }
    }
}

// The search box of a short bar is estimated as the icon the bar shows, as the views draw it.
TEST(TaskbarRoom, TheEstimateCountsTheSearchTheBarShows) {
    const auto box = large([](TaskbarSettings& s) { s.searchStyle = SearchStyle::box; });
    const auto icon = large([](TaskbarSettings& s) { s.searchStyle = SearchStyle::icon; });
    const auto hidden = large([](TaskbarSettings& s) { s.searchStyle = SearchStyle::hidden; });
    EXPECT_DOUBLE_EQ(estimate(box, 899), estimate(icon, 899));
    EXPECT_GT(estimate(box, 900), estimate(icon, 900));
    EXPECT_DOUBLE_EQ(estimate(box, 0), estimate(box, 1440)) << "a bar not yet measured keeps the box";
    EXPECT_LT(estimate(hidden), estimate(icon));
}

// A vertical bar stacks its parts: only the clock and the meter add to its estimate.
TEST(TaskbarRoom, AVerticalEstimateFollowsTheStackedPartsOnly) {
    auto vertical = [](const std::function<void(TaskbarSettings&)>& edit) {
        return large([&](TaskbarSettings& s) {
            s.edge = TaskbarEdge::right;
            edit(s);
        });
    };
    const double plain = estimate(vertical([](TaskbarSettings& s) {
        s.showClock = false;
        s.showResourceMeter = false;
    }));
    EXPECT_DOUBLE_EQ(estimate(vertical([](TaskbarSettings& s) {
                         s.showClock = false;
                         s.showResourceMeter = false;
                         s.searchStyle = SearchStyle::box;
                         s.showQuickSettings = false;
                         s.alignment = TaskbarAlignment::leading;
                     })),
                     plain);
    EXPECT_GT(estimate(vertical([](TaskbarSettings& s) { s.showResourceMeter = false; })), plain);
    EXPECT_GT(estimate(vertical([](TaskbarSettings& s) { s.showClock = false; s.showResourceMeter = true; })), plain);
    // Smaller bars stack smaller parts.
    EXPECT_LT(estimate(vertical([](TaskbarSettings& s) { s.size = TaskbarSize::small; })),
              estimate(vertical([](TaskbarSettings&) {})));
}

}  // namespace
}  // namespace tamsel
