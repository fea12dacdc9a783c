/*
 * Checks how the interface language is stored, read back, applied and matched against the
 * languages the system prefers. A choice lives as a list under AppleLanguages in the program's own
 * defaults, and following the system means that the key is absent. The launch test carries a
 * choice through the whole path: apply stores it, launchEnvironment gathers it with the global
 * list, preferredLocalization picks a language, and needsRestart compares that pick with what is
 * shown.
 */
#include <gtest/gtest.h>

#include "app/shell/AppLanguage.h"
#include "platform/sim/SimMac.h"

using namespace tamsel;
using platform::PropertyValue;

namespace {

struct AppLanguageTest : ::testing::Test {
    sim::SimMac mac;
    platform::UserDefaults& defaults = mac.defaults.standard();

    // Fixes the shipped localizations to English and Korean, so a case varies just the languages
    // shown and those the system prefers.
    LanguageEnvironment environment(std::vector<std::string> shown, std::vector<std::string> system) const {
        return {{"en", "ko"}, std::move(shown), std::move(system)};
    }
};

}  // namespace

TEST_F(AppLanguageTest, RawValuesInSettingsOrder) {
    std::vector<std::string> raw;
    for (const auto language : AppLanguage::allCases()) raw.emplace_back(language.rawValue());
    EXPECT_EQ(raw, (std::vector<std::string>{"system", "en", "ko"}));
    EXPECT_EQ(AppLanguage::fromRawValue("ko"), AppLanguage::korean);
    EXPECT_EQ(AppLanguage::fromRawValue("english"), std::nullopt);
    EXPECT_EQ(AppLanguage::fromRawValue("KO"), std::nullopt);
}

// The region is ignored, so en-GB before ko gives English. An unknown first code is not skipped:
// fr before ko gives the system choice, not Korean. A list holding a non-string, or a bare string
// in place of a list, is treated as no choice.
TEST_F(AppLanguageTest, TheFirstStoredCodeDecides) {
    struct Case {
        std::optional<PropertyValue> stored;
        AppLanguage expected;
    } cases[] = {
        {std::nullopt, AppLanguage::system},
        {PropertyValue::Array{"ko-KR"}, AppLanguage::korean},
        {PropertyValue::Array{"ko", "en"}, AppLanguage::korean},
        {PropertyValue::Array{"en-GB", "ko"}, AppLanguage::english},
        {PropertyValue::Array{"fr", "ko"}, AppLanguage::system},
        {PropertyValue::Array{}, AppLanguage::system},
        {PropertyValue::Array{"ko", 3}, AppLanguage::system},
        {PropertyValue("ko"), AppLanguage::system},
    };
    for (const auto& c : cases) {
        if (c.stored) defaults.set("AppleLanguages", *c.stored);
        else defaults.remove("AppleLanguages");
        EXPECT_EQ(AppLanguage::current(mac.platform()), c.expected);
    }

    // The domain is found through the program's bundle identifier.
    defaults.set("AppleLanguages", PropertyValue::Array{"ko"});
    mac.processInfo.bundle.info.erase("CFBundleIdentifier");
    // Korean is still stored here, yet without the identifier it cannot be found and the result
    // falls back to system.
    EXPECT_EQ(AppLanguage::current(mac.platform()), AppLanguage::system);
}

TEST_F(AppLanguageTest, ApplyStoresOneCodeOrRemovesTheKey) {
    AppLanguage::apply(AppLanguage::korean, mac.platform());
    EXPECT_EQ(defaults.object("AppleLanguages"), PropertyValue(PropertyValue::Array{"ko"}));
    AppLanguage::apply(AppLanguage::english, mac.platform());
    EXPECT_EQ(defaults.object("AppleLanguages"), PropertyValue(PropertyValue::Array{"en"}));
    AppLanguage::apply(AppLanguage::system, mac.platform());
    EXPECT_FALSE(defaults.object("AppleLanguages"));
    EXPECT_EQ(AppLanguage::current(mac.platform()), AppLanguage::system);
}

