/*
 * Checks the memory of where windows stood for each set of connected displays, and the plan that
 * puts them back when a display returns. A layout is filed under its sorted, distinct display IDs,
 * the newest first and at most eight in all. A plan takes a layout, the newly added displays and
 * the windows now open, and finds each remembered window by its ID, or failing that by matching.
 * The stored file leaves out window titles, and the direct writer must agree with the general JSON
 * encoder byte for byte.
 */
#include <gtest/gtest.h>

#include "core/DisplayLayoutMemory.h"
#include "core/DisplayReconnect.h"
#include "core/Json.h"

using namespace tamsel;
using WorkspaceMatcher::Candidate;
using Ids = std::vector<std::string>;

namespace {

// A remembered window of `bundleID` titled `title`, on display `displayID` (none when null).
RememberedWindow remembered(const std::string& windowID, const std::string& bundleID, const char* title,
                            const char* displayID) {
    // The members are filled by position, with the bundle ID also used as the application's name.
    // Title and display begin empty and are set only when given, so a null argument means absent,
    // not an empty text.
    WindowPlacement p{bundleID, std::nullopt, bundleID, std::nullopt, std::nullopt, {0.1, 0.2, 0.5, 0.5}, false};
    if (title) p.titleHint = title;
    if (displayID) p.display = DisplayHint{displayID, std::string("Display ") + displayID, false};
    return {windowID, p};
}

Candidate live(const std::string& id, const std::string& bundleID, const char* title = nullptr) {
    return {id, bundleID, title ? std::optional<std::string>(title) : std::nullopt};
}

// Keeps the order of the moves, so comparing with a list of IDs checks the order of the plan too.
Ids movedIDs(const std::vector<DisplayReconnect::Move>& moves) {
    Ids ids;
    for (const auto& m : moves) ids.push_back(m.windowID);
    return ids;
}

// A whole second, so it survives the ISO text in the stored file unchanged.
const Date t0 = Date::fromUnix(1740816000);

}  // namespace

// The order is plain character order, not numeric: "display-10" comes before "display-2" because 1
// sorts before 2, and digits come before letters. What matters is that the same displays give the
// same key in whatever order they are reported.
TEST(DisplayLayoutMemory, KeyIsDistinctAndSorted) {
    EXPECT_EQ(DisplayLayoutMemory::key({"B", "A", "B"}), (Ids{"A", "B"}));
    EXPECT_EQ(DisplayLayoutMemory::key({}), Ids{});
    EXPECT_EQ(DisplayLayoutMemory::key({"display-2", "9F0C-UUID", "display-10"}),
              (Ids{"9F0C-UUID", "display-10", "display-2"}));
    // The constructor normalises its IDs in the same way, so a layout built by hand can be
    // compared with a recorded one.
    EXPECT_EQ(DisplayLayout({"B", "A", "A"}, t0, {}).displayIDs, (Ids{"A", "B"}));
}

