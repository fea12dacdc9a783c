/*
 * Checks the enums behind the taskbar settings: the names their cases are stored under, the rules
 * derived from them and their titles in two languages. One template runs the same round trip
 * through text and JSON for each enum listed. The titles depend on the shared localization, so the
 * last test switches the language and has to put it back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Json.h"
#include "core/Localization.h"
#include "core/TaskbarEnums.h"
#include "core/TemperatureUnit.h"
#include "core/WebSearchEngine.h"

using namespace tamsel;

namespace {

// Every case, in the order the settings list them, is stored under its name and read back
// from it; a renamed case would lose what users have stored.
template <class E>
void expectStoredNames(const std::vector<std::string>& names) {
    std::vector<std::string> stored;
    for (E value : allCases<E>()) {
        stored.emplace_back(toString(value));
        EXPECT_EQ(fromString<E>(toString(value)), value) << toString(value);
        EXPECT_EQ(caseFromJson<E>(OrderedJson(toString(value))), value) << toString(value);
    }
    // Comparing whole lists catches a case that is added, removed or moved as well as one that is
    // renamed.
    EXPECT_EQ(stored, names);
    EXPECT_FALSE(fromString<E>(""));
}

}  // namespace

TEST(TaskbarEnums, EveryCaseIsStoredUnderItsNameAndReadBack) {
    expectStoredNames<TaskbarTheme>({"windows11", "windows10", "windows7", "windowsXP"});
    expectStoredNames<TaskbarEdge>({"bottom", "top", "left", "right"});
    expectStoredNames<TaskbarAlignment>({"center", "leading"});
    expectStoredNames<TaskbarSize>({"small", "medium", "large"});
    expectStoredNames<GroupingMode>({"groupByApp", "neverGroup", "groupWhenFull"});
    expectStoredNames<SearchStyle>({"hidden", "icon", "iconAndLabel", "box"});
    expectStoredNames<StartKey>({"none", "rightCommand", "rightOption"});
    expectStoredNames<DisplayMode>({"mainOnly", "allDisplays"});
    expectStoredNames<MultiDisplayWindows>({"thatDisplay", "allWindows"});
    expectStoredNames<WebSearchEngine>({"google", "naver", "bing", "duckDuckGo"});
    expectStoredNames<TemperatureUnit>({"celsius", "fahrenheit"});
}

TEST(TaskbarEnums, OnlyExactCaseNamesRead) {
    EXPECT_EQ(fromString<TaskbarTheme>("windowsXP"), TaskbarTheme::windowsXP);
    for (const char* text : {"WindowsXP", "windowsxp", "windows", "windowsXP ", " windowsXP"})
        EXPECT_FALSE(fromString<TaskbarTheme>(text)) << text;
    EXPECT_EQ(toString(GroupingMode::groupWhenFull), "groupWhenFull");
    EXPECT_EQ(toString(WebSearchEngine::duckDuckGo), "duckDuckGo");
    EXPECT_FALSE(fromString<WebSearchEngine>("duckduckgo"));
    // Only a JSON string can name a case: a number is not taken as an index, and null gives no
    // value.
    EXPECT_FALSE(caseFromJson<StartKey>(OrderedJson(1)));
    EXPECT_FALSE(caseFromJson<StartKey>(OrderedJson(nullptr)));
}

TEST(TaskbarEnums, Rules) {
    for (auto edge : allCases<TaskbarEdge>())
        EXPECT_EQ(isVertical(edge), edge == TaskbarEdge::left || edge == TaskbarEdge::right);

    EXPECT_EQ(defaultStyle(TaskbarTheme::windows11), SearchStyle::box);
    EXPECT_EQ(defaultStyle(TaskbarTheme::windows10), SearchStyle::box);
    EXPECT_EQ(defaultStyle(TaskbarTheme::windows7), SearchStyle::hidden);
    EXPECT_EQ(defaultStyle(TaskbarTheme::windowsXP), SearchStyle::hidden);

    // Only the box depends on the length. Below 900 it shrinks to the icon, so 899.5 gives icon
    // and 900 keeps the box. A length of zero or less leaves the style as it is.
    struct Case {
        SearchStyle style;
        double length;
        SearchStyle expected;
    } cases[] = {
        {SearchStyle::box, 899.5, SearchStyle::icon},
        {SearchStyle::box, 0.5, SearchStyle::icon},
        {SearchStyle::box, 900, SearchStyle::box},
        {SearchStyle::box, 0, SearchStyle::box},
        {SearchStyle::box, -10, SearchStyle::box},
        {SearchStyle::iconAndLabel, 300, SearchStyle::iconAndLabel},
        {SearchStyle::hidden, 300, SearchStyle::hidden},
    };
    for (const auto& c : cases) EXPECT_EQ(effective(c.style, c.length), c.expected) << c.length;

    // Only two of the four themes are offered, though all four must still read back from storage,
    // as tested above.
    const auto offered = offeredThemes();
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0], TaskbarTheme::windows11);
    EXPECT_EQ(offered[1], TaskbarTheme::windows10);
}

TEST(TaskbarEnums, TitlesHaveKoreanEntries) {
    // Titles are looked up when the lambda runs, so each call gives them in the language set just
    // before it. The order is fixed, which lets the two lists be compared by index.
    auto titles = [] {
        std::vector<std::string> all;
        for (auto v : allCases<TaskbarTheme>()) all.push_back(title(v));
        for (auto v : allCases<TaskbarEdge>()) all.push_back(title(v));
        for (auto v : allCases<TaskbarSize>()) all.push_back(title(v));
        for (auto v : allCases<GroupingMode>()) all.push_back(title(v));
        return all;
    };
    Localization::shared().use("en");
    const auto english = titles();
    EXPECT_EQ(english.front(), "Modern");
    EXPECT_EQ(english.back(), "Per window, per app when full");
    Localization::shared().use("ko");
    const auto korean = titles();
    // English returns before the assertion, which leaves the test at once on failure; later tests
    // in the same process would otherwise run in Korean.
    Localization::shared().use("en");
    ASSERT_EQ(korean.size(), english.size());
    // A title that reads the same in both languages fails, and the message names the English text.
    for (size_t i = 0; i < english.size(); ++i) EXPECT_NE(korean[i], english[i]) << english[i];
}
