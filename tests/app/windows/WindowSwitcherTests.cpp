/*
 * Types keys and modifier changes at a window switcher and checks which window it selects, commits
 * and shows. Events are injected into the simulated Mac, where the switcher's tap either swallows
 * them or lets them through to Front, whose received events the tests count. An activation begins
 * with Tab under the right modifier, ends by release, Return, Escape or hide, and shows its panel
 * after showDelay. Thumbnail requests are held back in pendingLoad, so a test decides when and
 * with what images they are answered.
 */
#include <gtest/gtest.h>

#include <map>

#include "app/windows/WindowSwitcher.h"
#include "platform/Screens.h"
#include "tests/support/SimFixture.h"

namespace tamsel::test {
namespace {

namespace EventFlag = platform::EventFlag;
using platform::EventType;

constexpr uint64_t option = EventFlag::option;
constexpr uint64_t shift = EventFlag::shift;

struct FakeSurface : WindowSwitcherSurface {
    bool visible = false;
    bool hasContent = false;
    int shows = 0;
    Rect frame;
    Size ideal{700, 200};
    Size room;
    // The items shown, [first, end); all of them when `end` is none.
    int first = 0;
    std::optional<int> end;
    // Borrowed from the switcher; the factory sets it, because shownItems counts the model's items
    // while end is none.
    const WindowSwitcherModel* model = nullptr;
    bool isVisible() const override { return visible; }
    Size installContent(Size given) override {
        hasContent = true;
        room = given;
        return ideal;
    }
    std::pair<int, int> shownItems() const override {
        return {first, end.value_or(static_cast<int>(model->items.size()))};
    }
    void removeContent() override { hasContent = false; }
    void setFrame(const Rect& f) override { frame = f; }
    void orderFrontRegardless() override {
        visible = true;
        ++shows;
    }
    void orderOut() override { visible = false; }
};

// Front (10) holds the keyboard; the switcher offers `windows` items "w0", "w1", ...
struct Switcher : SimTest {
    DiagnosticsCenter diagnostics{mac.platform()};
    // Stays null until the switcher first asks for a surface, and is owned by the switcher.
    FakeSurface* surface = nullptr;
    WindowSwitcher switcher{mac.platform(), diagnostics, [this](WindowSwitcherModel& model) {
                                auto s = std::make_unique<FakeSurface>();
                                s->model = &model;
                                surface = s.get();
                                return s;
                            }};
    int windows = 3;
    std::vector<std::string> committed;
    std::vector<std::vector<std::string>> loads;
    std::function<void(PreviewService::Images)> pendingLoad;

