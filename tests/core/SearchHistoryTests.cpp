/*
 * Checks the list of past searches, its stored JSON form and the age texts. The SearchHistory
 * functions take a list and return the result, so the tests pass each outcome on by hand.
 * RelativeAge reduces two dates to a unit and a count, and its text follows the shared
 * Localization, which the last test leaves in English.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Localization.h"
#include "core/RelativeAge.h"
#include "core/SearchHistory.h"

using namespace tamsel;

namespace {

using Kind = SearchHistoryEntry::Kind;

// Title and date have defaults because identity rests on kind and target alone.
SearchHistoryEntry entry(Kind kind, std::string target, std::string title = "", double date = 0) {
    return {kind, std::move(target), std::move(title), Date{date}};
}

std::vector<std::string> ids(const std::vector<SearchHistoryEntry>& list) {
    std::vector<std::string> out;
    for (const auto& e : list) out.push_back(e.id());
    return out;
}

}  // namespace

TEST(SearchHistory, AddPutsTheEntryFirstOnceAndKeepsTwenty) {
    std::vector<SearchHistoryEntry> list = {
        entry(Kind::app, "com.example.mail", "Mail", 10),
        entry(Kind::web, "report", "report", 20),
        entry(Kind::file, "report", "report", 30),  // same target, other kind: another entry
    };
    // The older web:report entry is replaced, not kept beside the new one, and the new title and
    // date win.
    list = SearchHistory::add(entry(Kind::web, "report", "Report", 40), list);
    ASSERT_EQ(ids(list), (std::vector<std::string>{"web:report", "app:com.example.mail", "file:report"}));
    EXPECT_EQ(list[0], entry(Kind::web, "report", "Report", 40));

    // Of 25 additions the newest 20 stay, pane24 down to pane5, and the three earlier entries are
    // pushed out.
    for (int i = 0; i < 25; ++i) list = SearchHistory::add(entry(Kind::setting, "pane" + std::to_string(i)), list);
    ASSERT_EQ(list.size(), SearchHistory::limit);
    EXPECT_EQ(list.front().id(), "setting:pane24");
    EXPECT_EQ(list.back().id(), "setting:pane5");
}

TEST(SearchHistory, RemoveDropsEveryEntryOfThatIdentity) {
    // Two entries share the identity app:a although their titles differ, and both must go.
    const std::vector<SearchHistoryEntry> list = {
        entry(Kind::app, "a"), entry(Kind::file, "a"), entry(Kind::app, "a", "again"), entry(Kind::web, "b")};
    EXPECT_EQ(ids(SearchHistory::remove("app:a", list)), (std::vector<std::string>{"file:a", "web:b"}));
    EXPECT_EQ(SearchHistory::remove("app:b", list), list);
}

TEST(SearchHistory, StoredFormRoundTripsWithReferenceDateNumbers) {
    // The fractions .25 and .5 are exact in binary, so both the stored text and the equality check
    // can be exact.
    const std::vector<SearchHistoryEntry> list = {
        entry(Kind::web, "weather \"seoul\"", "weather", 789000000.25),
        entry(Kind::setting, "com.apple.Sound-Settings.extension", "Sound", -12.5),
    };
    const std::string stored = SearchHistory::encode(list);
    // Pins key order, the absence of spaces and the escaping of quotes, as well as the data.
    EXPECT_EQ(stored,
              R"([{"kind":"web","target":"weather \"seoul\"","title":"weather","date":789000000.25},)"
              R"({"kind":"setting","target":"com.apple.Sound-Settings.extension","title":"Sound","date":-12.5}])");
    const auto decoded = SearchHistory::decode(stored);
    EXPECT_TRUE(decoded.complete);
    EXPECT_EQ(decoded.entries, list);
    EXPECT_TRUE(SearchHistory::decode("[]").complete);
}

TEST(SearchHistory, DecodeKeepsTheReadableEntries) {
    // Only the first and last entries survive: extra keys and a different key order do no harm. A
    // missing date, an unknown kind, a date or target of the wrong type, or a bare string costs
    // just that entry, and complete turns false.
    const auto decoded = SearchHistory::decode(R"([
        {"kind": "app", "target": "com.example.mail", "title": "Mail", "date": 100, "extra": true},
        {"kind": "app", "target": "com.example.notes", "title": "Notes"},
        {"kind": "music", "target": "x", "title": "x", "date": 1},
        {"kind": "file", "target": "/a", "title": "a", "date": "2026-01-01T00:00:00Z"},
        {"kind": "file", "target": 7, "title": "a", "date": 1},
        "app:com.example.mail",
        {"target": "report", "title": "report", "date": 1.5, "kind": "web"}
    ])");
    EXPECT_FALSE(decoded.complete);
    EXPECT_EQ(decoded.entries, (std::vector<SearchHistoryEntry>{entry(Kind::app, "com.example.mail", "Mail", 100),
                                                                entry(Kind::web, "report", "report", 1.5)}));

    // When the whole text is unusable the list is empty too, so complete is what tells it from a
    // stored empty history.
    for (const char* unreadable : {"", "{", R"({"kind": "app"})", "null"}) {
        const auto whole = SearchHistory::decode(unreadable);
        EXPECT_FALSE(whole.complete) << unreadable;
        EXPECT_TRUE(whole.entries.empty()) << unreadable;
    }
}

TEST(RelativeAge, SwitchesAtAnHourAndADay) {
    const Date now{800000000};
    struct Case { double secondsAgo; RelativeAge age; };
    // Units are rounded down: 23 h 59 min is 23 hours and 49 h is 2 days. A future date counts as
    // just now, and 1e30 seconds, too many days for int64_t, stops at its maximum.
    const Case cases[] = {
        {0, RelativeAge::justNow()},
        {59 * 60, RelativeAge::justNow()},
        {3599.9, RelativeAge::justNow()},
        {3600, RelativeAge::hours(1)},
        {23 * 3600 + 59 * 60, RelativeAge::hours(23)},
        {86400, RelativeAge::days(1)},
        {49 * 3600, RelativeAge::days(2)},
        {-5 * 60, RelativeAge::justNow()},  // in the future
        {1e30, RelativeAge::days(INT64_MAX)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RelativeAge(now.addingTimeInterval(-c.secondsAgo), now), c.age) << c.secondsAgo;
}

TEST(RelativeAge, TextsInEnglishAndKorean) {
    struct Case { RelativeAge age; const char* english; const char* korean; };
    const Case cases[] = {
        {RelativeAge::justNow(), "Just now", "방금 전"},
        {RelativeAge::hours(3), "3 hours ago", "3시간 전"},
        {RelativeAge::days(12), "12 days ago", "12일 전"},
    };
    auto& localization = Localization::shared();
    // The same age value gives both texts, so the language is looked up when text() is called.
    for (const auto& c : cases) {
        localization.use("en");
        EXPECT_EQ(c.age.text(), c.english);
        localization.use("ko");
        EXPECT_EQ(c.age.text(), c.korean);
    }
    // Other tests in this process share the setting.
    localization.use("en");
}