TEST_F(AppLanguageTest, NeedsRestartWhenTheShownLanguageIsNotTheChosenOne) {
    // Korean chosen while the interface is English; after a relaunch it is Korean.
    AppLanguage::apply(AppLanguage::korean, mac.platform());
    EXPECT_TRUE(AppLanguage::needsRestart(mac.platform(), environment({"en"}, {"en-US"})));
    EXPECT_FALSE(AppLanguage::needsRestart(mac.platform(), environment({"ko"}, {"en-US"})));
    EXPECT_TRUE(AppLanguage::needsRestart(mac.platform(), environment({}, {"ko-KR"})));  // nothing picked: "en"

    // Following the system: what the system would pick from the program's localizations.
    AppLanguage::apply(AppLanguage::system, mac.platform());
    // A restart is needed when the shown language differs from the first system language that the
    // program ships: fr-FR, ko skips French and picks ko, so showing ko needs none.
    struct Case {
        std::vector<std::string> system;
        std::string shown;
        bool expected;
    } cases[] = {
        {{"ko-KR", "en-US"}, "ko", false},
        {{"ko-KR", "en-US"}, "en", true},
        {{"fr-FR", "ko"}, "ko", false},
        {{"fr-FR", "de"}, "en", false},  // no match: the system pick is "en"
        {{"fr-FR", "de"}, "ko", true},
        {{}, "en", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppLanguage::needsRestart(mac.platform(), environment({c.shown}, c.system)), c.expected)
            << c.shown << " shown";

    // A program that lists no localizations has nothing to pick: "en".
    EXPECT_TRUE(AppLanguage::needsRestart(mac.platform(), {{}, {"ko"}, {"ko-KR"}}));
}

// The result keeps the spelling of the localization list, not of the preference: zh-TW finds
// zh_TW, and EN-au finds en regardless of case. pt-BR takes the exact entry although pt stands
// earlier, pt-PT falls back to pt, and ja alone gives an empty list.
TEST_F(AppLanguageTest, PreferredLocalizationsMatchWholeTagsBeforeLanguageParts) {
    const std::vector<std::string> localizations = {"en", "pt", "pt-BR", "zh_TW"};
    struct Case {
        std::vector<std::string> preferences;
        std::vector<std::string> expected;
    } cases[] = {
        {{"pt-BR"}, {"pt-BR"}},
        {{"pt-PT"}, {"pt"}},
        {{"zh-TW"}, {"zh_TW"}},
        {{"ja", "EN-au"}, {"en"}},
        {{"ja"}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppLanguage::preferredLocalizations(localizations, c.preferences), c.expected) << c.preferences[0];
}

TEST_F(AppLanguageTest, TheLaunchPicksTheStoredChoiceBeforeTheSystemsLanguages) {
    struct Case {
        const char* name;
        AppLanguage chosen;
        std::optional<PropertyValue> system;
        std::string expected;
    } cases[] = {
        {"korean chosen", AppLanguage::korean, PropertyValue::Array{"en-US"}, "ko"},
        {"english chosen", AppLanguage::english, PropertyValue::Array{"ko-KR"}, "en"},
        {"system korean", AppLanguage::system, PropertyValue::Array{"ko-KR", "en-US"}, "ko"},
        {"system unshipped", AppLanguage::system, PropertyValue::Array{"fr-FR", "de"}, "en"},
        {"no system list", AppLanguage::system, std::nullopt, "en"},
    };
    for (const auto& c : cases) {
        AppLanguage::apply(c.chosen, mac.platform());
        // The system's list sits in the global domain, apart from the program's own domain that
        // apply writes, so setting one does not overwrite the other.
        auto& global = mac.defaults.domain(platform::DefaultsDomain::global);
        if (c.system)
            global.set("AppleLanguages", *c.system);
        else
            global.remove("AppleLanguages");
        const auto environment = AppLanguage::launchEnvironment(mac.platform());
        // An explicit choice wins over the global list: Korean chosen with en-US preferred still
        // gives ko. With no choice, fr-FR and de match nothing shipped and end at en.
        EXPECT_EQ(AppLanguage::preferredLocalization(environment), c.expected) << c.name;
        // What was picked needs no restart.
        EXPECT_FALSE(AppLanguage::needsRestart(mac.platform(), environment)) << c.name;
    }
}
