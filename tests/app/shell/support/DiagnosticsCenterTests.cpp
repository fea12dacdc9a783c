/*
 * Checks how events and messages are collected and turned into a report. Recording an event raises
 * its count in the user defaults and adds a log entry, while plain messages go to the log only.
 * The report joins a header, the caller's lines, the counts and the log, and hides quoted text and
 * the home folder. Exporting asks for a destination first and builds the report only once there is
 * one.
 */
#include <gtest/gtest.h>

#include "app/shell/support/DiagnosticsCenter.h"
#include "platform/sim/SimMac.h"

using namespace tamsel;
using platform::PropertyValue;

namespace {

struct Diagnostics : ::testing::Test {
    sim::SimMac mac;
    DiagnosticsCenter center{mac.platform()};
    platform::UserDefaults& defaults = mac.defaults.standard();

    std::vector<std::string> messages() const {
        std::vector<std::string> result;
        for (const auto& entry : center.log.entries) result.push_back(entry.message);
        return result;
    }
};

}  // namespace

TEST_F(Diagnostics, RecordCountsInTheDefaultsAndLogsEachCountedEvent) {
    center.record(OrrinEvent::pinnedApp, std::nullopt, true);
    // With the last argument true an event counts only the first time. This repeat changes neither
    // the count nor the log, so the six calls in this test leave five entries.
    center.record(OrrinEvent::pinnedApp, std::nullopt, true);
    for (int i = 0; i < 3; ++i) center.record(OrrinEvent::workspaceRestored, "restored");
    center.record(OrrinEvent::themeSelected, "windows7");

    EXPECT_EQ(center.eventCounts(), (std::map<std::string, int64_t>{{"orrin_pinned_app", 1},
                                                                    {"orrin_theme_selected", 1},
                                                                    {"orrin_workspace_restored", 3}}));
    EXPECT_EQ(messages(), (std::vector<std::string>{"orrin_pinned_app", "orrin_workspace_restored restored",
                                                    "orrin_workspace_restored restored",
                                                    "orrin_workspace_restored restored",
                                                    "orrin_theme_selected windows7"}));
    EXPECT_EQ(center.log.entries[0].level, DiagnosticsEntry::Level::event);
    EXPECT_EQ(center.log.entries[0].date, mac.loop.now());
    EXPECT_EQ(*defaults.dictionary("diagnostics.eventCounts").value->at("orrin_pinned_app").asInteger(), 1);
}

TEST_F(Diagnostics, ABadCountCostsOnlyItselfAndTheStoredValueIsKeptAsideBeforeTheNextRecord) {
    // One dictionary holds a good count and a string where a number belongs, so the test can tell
    // a dropped entry from a dropped dictionary.
    const PropertyValue broken = PropertyValue::Dictionary{{"orrin_pinned_app", 4}, {"orrin_preview_used", "x"}};
    defaults.set("diagnostics.eventCounts", broken);
    EXPECT_EQ(center.eventCounts(), (std::map<std::string, int64_t>{{"orrin_pinned_app", 4}}));

    center.record(OrrinEvent::pinnedApp, std::nullopt, true);  // counted before: not counted again
    // The unreadable "x" counts as nothing, so this event starts again at 1, while the other count
    // keeps its 4.
    center.record(OrrinEvent::previewUsed);
    EXPECT_EQ(center.eventCounts(), (std::map<std::string, int64_t>{{"orrin_pinned_app", 4}, {"orrin_preview_used", 1}}));
    // The copy holds the whole earlier dictionary, the good count included, and is made before the
    // new counts replace it.
    EXPECT_EQ(*defaults.object("diagnostics.eventCounts.unreadable"), broken);
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "unreadable value of diagnostics.eventCounts kept as diagnostics.eventCounts.unreadable",
                              "orrin_preview_used"}));
    EXPECT_EQ(center.log.entries[0].level, DiagnosticsEntry::Level::warning);

    // Here no single entry can be saved, so the counts are simply empty.
    defaults.set("diagnostics.eventCounts", "not a dictionary");
    EXPECT_TRUE(center.eventCounts().empty());
}

