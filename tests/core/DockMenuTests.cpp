/*
 * Checks which parts of another application's Dock menu are kept, and how kept menus are stored as
 * text. A menu is split into groups at its separators; the window list, the Options group and the
 * closing group are taken off, leaving the application's own commands. The stored cache maps
 * application paths to records and is read all or nothing: one malformed record gives no cache.
 * Unknown members and earlier copies of a repeated member do no harm as long as the text is valid
 * JSON within the depth limits.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/DockMenu.h"

using namespace tamsel;

namespace {

// Sets only the title and children; the other members keep their defaults, so a test changes a
// flag itself where it needs one.
DockMenuEntry dockItem(std::string title, std::vector<DockMenuEntry> children = {}) {
    DockMenuEntry e;
    e.title = std::move(title);
    e.children = std::move(children);
    return e;
}
const DockMenuEntry dockSep = DockMenuEntry::separator();

// Lists the top level only, with "-" for a separator, so the grouping can be compared along with
// the titles.
std::vector<std::string> dockTitles(const std::vector<DockMenuEntry>& entries) {
    std::vector<std::string> result;
    for (const auto& e : entries) result.push_back(e.isSeparator ? "-" : e.title);
    return result;
}

const DockMenuEntry dockOptions = dockItem("Options", {dockItem("Keep in Dock"), dockItem("Open at Login"), dockItem("Show in Finder")});

// One stored record whose first entry has submenus `submenus` levels deep, beside an unknown
// member holding `arrays` nested arrays.
std::string nestedDockCache(int submenus, int arrays) {
    // Builds from the inside out: each pass wraps the list so far as the children of a new entry.
    // The last pass makes the top entry, so 33 passes leave 32 levels of submenus below it.
    std::string entry = "[]";
    for (int i = 0; i < submenus; ++i)
        entry = R"([{"title": "x", "enabled": true, "checked": false, "isSeparator": false, "children": )" + entry + "}]";
    return R"({"/A.app": {"entries": )" + entry + R"(, "extra": )" + std::string(arrays, '[') + std::string(arrays, ']') +
           R"(, "at": 1, "version": "1/1"}})";
}

}  // namespace

TEST(DockMenu, KeepsTheApplicationsOwnGroups) {
    // The set holds the window titles that are known, and the flag says there are windows whose
    // titles could not be learned. With the flag set the first group is dropped without a match.
    struct Case {
        const char* what;
        std::vector<DockMenuEntry> menu;
        std::set<std::string> windows;
        std::vector<std::string> kept;
        bool unnamedWindows = false;
    };
    // In the first case the menu has four groups. Quit goes as the last group, Options goes as a
    // last group with a short, flat submenu, and the first group goes because it is titled like a
    // window. The two own commands remain, with no separator left at either end. Only a leading
    // group can be the window list, so a command of the same title further down stays.
    const std::vector<Case> cases = {
        {"four groups: the windows, the own items, Options and the tail give just the own items",
         {dockItem("Inbox — Mail"), dockSep, dockItem("New Message"), dockItem("Get Mail"), dockSep, dockOptions, dockSep, dockItem("Quit")},
         {"Inbox — Mail"},
         {"New Message", "Get Mail"}},
        {"no separators: one group, nothing dropped", {dockItem("A"), dockItem("B")}, {}, {"A", "B"}},
        {"a window list with no own items after it goes too",
         {dockItem("Inbox"), dockItem("Sent"), dockSep, dockOptions, dockSep, dockItem("Quit")},
         {"Sent"},
         {}},
        {"a window list left alone by the last group goes too", {dockItem("Inbox"), dockSep, dockItem("Quit")}, {"Inbox"}, {}},
        {"own items alone stay", {dockItem("New Message"), dockSep, dockOptions, dockSep, dockItem("Quit")}, {}, {"New Message"}},
        {"an own command titled like a window stays: only the window list goes",
         {dockItem("New Window"), dockSep, dockItem("New Window"), dockItem("New Private Window"), dockSep,
          dockItem("Recent", {dockItem("New Window")}), dockSep, dockOptions, dockSep, dockItem("Quit")},
         {"New Window"},
         {"New Window", "New Private Window", "-", "Recent"}},
        {"short window titles match only exactly",
         {dockItem("New"), dockSep, dockItem("Own"), dockSep, dockItem("Quit")},
         {"News"},
         {"New", "-", "Own"}},
        {"a title of four or more characters contained in a window title matches",
         {dockItem("Report"), dockSep, dockItem("Own"), dockSep, dockItem("Quit")},
         {"Report.pages"},
         {"Own"}},
        {"a last group whose submenu has five items stays",
         {dockItem("Own"), dockSep,
          dockItem("More", {dockItem("1"), dockItem("2"), dockItem("3"), dockItem("4"), dockItem("5")}), dockSep,
          dockItem("Quit")},
         {},
         {"Own", "-", "More"}},
        {"a last group whose submenu has a submenu stays",
         {dockItem("Own"), dockSep, dockItem("More", {dockItem("1", {dockItem("x")}), dockItem("2")}), dockSep, dockItem("Quit")},
         {},
         {"Own", "-", "More"}},
        {"repeated, leading and trailing separators make no empty groups",
         {dockSep, dockItem("A"), dockSep, dockSep, dockItem("B"), dockSep, dockSep, dockItem("C"), dockSep},
         {},
         {"A", "-", "B"}},
        {"windows no one could name: the first group goes, as it may list them",
         {dockItem("Inbox"), dockSep, dockItem("New Message"), dockSep, dockOptions, dockSep, dockItem("Quit")},
         {},
         {"New Message"},
         true},
        {"windows no one could name: the first group goes even when it is the only one left",
         {dockItem("Inbox"), dockSep, dockOptions, dockSep, dockItem("Quit")},
         {},
         {},
         true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dockTitles(DockMenu::keptEntries(c.menu, c.windows, c.unnamedWindows)), c.kept) << c.what;
}

// One text has e followed by a combining accent, the other a single accented letter. They look the
// same but differ in bytes, so a plain comparison would take the window for a command.
TEST(DockMenu, TitlesAreComparedInTheirCanonicalForm) {
    EXPECT_TRUE(DockMenu::titledLikeWindow("Cafe\u0301 Menu", {"Caf\u00e9 Menu"}));
}

TEST(DockMenu, TheStoredCacheRoundTripsAndAnyMalformedRecordEmptiesIt) {
    std::map<std::string, DockCacheRecord> cache;
    DockCacheRecord record;
    record.entries = {dockItem("New Window"), dockSep, dockItem("Profiles", {dockItem("Work")})};
    // The flag is set inside a submenu, so the round trip fails if children are stored without
    // their flags.
    record.entries[2].children[0].checked = true;
    record.at = Date{757382400.5};
    record.version = "18.2/20620";
    cache["/Applications/Safari.app"] = record;
    cache["/Applications/Notes.app"] = {{}, Date{757382400.0 / 3}, "4.11/2"};  // every digit of the date counts
    const std::string stored = DockMenu::encodeCache(cache);
    EXPECT_EQ(DockMenu::decodeCache(stored), cache);

    const std::vector<std::pair<const char*, std::string>> broken = {
        {"a record without a version", R"({"/A.app": {"entries": [], "at": 1}})"},
        {"an entry without children",
         R"({"/A.app": {"entries": [{"title": "x", "enabled": true, "checked": false, "isSeparator": false}], "at": 1, "version": "1/1"}})"},
        {"a date that is text", R"({"/A.app": {"entries": [], "at": "now", "version": "1/1"}})"},
        {"no object", "[]"},
        {"no JSON", "{"},
        {"nothing", ""},
        {"text after the object", R"({} x)"},
        {"a record that is a number", R"({"/A.app": 1})"},
        {"an entry that is text", R"({"/A.app": {"entries": ["x"], "at": 1, "version": "1/1"}})"},
        {"a flag that is a number",
         R"({"/A.app": {"entries": [{"title": "x", "enabled": 1, "checked": false, "isSeparator": false, "children": []}], "at": 1, "version": "1/1"}})"},
        {"a date out of range", R"({"/A.app": {"entries": [], "at": 1e400, "version": "1/1"}})"},
        {"entries that are an object", R"({"/A.app": {"entries": {}, "at": 1, "version": "1/1"}})"},
        {"a good member given again badly", R"({"/A.app": {"entries": [], "at": 1, "version": "1/1", "at": null}})"},
        {"a good record given again badly",
         R"({"/A.app": {"entries": [], "at": 1, "version": "1/1"}, "/A.app": {"entries": [], "at": 1}})"},
        {"submenus deeper than 32", nestedDockCache(34, 0)},
        {"an unknown member nested deeper than 256", nestedDockCache(1, 300)},
        {"text that is no UTF-8", "{\"/A.app\": {\"entries\": [], \"at\": 1, \"version\": \"\xC3\x28\"}}"},
        {"a stray byte after a long plain run",
         "{\"/A.app\": {\"entries\": [], \"at\": 1, \"version\": \"1/1 of a long plain text \xFF\"}}"},
        {"a surrogate written as UTF-8", "{\"/A.app\": {\"entries\": [], \"at\": 1, \"version\": \"\xED\xA0\x80\"}}"},
        {"a lone low surrogate escaped in a passed-over member",
         R"({"/A.app": {"entries": [], "at": 1, "version": "1/1", "note": "\uDC00"}})"},
        {"a lone low surrogate escaped in a name", R"({"\uDC00": {"entries": [], "at": 1, "version": "1/1"}})"},
        {"half a byte order mark", "\xEF\xBB{}"},
    };
    for (const auto& [what, text] : broken) EXPECT_FALSE(DockMenu::decodeCache(text)) << what;

    // As when the whole document is read first: the last of a repeated member counts, and
    // unknown members are passed over, however they nest within the limits.
    const auto lenient = DockMenu::decodeCache(
        R"({"/B.app": 7, "/A.app": {"note": {"x": [[1, {"y": []}]]}, "entries": "x", "at": "x", "version": "0",)"
        R"( "entries": [{"title": "x", "title": "Go", "enabled": true, "checked": true, "isSeparator": false,)"
        R"( "children": [], "more": [1]}], "at": 3, "version": "1/1"}, "/B.app": {"entries": [], "at": 2, "version": "2/2"}})");
    ASSERT_TRUE(lenient);
    // Two records and not three: "/B.app" first appears as a number, and its later object replaces
    // it.
    EXPECT_EQ(lenient->size(), 2u);
    const auto& a = lenient->at("/A.app");
    // Both the entries and the title inside them were given twice. The last copies win, so the
    // first title "x" is gone and the unknown "more" has left no trace.
    EXPECT_EQ(dockTitles(a.entries), std::vector<std::string>{"Go"});
    EXPECT_TRUE(a.entries[0].checked);
    EXPECT_EQ(a.at.secondsSinceReferenceDate, 3);
    EXPECT_EQ(a.version, "1/1");
    EXPECT_EQ(lenient->at("/B.app").version, "2/2");
    // The deepest menu still accepted, one pass short of the refused 34. The 200 arrays lie in an
    // unknown member and fall under the separate limit of 256.
    EXPECT_TRUE(DockMenu::decodeCache(nestedDockCache(33, 200)));
    EXPECT_EQ(DockMenu::decodeCache("{}"), (std::map<std::string, DockCacheRecord>{}));
    // A byte order mark before the object is passed over; a NUL byte ends the text.
    EXPECT_EQ(DockMenu::decodeCache("\xEF\xBB\xBF" + stored), cache);
    // The length is passed so that the NUL and the x behind it really are in the text. Without the
    // NUL, the x would be refused as text after the object.
    EXPECT_EQ(DockMenu::decodeCache(stored + std::string("\0 x", 3)), cache);
    // The two escapes are a surrogate pair and must join into one character in the record's name;
    // either half alone is no valid text.
    EXPECT_EQ(DockMenu::decodeCache(R"({"/\uD83D\uDE00.app": {"entries": [], "at": 1, "version": "\u00e9"}})")->begin()->first,
              "/\U0001F600.app");
}
