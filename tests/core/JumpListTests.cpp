/*
 * Follows the files of an application's jump list from recording to storage. JumpListData keeps
 * seen, pinned and hidden paths for each application along with the dates of clearings, and its
 * methods adjust these lists together, so using a path also unhides it. JumpList::build then
 * merges such lists with files found elsewhere into the pinned and recent lists, asking a callback
 * whether a path exists. The stored-form tests send the data through JSON and back, where damaged
 * entries are dropped one by one. AppDocumentTypes is tested apart from this, on declared document
 * types.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/AppDocumentTypes.h"
#include "core/Json.h"
#include "core/JumpList.h"
#include "core/JumpListData.h"

using namespace tamsel;

namespace {

const std::string app = "com.example.Editor";
// Date counts seconds from the start of 2001 in UTC, as the stored-form test shows, so day(2) is
// 172800 seconds later.
Date day(double d) { return Date{d * 86400}; }
JumpListFile file(std::string path, std::optional<double> d) {
    return JumpListFile(std::move(path), d ? std::optional<Date>(day(*d)) : std::nullopt);
}
std::vector<std::string> paths(const std::vector<JumpListFile>& files) {
    std::vector<std::string> result;
    for (const auto& f : files) result.push_back(f.path);
    return result;
}
// Takes the place of a disk check, so the invented paths count as present.
auto existsAll = [](const std::string&) { return true; };

}  // namespace

TEST(JumpListFile, NameIsTheLastPathComponent) {
    EXPECT_EQ(file("/Users/me/Report 2.pdf", 1).name(), "Report 2.pdf");
    EXPECT_EQ(file("/Users/me/Folder/", 1).name(), "Folder");
    EXPECT_EQ(file("/", 1).name(), "/");
    // Equality includes the date, so a dated and an undated entry for one path differ. Equal
    // entries must also hash alike, or unordered containers would not find them.
    EXPECT_NE(file("/a", 1), file("/a", std::nullopt));
    EXPECT_EQ(std::hash<JumpListFile>{}(file("/a", 1)), std::hash<JumpListFile>{}(file("/a", 1)));
}

TEST(JumpListData, RecordUseKeepsTheNewestFirstEachPathOnceAndAtMostThirty) {
    JumpListData data;
    EXPECT_TRUE(data.recordUse(app, "/a", day(1)));
    EXPECT_TRUE(data.recordUse(app, "/b", day(2)));
    // The newest entry again: no change, its old date stays.
    EXPECT_FALSE(data.recordUse(app, "/b", day(9)));
    EXPECT_EQ(data.seen[app].front(), file("/b", 2));
    // Further down: moved to the front with the new date.
    EXPECT_TRUE(data.recordUse(app, "/a", day(3)));
    EXPECT_EQ(data.seen[app], (std::vector{file("/a", 3), file("/b", 2)}));

    // Thirty distinct paths fill the list exactly, so whatever was there before has to leave.
    for (int i = 0; i < 30; ++i) data.recordUse(app, "/f" + std::to_string(i), day(10 + i));
    ASSERT_EQ(data.seen[app].size(), JumpListData::seenLimit);
    EXPECT_EQ(data.seen[app].front().path, "/f29");
    EXPECT_EQ(data.seen[app].back().path, "/f0");  // "/a" and "/b" fell off the end
}

TEST(JumpListData, UsingOrPinningBringsAHiddenPathBack) {
    JumpListData data;
    data.hide("/a", app);
    data.hide("/b", app);
    data.recordUse(app, "/a", day(1));
    EXPECT_EQ(data.hidden[app], std::vector<std::string>{"/b"});
    data.pin("/b", app);
    // Indexing with [] adds an empty list when the key is absent, so this holds whether the list
    // was emptied or its key was removed.
    EXPECT_TRUE(data.hidden[app].empty());
    EXPECT_TRUE(data.isPinned("/b", app));

    // Pinning a pinned path changes nothing at all, not even the hidden list.
    data.hide("/b", app);
    // The copy is taken while "/b" is both pinned and hidden. Pinning it again returns before the
    // unhiding step, so that state remains and the whole objects compare equal.
    const auto before = data;
    data.pin("/b", app);
    EXPECT_EQ(data, before);
}

TEST(JumpListData, UnpinningTheLastPathRemovesTheApplication) {
    JumpListData data;
    data.pin("/a", app);
    data.pin("/b", app);
    EXPECT_EQ(data.pinned[app], (std::vector<std::string>{"/a", "/b"}));
    data.unpin("/a", app);
    EXPECT_TRUE(data.pinned.contains(app));
    data.unpin("/b", app);
    // The key goes with its last path, and isPinned then has to answer for an application that has
    // no list.
    EXPECT_FALSE(data.pinned.contains(app));
    EXPECT_FALSE(data.isPinned("/b", app));
}

TEST(JumpListData, HideRemovesEverySeenEntryAndKeepsAHundredPaths) {
    JumpListData data;
    // The list is set directly because recordUse keeps each path once and could not produce the
    // repeated "/a".
    data.seen[app] = {file("/a", 3), file("/b", 2), file("/a", 1)};
    data.hide("/a", app);
    EXPECT_EQ(paths(data.seen[app]), std::vector<std::string>{"/b"});
    EXPECT_EQ(data.hidden[app], std::vector<std::string>{"/a"});
    data.hide("/b", app);
    data.hide("/a", app);  // already hidden: keeps its place
    EXPECT_EQ(data.hidden[app], (std::vector<std::string>{"/b", "/a"}));
    EXPECT_TRUE(data.seen.contains(app));  // the key stays with an empty list

    // Two hidden paths and 99 new ones make 101, one more than the limit.
    for (int i = 0; i < 99; ++i) data.hide("/h" + std::to_string(i), app);
    ASSERT_EQ(data.hidden[app].size(), JumpListData::hiddenLimit);
    EXPECT_EQ(data.hidden[app].front(), "/h98");
    EXPECT_EQ(data.hidden[app].back(), "/b");  // "/a", the oldest, was dropped
}

TEST(JumpListData, ClearingRecentFilesOfOneOrAllApplications) {
    JumpListData data;
    data.recordUse(app, "/a", day(1));
    data.recordUse("other", "/b", day(1));
    data.pin("/p", app);
    data.hide("/h", app);
    data.clearRecent(app, day(5));
    EXPECT_FALSE(data.seen.contains(app));
    EXPECT_TRUE(data.seen.contains("other"));
    EXPECT_EQ(data.clearedDate(app), day(5));
    EXPECT_EQ(data.clearedDate("other"), std::nullopt);

    // Without an application everything is cleared and the separate dates go, even the later day
    // 5, leaving day 4 in force for all. Pins and hidden paths are not recent files and survive.
    data.clearRecent(std::nullopt, day(4));
    EXPECT_TRUE(data.seen.empty());
    EXPECT_TRUE(data.clearedAt.empty());
    EXPECT_EQ(data.allClearedAt, day(4));
    EXPECT_TRUE(data.isPinned("/p", app));
    EXPECT_EQ(data.hidden[app], std::vector<std::string>{"/h"});
    data.clearRecent(app, day(6));
    EXPECT_EQ(data.clearedDate(app), day(6));  // the later of the two
    // An application without a date of its own falls back on the date of the general clearing.
    EXPECT_EQ(data.clearedDate("other"), day(4));
}

TEST(JumpListBuild, MergesFiltersAndOrdersTheRecentEntries) {
    const std::vector<JumpListFile> seen = {file("/old-then-new", 1), file("/hidden", 5), file("/pinned", 6),
                                            file("/b", 3), file("/gone", 7)};
    const std::vector<JumpListFile> found = {file("/old-then-new", 4), file("/B", 3), file("/undated", std::nullopt)};
    // Notes each path the builder asks about, so the test can check the number of questions as
    // well as the lists.
    std::vector<std::string> asked;
    auto exists = [&](const std::string& path) {
        asked.push_back(path);
        return path != "/gone" && path != "/pinned-missing";
    };
    // The arguments are pinned, seen, found and hidden paths, the clearing date, the limit and the
    // existence check. "/old-then-new" has day 1 in seen and day 4 in found and takes day 4. "/b"
    // and "/B" differ in case and stay two entries.
    const auto lists =
        JumpList::build({"/pinned", "/pinned-missing", "/pinned"}, seen, found, {"/hidden"}, std::nullopt, 10, exists);
    // Pinned: existing ones in order, repeats kept, undated.
    EXPECT_EQ(lists.pinned, (std::vector{file("/pinned", std::nullopt), file("/pinned", std::nullopt)}));
    // Recent: the newer date of a repeated path, equal dates by code points (upper case first),
    // undated last; a missing pinned path stays out of the recent list too.
    EXPECT_EQ(lists.recent,
              (std::vector{file("/old-then-new", 4), file("/B", 3), file("/b", 3), file("/undated", std::nullopt)}));
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "/gone"), 1);
}

// With the clearing at day 2, the entry of day 2 itself goes and day 3 stays. An undated entry
// cannot be shown to be later, so it goes too.
TEST(JumpListBuild, AClearingDropsEntriesNotLaterThanItAndAllUndatedOnes) {
    const std::vector<JumpListFile> seen = {file("/at", 2), file("/after", 3), file("/before", 1),
                                            file("/undated", std::nullopt)};
    const auto lists = JumpList::build({}, seen, {}, {}, day(2), 10, existsAll);
    EXPECT_EQ(paths(lists.recent), std::vector<std::string>{"/after"});
}

TEST(JumpListBuild, TheLimitCutsOnlyTheRecentList) {
    // "/missing" is second by date. With a limit of 2 the result is still "/a" and "/b", so
    // missing files must be dropped before entries are counted; cutting first would leave "/a"
    // alone.
    const std::vector<JumpListFile> seen = {file("/a", 3), file("/missing", 2), file("/b", 1), file("/c", 0)};
    auto exists = [](const std::string& path) { return path != "/missing"; };
    // A negative limit acts like 0 and empties the recent list, while the pinned path is kept in
    // every row.
    for (const auto& [limit, expected] : std::vector<std::pair<int, std::vector<std::string>>>{
             {2, {"/a", "/b"}}, {0, {}}, {-3, {}}, {9, {"/a", "/b", "/c"}}}) {
        const auto lists = JumpList::build({"/p"}, seen, {}, {}, std::nullopt, limit, exists);
        EXPECT_EQ(paths(lists.recent), expected) << limit;
        EXPECT_EQ(paths(lists.pinned), std::vector<std::string>{"/p"}) << limit;
    }
}

TEST(AppDocumentTypes, ReadsTheDeclaredTypesWithoutGenericOnes) {
    const auto types = Json::parse(R"([
        {"CFBundleTypeRole": "None", "LSItemContentTypes": ["com.example.skipped"], "CFBundleTypeExtensions": ["skip"]},
        {"CFBundleTypeRole": "Editor", "LSItemContentTypes": ["PUBLIC.DATA", "com.example.doc", "com.example.DOC",
                                                             "com.example.doc"],
         "CFBundleTypeExtensions": ["TXT", "Md", "md", "****", "markdown"]},
        {"CFBundleTypeRole": 7, "LSItemContentTypes": ["com.example.mixed", 3], "CFBundleTypeExtensions": "rtf"},
        {"CFBundleTypeRole": "none", "CFBundleTypeExtensions": ["Rtf"]}
    ])");
    const AppDocumentTypes read(std::vector<Json>(types.begin(), types.end()));
    // "PUBLIC.DATA" is dropped despite its capitals, so the check for generic types ignores case.
    // Repeats are compared with case, which keeps both com.example.doc and com.example.DOC.
    EXPECT_EQ(read.contentTypes, (std::vector<std::string>{"com.example.doc", "com.example.DOC"}));
    // Extensions are put in lower case before repeats are removed, so "Md" and "md" leave one "md"
    // at the place of the first.
    EXPECT_EQ(read.extensions, (std::vector<std::string>{"md", "markdown", "rtf"}));
    EXPECT_FALSE(read.isEmpty());
    EXPECT_TRUE(AppDocumentTypes(std::vector<Json>{}).isEmpty());
}

TEST(JumpListStoredForm, WritesSortedKeysAndWholeSecondDates) {
    JumpListData data;
    data.recordUse(app, "/a", Date{100.75});
    data.seen[app].push_back(file("/undated", std::nullopt));
    data.pin("/p", app);
    data.clearRecent("other", Date{50});
    const std::string text = CollectionJson::encode(data.toJson());
    // A clearing date that was never set is left out instead of being written as null.
    EXPECT_EQ(text.find("allClearedAt"), std::string::npos);
    EXPECT_LT(text.find("\"clearedAt\""), text.find("\"hidden\""));
    // Nothing is hidden here, yet the key must be written: if it were absent, find would give
    // npos, which is not less than the position of "pinned".
    EXPECT_LT(text.find("\"hidden\""), text.find("\"pinned\""));
    EXPECT_LT(text.find("\"pinned\""), text.find("\"seen\""));
    // 100.75 seconds is written as 00:01:40, without the fraction. That is why the entry read back
    // has Date{100}, and why the members are compared one by one instead of the whole objects.
    EXPECT_LT(text.find("\"lastUsed\": \"2001-01-01T00:01:40Z\""), text.find("\"path\": \"/a\""));

    const auto back = JumpListData::fromJson(*CollectionJson::decode(text));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->seen.at(app), (std::vector{JumpListFile("/a", Date{100}), file("/undated", std::nullopt)}));
    EXPECT_EQ(back->pinned, data.pinned);
    EXPECT_EQ(back->clearedAt, data.clearedAt);
}

TEST(JumpListStoredForm, ABadEntryCostsOnlyThatEntry) {
    bool complete = true;
    const auto read = [&](const char* text) { return JumpListData::fromJson(Json::parse(text), &complete); };
    // Only a top level that is no object gives nullopt. An empty object is valid and complete, so
    // absent members do not count as a loss.
    EXPECT_EQ(read("[]"), std::nullopt);
    EXPECT_EQ(read("{}"), JumpListData{});
    EXPECT_TRUE(complete);
    for (const char* passedOver : {R"({"pinned": 5})", R"({"seen": {"a": "/x"}})", R"({"hidden": {"a": [7]}})",
                                   R"({"seen": {"a": [{"path": "/x", "lastUsed": 1}]}})", R"({"allClearedAt": 3})"}) {
        // Set again for each row, or a false left by the row before would pass for this row's
        // result.
        complete = true;
        EXPECT_TRUE(read(passedOver)) << passedOver;
        EXPECT_FALSE(complete) << passedOver;
    }

    const auto data = read(R"({
        "seen": {"a": [{"lastUsed": "2026-01-05T09:30:00Z"}, {"path": "/ok", "lastUsed": null},
                       {"path": "/bad-date", "lastUsed": "yesterday"}, {"path": "/dated", "lastUsed": "2026-01-05T09:30:00Z"}],
                 "b": [{"path": "/b"}], "c": "not a list"},
        "pinned": {"a": ["/p", 5, "/q"], "b": {}},
        "hidden": [1, 2],
        "clearedAt": {"a": "2026-01-05T09:30:00Z", "b": "soon"},
        "allClearedAt": "not a date",
        "extra": true
    })");
    ASSERT_TRUE(data);
    EXPECT_FALSE(complete);
    // The entry without a path and the one dated "yesterday" are gone, while a null date means
    // undated and is kept. A broken date drops its entry rather than turning it into an undated
    // one.
    EXPECT_EQ(data->seen.at("a"), (std::vector{file("/ok", std::nullopt),
                                               JumpListFile("/dated", Date::parseIso8601("2026-01-05T09:30:00Z"))}));
    EXPECT_EQ(paths(data->seen.at("b")), std::vector<std::string>{"/b"});
    EXPECT_FALSE(data->seen.contains("c"));
    // The number 5 is dropped from between "/p" and "/q", and "b" gets no key because its value is
    // no list.
    EXPECT_EQ(data->pinned, (std::map<std::string, std::vector<std::string>>{{"a", {"/p", "/q"}}}));
    EXPECT_TRUE(data->hidden.empty());
    EXPECT_EQ(data->clearedAt.size(), 1u);
    EXPECT_EQ(data->allClearedAt, std::nullopt);
    // An unknown member is not carried along, so reading and writing back loses it.
    EXPECT_FALSE(data->toJson().contains("extra"));
}

TEST(JumpListStoredForm, DatesWithAZoneOffsetAreReadAsTheSameMoment) {
    const auto data = JumpListData::fromJson(Json::parse(R"({
        "seen": {"a": [{"path": "/tokyo", "lastUsed": "2026-01-05T18:30:00+09:00"}]},
        "clearedAt": {"a": "2026-01-05T04:00:00-05:30"},
        "allClearedAt": "2026-01-05T09:30:00+00:00"
    })"));
    ASSERT_TRUE(data);
    // 18:30 less nine hours and 04:00 plus five and a half both give 09:30 UTC, so all three
    // stored texts must equal this date.
    const auto utc = Date::parseIso8601("2026-01-05T09:30:00Z");
    EXPECT_EQ(data->seen.at("a"), std::vector{JumpListFile("/tokyo", utc)});
    EXPECT_EQ(data->clearedAt.at("a"), *utc);
    EXPECT_EQ(data->allClearedAt, utc);
    // Written back, they are UTC with the letter Z.
    EXPECT_EQ(data->toJson()["allClearedAt"], "2026-01-05T09:30:00Z");
}