    Switcher() {
        addApp(10, "Front", {window("Doc", {0, 100, 400, 300})});
        mac.desktop.startFrontmost(10);
        mac.record();
        switcher.buildItems = [this] {
            std::vector<SwitcherItem> items;
            // The last field makes w1 the private window, whose image is not asked for.
            for (int i = 0; i < windows; ++i) items.push_back({"w" + std::to_string(i), 10, "T", "Front", false, i == 1});
            return items;
        };
        switcher.onCommit = [this](const std::string& id) { committed.push_back(id); };
        switcher.loadThumbnails = [this](const std::vector<std::string>& ids, std::function<void(PreviewService::Images)> done) {
            loads.push_back(ids);
            pendingLoad = std::move(done);
        };
        // Enabled before start, since start is what makes the tap from this setting.
        switcher.isEnabled = true;
        switcher.start();
    }
    void key(uint16_t code, uint64_t flags) {
        auto e = platform::Event::keyboard(code, true, flags);
        mac.events.inject(e);
        deliver();
    }
    void flags(uint64_t now) {
        platform::Event e;
        e.type = EventType::flagsChanged;
        e.flags = now;
        e.keyCode = 58;
        mac.events.inject(e);
        deliver();
    }
    size_t frontGot(EventType type) const {
        size_t n = 0;
        for (const auto& e : mac.events.received(10)) n += e.type == type;
        return n;
    }
};

TEST_F(Switcher, FirstSelectionByDirectionAndCount) {
    struct Case {
        const char* name;
        int windows;
        uint64_t flags;
        int selected;
    };
    // Forward the selection starts at the second window, backward at the last: 1 and 2 of three.
    // With one window both come back to 0.
    for (const Case& c : {Case{"one window", 1, option, 0}, Case{"one window backwards", 1, option | shift, 0},
                          Case{"three windows", 3, option, 1}, Case{"three backwards", 3, option | shift, 2}}) {
        windows = c.windows;
        key(WindowSwitcher::tabKey, c.flags);
        EXPECT_TRUE(switcher.isActive()) << c.name;
        EXPECT_EQ(switcher.model().selected, c.selected) << c.name;
        // Ends the activation, so that the next Tab starts a new one instead of moving the
        // selection.
        key(WindowSwitcher::escapeKey, c.flags);
        EXPECT_FALSE(switcher.isActive()) << c.name;
    }
    EXPECT_TRUE(committed.empty()) << "Escape focuses nothing";
    EXPECT_EQ(frontGot(EventType::keyDown), 0u) << "every key down of an activation is swallowed";
}

TEST_F(Switcher, TabAndArrowsWrapAndReleasingOptionCommitsBeforeThePanelShows) {
    key(WindowSwitcher::tabKey, option);  // 1
    key(WindowSwitcher::tabKey, option);  // 2
    key(WindowSwitcher::tabKey, option);  // wraps to 0
    EXPECT_EQ(switcher.model().selected, 0);
    key(WindowSwitcher::tabKey, option | shift);
    EXPECT_EQ(switcher.model().selected, 2);
    // Left goes from 2 to 1, so the commit below must name w1.
    key(WindowSwitcher::leftKey, option);
    key(0, option);  // a letter changes nothing
    EXPECT_EQ(switcher.model().selected, 1);
    // Option stays held through both changes; its release at the third is what commits.
    flags(option | shift);  // Shift pressed does not commit
    flags(option);
    EXPECT_TRUE(switcher.isActive());
    flags(0);
    EXPECT_EQ(committed, (std::vector<std::string>{"w1"}));
    EXPECT_EQ(frontGot(EventType::flagsChanged), 3u) << "flag changes always pass";
    advance(1);
    // Either no surface was made at all or it was made and never ordered front.
    EXPECT_TRUE(!surface || surface->shows == 0) << "a quick switch never shows the panel";
}

TEST_F(Switcher, OnlyOptionTabOrAllowedCommandTabStarts) {
    struct Case {
        const char* name;
        uint64_t flags;
        bool commandTab;
        bool starts;
    };
    for (const Case& c : {Case{"plain Tab", 0, false, false},
                          Case{"Control-Option-Tab", EventFlag::control | option, false, false},
                          Case{"Option-Command-Tab", option | EventFlag::command, true, false},
                          Case{"Command-Tab", EventFlag::command, false, false},
                          Case{"Command-Tab allowed", EventFlag::command, true, true},
                          Case{"Option-Tab with caps lock", option | EventFlag::alphaShift, false, true}}) {
        switcher.replacesCommandTab = c.commandTab;
        const size_t before = frontGot(EventType::keyDown);
        key(WindowSwitcher::tabKey, c.flags);
        EXPECT_EQ(switcher.isActive(), c.starts) << c.name;
        // A Tab that starts the switcher is swallowed; any other one adds one to what Front has
        // received.
        EXPECT_EQ(frontGot(EventType::keyDown), before + (c.starts ? 0 : 1)) << c.name;
        switcher.hide();
    }
    windows = 0;
    key(WindowSwitcher::tabKey, option);
    EXPECT_FALSE(switcher.isActive());
    // Four of the cases above passed their Tab on, and this one is the fifth.
    EXPECT_EQ(frontGot(EventType::keyDown), 5u) << "with nothing to offer, Option-Tab reaches the front application";
}

TEST_F(Switcher, ThePanelShowsCentredAboveTheMiddleAndTakesImagesOfThisActivationOnly) {
    switcher.wantsThumbnails = [] { return true; };
    key(WindowSwitcher::tabKey, option);
    advance(WindowSwitcher::showDelay);
    ASSERT_TRUE(surface->visible);
    const Rect v = mac.screens.screens().front().visibleFrame;
    // The panel is 700 x 200, so half of each is taken off the middle, then it is raised by a
    // twentieth of the visible height.
    EXPECT_EQ(surface->frame, Rect(v.midX() - 350, v.midY() - 100 + 0.05 * v.height(), 700, 200));
    // Raised by 0.05, the panel's middle has 0.45 of the height above it, and twice that is the
    // 0.9 it can fill, less 40 for the margins.
    EXPECT_EQ(surface->room, Size(v.width() - 40, v.height() * 0.9 - 40))
        << "the content is laid out for the room it has inside the display, raised as it is";
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0], (std::vector<std::string>{"w0", "w2"})) << "no image of a private window is asked for";
    pendingLoad({{"w0", {}}});
    EXPECT_EQ(switcher.model().thumbnails.size(), 1u);

