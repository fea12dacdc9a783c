/*
 * Checks the catalogue of settings panes, looked up by identifier, and the links built from such
 * identifiers. The lookup answers only for an identifier the catalogue holds, letter case
 * included, while the link builder also accepts one it does not hold, as long as its characters
 * fit.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/SettingsPane.h"

using namespace tamsel;

TEST(SettingsPanes, TheCatalogueHoldsEachPaneOnce) {
    const auto& panes = settingsPaneCatalogue();
    // An assertion that stops the test, since front() and back() below need a catalogue that is
    // not empty.
    ASSERT_EQ(panes.size(), 23u);
    std::set<std::string> ids;
    for (const auto& pane : panes) {
        // insert sets second to false for an id already in the set, so a repeated pane fails here
        // under its own id.
        EXPECT_TRUE(ids.insert(pane.id).second) << pane.id;
        EXPECT_FALSE(pane.symbol.empty()) << pane.id;
        EXPECT_EQ(settingsPane(pane.id), pane);
    }
    EXPECT_EQ(panes.front().title, "Wi-Fi");
    EXPECT_EQ(panes.back().id, "com.apple.ControlCenter-Settings.extension");
    EXPECT_EQ(settingsPane("com.apple.Sound-Settings.extension")->keywords,
              (std::vector<std::string>{"sound", "volume", "audio", "사운드", "소리", "볼륨"}));
    EXPECT_EQ(settingsPane("com.apple.sound-settings.extension"), std::nullopt);  // exact identifiers only
    EXPECT_EQ(settingsPane(""), std::nullopt);
}

TEST(SettingsPanes, DeepLinks) {
    const struct {
        const char* id;
        std::optional<std::string> url;
    } cases[] = {
        {"com.apple.Lock-Screen-Settings.extension", "x-apple.systempreferences:com.apple.Lock-Screen-Settings.extension"},
        {"com.example.Unknown", "x-apple.systempreferences:com.example.Unknown"},  // passed on all the same
        {"", std::nullopt},
        {"two words", std::nullopt},
        {"pane\n", std::nullopt},
        {"a{b}", std::nullopt},
        {"창", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(settingsPaneURL(c.id), c.url) << c.id;
}
