/*
 * Runs the update checker with a real HTTP client against a loopback server, while the clock,
 * alerts, defaults and opened pages are simulated. A test scripts the server's answer, queues the
 * button an alert will get, starts a check and waits until it has come back to the main loop. Two
 * kinds of time are therefore at work: delays and time-outs pass only when the simulated clock is
 * advanced, whereas answers arrive in real time. The tests cover when an automatic check is due,
 * which versions are offered, and how failures differ between automatic and manual checks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "QtTestApp.h"
#include "app/onboarding/UpdateChecker.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "platform/host/QtHttp.h"
#include "platform/sim/SimMac.h"
#include "tests/support/LoopbackHttpServer.h"

using namespace tamsel;
using Answer = test::LoopbackHttpServer::Answer;

namespace {

const std::string feedPath = "/orrin-latest.json";

// Joins the text without escaping, so arguments must already be valid inside a JSON string: a line
// break in the notes is passed as a backslash and an n. Empty notes leave the key out altogether.
std::string feedDocument(const std::string& version, const std::string& notes = "",
                         const std::string& host = std::string(releaseHost)) {
    std::string json = R"({"version":")" + version + R"(","url":"https://)" + host + R"(/download")";
    if (!notes.empty()) json += R"(,"notes":")" + notes + R"(")";
    return json + "}";
}

// The checker over the real HTTP client, asking the loopback server for its feed. The running
// version is 1.0.0.
struct UpdateFixture : ::testing::Test {
    UpdateFixture() {
        mac.record();
        platform = mac.platform();
        // Swaps only the HTTP client in this copy of the platform; everything else in it stays
        // simulated.
        platform.http = &http;
    }

    std::unique_ptr<UpdateChecker> makeChecker(double timeout = 10) {
        return std::make_unique<UpdateChecker>(platform, diagnostics,
                                               UpdateChecker::Feed{server.base() + feedPath, timeout});
    }
    // Waits for the check's real network answer to come back to the main loop.
    bool finish(const UpdateChecker& checker) {
        // The condition already holds when no check is running, so callers can also use this after
        // a check that was never started.
        return test::awaitOnMain(mac.loop, [&] { return !checker.isChecking(); });
    }
    // Keeps the order of the log, so the last element is the newest message of that level.
    std::vector<std::string> messages(DiagnosticsEntry::Level level) const {
        std::vector<std::string> result;
        for (const auto& entry : diagnostics.log.entries)
            if (entry.level == level) result.push_back(entry.message);
        return result;
    }
    // Empty when no date is stored, which is how the tests see that a check was not counted.
    std::optional<Date> lastCheck() { return mac.defaults.standard().date(UpdateChecker::lastCheckKey).value; }
    // Flattens the URLs of all URL requests into one list and leaves out other kinds of request,
    // so a comparison also shows that nothing else was opened.
    std::vector<std::string> openedURLs() {
        std::vector<std::string> urls;
        for (const auto& request : mac.workspace.requests())
            if (request.kind == sim::SimWorkspace::Request::Kind::url) urls.insert(urls.end(), request.urls.begin(), request.urls.end());
        return urls;
    }

    QApplication& app = qtTestApp();  // before the network thread starts
    sim::SimMac mac;
    platform::Platform platform;
    DiagnosticsCenter diagnostics{mac.platform()};
    // Built on the simulated Mac's loop, so it is declared after it and, with members destroyed in
    // reverse, ends before it.
    host::QtHttp http{mac.loop};
    test::LoopbackHttpServer server;
};

}  // namespace

TEST_F(UpdateFixture, AutomaticChecksAreOnUnlessStoredOff) {
    mac.defaults.standard().set(UpdateChecker::autoCheckKey, "no");
    EXPECT_TRUE(makeChecker()->autoCheck()) << "a value that is not a flag means on";
    // A separate checker writes the setting and a new one reads it, so the value goes through the
    // defaults and not through a member.
    auto checker = makeChecker();
    checker->setAutoCheck(false);
    EXPECT_EQ(mac.defaults.standard().boolValue(UpdateChecker::autoCheckKey).value, false);
    EXPECT_FALSE(makeChecker()->autoCheck());
}

TEST_F(UpdateFixture, TheLaunchCheckStartsTwentySecondsLaterWhenADayPassedSinceTheLastOne) {
    struct Case {
        const char* name;
        std::optional<double> lastCheckAge;  // seconds before now; negative: in the future
        bool autoCheck;
        bool checks;
    };
    const std::vector<Case> cases = {
        {"never checked", std::nullopt, true, true},
        {"one second short of a day", 86399, true, false},
        {"exactly a day", 86400, true, true},
        {"a week", 7 * 86400, true, true},
        {"a clock set back", -3 * 365 * 86400.0, true, true},
        {"automatic checks off", std::nullopt, false, false},
    };
    // One scripted answer has to serve each case that checks. Its version equals the running one,
    // so no alert comes up and none has to be answered.
    server.script(feedPath, {{200, feedDocument("1.0.0")}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& defaults = mac.defaults.standard();
        // Clears the date left by the case before, which the never checked cases rely on.
        defaults.remove(UpdateChecker::lastCheckKey);
        // The age is subtracted from now, so 86399 gives a date just under a day old and a
        // negative age one in the future, which counts as due.
        if (c.lastCheckAge) defaults.set(UpdateChecker::lastCheckKey, mac.loop.now().addingTimeInterval(-*c.lastCheckAge));
        defaults.set(UpdateChecker::autoCheckKey, c.autoCheck);
        auto checker = makeChecker();
        // Whether a check is due is decided here and not when the delay ends: the date aged 86399
        // seconds would be 86419 old twenty seconds later, yet no check may start.
        checker->checkIfDue();
        mac.loop.advance(UpdateChecker::automaticDelay - 0.1);
        EXPECT_FALSE(checker->isChecking());
        mac.loop.advance(0.1);
        EXPECT_EQ(checker->isChecking(), c.checks);
        ASSERT_TRUE(finish(*checker));
        if (c.checks) {
            EXPECT_EQ(lastCheck()->secondsSinceReferenceDate, mac.loop.now().secondsSinceReferenceDate)
                << "a check that finds nothing newer still counts";
        }
    }
    EXPECT_TRUE(mac.alerts.shown.empty());
}

TEST_F(UpdateFixture, TheDelayedCheckEndsWithItsChecker) {
    auto checker = makeChecker();
    checker->checkIfDue();
    checker.reset();
    // Goes past the delay, so a timer that outlived its checker would have sent a request by now.
    mac.loop.advance(UpdateChecker::automaticDelay + 1);
    EXPECT_EQ(server.count(feedPath), 0);
}

TEST_F(UpdateFixture, AsksForTheFeedAsJson) {
    server.script(feedPath, {{200, feedDocument("1.0.0")}});
    auto checker = makeChecker();
    checker->check(false);
    ASSERT_TRUE(finish(*checker));
    const auto requests = server.received();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, feedPath);
    // The server's record is looked up by lower-case header names; at throws if the header was not
    // sent.
    EXPECT_EQ(requests[0].headers.at("accept"), "application/json");
}

TEST_F(UpdateFixture, ANewerVersionIsOfferedWithItsNotesAndSkippableOnlyWhenAutomatic) {
    server.script(feedPath, {{200, feedDocument("1.2", "Faster.\\nSmaller.")}});
    // Automatic: the skip button is there, and skipping stores the version.
    auto checker = makeChecker();
    // Answers are button positions: 0 is Download, 1 is Later and 2 is Skip This Version. The
    // answer has to be queued before the check that shows the alert.
    mac.alerts.answer(2);
    checker->check(false);
    ASSERT_TRUE(finish(*checker));
    ASSERT_EQ(mac.alerts.shown.size(), 1u);
    // Refers into the list of shown alerts, so it is used only before a further alert is added.
    const auto& offer = mac.alerts.shown.back();
    EXPECT_EQ(offer.messageText, "Tamsel 1.2 is available");
    EXPECT_EQ(offer.informativeText, "You have 1.0.0.\n\nFaster.\nSmaller.");
    EXPECT_EQ(offer.buttons, (std::vector<std::string>{"Download", "Later", "Skip This Version"}));
    EXPECT_EQ(mac.defaults.standard().string(UpdateChecker::skippedVersionKey).value, "1.2");
    EXPECT_EQ(messages(DiagnosticsEntry::Level::info), std::vector<std::string>{"update available: 1.2"});

    // The skipped version stays silent when automatic but is logged.
    checker->check(false);
    ASSERT_TRUE(finish(*checker));
    EXPECT_EQ(mac.alerts.shown.size(), 1u);
    EXPECT_EQ(messages(DiagnosticsEntry::Level::info).size(), 2u);

    // Manual: shown anyway, without the skip button; "Download" opens the page.
    mac.alerts.answer(0);
    checker->check(true);
    ASSERT_TRUE(finish(*checker));
    ASSERT_EQ(mac.alerts.shown.size(), 2u);
    EXPECT_EQ(mac.alerts.shown.back().buttons, (std::vector<std::string>{"Download", "Later"}));
    // Exactly one page in total, so neither skipping nor the silent check opened anything.
    EXPECT_EQ(openedURLs(), std::vector<std::string>{"https://" + std::string(releaseHost) + "/download"});
}

TEST_F(UpdateFixture, ASkipOfAnotherSpellingOfTheVersionDoesNotSilenceIt) {
    // 1.2.0 and 1.2 name the same version, but the skipped one is matched by its spelling, so the
    // offer still appears.
    mac.defaults.standard().set(UpdateChecker::skippedVersionKey, "1.2.0");
    server.script(feedPath, {{200, feedDocument("1.2")}});
    auto checker = makeChecker();
    mac.alerts.answer(1);
    checker->check(false);
    ASSERT_TRUE(finish(*checker));
    EXPECT_EQ(mac.alerts.shown.size(), 1u);
    EXPECT_TRUE(openedURLs().empty()) << "Later does nothing";
}

TEST_F(UpdateFixture, AnEqualOrOlderVersionIsSilentUnlessAskedFor) {
    // Equal, equal with a part left out, and older. The middle one must not count as different
    // from 1.0.0.
    for (const char* version : {"1.0.0", "1.0", "0.9.9"}) {
        SCOPED_TRACE(version);
        server.script(feedPath, {{200, feedDocument(version)}});
        auto checker = makeChecker();
        // The alerts pile up over the rounds, so each round compares with the count at its own
        // start.
        const size_t before = mac.alerts.shown.size();
        checker->check(false);
        ASSERT_TRUE(finish(*checker));
        EXPECT_EQ(mac.alerts.shown.size(), before);
        mac.alerts.answer(0);
        checker->check(true);
        ASSERT_TRUE(finish(*checker));
        ASSERT_EQ(mac.alerts.shown.size(), before + 1);
        EXPECT_EQ(mac.alerts.shown.back().messageText, "Tamsel is up to date");
        EXPECT_EQ(mac.alerts.shown.back().informativeText, "You have the latest version (1.0.0).");
        EXPECT_TRUE(mac.alerts.shown.back().buttons.empty()) << "only the standard OK";
    }
    EXPECT_TRUE(messages(DiagnosticsEntry::Level::info).empty());
}

TEST_F(UpdateFixture, EveryFailureLogsTheSameAndLeavesTheLastCheck) {
    struct Case {
        const char* name;
        Answer answer;
    };
    // Where a case carries a readable feed it announces 9.0, which would be offered if the answer
    // were accepted. In the case with another host everything but the download's host is in order,
    // so that alone must make the check fail.
    const std::vector<Case> cases = {
        {"no content", {204, ""}},
        {"not modified", {304, ""}},
        {"server error", {500, feedDocument("9.0")}},
        {"not HTTP", {200, "", Answer::Fault::garbage}},
        {"dropped connection", {200, "", Answer::Fault::drop}},
        {"a download on another host", {200, feedDocument("9.0", "", "example.com")}},
        {"not a feed", {200, "[1, 2]"}},
    };
    // Two days back, so an overwritten date would show. As a failure leaves it alone, the check
    // also stays due for the next launch.
    const Date earlier = mac.loop.now().addingTimeInterval(-2 * 86400);
    mac.defaults.standard().set(UpdateChecker::lastCheckKey, earlier);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.script(feedPath, {c.answer});
        for (const bool manual : {false, true}) {
            const size_t alerts = mac.alerts.shown.size();
            const size_t warnings = messages(DiagnosticsEntry::Level::warning).size();
            // Only a manual check tells the user about the failure, so only then is there an alert
            // to answer. The log line is the same either way.
            if (manual) mac.alerts.answer(0);
            auto checker = makeChecker();
            checker->check(manual);
            ASSERT_TRUE(finish(*checker));
            EXPECT_EQ(messages(DiagnosticsEntry::Level::warning).size(), warnings + 1);
            EXPECT_EQ(messages(DiagnosticsEntry::Level::warning).back(), "update check failed");
            EXPECT_EQ(mac.alerts.shown.size(), alerts + (manual ? 1 : 0));
            if (manual) {
                EXPECT_EQ(mac.alerts.shown.back().messageText, "Could not check for updates");
                EXPECT_EQ(mac.alerts.shown.back().style, platform::AlertStyle::warning);
            }
            EXPECT_EQ(lastCheck()->secondsSinceReferenceDate, earlier.secondsSinceReferenceDate);
        }
    }
}

TEST_F(UpdateFixture, NoAnswerFailsAfterTheTimeOutOnTheMainClock) {
    server.script(feedPath, {{200, feedDocument("9.0"), Answer::Fault::hold}});
    auto checker = makeChecker(2);
    checker->check(false);
    // The request must have reached the server before the clock moves, or the test could run out
    // the time before anything was sent.
    ASSERT_TRUE(server.waitForCount(feedPath, 1));
    // The time-out is 2 seconds: at 1.9 the check is still running, and the last 0.1 ends it
    // although the server never answered.
    mac.loop.advance(1.9);
    EXPECT_TRUE(checker->isChecking());
    mac.loop.advance(0.1);
    ASSERT_TRUE(finish(*checker));
    EXPECT_EQ(messages(DiagnosticsEntry::Level::warning), std::vector<std::string>{"update check failed"});
    EXPECT_FALSE(lastCheck());
}

TEST_F(UpdateFixture, ASecondPressWhileCheckingDoesNothing) {
    // The held answer keeps the first check running while the further calls arrive.
    server.script(feedPath, {{200, feedDocument("1.0.0"), Answer::Fault::hold}});
    auto checker = makeChecker();
    checker->check(true);
    ASSERT_TRUE(server.waitForCount(feedPath, 1));
    checker->check(true);
    checker->check(false);
    // A single answer is enough, because the two ignored calls must not bring up alerts of their
    // own.
    mac.alerts.answer(0);
    server.release();
    ASSERT_TRUE(finish(*checker));
    // One request and one alert for three calls, so the later ones were dropped and not queued for
    // afterwards.
    EXPECT_EQ(server.count(feedPath), 1);
    EXPECT_EQ(mac.alerts.shown.size(), 1u);
}