TEST(DisplayLayoutMemory, RecordingKeepsNewestFirstAndAtMostEight) {
    DisplayLayoutMemory memory;
    const std::vector<RememberedWindow> windows{remembered("1:1", "app", "Doc", "A")};
    EXPECT_TRUE(memory.record(windows, {"B", "A"}, t0));
    // The same set in another order, with the same windows, is no change: the call answers false
    // and the saved date stays as it was, although a later one was passed.
    EXPECT_FALSE(memory.record(windows, {"A", "B", "A"}, t0.addingTimeInterval(60)));
    ASSERT_EQ(memory.layouts.size(), 1u);
    EXPECT_EQ(memory.layouts[0].savedAt, t0);
    EXPECT_EQ(memory.layout({"A", "B"})->windows, windows);
    EXPECT_EQ(memory.layout({"A"}), std::nullopt);

    // Sets "s1" ... "s8" after the first: the ninth distinct set drops the oldest ("A", "B").
    for (int i = 1; i <= 8; ++i) EXPECT_TRUE(memory.record(windows, {"s" + std::to_string(i)}, t0));
    ASSERT_EQ(memory.layouts.size(), DisplayLayoutMemory::maxLayouts);
    EXPECT_EQ(memory.layouts.front().displayIDs, Ids{"s8"});
    EXPECT_EQ(memory.layouts.back().displayIDs, Ids{"s1"});
    EXPECT_EQ(memory.layout({"A", "B"}), std::nullopt);

    // Other windows for a set already present: to the front, no growth.
    const std::vector<RememberedWindow> other{remembered("1:2", "app", "Doc", "A")};
    // The existing layout for the set is replaced with new windows and a new date, then moved to
    // the front, which pushes "s8" to second place.
    EXPECT_TRUE(memory.record(other, {"s3"}, t0.addingTimeInterval(5)));
    ASSERT_EQ(memory.layouts.size(), 8u);
    EXPECT_EQ(memory.layouts.front(), DisplayLayout({"s3"}, t0.addingTimeInterval(5), other));
    EXPECT_EQ(memory.layouts[1].displayIDs, Ids{"s8"});

    // Repeated IDs are reduced here as well, so this removes the one layout filed under "s3".
    memory.forget({"s3", "s3"});
    EXPECT_EQ(memory.layouts.size(), 7u);
    EXPECT_EQ(memory.layout({"s3"}), std::nullopt);
}

TEST(DisplayLayoutMemory, FileCarriesNoTitlesSoTheFirstRecordingAfterReadingCounts) {
    DisplayLayoutMemory memory;
    const std::vector<RememberedWindow> windows{remembered("1:1", "app", "Secret plan", "A"),
                                                remembered("1:2", "app", nullptr, nullptr)};
    memory.record(windows, {"A"}, t0);

    // Titles are left out when the JSON is made, while the memory itself keeps them for matching.
    const Json json = memory.toJson();
    EXPECT_FALSE(json["layouts"][0]["windows"][0]["placement"].contains("titleHint"));
    EXPECT_EQ(json["layouts"][0]["savedAt"], "2025-03-01T08:00:00Z");
    // Goes through the encoded text and not just the JSON value, so the date and numbers must
    // survive as written.
    auto read = DisplayLayoutMemory::fromJson(*CollectionJson::decode(CollectionJson::encode(json)));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, memory.withoutTitles());
    EXPECT_EQ(read->layouts[0].windows[0].placement.titleHint, std::nullopt);
    EXPECT_EQ(memory.layouts[0].windows[0].placement.titleHint, "Secret plan");  // the copy only

    // What was read has no titles and so differs from the live windows: the first recording counts
    // as a change and brings the titles back, and the second finds nothing new.
    EXPECT_TRUE(read->record(windows, {"A"}, t0));
    EXPECT_FALSE(read->record(windows, {"A"}, t0));
}

TEST(DisplayLayoutMemory, ReadingNeedsEveryMember) {
    // A placement with only its required members: title, display and application path are absent
    // and may be.
    const std::string placement = R"({"bundleID":"b","appName":"B","minimized":false,"frame":{"x":0,"y":0,"width":1,"height":1}})";
    const auto file = [&](const std::string& layout) { return R"({"layouts":[)" + layout + "]}"; };
    const auto read = [](const std::string& text) { return DisplayLayoutMemory::fromJson(*CollectionJson::decode(text)); };

    // The IDs are stored here as B, A and must come out sorted, or a later lookup by key would
    // miss the layout.
    const auto ok = read(file(R"({"displayIDs":["B","A"],"savedAt":"2025-03-01T08:00:00Z","windows":[{"windowID":"1:1","placement":)" + placement + "}]}"));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->layouts.at(0).displayIDs, (Ids{"A", "B"}));
    EXPECT_EQ(read(R"({"layouts":[]})"), DisplayLayoutMemory{});

    // Each text lacks one required member or has one of the wrong kind. One bad layout or window
    // makes the whole file unreadable; it is not skipped.
    for (const std::string& bad : {
             std::string(R"({})"),
             file(R"({"savedAt":"2025-03-01T08:00:00Z","windows":[]})"),
             file(R"({"displayIDs":["A"],"windows":[]})"),
             file(R"({"displayIDs":["A"],"savedAt":"2025-03-01T08:00:00Z"})"),
             file(R"({"displayIDs":[1],"savedAt":"2025-03-01T08:00:00Z","windows":[]})"),
             file(R"({"displayIDs":["A"],"savedAt":"2025-03-01T08:00:00Z","windows":[{"placement":)" + placement + "}]}"),
             file(R"({"displayIDs":["A"],"savedAt":"2025-03-01T08:00:00Z","windows":[{"windowID":"1:1"}]})"),
         })
        EXPECT_EQ(read(bad), std::nullopt) << bad;
}

