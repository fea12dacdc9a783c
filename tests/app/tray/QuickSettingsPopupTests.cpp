#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/SettingsStore.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "app/tracking/LaunchHelpers.h"
#include "app/tray/QuickSettingsPopup.h"
#include "app/tray/TrayStatus.h"
#include "tests/support/InertBar.h"
#include "tests/support/SimFixture.h"

namespace tamsel::test {
namespace {

using Kind = HitTarget::Kind;

// A bar on a 1512 x 982 screen with its quick-settings button where the test puts it.
struct QuickBar : InertBar {
    Rect bar{0, 0, 1512, 48};
    std::optional<Rect> button = Rect{1300, 4, 80, 40};
    QuickBar() {
        info.screen.frame = {0, 0, 1512, 982};
        // The upper 24 points (982 - 958) are outside the visible frame, so a bar at the top ends
        // at 958, not at 982.
        info.screen.visibleFrame = {0, 0, 1512, 958};
    }
    Rect barFrame() const override { return bar; }
    Rect panelFrame() const override { return bar; }
    // Answers for the quick-settings button alone. An empty button makes the popup fall back to
    // the whole bar.
    std::optional<Rect> screenFrame(const HitTarget& target) const override {
        return target.kind == Kind::quickSettings ? button : std::nullopt;
    }
};

// A panel that notes what the popup asked of it.
struct RecordingQuickPanel : QuickSettingsSurface {
    // A fixed answer to setContent(), so that the expected frames can be worked out by hand.
    static constexpr Size size{290, 230};
    bool shown = false;
    int contents = 0;
    QuickSettingsContent content;
    Rect frame;
    bool isVisible() const override { return shown; }
    Size setContent(const QuickSettingsContent& made) override {
        ++contents;
        // Kept so that a test can call onOpen and onAudio as a click on the link would.
        content = made;
        return size;
    }
    void setFrame(const Rect& f) override { frame = f; }
    void makeKeyAndOrderFront() override { shown = true; }
    void orderOut() override {
        // A key panel resigns as it goes.
        const bool was = shown;
        // The handler runs while shown is still true. A handler that answered by ordering the
        // panel out again would come back here and recurse without end, so the popup has to guard
        // against re-entry.
        if (was && onResignKey) onResignKey();
        shown = false;
    }
    // Another application took the keyboard.
    void resignKey() {
        // Leaves shown as it is: hiding the panel is up to the popup's handler.
        if (shown && onResignKey) onResignKey();
    }
};

struct QuickSettingsPopupTest : SimTest {
    DiagnosticsCenter diagnostics{mac.platform()};
    SettingsStore store{mac.platform(), diagnostics};
    TrayStatus status{mac.platform()};
    // Not owned. It is null until the popup first calls the factory below, and must not be used
    // once the popup is gone.
    RecordingQuickPanel* panel = nullptr;
    // Held by pointer so that a test can destroy the popup while the rest of the fixture lives on.
    // It is declared after the store and the status it refers to, and so is destroyed before them.
    std::unique_ptr<QuickSettingsPopup> popup = std::make_unique<QuickSettingsPopup>(
        mac.platform(), store, status, [this] {
            auto made = std::make_unique<RecordingQuickPanel>();
            panel = made.get();
            return made;
        });
    QuickBar bar;
    Recorded recorded{mac};

