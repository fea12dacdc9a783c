/*
 * Checks what the program records about its own running: a bounded log with its export as text,
 * the stored form of one entry, the fixed names of events, and the counter of launches that did
 * not finish. Entries are appended in order and the oldest drop out at the limit. Export hides the
 * home folder and quoted text in each message but leaves the header alone. The launch counter
 * works through paired calls, where a begin without a reset before the next begin counts as a
 * failure.
 */
#include <gtest/gtest.h>

#include "core/DiagnosticsLog.h"
#include "core/Json.h"
#include "core/LaunchGuard.h"
#include "core/OrrinEvent.h"

using namespace tamsel;

namespace {

// The result is dereferenced unchecked, so only texts the parser accepts may be passed.
Date at(const char* iso) { return *Date::parseIso8601(iso); }

// The number serves as both the date in seconds and the message, so an entry can be recognised
// after others have been dropped and its place in time is known.
DiagnosticsEntry entry(int n) {
    return {Date{static_cast<double>(n)}, DiagnosticsEntry::Level::info, "entry " + std::to_string(n)};
}

}  // namespace

// One entry more than the limit is appended: entry 1 must go, leaving 2 to 501 in order.
TEST(DiagnosticsLog, KeepsTheLatestEntriesWithinItsLimit) {
    DiagnosticsLog log(500);
    for (int n = 1; n <= 501; ++n) log.append(entry(n));
    ASSERT_EQ(log.entries.size(), 500u);
    EXPECT_EQ(log.entries.front(), entry(2));
    EXPECT_EQ(log.entries.back(), entry(501));
    for (size_t i = 1; i < log.entries.size(); ++i)
        EXPECT_LT(log.entries[i - 1].date, log.entries[i].date);

    // A limit below 1 is raised to 1, so the log always keeps its newest entry.
    for (const int limit : {0, -3}) {
        DiagnosticsLog tiny(limit);
        EXPECT_EQ(tiny.limit, 1);
        tiny.append(entry(1));
        tiny.append(entry(2));
        EXPECT_EQ(tiny.entries, std::vector<DiagnosticsEntry>{entry(2)});
    }
}