// The first argument is what was connected before and the second what is connected now. Only
// arrivals are reported, so a display that went away gives an empty set.
TEST(DisplayReconnect, AddedDisplays) {
    EXPECT_EQ(DisplayReconnect::addedDisplays({"A"}, {"B", "A", "C"}), (std::set<std::string>{"B", "C"}));
    EXPECT_TRUE(DisplayReconnect::addedDisplays({"A", "B"}, {"A"}).empty());
}

TEST(DisplayReconnect, PlansByIdFirstThenByMatchingAndNeverTakesAWindowThatStayed) {
    const DisplayLayout layout({"A", "B"}, t0,
                               {
                                   remembered("1:1", "mail", "Inbox", "B"),    // still live: by id
                                   remembered("2:1", "notes", "Todo", "A"),    // stayed on A
                                   remembered("3:9", "notes", "Todo", "B"),    // gone: by matching
                                   remembered("4:1", "web", "News", "B"),      // id now another app's
                                   remembered("5:1", "web", "Docs", nullptr),  // no hint: stays
                               });
    const std::vector<Candidate> liveWindows{
        live("2:1", "notes", "Todo"),   // stayed: never pooled, although its title fits best
        live("4:1", "mail", "Drafts"),  // the id of a web window, now mail's
        live("6:1", "notes", "Todo list"),
        live("1:1", "mail", "Inbox"),
        live("7:1", "web", "News"),
        live("5:1", "web", "News"),     // remembered without a display: stays
    };
    // Only windows remembered on B are planned. 1:1 is found by its ID. 3:9 is gone and gets 6:1,
    // the one notes window not spoken for. 4:1 now belongs to mail, so an ID alone is not enough;
    // the web window 7:1 is taken by its title. 5:1 has the same title but was remembered without
    // a display, so it is not available.
    const auto moves = DisplayReconnect::plan(layout, {"B"}, liveWindows);
    EXPECT_EQ(movedIDs(moves), (Ids{"1:1", "6:1", "7:1"}));
    // Each move carries the placement of the remembered window, not of the live one; the
    // remembered windows at 0, 2 and 3 are those that stood on B.
    EXPECT_EQ(moves[0].placement, layout.windows[0].placement);
    EXPECT_EQ(moves[1].placement, layout.windows[2].placement);
    EXPECT_EQ(moves[2].placement, layout.windows[3].placement);
}

TEST(DisplayReconnect, EmptyPlans) {
    const DisplayLayout layout({"A", "B"}, t0,
                               {remembered("1:1", "mail", "Inbox", "A"), remembered("1:2", "mail", "Sent", nullptr)});
    // 1:3 has the same application and title as 1:1, so it would be taken if matching ran for a
    // window that needs no move.
    const std::vector<Candidate> liveWindows{live("1:1", "mail", "Inbox"), live("1:2", "mail", "Sent"),
                                             live("1:3", "mail", "Inbox")};
    // Every window stood on a display that was connected already, or on none.
    EXPECT_TRUE(DisplayReconnect::plan(layout, {"B"}, liveWindows).empty());
    EXPECT_TRUE(DisplayReconnect::plan(layout, {}, liveWindows).empty());
    // Windows remembered on the returned display, but nothing is open.
    EXPECT_TRUE(DisplayReconnect::plan(layout, {"A"}, {}).empty());
}