    void setEdge(TaskbarEdge edge) {
        // Changes a copy of the current settings, so the other values stay as they were.
        TaskbarSettings s = store.settings();
        s.edge = edge;
        store.setSettings(s);
    }
    std::vector<std::string> openedURLs() const {
        std::vector<std::string> urls;
        for (const auto& r : mac.workspace.requests())
            if (r.kind == sim::SimWorkspace::Request::Kind::url) urls.insert(urls.end(), r.urls.begin(), r.urls.end());
        return urls;
    }
};

TEST_F(QuickSettingsPopupTest, ToggleOpensClosesAndIgnoresAnOpeningRightAfterClosing) {
    EXPECT_FALSE(popup->hiddenAt());
    popup->toggle(bar);
    EXPECT_TRUE(popup->isVisible());
    advance(1);
    popup->toggle(bar);
    EXPECT_FALSE(popup->isVisible());
    ASSERT_TRUE(popup->hiddenAt());

    advance(0.2);
    // 0.2 s after closing the toggle is swallowed.
    popup->toggle(bar);
    EXPECT_FALSE(popup->isVisible()) << "within 0.25 s of closing";
    // Closing again while hidden keeps the first time.
    const double hidden = *popup->hiddenAt();
    popup->close();
    EXPECT_EQ(popup->hiddenAt(), hidden);

    // Brings the time since closing to 0.2 + 0.05 = 0.25 s, where the popup opens again. Had the
    // second close() restarted the count, just 0.05 s would have passed and the toggle would be
    // ignored.
    advance(0.05);
    popup->toggle(bar);
    EXPECT_TRUE(popup->isVisible()) << "0.25 s later";
    // Two openings took place; the ignored toggle built no content.
    EXPECT_EQ(panel->contents, 2) << "each opening builds its content afresh";
}

TEST_F(QuickSettingsPopupTest, LosingKeyStatusClosesItAndTheClickThatTookItDoesNotReopen) {
    popup->toggle(bar);
    advance(2);
    panel->resignKey();
    EXPECT_FALSE(popup->isVisible());
    ASSERT_TRUE(popup->hiddenAt());
    EXPECT_DOUBLE_EQ(*popup->hiddenAt(), mac.loop.uptime());
    // A click on the button first takes the key status away and then toggles. Without the 0.25 s
    // pause that toggle would open the popup the same click had just closed.
    advance(0.1);
    popup->toggle(bar);
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(QuickSettingsPopupTest, StandsAgainstTheButtonOnEveryEdge) {
    const Size size = RecordingQuickPanel::size;
    const struct {
        const char* name;
        TaskbarEdge edge;
        Rect bar;
        std::optional<Rect> button;
        // Near the left end the button's right edge is at 20 + 80 = 100, so the panel would start
        // at 100 - 290 = -190 and is held at 6. Without a button the bar's right edge gives 1512 -
        // 290 = 1222, which is moved back to 1216 to keep the same 6 from the right.
        Rect expected;
    } cases[] = {
        // Right edges meet, 8 above the bar.
        {"bottom", TaskbarEdge::bottom, {0, 0, 1512, 48}, Rect{1300, 4, 80, 40}, {1380 - 290, 56, 290, 230}},
        // Pushed right to stand 6 inside the visible frame.
        {"bottom, near the left end", TaskbarEdge::bottom, {0, 0, 1512, 48}, Rect{20, 4, 80, 40}, {6, 56, 290, 230}},
        // Its top 8 below the bar.
        {"top", TaskbarEdge::top, {0, 910, 1512, 48}, Rect{1300, 914, 80, 40}, {1090, 910 - 8 - 230, 290, 230}},
        // 8 right of the bar, lower edges level.
        {"left", TaskbarEdge::left, {0, 0, 60, 958}, Rect{4, 100, 52, 40}, {68, 100, 290, 230}},
        // No button frame: against the whole bar.
        {"no button", TaskbarEdge::bottom, {0, 0, 1512, 48}, std::nullopt, {1512 - 6 - 290, 56, 290, 230}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setEdge(c.edge);
        bar.bar = c.bar;
        bar.button = c.button;
        // The popup is still open from the case before. Without closing it the toggle would close
        // instead of open, and without the second of waiting it would be ignored.
        popup->close();
        advance(1);
        popup->toggle(bar);
        ASSERT_TRUE(popup->isVisible());
        EXPECT_EQ(panel->frame, c.expected);
        EXPECT_EQ(panel->frame.size, size);
    }
}

TEST_F(QuickSettingsPopupTest, OpeningRefreshesTheValuesAndAsksWhetherTheAudioProductIsInstalled) {
    mac.audio.addDevice(40, {0.5f, false, true, true});
    mac.audio.setDefaultOutput(40);
    mac.power.sources = {platform::PropertyValue::Dictionary{{"Type", "InternalBattery"}, {"Current Capacity", 10}}};
    // Neither the status was started nor did the system announce anything.
    popup->toggle(bar);
    EXPECT_TRUE(status.hasOutput());
    EXPECT_DOUBLE_EQ(status.volume(), 0.5);
    EXPECT_EQ(status.battery(), (TrayBattery{10, false, false}));
    EXPECT_FALSE(panel->content.tamselKitInstalled);

    sim::InstalledApp kit;
    kit.bundleID = companionAudioUtilityID;
    kit.path = "/Applications/TamselKit.app";
    kit.name = "TamselKit";
    mac.desktop.install(kit);
    // This toggle closes the popup. Content is made on opening, so the new app shows up after the
    // next one.
    popup->toggle(bar);
    advance(1);
    popup->toggle(bar);
    EXPECT_TRUE(panel->content.tamselKitInstalled);
}

TEST_F(QuickSettingsPopupTest, LinksCloseThePopupFirst) {
    int audio = 0;
    popup->onAudio = [&] {
        // Checked inside the handler, because the order matters: the popup must be gone before the
        // action runs.
        EXPECT_FALSE(popup->isVisible());
        ++audio;
    };
    popup->toggle(bar);
    panel->content.onOpen("com.apple.preference.network");
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(openedURLs(), std::vector<std::string>{"x-apple.systempreferences:com.apple.preference.network"});

    advance(1);
    popup->toggle(bar);
    panel->content.onAudio();
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(audio, 1);

    // Without an action the link only closes; a pane no address can be made of opens nothing.
    advance(1);
    popup->toggle(bar);
    // Removed after the content was built. The link must look the action up when clicked; a copy
    // taken on opening would still count, and the last check of audio would find 2.
    popup->onAudio = nullptr;
    panel->content.onAudio();
    EXPECT_FALSE(popup->isVisible());
    advance(1);
    popup->toggle(bar);
    panel->content.onOpen("not a pane");
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(openedURLs().size(), 1u);

    // A link outliving its popup still opens its pane; the audio link does nothing.
    advance(1);
    popup->toggle(bar);
    // A copy, because the panel that holds the original goes away with the popup.
    const QuickSettingsContent kept = panel->content;
    // Set again so that a call from the kept link would be seen in the count.
    popup->onAudio = [&] { ++audio; };
    popup.reset();
    kept.onOpen("com.apple.preference.sound");
    kept.onAudio();
    EXPECT_EQ(openedURLs().back(), "x-apple.systempreferences:com.apple.preference.sound");
    EXPECT_EQ(audio, 1);
}

TEST_F(QuickSettingsPopupTest, TheButtonOfAnotherBarClosesItAndTheNextOpensItThere) {
    QuickBar other;
    // The second screen begins where the first ends, at x = 1512.
    other.info.screen.frame = other.info.screen.visibleFrame = {1512, 0, 1920, 1080};
    other.bar = {1512, 0, 1920, 48};
    other.button = Rect{3200, 4, 80, 40};
    popup->toggle(bar);
    advance(1);
    popup->toggle(other);
    EXPECT_FALSE(popup->isVisible());
    advance(1);
    popup->toggle(other);
    EXPECT_TRUE(popup->isVisible());
    // The panel's right edge meets that of the other bar's button, 3200 + 80, and not the first
    // bar's 1380.
    EXPECT_EQ(panel->frame.maxX(), 3280);
}

}  // namespace
}  // namespace tamsel::test
