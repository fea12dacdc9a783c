#include <gtest/gtest.h>

#include <string>

#include "app/tray/RemoteImage.h"
#include "tests/support/SimFixture.h"

using namespace tamsel;
using Phase = RemoteImage::Phase;

namespace {

// The simulated Mac's web answers the addresses it knows after their delay; any other cannot be
// reached.
struct RemoteImageTest : test::SimTest {
    RemoteImage image{&mac.http};
    int changes = 0;
    Signal<>::ScopedConnection counted = image.changed.connect([this] { ++changes; });

    RemoteImageTest() {
        mac.http.answers["https://a.example/mark.png"] = {200, "PNG-1", 0.2};
        mac.http.answers["https://a.example/other.png"] = {200, "PNG-2", 0.1};
        mac.http.answers["https://a.example/missing.png"] = {404, "not here", 0.1};
    }
};

}  // namespace

TEST_F(RemoteImageTest, LoadsOnceKeepsTheBytesAndTellsWhenTheLoadEnds) {
    image.load("https://a.example/mark.png");
    EXPECT_EQ(image.phase(), Phase::loading);
    image.load("https://a.example/mark.png");  // already on its way
    mac.loop.advance(0.19);
    EXPECT_EQ(changes, 0);
    mac.loop.advance(0.01);
    EXPECT_EQ(image.phase(), Phase::loaded);
    ASSERT_TRUE(image.bytes());
    EXPECT_EQ(*image.bytes(), "PNG-1");
    EXPECT_EQ(changes, 1);

    // Asked for again it is at hand; no second answer comes.
    image.load("https://a.example/mark.png");
    EXPECT_EQ(image.phase(), Phase::loaded);
    mac.loop.advance(1);
    EXPECT_EQ(changes, 1);
}

TEST_F(RemoteImageTest, AnotherAddressReplacesTheOneAskedForBefore) {
    image.load("https://a.example/mark.png");
    image.load("https://a.example/other.png");
    EXPECT_FALSE(image.bytes());
    mac.loop.advance(1);
    EXPECT_EQ(image.address(), "https://a.example/other.png");
    ASSERT_TRUE(image.bytes());
    EXPECT_EQ(*image.bytes(), "PNG-2") << "the first address's later answer is dropped";
    EXPECT_EQ(changes, 1);
}

TEST_F(RemoteImageTest, AFailedLoadStaysFailedUntilItsFailureIsForgotten) {
    for (const char* address : {"https://a.example/missing.png", "https://nowhere.example/mark.png"}) {
        SCOPED_TRACE(address);
        changes = 0;
        image.load(address);
        mac.loop.advance(1);
        EXPECT_EQ(image.phase(), Phase::failed);
        EXPECT_FALSE(image.bytes());
        EXPECT_EQ(changes, 1);
        // A view redrawing on the news asks again: nothing more is loaded.
        image.load(address);
        EXPECT_EQ(image.phase(), Phase::failed);
        image.forgetFailure();
        image.load(address);
        EXPECT_EQ(image.phase(), Phase::loading);
        mac.loop.advance(1);
        EXPECT_EQ(changes, 2);
    }

    // Without HTTP nothing loads.
    RemoteImage offline(nullptr);
    offline.load("https://a.example/mark.png");
    EXPECT_EQ(offline.phase(), Phase::failed);
}