TEST(DiagnosticsLog, Redact) {
    struct Case { const char* message; const char* home; const char* expected; };
    // Two replacements are made: the home folder becomes ~ wherever it occurs, and a quoted span
    // becomes a single ellipsis between straight quotes, whatever quotes it had. A span with
    // nothing in it gets the ellipsis as well.
    const Case cases[] = {
        {"/Users/u1/Documents/\"Plan\".txt", "/Users/u1", "~/Documents/\"\u2026\".txt"},
        {"/Users/u1/a and /Users/u1/b", "/Users/u1", "~/a and ~/b"},
        {"/Users/u1/a", "", "/Users/u1/a"},
        // An odd number of quotes hides everything after the last opening one.
        {"open \"a\" then \"b.txt failed", "", "open \"\u2026\" then \"\u2026\""},
        // Any of the three quote characters closes a span, whichever opened it.
        {"save \u201CReport\" done", "", "save \"\u2026\" done"},
        {"save \u201CReport\u201D and \"x\u201D", "", "save \"\u2026\" and \"\u2026\""},
        {"\"\"", "", "\"\u2026\""},
        {"", "/Users/u1", ""},
        // A quote with a combining mark on it is a different character, not a quote.
        {"a \"\u0301b\u0301 c", "", "a \"\u0301b\u0301 c"},
        {"file \"\xED\x95\x9C\xEA\xB8\x80\" kept", "", "file \"\u2026\" kept"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DiagnosticsLog::redact(c.message, c.home), c.expected) << c.message;
}

TEST(DiagnosticsLog, ExportText) {
    DiagnosticsLog log(500);
    // With no entries, the header is still followed by its line end and the blank line that
    // separates it from the entries.
    EXPECT_EQ(log.exportText("Tamsel 0.1.8 (42)", "/Users/u1"), "Tamsel 0.1.8 (42)\n\n");

    log.append({at("2026-01-05T09:30:00Z"), DiagnosticsEntry::Level::info, "menu bar restored"});
    // Logged at 01.75 seconds and exported as 01: the text has whole seconds, rounded down. The
    // message holds both a home path and a quoted name, so both replacements show in one line.
    log.append({at("2026-01-05T09:30:01Z").addingTimeInterval(0.75), DiagnosticsEntry::Level::warning,
                "jump list unreadable: /Users/u1/Library/\"jumplists.json\""});
    log.append({at("2026-01-05T23:59:59Z"), DiagnosticsEntry::Level::error, "relaunch failed"});
    log.append({at("2026-01-06T00:00:00Z"), DiagnosticsEntry::Level::event,
                "orrin_theme_selected windows7"});
    // The header is written as given, home folder and quotes included.
    const std::string header = "Tamsel 0.1.8 (42) \u2014 macOS 14.5\naccessibility: true\n"
                               "home: /Users/u1 \"x\"";
    EXPECT_EQ(log.exportText(header, "/Users/u1"),
              "Tamsel 0.1.8 (42) \u2014 macOS 14.5\n"
              "accessibility: true\n"
              "home: /Users/u1 \"x\"\n"
              "\n"
              "2026-01-05T09:30:00Z [info] menu bar restored\n"
              "2026-01-05T09:30:01Z [warning] jump list unreadable: ~/Library/\"\u2026\"\n"
              "2026-01-05T23:59:59Z [error] relaunch failed\n"
              "2026-01-06T00:00:00Z [event] orrin_theme_selected windows7\n");
}

// An entry is stored in the order date, level, message, with the date as a number so that its half
// second survives reading back.
TEST(DiagnosticsEntry, CodedForm) {
    const DiagnosticsEntry e{Date{86400.5}, DiagnosticsEntry::Level::warning, "update check failed"};
    const OrderedJson json = e.toJson();
    EXPECT_EQ(json.dump(), R"({"date":86400.5,"level":"warning","message":"update check failed"})");
    EXPECT_EQ(DiagnosticsEntry::fromJson(json), e);

    // Each member in turn is left out; then come an unknown level, a message that is a number, and
    // an array in place of the object. None of them is filled in with a default.
    for (const char* bad : {R"({"level":"info","message":"m"})", R"({"date":1,"message":"m"})",
                            R"({"date":1,"level":"info"})", R"({"date":1,"level":"debug","message":"m"})",
                            R"({"date":1,"level":"info","message":3})", R"(["info"])"})
        EXPECT_FALSE(DiagnosticsEntry::fromJson(OrderedJson::parse(bad))) << bad;
    // Level names are matched exactly, including case.
    EXPECT_EQ(fromString<DiagnosticsEntry::Level>("event"), DiagnosticsEntry::Level::event);
    EXPECT_FALSE(fromString<DiagnosticsEntry::Level>("Event"));
}

TEST(OrrinEvent, RawValues) {
    // The count and both ends of the list are pinned, so an event that is added, removed or moved
    // there has to be changed here as well.
    ASSERT_EQ(allOrrinEvents.size(), 9u);
    EXPECT_EQ(allOrrinEvents.front(), OrrinEvent::firstWindowSwitchSuccess);
    EXPECT_EQ(allOrrinEvents.back(), OrrinEvent::profileSwitched);
    EXPECT_EQ(toString(OrrinEvent::firstWindowSwitchSuccess), "orrin_first_window_switch_success");
    EXPECT_EQ(toString(OrrinEvent::displayLayoutRestored), "orrin_display_layout_restored");
    // Every name must read back as its own event, which fails if two events share a name or one is
    // missing from the lookup.
    for (const auto event : allOrrinEvents) EXPECT_EQ(fromString<OrrinEvent>(toString(event)), event);
    // Near misses are refused: the name without its prefix and underscores, a trailing space, and
    // capitals.
    for (const char* bad : {"", "permissionDenied", "orrin_permission_denied ", "ORRIN_PINNED_APP"})
        EXPECT_FALSE(fromString<OrrinEvent>(bad)) << bad;
}

TEST(LaunchGuard, CountsLaunchesThatNeverReachedReset) {
    LaunchGuard guard;
    struct Step { int failures; bool crashLoop; };
    // The second member stays true from the begin of a launch until its reset. The first begin
    // finds it false and counts nothing; each later one finds it still true and adds a failure,
    // giving 0, 1, 2, 3. The answer turns true at the second failure.
    for (const auto& step : {Step{0, false}, Step{1, false}, Step{2, true}, Step{3, true}}) {
        EXPECT_EQ(guard.beginLaunch(), step.crashLoop);
        EXPECT_EQ(guard, (LaunchGuard{step.failures, true}));
    }
    // Reset clears both the mark and the count, so earlier failures do not add to later ones.
    guard.reset();
    EXPECT_EQ(guard, (LaunchGuard{0, false}));
    // A launch that was reset in time starts the count afresh.
    EXPECT_FALSE(guard.beginLaunch());
    guard.reset();
    EXPECT_FALSE(guard.beginLaunch());
    EXPECT_EQ(guard, (LaunchGuard{0, true}));
}