    key(WindowSwitcher::returnKey, option);
    EXPECT_EQ(committed, (std::vector<std::string>{"w1"}));
    EXPECT_FALSE(surface->visible);
    EXPECT_FALSE(surface->hasContent);
    EXPECT_TRUE(switcher.model().thumbnails.empty()) << "the images go with the panel";
    // Keeps the answer to the first activation's request, which a later request would replace in
    // pendingLoad.
    const auto late = pendingLoad;
    key(WindowSwitcher::tabKey, option);
    // w2 is also among the windows of the new activation, so the image is dropped for its age and
    // not for its name.
    late({{"w2", {}}});
    EXPECT_TRUE(switcher.model().thumbnails.empty()) << "late images are dropped";
}

TEST_F(Switcher, OnlyTheImagesOfTheShownWindowsAreAskedForAndKept) {
    windows = 40;
    switcher.wantsThumbnails = [] { return true; };
    key(WindowSwitcher::tabKey, option);
    // Makes the surface ahead of the panel's delay, so that its shown range can be set before the
    // first request.
    switcher.surface();
    surface->end = 10;
    advance(WindowSwitcher::showDelay);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].size(), 9u) << "w0 to w9 but the private w1";
    PreviewService::Images images;
    for (const auto& id : loads[0]) images[id] = {};
    images["w30"] = {};  // not asked for, not shown
    pendingLoad(images);
    EXPECT_EQ(switcher.model().thumbnails.size(), 9u);

    // The rows move on: the images of the windows that left go, the new ones are asked for.
    surface->first = 5;
    surface->end = 15;
    key(WindowSwitcher::tabKey, option);
    ASSERT_EQ(loads.size(), 2u);
    // Of w5 to w14, the first five already have their images, so just the other five are asked
    // for.
    EXPECT_EQ(loads[1], (std::vector<std::string>{"w10", "w11", "w12", "w13", "w14"}));
    EXPECT_EQ(switcher.model().thumbnails.size(), 5u) << "w5 to w9";
    key(WindowSwitcher::tabKey, option);
    EXPECT_EQ(loads.size(), 2u) << "nothing asked twice while it loads";

    // An image that arrives for a window no longer shown is not kept.
    surface->first = 20;
    surface->end = 30;
    key(WindowSwitcher::tabKey, option);
    ASSERT_EQ(loads.size(), 3u);
    // w12 was asked for earlier but lies outside w20 to w29, so it is left out; w5 to w9 went when
    // the range moved.
    pendingLoad({{"w20", {}}, {"w12", {}}});
    EXPECT_EQ(switcher.model().thumbnails.size(), 1u);
    EXPECT_TRUE(switcher.model().thumbnails.contains("w20"));
}

TEST_F(Switcher, DownAndUpMoveByRowsOfTheGrid) {
    windows = 10;
    key(WindowSwitcher::tabKey, option);
    struct Case {
        int from;
        uint16_t key;
        int to;
    };
    // The steps show a grid seven columns wide: 2 down is 9 and 9 up is 2. From 8 down would be
    // 15, past the ten windows, and from 3 up would be -4, so the selection stays.
    for (const Case& c : {Case{2, WindowSwitcher::downKey, 9}, Case{8, WindowSwitcher::downKey, 8},
                          Case{3, WindowSwitcher::upKey, 3}, Case{9, WindowSwitcher::upKey, 2}}) {
        switcher.model().selected = c.from;
        key(c.key, option);
        EXPECT_EQ(switcher.model().selected, c.to) << c.from << " by key " << c.key;
    }
}

TEST_F(Switcher, ARefusedTapIsLoggedAndSwitchingOffLeavesNoLiveTap) {
    // This tap comes from the start in the fixture's constructor.
    EXPECT_EQ(mac.events.liveTapCount(), 1u);
    switcher.start();
    EXPECT_EQ(mac.events.liveTapCount(), 1u) << "a restart replaces the tap";
    switcher.isEnabled = false;
    switcher.start();
    EXPECT_EQ(mac.events.liveTapCount(), 0u);

    mac.events.setTapsRefused(true);
    switcher.isEnabled = true;
    switcher.start();
    EXPECT_FALSE(switcher.hasTap());
    // Stops here when nothing was logged, because back() needs an entry.
    ASSERT_FALSE(diagnostics.log.entries.empty());
    EXPECT_EQ(diagnostics.log.entries.back().message, "window switcher: event tap refused");
}

}  // namespace
}  // namespace tamsel::test
