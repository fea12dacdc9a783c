/*
 * Checks how parts of the bar are identified, how their reported frames are gathered, and how they
 * are labelled and activated for accessibility. A hit target combines a kind with an optional id
 * and serves as the key of a frame map, into which the reports of separate parts are merged. The
 * same target is what an accessibility action hands to the activation callback. Label tests switch
 * the shared localization and must leave it in English for the tests that follow.
 */
#include <gtest/gtest.h>

#include "app/taskbar/HitFramesKey.h"
#include "app/taskbar/TaskbarAccessibility.h"
#include "core/Localization.h"

using namespace tamsel;

namespace {
using Kind = HitTarget::Kind;
}

TEST(HitTarget, EqualityAndHashing) {
    EXPECT_EQ(HitTarget::item("app:a"), HitTarget::item("app:a"));
    EXPECT_NE(HitTarget::item("app:a"), HitTarget::item("app:b"));
    EXPECT_NE(HitTarget::item("x"), HitTarget::trayIcon("x"));
    EXPECT_EQ(HitTarget::plain(Kind::clock), HitTarget::plain(Kind::clock));
    // The loop ends at Kind::resources, so a kind declared after it would not be compared with the
    // clock.
    for (int k = 0; k <= static_cast<int>(Kind::resources); ++k) {
        if (static_cast<Kind>(k) != Kind::clock) {
            EXPECT_NE(HitTarget::plain(Kind::clock), HitTarget::plain(static_cast<Kind>(k)));
        }
    }

    // As dictionary keys: an item and a tray icon with the same id are two entries.
    HitFrames frames{{HitTarget::item("x"), Rect(0, 0, 1, 1)}, {HitTarget::trayIcon("x"), Rect(5, 0, 1, 1)}};
    EXPECT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames.at(HitTarget::trayIcon("x")), Rect(5, 0, 1, 1));
    // Equal keys must hash equally, or a hashed lookup could miss an entry that is present.
    EXPECT_EQ(std::hash<HitTarget>{}(HitTarget::item("x")), std::hash<HitTarget>{}(HitTarget::item("x")));
}

TEST(HitFramesKey, LaterReportOfATargetWins) {
    const auto start = HitTarget::plain(Kind::start);
    const auto button = HitTarget::item("app:mail");
    // The button is reported twice, at x 40 and then at x 80. Four reports therefore become three
    // entries, and the button keeps x 80.
    const HitFrames merged = HitFramesKey::merged({
        {{start, Rect(0, 0, 40, 36)}},
        {{button, Rect(40, 0, 40, 36)}},
        {{button, Rect(80, 0, 40, 36)}, {HitTarget::plain(Kind::clock), Rect(900, 0, 60, 36)}},
    });
    EXPECT_EQ(merged.size(), 3u);
    EXPECT_EQ(merged.at(button), Rect(80, 0, 40, 36));
    EXPECT_EQ(merged.at(start), Rect(0, 0, 40, 36));
    EXPECT_TRUE(HitFramesKey::merged({}).empty());
    // A part that no longer reports is absent from the next merge.
    EXPECT_FALSE(HitFramesKey::merged({{{start, Rect(0, 0, 40, 36)}}}).contains(button));
}

TEST(TaskbarAccessibility, TaskButtonLabels) {
    Localization::shared().use("en");
    const WindowRecord window{};
    // Each item made here is pinned, so the cases show when that is spoken: "pinned" appears for
    // items that are not running and is left out for running ones.
    auto item = [&](TaskbarItem::Kind kind, size_t windows, bool running) {
        TaskbarItem i;
        i.kind = kind;
        i.title = "Mail";
        i.windows.assign(windows, window);
        i.isRunning = running;
        i.isPinned = true;
        return i;
    };
    struct Case {
        TaskbarItem item;
        std::string label;
    };
    // A window count is spoken for a running app with two or more windows. A window button with
    // three windows still reads "Mail", and a launcher with two reads as pinned.
    const Case cases[] = {
        {item(TaskbarItem::Kind::app, 1, true), "Mail"},
        {item(TaskbarItem::Kind::app, 2, true), "Mail, 2 windows"},
        {item(TaskbarItem::Kind::app, 3, true), "Mail, 3 windows"},
        {item(TaskbarItem::Kind::app, 0, false), "Mail, pinned"},
        {item(TaskbarItem::Kind::window, 3, true), "Mail"},
        {item(TaskbarItem::Kind::launcher, 2, false), "Mail, pinned"},
    };
    for (const auto& c : cases) EXPECT_EQ(taskButtonAccessibilityLabel(c.item), c.label);

    // The label is built in the language current at the call, so the same items now read in
    // Korean.
    Localization::shared().use("ko");
    EXPECT_EQ(taskButtonAccessibilityLabel(cases[2].item), "Mail, 창 3개");
    EXPECT_EQ(taskButtonAccessibilityLabel(cases[3].item), "Mail, 고정됨");
    Localization::shared().use("en");
}

TEST(TaskbarAccessibility, DefaultActionActivatesThePartsTarget) {
    std::vector<HitTarget> activated;
    std::function<void(const HitTarget&)> onActivate;
    performAccessibilityAction(onActivate, HitTarget::plain(Kind::clock));  // unset: nothing happens
    // The callback receives the target unchanged, and the vector keeps the order of the calls.
    onActivate = [&](const HitTarget& t) { activated.push_back(t); };
    performAccessibilityAction(onActivate, HitTarget::plain(Kind::showDesktop));
    performAccessibilityAction(onActivate, HitTarget::trayIcon("com.example.extra"));
    EXPECT_EQ(activated, (std::vector<HitTarget>{HitTarget::plain(Kind::showDesktop), HitTarget::trayIcon("com.example.extra")}));
}
