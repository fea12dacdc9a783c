/*
 * Checks the path from a release feed to the notes shown after an update. JSON bodies assembled by
 * the helpers go through ReleaseInfo::fromJson, version texts go through UpdateCheck, and
 * WhatsNew::notes picks entries from the releaseNotes() table or from a hand-made list. The
 * table's text follows the language set in the shared Localization, so the last test returns to
 * English after its switch to Korean.
 */
#include <gtest/gtest.h>

#include "core/Localization.h"
#include "core/ReleaseInfo.h"
#include "core/ReleaseNote.h"
#include "core/UpdateCheck.h"
#include "core/WhatsNew.h"

using namespace tamsel;

namespace {

const std::string host(releaseHost);
// Built from host, so host has to stay above it: objects at namespace scope in one source file are
// initialised in order.
const std::string page = "https://" + host + "/download";

// The arguments are pasted in as raw JSON, so the caller adds the quotes and can also pass null or
// a number. Empty notes leave the key out altogether.
std::string feed(const std::string& version, const std::string& url, const std::string& notes = "") {
    return R"({"version":)" + version + R"(,"url":)" + url + (notes.empty() ? "" : R"(,"notes":)" + notes) + "}";
}

// Adds no escaping, so the text must hold no quote or backslash.
std::string quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

TEST(ReleaseInfo, DecodesAnAcceptableFeed) {
    // The \t and \n sit in raw strings, so they reach the parser as JSON escapes. Blanks around
    // the version and newlines around the notes are trimmed, and the space after the closing brace
    // is tolerated.
    const auto info = ReleaseInfo::fromJson(
        feed(R"(" \t1.4.2 ")", quoted(page), R"("\n  Faster start.\n\n")") + " ");
    ASSERT_TRUE(info);
    EXPECT_EQ(*info, (ReleaseInfo{"1.4.2", page, "Faster start."}));

    struct Case { std::string notes; std::string expected; };
    // Notes do not make a feed fail: a missing key, null, a number, an array or blank text decodes
    // to an empty string. A line break between two letters stays.
    for (const auto& c : {Case{"", ""}, Case{"null", ""}, Case{"3", ""}, Case{R"(" \n \r\n ")", ""},
                          Case{R"(["a"])", ""}, Case{R"("a\nb")", "a\nb"}}) {
        const auto decoded = ReleaseInfo::fromJson(feed("\"1.2.3.4\"", quoted(page), c.notes));
        ASSERT_TRUE(decoded) << c.notes;
        EXPECT_EQ(decoded->notes, c.expected) << c.notes;
        EXPECT_EQ(decoded->version, "1.2.3.4");
    }
    // Keys other than the three are ignored.
    EXPECT_TRUE(ReleaseInfo::fromJson(R"({"extra":[1],"version":"2","url":")" + page + R"("})"));
}

TEST(ReleaseInfo, RejectsDefectiveDocuments) {
    const std::string goodUrl = quoted(page);
    // The first group breaks the document itself; substr(1) cuts off the opening brace. A trailing
    // newline spoils a version, although the tab and spaces in the test above do not. The release
    // host counts only as the exact host: not before an @, where it is user information, not as
    // the start of a longer name, and not inside the path.
    const std::string bodies[] = {
        std::string("[").append(feed("\"1.0\"", goodUrl)).append("]"),
        "null",
        "\"1.0\"",
        "version: 1.0",
        "",
        feed("\"1.0\"", goodUrl).substr(1),
        // version
        R"({"url":")" + page + R"("})",
        feed("1.0", goodUrl),
        feed("null", goodUrl),
        feed(R"("1.4.2\n")", goodUrl),
        feed(R"("1.2.3.4.5")", goodUrl),
        feed(R"("v1.2")", goodUrl),
        feed(R"("1.2 beta")", goodUrl),
        feed(R"("")", goodUrl),
        // url
        R"({"version":"1.0"})",
        feed("\"1.0\"", "7"),
        feed("\"1.0\"", quoted("http://" + host + "/download")),
        feed("\"1.0\"", quoted("HTTPS://" + host + "/download")),
        feed("\"1.0\"", quoted("https://www." + host + "/")),
        feed("\"1.0\"", quoted("https://" + host + ".evil.test/")),
        feed("\"1.0\"", quoted("https://RELEASES.TAMSEL.EXAMPLE/")),
        feed("\"1.0\"", quoted("https://" + host + "@evil.test/")),
        feed("\"1.0\"", quoted("https://evil.test/" + host)),
        feed("\"1.0\"", quoted(" " + page)),
        feed("\"1.0\"", quoted(page + " now")),
        feed("\"1.0\"", quoted("https://" + host + ":http/")),
        feed("\"1.0\"", quoted("https:" + host + "/download")),
        feed("\"1.0\"", quoted("/download")),
        feed("\"1.0\"", quoted("")),
    };
    for (const auto& body : bodies) EXPECT_FALSE(ReleaseInfo::fromJson(body)) << body;
}

TEST(ReleaseInfo, AcceptsAnyPathQueryPortAndFragmentOnTheReleaseHost) {
    for (const std::string& url :
         {"https://" + host, "https://" + host + "/", "https://" + host + ":8443/a/b?x=1&y=%20#notes",
          "https://" + host + "?v=2", "https://" + host + "#top", "https://user@" + host + "/d"})
        EXPECT_TRUE(ReleaseInfo::fromJson(feed("\"1\"", quoted(url)))) << url;
}

TEST(UpdateCheck, Parse) {
    using V = std::vector<int64_t>;
    struct Case { const char* text; std::optional<V> expected; };
    // One to four dot-separated runs of ASCII digits, each fitting in int64_t. Leading zeros do
    // not count towards overflow, so a 25-digit text parses to 1 while the 19-digit maximum plus
    // one fails.
    const Case cases[] = {
        {"7", V{7}},
        {"0.0.0.0", V{0, 0, 0, 0}},
        {"01.002", V{1, 2}},
        {"1.2.3.4", V{1, 2, 3, 4}},
        {"9223372036854775807", V{9223372036854775807}},
        {"0000000000000000000000001", V{1}},
        {"", std::nullopt},
        {"1..2", std::nullopt},
        {"1.", std::nullopt},
        {".1", std::nullopt},
        {".", std::nullopt},
        {"1.2.3.4.5", std::nullopt},
        {"+1", std::nullopt},
        {"-1", std::nullopt},
        {"1.2b", std::nullopt},
        {"1.2-beta", std::nullopt},
        {" 1", std::nullopt},
        {"1 .2", std::nullopt},
        {"9223372036854775808", std::nullopt},
        {"12345678901234567890", std::nullopt},
        {"\xEF\xBC\x91", std::nullopt},          // full-width one
        {"1.\xD9\xA2", std::nullopt},             // Arabic-Indic two
        {"\xC2\xBD", std::nullopt},               // one half
    };
    for (const auto& c : cases) EXPECT_EQ(UpdateCheck::parse(c.text), c.expected) << c.text;
}

TEST(UpdateCheck, IsNewer) {
    struct Case { const char* candidate; const char* baseline; bool newer; };
    // Components compare as numbers, so 1.10 beats 1.9, and missing ones count as zero, so 1.2
    // equals 1.2.0. If either side does not parse, the answer is false.
    const Case cases[] = {
        {"1.10", "1.9", true},      {"2", "10", false},         {"1.2", "1.2.0", false},
        {"1.2.0", "1.2", false},    {"1.2.0.1", "1.2", true},   {"1.2", "1.2.1", false},
        {"1.0", "0", true},         {"0.0", "0", false},        {"1.2", "1.2-beta", false},
        {"1.3-beta", "1.2", false}, {"", "0", false},           {"0.1.10", "0.1.8", true},
        {"9223372036854775807", "9223372036854775806", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UpdateCheck::isNewer(c.candidate, c.baseline), c.newer) << c.candidate << " vs " << c.baseline;
}

namespace {

std::vector<std::string> versions(const std::vector<ReleaseNote>& notes) {
    std::vector<std::string> out;
    for (const auto& note : notes) out.push_back(note.version);
    return out;
}

}  // namespace

TEST(WhatsNew, SelectsTheVersionsSinceTheLastSeenNewestFirst) {
    using Vs = std::vector<std::string>;
    struct Case { std::optional<std::string> lastSeen; const char* current; Vs expected; };
    // A note is chosen when it is newer than lastSeen and not newer than current, and the limit of
    // 3 keeps the newest. From 0.1.4 to 0.1.8 four table entries qualify and 0.1.5 is cut. The
    // current version need not be in the table. With no last seen version nothing is shown.
    const Case cases[] = {
        {std::nullopt, "0.1.8", {}},
        {"0.1.8", "0.1.8", {}},
        {"0.1.9", "0.1.8", {}},
        {"0.1.6", "0.1.8", {"0.1.8", "0.1.7"}},
        {"0.1.4", "0.1.8", {"0.1.8", "0.1.7", "0.1.6"}},
        {"0.1.6", "0.1.7.1", {"0.1.7"}},
        {"0.1.6", "0.1.10", {"0.1.8", "0.1.7"}},
        {"0.1.7", "0.2", {"0.1.8"}},
        {"0.1.6", "0", {}},
        {"0.1.6", "dev", {}},
        {"dev", "0.1.8", {}},
    };
    const auto table = releaseNotes();
    for (const auto& c : cases)
        EXPECT_EQ(versions(WhatsNew::notes(c.lastSeen, c.current, table, 3)), c.expected)
            << c.lastSeen.value_or("none") << " -> " << c.current;

    const auto shown = WhatsNew::notes("0.1.6", "0.1.8", table, 3);
    size_t bullets = 0;
    for (const auto& note : shown) bullets += note.items.size();
    // 2 bullets for 0.1.8 plus 8 for 0.1.7; the per-version counts are pinned again in the
    // ReleaseNotes test.
    EXPECT_EQ(bullets, 10u);
    EXPECT_TRUE(WhatsNew::notes("0.1.4", "0.1.8", table, 0).empty());
}

TEST(WhatsNew, SortsAnyCandidateOrderStablyAndSkipsUnparsableVersions) {
    // 1.2 and 1.2.0 compare equal, so both stay and keep their input order, told apart by their
    // items. 1.3-beta does not parse and 1.0 was already seen, so both drop out.
    const std::vector<ReleaseNote> candidates = {
        {"1.1", {"a"}}, {"1.2", {"first"}}, {"1.3-beta", {"b"}}, {"1.3", {"c"}}, {"1.2.0", {"second"}},
        {"1.0", {"seen"}},
    };
    const auto shown = WhatsNew::notes("1.0", "1.3", candidates, 10);
    EXPECT_EQ(versions(shown), (std::vector<std::string>{"1.3", "1.2", "1.2.0", "1.1"}));
    EXPECT_EQ(shown[1].items, std::vector<std::string>{"first"});
}

TEST(ReleaseNotes, TableIsNewestFirstAndTranslated) {
    const auto table = releaseNotes();
    EXPECT_EQ(versions(table), (std::vector<std::string>{"0.1.8", "0.1.7", "0.1.6", "0.1.5"}));
    // Bullets per version, in table order. A new release changes this list, the versions above and
    // possibly the WhatsNew expectations.
    const std::vector<size_t> counts = {2, 8, 2, 1};
    for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(table[i].items.size(), counts[i]) << table[i].version;
    EXPECT_EQ(table[1].items[4],
              "\u2325Tab switches windows; \u2303\u2325\u21E7\u2190 and \u2303\u2325\u21E7\u2192 send a "
              "window to another display.");

    // The English bullet is itself the key into the Korean table, so rewording a bullet needs the
    // same change there.
    const auto korean = Localization::koreanTable();
    for (const auto& note : table)
        for (const auto& item : note.items) EXPECT_TRUE(korean.contains(item)) << item;

    // table was read before the switch and still holds the English keys. The language is
    // process-wide, so it is put back before anything else runs.
    Localization::shared().use("ko");
    const auto translated = releaseNotes();
    Localization::shared().use("en");
    EXPECT_EQ(translated[3].items[0], korean.at(table[3].items[0]));
    EXPECT_EQ(translated[0].version, "0.1.8");
}