TEST(DisplayReconnect, AWindowIdIsClaimedOnce) {
    // Two remembered windows carry one id (the window was recorded twice in a hand-edited file):
    // the second falls back to matching and takes another window of the application.
    const DisplayLayout layout({"B"}, t0, {remembered("1:1", "mail", "Inbox", "B"), remembered("1:1", "mail", "Inbox", "B")});
    EXPECT_EQ(movedIDs(DisplayReconnect::plan(layout, {"B"}, {live("1:1", "mail", "Inbox"), live("1:2", "mail", "Inbox")})),
              (Ids{"1:1", "1:2"}));
}

// The file written straight out is, byte for byte, the encoding of the memory's JSON, for
// every kind of value a memory can hold; a layout's windows text is what `encodeFile` uses.
TEST(DisplayLayoutMemory, TheFileTextIsTheEncodingOfItsJson) {
    // Takes the window by value, so each case changes its own copy and the shared plain one stays
    // as it was.
    const auto with = [](RememberedWindow w, auto change) {
        change(w.placement);
        return w;
    };
    const RememberedWindow plain = remembered("1:1", "com.example.app", "Title", "A");
    // The cases gather values where two writers could easily differ: absent members, negative
    // zero, fractions without an exact decimal form, very small and very large numbers, control
    // characters, and bytes that are not UTF-8.
    const std::vector<std::pair<std::string, std::vector<RememberedWindow>>> cases = {
        {"no windows", {}},
        {"one plain window", {plain}},
        {"no display, no title", {remembered("2:2", "app", nullptr, nullptr)}},
        {"an application path, main display", {with(plain, [](WindowPlacement& p) {
             p.appPath = "/Applications/App.app";
             p.display->isMain = true;
         })}},
        {"minimized", {with(plain, [](WindowPlacement& p) { p.minimized = true; })}},
        {"numbers", {with(plain, [](WindowPlacement& p) { p.frame = {0, -0.0, 1, 1.0 / 3}; }),
                     with(plain, [](WindowPlacement& p) { p.frame = {1e-7, 2.5e20, 123456789.125, 0.1}; }),
                     with(plain, [](WindowPlacement& p) {
                         // JSON has no number for these. The test only asks that both writers make
                         // the same thing of them.
                         p.frame = {std::nan(""), INFINITY, -INFINITY, -12.5};
                     })}},
        {"texts to escape", {with(plain, [](WindowPlacement& p) {
             p.appName = "Quote \" and back\\slash\ttab\nline\x01";
             p.bundleID = "caf\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x98\x80";
             p.display->name = "bad \xff\xfe utf-8 \xc3";
             p.appPath = "/\x7f/";
         })}},
    };
    DisplayLayoutMemory memory;
    EXPECT_EQ(memory.encodeFile(), CollectionJson::encode(memory.toJson()));
    // Each case gets its own display set and a later date, so layouts pile up and every comparison
    // covers the earlier cases again. Seven cases and the last recording below make eight layouts,
    // so none is dropped.
    int set = 0;
    for (const auto& [name, windows] : cases) {
        SCOPED_TRACE(name);
        // The second ID contains quotes, so the display IDs need escaping too and not only the
        // windows.
        const Ids ids{"display-" + std::to_string(++set), "A \"quoted\""};
        memory.record(windows, ids, t0.addingTimeInterval(set));
        EXPECT_EQ(memory.encodeFile(), CollectionJson::encode(memory.toJson()));
        // The callback returns views into these strings. Without the reserve, growing the vector
        // could move the strings, and a short string keeps its characters inside itself, so
        // earlier views would dangle.
        std::vector<std::string> kept;
        kept.reserve(memory.layouts.size());  // the views handed out stay put
        EXPECT_EQ(memory.encodeFile([&](const DisplayLayout& l) -> std::string_view {
                      return kept.emplace_back(DisplayLayoutMemory::encodeWindows(l.windows));
                  }),
                  memory.encodeFile());
    }
    // A recording with no displays at all is filed and written like the others.
    memory.record({plain}, {}, t0);
    EXPECT_EQ(memory.encodeFile(), CollectionJson::encode(memory.toJson()));
}
