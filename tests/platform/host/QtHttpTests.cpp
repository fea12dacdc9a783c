/*
 * Drives host::QtHttp against a scripted server on the loopback interface. Answers and failures
 * alike arrive as an HttpResult in the completion, which the fixture's get turns into a return
 * value by waiting on the loop until it has come. Time limits are measured on the virtual loop, so
 * the time-out test moves the clock by hand and calls http.get directly.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/host/QtHttp.h"
#include "platform/sim/VirtualRunLoop.h"
#include "QtTestApp.h"
#include "tests/support/LoopbackHttpServer.h"

using namespace tamsel;
using platform::HttpFailure;
using platform::HttpRequest;
using platform::HttpResult;
using Answer = test::LoopbackHttpServer::Answer;

namespace {

struct HttpFixture : ::testing::Test {
    // The completion writes into a local, so the call waits here until it has run. A wait that
    // ends without an answer returns an empty optional, which is why the tests assert the result
    // before reading it.
    std::optional<HttpResult> get(HttpRequest request) {
        std::optional<HttpResult> result;
        http.get(std::move(request), [&](HttpResult r) { result = std::move(r); });
        test::awaitOnMain(loop, [&] { return result.has_value(); });
        return result;
    }

    QApplication& app = qtTestApp();  // before the network thread starts
    sim::VirtualRunLoop loop;
    // Built from loop, so it must be declared after it; members are destroyed in reverse order,
    // which also ends http before its loop.
    host::QtHttp http{loop};
    test::LoopbackHttpServer server;
};

}  // namespace

TEST_F(HttpFixture, AnswersTheStatusAndBodyAndSendsTheHeaders) {
    server.script("/v1/forecast", {{200, R"({"ok":true})"}, {500, R"({"error":true})"}});
    const auto first = get({server.base() + "/v1/forecast?latitude=1", {{"Accept", "application/json"}}, 10});
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isHttp());
    EXPECT_EQ(first->status, 200);
    EXPECT_EQ(first->body, R"({"ok":true})");
    const auto second = get({server.base() + "/v1/forecast", {}, 10});
    ASSERT_TRUE(second);
    EXPECT_EQ(second->status, 500) << "an error status is still an HTTP answer";
    EXPECT_EQ(second->body, R"({"error":true})");

    const auto requests = server.received();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].query, "latitude=1");
    EXPECT_EQ(requests[0].headers.at("accept"), "application/json");
}

TEST_F(HttpFixture, FaultsAreNamedFailures) {
    struct Case {
        const char* name;
        Answer answer;
        size_t maxBody;
        // One match is enough, since garbage may be reported in more than one way.
        std::vector<HttpFailure> expected;
    };
    const std::vector<Case> cases = {
        {"dropped connection", {200, "", Answer::Fault::drop}, 1000, {HttpFailure::connectionLost}},
        {"garbage", {200, "", Answer::Fault::garbage}, 1000, {HttpFailure::notHttp, HttpFailure::connectionLost}},
        {"oversized body", {200, std::string(5000, 'x')}, 1000, {HttpFailure::tooLarge}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.script("/x", {c.answer});
        const auto result = get({server.base() + "/x", {}, 10, c.maxBody});
        ASSERT_TRUE(result);
        EXPECT_NE(std::find(c.expected.begin(), c.expected.end(), result->failure), c.expected.end())
            << platform::failureName(result->failure) << ": " << result->message;
        EXPECT_TRUE(result->body.empty());
    }
}

TEST_F(HttpFixture, ATimeOutCountsOnTheMainLoopsClockAndCompletesOnce) {
    server.script("/slow", {{200, "{}", Answer::Fault::hold}});
    int completions = 0;
    std::optional<HttpResult> result;
    http.get({server.base() + "/slow", {}, 10}, [&](HttpResult r) {
        ++completions;
        result = std::move(r);
    });
    // The request must have reached the server before the clock moves. After that, 9.9 + 0.1
    // reaches the limit of 10, and the 60 further seconds would expose a second completion.
    ASSERT_TRUE(server.waitForCount("/slow", 1));
    loop.advance(9.9);
    EXPECT_FALSE(result);
    loop.advance(0.1);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->failure, HttpFailure::timedOut);
    loop.advance(60);
    EXPECT_EQ(completions, 1);
}

TEST_F(HttpFixture, RefusesAddressesThatAreNotHttpAndReportsAnAbsentServer) {
    const auto file = get({"file:///etc/passwd", {}, 10});
    ASSERT_TRUE(file);
    EXPECT_EQ(file->failure, HttpFailure::unsupportedURL);

    std::string closed;
    {
        // Its scope ends before the request is made, so the address was a real one but its server
        // is gone.
        test::LoopbackHttpServer gone;
        closed = gone.base();
    }
    const auto absent = get({closed + "/v1/forecast", {}, 10});
    ASSERT_TRUE(absent);
    EXPECT_EQ(absent->failure, HttpFailure::cannotConnect);
}
