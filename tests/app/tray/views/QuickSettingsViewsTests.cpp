/*
 * Checks the quick settings popup as a pure layout and as a live panel. The layout tests turn a
 * set of values into rows and compare texts, glyphs and frames. The panel tests put a simulated
 * audio device behind the tray status, open the panel, and press, drag and release at points taken
 * from the current layout. What they check is the state of the device, the recorded link callbacks
 * and the redrawn content, so input travels from the root through the status to the device and
 * back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/SettingsStore.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "app/taskbar/TamselPanel.h"
#include "app/tray/TrayStatus.h"
#include "app/tray/views/QuickSettingsLayout.h"
#include "app/tray/views/QuickSettingsPanel.h"
#include "tests/app/taskbar/FixedMeasure.h"
#include "tests/app/taskbar/QtTestApp.h"
#include "tests/support/SimFixture.h"

namespace tamsel::test {
namespace {

const ThemeStyle quickStyle(TaskbarTheme::windows11, platform::ColorScheme::light);

// A full set of values, with a battery and a settable output, that the tests then vary. The volume
// of 0.375 is shown rounded, as 38%.
QuickSettingsValues values() {
    QuickSettingsValues v;
    v.volume = 0.375;
    v.volumeSettable = true;
    v.hasOutput = true;
    v.network = TrayNetworkState::wifi(2);
    v.networkText = "Wi-Fi";
    v.battery = TrayBattery{80, true, true};
    v.batteryText = "80% \u00B7 Charging";
    v.inputName = "2-Set Korean";
    return v;
}

std::vector<std::string> texts(const QuickSettingsLayout& l) {
    std::vector<std::string> result;
    for (const auto& t : l.content.itemsOf<TextItem>()) result.push_back(t.text);
    return result;
}

// Finds the mute glyph by its frame, which equals the button's. If no symbol stands there the
// result is empty, and the comparison in the test fails.
std::string muteSymbol(const QuickSettingsLayout& l) {
    for (const auto& s : l.content.itemsOf<SymbolItem>())
        if (s.frame == l.muteButton) return s.name;
    return {};
}

}  // namespace

TEST(QuickSettingsLayout, RowsTopToBottom) {
    const FixedMeasure measure;
    QuickSettingsLayout l = QuickSettingsLayout::make(values(), quickStyle, measure);
    EXPECT_EQ(texts(l), (std::vector<std::string>{"38%", "Wi-Fi", "Network Settings\u2026", "80% \u00B7 Charging",
                                                  "Battery Settings\u2026", "2-Set Korean", "Keyboard Settings\u2026",
                                                  "Sound Settings\u2026"}));
    EXPECT_EQ(muteSymbol(l), "speaker.wave.2.fill");
    // The first row runs from here: the button ends at 40, the slider spans 50 to 260, and the
    // percentage starts at 270. The divider lies at 40 + 12 = 52.
    EXPECT_EQ(l.muteButton, Rect(16, 16, 24, 24));
    EXPECT_EQ(l.slider.width(), 210);
    EXPECT_EQ(l.slider.minX(), l.muteButton.maxX() + 10);
    EXPECT_EQ(l.percent.minX(), l.slider.maxX() + 10);
    EXPECT_TRUE(l.sliderEnabled);
    EXPECT_FALSE(l.note);
    EXPECT_EQ(l.divider.minY(), l.muteButton.maxY() + 12);
    EXPECT_EQ(l.content.itemsOf<LayerItem>().size(), 1u) << "the battery glyph's charge";
    // Symbols come in drawing order, the mute glyph first and the network glyph second.
    const auto wifi = l.content.itemsOf<SymbolItem>()[1];
    EXPECT_EQ(wifi.name, "wifi");
    // Two of three signal steps fill two thirds of the glyph. The fallback of -1 makes a missing
    // value fail the check instead of being read.
    EXPECT_DOUBLE_EQ(wifi.variableValue.value_or(-1), 2.0 / 3);
    // The links stand at the right edge of the widest row, the content 16 inside the popup.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(l.links[i].frame.maxX(), l.size.width - 16) << l.links[i].title;
    // With the battery present this is the fourth link. It sits in the row at the bottom, so the
    // loop over the right edges stops before it.
    EXPECT_EQ(l.links.back().pane, "com.apple.preference.sound");

    // No battery: network, keyboard and the link row after the divider; the audio product's link.
    QuickSettingsValues v = values();
    v.battery.reset();
    v.batteryText.reset();
    v.tamselKitInstalled = true;
    l = QuickSettingsLayout::make(v, quickStyle, measure);
    EXPECT_EQ(texts(l), (std::vector<std::string>{"38%", "Wi-Fi", "Network Settings\u2026", "2-Set Korean",
                                                  "Keyboard Settings\u2026", "Sound Settings\u2026",
                                                  "Audio in TamselKit"}));
    EXPECT_TRUE(l.content.itemsOf<LayerItem>().empty());
    // This link carries no settings pane, yet linkAt finds it by its frame like a link that has
    // one.
    EXPECT_FALSE(l.links.back().pane);
    EXPECT_EQ(l.linkAt({l.links.back().frame.midX(), l.links.back().frame.midY()}), l.links.back());
    // The point lies in the outer margin of 16, where there is no link to hit.
    EXPECT_FALSE(l.linkAt({1, 1}));
}

TEST(QuickSettingsLayout, VolumeStates) {
    const FixedMeasure measure;
    // The glyph changes somewhere above 0.3399 and no later than 0.375, and 0.67 already has three
    // waves. A volume of 0.0005 is not muted but shows 0% and the crossed out speaker, while a
    // muted 0.9 keeps its 90%. The last two rows differ in the output alone: without one the
    // slider is off too, but no note is shown.
    const struct {
        double volume;
        bool muted, settable, hasOutput;
        const char* symbol;
        const char* percent;
        bool note;
    } cases[] = {
        {0.375, false, true, true, "speaker.wave.2.fill", "38%", false},
        {0.3399, false, true, true, "speaker.wave.1.fill", "34%", false},
        {0.67, false, true, true, "speaker.wave.3.fill", "67%", false},
        {0.0005, false, true, true, "speaker.slash.fill", "0%", false},
        {0.9, true, true, true, "speaker.slash.fill", "90%", false},
        // Set on the device: the slider is off and the note says why.
        {0.5, false, false, true, "speaker.wave.2.fill", "50%", true},
        // No output: the last values, no note.
        {0.5, false, false, false, "speaker.wave.2.fill", "50%", false},
    };
    for (const auto& c : cases) {
        QuickSettingsValues v = values();
        v.volume = c.volume;
        v.muted = c.muted;
        v.volumeSettable = c.settable;
        v.hasOutput = c.hasOutput;
        const auto l = QuickSettingsLayout::make(v, quickStyle, measure);
        EXPECT_EQ(muteSymbol(l), c.symbol) << c.volume;
        EXPECT_EQ(texts(l).front(), c.percent);
        EXPECT_EQ(l.sliderEnabled, c.settable);
        EXPECT_EQ(l.note.has_value(), c.note);
        if (c.note) {
            // The note is drawn right after the percentage, ahead of the network row, so it is the
            // second text.
            EXPECT_EQ(texts(l)[1], "The volume of this output is set on the device.");
        }
    }
    EXPECT_EQ(QuickSettingsLayout::muteTitle(true), "Unmute");
    EXPECT_EQ(QuickSettingsLayout::muteTitle(false), "Mute");
}

struct QuickSettingsPanelTest : SimTest {
    QApplication& qt = qtTestApp();
    DiagnosticsCenter diagnostics{mac.platform()};
    SettingsStore store{mac.platform(), diagnostics};
    TrayStatus status{mac.platform()};
    QuickSettingsPanel panel{mac.platform(), store, status};
    std::vector<std::string> opened;
    int audio = 0;

    // The status is constructed before the device exists, so it has to be refreshed once the
    // default output is set. The device starts at half volume and muted, which the mute test
    // relies on.
    QuickSettingsPanelTest() {
        mac.audio.addDevice(40, {0.5f, true, true, true});
        mac.audio.setDefaultOutput(40);
        status.refreshVolume();
    }
    // The content goes in first because its size is needed for the frame, and the root is read
    // after that. The panel keeps the root; callers get a reference to it. The callbacks record
    // into members, so a test can check them after the panel has handled the input.
    QuickSettingsRoot& open() {
        QuickSettingsContent content;
        content.onOpen = [this](const std::string& pane) { opened.push_back(pane); };
        content.onAudio = [this] { ++audio; };
        const Size size = panel.setContent(content);
        panel.setFrame({100, 100, size.width, size.height});
        panel.makeKeyAndOrderFront();
        return *panel.root();
    }
    static Point centre(const Rect& r) { return {r.midX(), r.midY()}; }
};

TEST_F(QuickSettingsPanelTest, ThePanelBecomesKeyAndTellsWhenItResigns) {
    int resigned = 0;
    // Set before the panel opens so that a key change during opening would be counted as well. The
    // final count of one shows that opening causes none.
    panel.onResignKey = [&] { ++resigned; };
    QuickSettingsRoot& root = open();
    // Activation reaches the window through Qt's event queue, so the queue is emptied before the
    // key state is read.
    QApplication::processEvents();
    EXPECT_TRUE(panel.isVisible());
    EXPECT_TRUE(panel.panel().isKeyWindow());
    EXPECT_EQ(panel.panel().level, QuickSettingsPanel::popUpMenuLevel);
    EXPECT_TRUE(panel.panel().allowsKey());
    EXPECT_EQ(panel.panel().accessibleName().toStdString(), "Quick settings");
    EXPECT_EQ(root.size().width(), static_cast<int>(root.layout().size.width));
    panel.orderOut();
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(resigned, 1);
}

TEST_F(QuickSettingsPanelTest, MuteSliderAndLinksActOnTheStatus) {
    QuickSettingsRoot& root = open();
    ASSERT_TRUE(status.muted());
    root.pressAt(centre(root.layout().muteButton));
    root.releaseAt(centre(root.layout().muteButton));
    EXPECT_FALSE(mac.audio.device(40)->muted.value());
    // A press without a release is enough to toggle the mute, and the release in the first pair
    // does not toggle it a second time.
    root.pressAt(centre(root.layout().muteButton));
    EXPECT_TRUE(mac.audio.device(40)->muted.value());

    // Every move of a drag writes the volume; an audible one unmutes.
    const Rect slider = root.layout().slider;
    // The left end writes a volume of 0, which is not audible, so the device stays muted until the
    // drag reaches the middle.
    root.pressAt({slider.minX(), slider.midY()});
    EXPECT_EQ(mac.audio.device(40)->volume, 0.0f);
    EXPECT_TRUE(mac.audio.device(40)->muted.value());
    root.dragTo({slider.midX(), slider.midY()});
    EXPECT_FLOAT_EQ(*mac.audio.device(40)->volume, 0.5f);
    EXPECT_FALSE(mac.audio.device(40)->muted.value());
    // A point 50 beyond the slider is held to its end, so the volume written is 1 and no more.
    root.dragTo({slider.maxX() + 50, slider.midY()});
    EXPECT_FLOAT_EQ(*mac.audio.device(40)->volume, 1.0f);
    root.releaseAt({slider.maxX(), slider.midY()});
    EXPECT_EQ(root.layout().content.itemsOf<TextItem>().front().text, "100%") << "the content follows the status";

    // A link acts when released where it was pressed.
    const auto network = root.layout().links.front();
    root.pressAt(centre(network.frame));
    // Released in the margin, the press is dropped and no pane is opened.
    root.releaseAt({1, 1});
    EXPECT_TRUE(opened.empty());
    root.pressAt(centre(network.frame));
    root.releaseAt(centre(network.frame));
    EXPECT_EQ(opened, std::vector<std::string>{"com.apple.preference.network"});
}

TEST_F(QuickSettingsPanelTest, AVolumeSetOnTheDeviceLeavesTheSliderAlone) {
    // Unlike the fixture's device, this one starts unmuted and does not accept a volume from here.
    mac.audio.addDevice(41, {0.3f, false, false, true});
    mac.audio.setDefaultOutput(41);
    status.refreshVolume();
    QuickSettingsRoot& root = open();
    ASSERT_TRUE(root.layout().note);
    // Taken before the slider is touched, so writes made while setting up do not count against it.
    // The press and the drag must both leave the number as it is.
    const size_t writes = mac.audio.writes.size();
    root.pressAt(centre(root.layout().slider));
    root.dragTo({root.layout().slider.maxX(), root.layout().slider.midY()});
    EXPECT_EQ(mac.audio.writes.size(), writes);
    root.pressAt(centre(root.layout().muteButton));
    EXPECT_TRUE(mac.audio.device(41)->muted.value()) << "the mute button stays active";
}

}  // namespace tamsel::test
