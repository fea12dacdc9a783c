/*
 * Checks the rules that decide what the tray shows: which menu extras get an icon, the
 * input-source label and its cycling, status symbols, menu bar visibility and the meter text. The
 * functions under test take plain values and return plain values, so no running tray is needed.
 * Tables place rows on both sides of each threshold, so moving a limit or turning an inclusive
 * bound into an exclusive one fails a row. Missing input is covered as well, since several of
 * these functions take or return optionals.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/ResourceMeterText.h"
#include "core/TrayExtras.h"
#include "core/TrayFormatting.h"

using namespace tamsel;

namespace {

// Sets just the two switches the extras table varies; all other settings keep their defaults.
TaskbarSettings settings(bool inputSource, bool quickSettings) {
    TaskbarSettings s;
    s.showInputSource = inputSource;
    s.showQuickSettings = quickSettings;
    return s;
}

}  // namespace

TEST(TrayExtras, WhichExtrasGetATrayIcon) {
    using Opt = std::optional<std::string>;
    struct Case { Opt identifier; Opt owner; bool inputSource, quickSettings, shown; };
    // Rows for system extras and the clock leave both switches off where a switch could otherwise
    // be what hides them. The prefix includes its final dot: "com.apple." counts as the system,
    // "com.applet.tool" does not. An extra with neither identifier nor owner is shown. The two
    // switches work independently, as the Wi-Fi row with only the input-source indicator on shows.
    const Case cases[] = {
        // The system's own extras never, whatever they are.
        {"com.example.helper", "com.apple.controlcenter", false, false, false},
        {std::nullopt, "com.apple.", false, false, false},
        {"x", "com.applet.tool", true, true, true},
        {std::nullopt, std::nullopt, true, true, true},
        // Never another clock.
        {"MenuClock", "com.example.clock", false, false, false},
        // The input-source menu only while the tray's own indicator is off.
        {"com.example.TextInput", "com.example.keys", false, true, true},
        {"com.example.TextInput", "com.example.keys", true, false, false},
        {"com.apple.TextInputMenu", "com.apple.TextInputMenuAgent", false, false, false},
        // Wi-Fi, sound and battery only while quick settings are off.
        {"com.example.WiFi", "com.example.net", true, false, true},
        {"com.example.WiFi", "com.example.net", true, true, false},
        {"SoundExtra", "com.example.snd", false, true, false},
        {"Battery", "com.example.pow", false, true, false},
        {"Weather", "com.example.w", true, true, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrayExtras::isShown(c.identifier, c.owner, settings(c.inputSource, c.quickSettings)), c.shown)
            << c.identifier.value_or("<none>") << " of " << c.owner.value_or("<none>");

    EXPECT_FALSE(TrayExtras::isSystemExtra(std::nullopt));
    EXPECT_TRUE(TrayExtras::isSystemExtra("com.apple.Siri"));
    // The owner prefix is matched with case, unlike the language codes in the label test below.
    EXPECT_FALSE(TrayExtras::isSystemExtra("COM.APPLE.Siri"));

    // Pins match the whole string, with case and the "#0" ending, so a near match does not count
    // as pinned.
    TaskbarSettings pinned;
    pinned.trayPinnedExtras = {"com.example.a#0"};
    EXPECT_TRUE(TrayExtras::isPinned("com.example.a#0", pinned));
    EXPECT_FALSE(TrayExtras::isPinned("com.example.A#0", pinned));
    EXPECT_FALSE(TrayExtras::isPinned("com.example.a", pinned));
}

TEST(TrayFormatting, InputSourceLabel) {
    struct Case { std::vector<std::string> languages; const char* sourceID; const char* label; };
    // The first language decides, by its primary part and without regard to case: "EL" gives omega
    // and "pt-BR" gives PT. Languages without a sign of their own show their code in capitals,
    // unless the source ID contains "abc" in either case, which turns French into A instead of FR.
    // An empty list or an empty code also ends at A.
    const Case cases[] = {
        {{"ko"}, "com.apple.inputmethod.Korean.2SetKorean", "\uAC00"},
        {{"ja", "en"}, "com.apple.inputmethod.Kotoeri", "\u3042"},
        {{"zh-Hant"}, "com.apple.inputmethod.TCIM", "\u4E2D"},
        {{"ru"}, "com.apple.keylayout.Russian", "\u042F"},
        {{"uk"}, "com.apple.keylayout.Ukrainian", "\u042F"},
        {{"EL"}, "com.apple.keylayout.Greek", "\u03A9"},
        {{"en-GB"}, "com.apple.keylayout.British", "A"},
        {{}, "com.apple.keylayout.Dvorak", "A"},
        {{""}, "x", "A"},
        {{"pt-BR"}, "com.apple.keylayout.Brazilian", "PT"},
        {{"de"}, "com.apple.keylayout.German", "DE"},
        {{"fr"}, "com.apple.keylayout.ABC-AZERTY", "A"},
        {{"fr"}, "com.example.abc", "A"},
        {{"x"}, "com.example.layout", "X"},
        // The language decides before the layout: the first row that matches wins.
        {{"ko", "en"}, "com.apple.keylayout.ABC", "\uAC00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrayFormatting::inputSourceLabel(c.languages, c.sourceID), c.label)
            << (c.languages.empty() ? "<none>" : c.languages.front()) << " " << c.sourceID;
}

TEST(TrayFormatting, NextInputSource) {
    const std::vector<std::string> sources = {"a", "b", "c"};
    EXPECT_EQ(TrayFormatting::nextInputSource("a", sources), "b");
    EXPECT_EQ(TrayFormatting::nextInputSource("c", sources), "a");
    // A current source that is unknown or absent starts the cycle at the first entry, while an
    // empty list has no next source at all.
    EXPECT_EQ(TrayFormatting::nextInputSource("z", sources), "a");
    EXPECT_EQ(TrayFormatting::nextInputSource(std::nullopt, sources), "a");
    EXPECT_EQ(TrayFormatting::nextInputSource("only", {"only"}), "only");
    EXPECT_EQ(TrayFormatting::nextInputSource("a", {}), std::nullopt);
    // With duplicates the first match sets the position: "a" is found at index 0, so "b" follows.
    // Taking the last match would wrap around to "a" and the cycle would never move on.
    EXPECT_EQ(TrayFormatting::nextInputSource("a", {"a", "b", "a"}), "b");
}

TEST(TrayFormatting, WifiBarsBatteryAndVolumeSymbols) {
    struct Bars { int rssi, bars; };
    // Lower bounds are inclusive: -55 still has three bars, -67 two and -80 one.
    for (const auto& b : {Bars{-30, 3}, Bars{-55, 3}, Bars{-56, 2}, Bars{-67, 2}, Bars{-68, 1}, Bars{-80, 1},
                          Bars{-81, 0}, Bars{-120, 0}})
        EXPECT_EQ(TrayFormatting::wifiBars(b.rssi), b.bars) << b.rssi;

    // The first flag wins over the second, and with neither set there is no symbol rather than an
    // empty name.
    EXPECT_EQ(TrayFormatting::batterySymbol(true, true), "bolt.fill");
    EXPECT_EQ(TrayFormatting::batterySymbol(true, false), "bolt.fill");
    EXPECT_EQ(TrayFormatting::batterySymbol(false, true), "powerplug.fill");
    EXPECT_EQ(TrayFormatting::batterySymbol(false, false), std::nullopt);

    struct Volume { bool muted; double level; const char* symbol; };
    // Levels up to and including 0.001 look muted, and the steps at 0.34 and 0.67 belong to the
    // louder symbol. Muting overrides the level, even at 1.
    for (const auto& v : {Volume{false, 0, "speaker.slash.fill"}, Volume{false, 0.001, "speaker.slash.fill"},
                          Volume{false, 0.0011, "speaker.wave.1.fill"}, Volume{false, 0.3399, "speaker.wave.1.fill"},
                          Volume{false, 0.34, "speaker.wave.2.fill"}, Volume{false, 0.6699, "speaker.wave.2.fill"},
                          Volume{false, 0.67, "speaker.wave.3.fill"}, Volume{false, 1, "speaker.wave.3.fill"},
                          Volume{true, 1, "speaker.slash.fill"}})
        EXPECT_EQ(TrayFormatting::volumeSymbol(v.muted, v.level), v.symbol) << v.muted << " " << v.level;

    struct Percent { int percent; double fraction; };
    // Percentages outside 0 to 100 are clamped before they become a fraction: 150 gives 1.
    for (const auto& p : {Percent{-5, 0}, Percent{0, 0}, Percent{42, 0.42}, Percent{100, 1}, Percent{150, 1}})
        EXPECT_DOUBLE_EQ(TrayFormatting::fraction(p.percent), p.fraction) << p.percent;
}

TEST(TrayFormatting, MenuBarHidden) {
    const Rect frame(1440, -200, 1920, 1080);
    struct Case { double visibleTop; bool hidden; };
    // The bar counts as hidden while the visible area starts within one point of the frame's own
    // top: -199 is 1 below -200 and still hidden, -198.9 is 1.1 below and not. The negative origin
    // makes sure the gap is measured from the frame and not from zero. The visible height is the
    // same in each row, so only the top can decide.
    for (const auto& c : {Case{-200, true}, Case{-199, true}, Case{-198.9, false}, Case{-175, false}})
        EXPECT_EQ(TrayFormatting::menuBarHidden(
                      DisplayArea{"2", "Side", false, frame, Rect(1440, c.visibleTop, 1920, 1000)}),
                  c.hidden)
            << c.visibleTop;
}

TEST(ResourceMeterText, PercentOfAFraction) {
    struct Case { std::optional<double> fraction; const char* text; };
    // Halves round up, so 0.125 is 13% where rounding to even would say 12%. Loads above 1 are not
    // capped, a tiny negative value shows no minus sign, and NaN is treated like a missing
    // reading.
    for (const auto& c : {Case{std::nullopt, "\u2014"}, Case{0.0, "0%"}, Case{1.0, "100%"}, Case{0.456, "46%"},
                          Case{0.005, "1%"}, Case{0.125, "13%"}, Case{0.0049, "0%"}, Case{1.234, "123%"},
                          Case{-0.001, "0%"}, Case{std::nan(""), "\u2014"}})
        EXPECT_EQ(ResourceMeterText::percent(c.fraction), c.text) << c.fraction.value_or(-1);
    EXPECT_EQ(ResourceMeterText::cpuAndMemory(0.12, 0.456), "12% \u00B7 46%");
    // Each half is formatted by itself, so a missing CPU reading leaves the memory figure in
    // place.
    EXPECT_EQ(ResourceMeterText::cpuAndMemory(std::nullopt, 0.456), "\u2014 \u00B7 46%");
}