TEST_F(Diagnostics, ReportOfAFixtureLog) {
    mac.loop.setNow(*Date::parseIso8601("2025-03-01T08:00:00Z"));
    center.info("menu bar restored");
    center.record(OrrinEvent::themeSelected, "windows7");
    // Moves the clock from 08:00:00 to 08:01:01, so the report must use the time of each entry and
    // not the time it was made.
    mac.loop.advance(61);
    center.logError("could not open /Users/tester/Documents/\"Plan\".txt");
    // Straight and curly quotes both come out as "…" in straight quotes, and the home folder
    // becomes "~" even at the end of the text, with no slash after it.
    center.warning("window rules: “Notes” at /Users/tester");
    center.record(OrrinEvent::permissionGranted);
    // Without the once-only argument the repeat counts, giving 2 in the header and two lines in
    // the log.
    center.record(OrrinEvent::permissionGranted);

    const std::string expected =
        "Tamsel 1.0.0 (100) — macOS Version 14.5 (Build 23F79)\n"
        "accessibility: true\n"
        "safe mode: false\n"
        "events: orrin_permission_granted=2, orrin_theme_selected=1\n"
        "\n"
        "2025-03-01T08:00:00Z [info] menu bar restored\n"
        "2025-03-01T08:00:00Z [event] orrin_theme_selected windows7\n"
        "2025-03-01T08:01:01Z [error] could not open ~/Documents/\"…\".txt\n"
        "2025-03-01T08:01:01Z [warning] window rules: \"…\" at ~\n"
        "2025-03-01T08:01:01Z [event] orrin_permission_granted\n"
        "2025-03-01T08:01:01Z [event] orrin_permission_granted\n";
    EXPECT_EQ(center.report({"accessibility: true", "safe mode: false"}), expected);
}

TEST_F(Diagnostics, ReportHeaderWithoutCountsOrVersionsAndAFullLog) {
    mac.processInfo.bundle.info.erase("CFBundleVersion");
    // A version of the wrong type is treated like a missing one: both appear as "?".
    mac.processInfo.bundle.info["CFBundleShortVersionString"] = 2;  // not a string
    // The log keeps the newest 500 entries, so of these 600 the first hundred, 0 to 99, are gone
    // and entry 100 leads.
    for (int i = 0; i < 600; ++i) center.info("entry " + std::to_string(i));

    const std::string report = center.report({"apps: 3, windows: 7"});
    const std::string header = "Tamsel ? (?) — macOS Version 14.5 (Build 23F79)\napps: 3, windows: 7\nevents: -\n\n";
    EXPECT_EQ(report.substr(0, header.size()), header);
    EXPECT_EQ(report.find("entry 99\n"), std::string::npos);
    const auto first = report.find("[info] entry 100\n");
    ASSERT_NE(first, std::string::npos);
    EXPECT_LT(first, report.find("[info] entry 599\n"));
    EXPECT_EQ(center.log.entries.size(), 500u);
}

TEST_F(Diagnostics, ExportAsksWhereThenWritesTheReportOfThatMoment) {
    const std::string path = "/Users/tester/Desktop/Tamsel-diagnostics.txt";
    ASSERT_TRUE(mac.files.createDirectory("/Users/tester/Desktop"));
    // Counts how often the lines are gathered, which must not happen when the user cancels.
    int collected = 0;
    auto lines = [&] {
        ++collected;
        return std::vector<std::string>{"displays: 2, bars: 2, taskbar: on"};
    };

    mac.panels.answerSave(std::nullopt);  // cancelled
    EXPECT_FALSE(center.exportReport(lines));
    EXPECT_EQ(collected, 0);
    ASSERT_EQ(mac.panels.saveShown.size(), 1u);
    EXPECT_EQ(mac.panels.saveShown[0].suggestedName, "Tamsel-diagnostics.txt");
    EXPECT_EQ(mac.panels.saveShown[0].allowedContentTypes, (std::vector<std::string>{"public.plain-text"}));
    EXPECT_EQ(mac.application.activationsIgnoringOtherApps, 1);

    mac.panels.answerSave(path);
    EXPECT_TRUE(center.exportReport(lines));
    // The report made here can match the file only if a successful export logs nothing itself,
    // since an extra entry would show up in the second report.
    EXPECT_EQ(*mac.files.read(path), center.report(lines()));

    mac.files.refuseWrites("/Users/tester/Desktop");
    mac.panels.answerSave(path);
    // The error alert needs its answer ready before the export, which shows it during the call.
    mac.alerts.answer(0);
    EXPECT_FALSE(center.exportReport(lines));
    ASSERT_EQ(mac.alerts.errors.size(), 1u);
    EXPECT_NE(mac.alerts.errors[0].find("Tamsel-diagnostics.txt"), std::string::npos);
    EXPECT_TRUE(center.log.entries.empty());  // nothing else reports it
}
