#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/tracking/PreviewService.h"
#include "tests/support/SimFixture.h"

using namespace tamsel;
using test::window;

namespace {

// An editor with two windows on a 2x display; screen recording is allowed.
struct Previews : test::SimTest {
    test::Recorded recorded{mac};
    DiagnosticsCenter diagnostics{mac.platform()};
    ScreenCaptureAccess access{mac.platform(), diagnostics};
    PreviewService service{mac.platform(), diagnostics, access};
    uint64_t wide = 0;
    uint64_t small = 0;

    Previews() {
        mac.screenCapture.setAllowed(true);
        addApp(200, "Editor", {window("Wide", Rect(20, 40, 1000, 500)), window("Small", Rect(600, 300, 100, 50))});
        wide = serial(200, "Wide");
        small = serial(200, "Small");
    }

    // The record the window registry would hold for the window now.
    WindowRecord record(uint64_t serial) const {
        const auto w = *mac.desktop.window(serial);
        WindowRecord r;
        r.id = std::to_string(w.pid) + ":" + std::to_string(sim::SimDesktop::elementHash(w));
        r.processID = w.pid;
        r.title = w.title;
        r.frame = w.frame;
        r.minimized = w.minimized;
        return r;
    }
    std::string id(uint64_t serial) const { return record(serial).id; }

    PreviewService::Images thumbnails(const std::vector<WindowRecord>& records) {
        std::optional<PreviewService::Images> result;
        service.thumbnails(records, [&](PreviewService::Images images) { result = std::move(images); });
        deliver();
        EXPECT_TRUE(result) << "the batch did not finish";
        return result.value_or(PreviewService::Images{});
    }
    void refresh(const WindowRecord& r) {
        bool done = false;
        service.refreshThumbnail(r, [&] { done = true; });
        deliver();
        EXPECT_TRUE(done);
    }
    int calls() const { return mac.screenCapture.contentCalls() + mac.screenCapture.captureCalls(); }
};

}  // namespace

TEST_F(Previews, WindowsAreCapturedAtMost240PointsWideAtTheBackingScale) {
    const auto tiny = mac.desktop.openWindow(200, window("Tiny", Rect(10, 10, 0.5, 0.5)));
    const auto sliver = mac.desktop.openWindow(200, window("Sliver", Rect(10, 10, 0.5, 300)));
    struct Case {
        uint64_t serial;
        int width, height;  // pixels
        Size size;          // points
    };
    const Case cases[] = {
        {wide, 480, 240, Size(240, 120)},
        {small, 200, 100, Size(100, 50)},
        {tiny, 2, 2, Size(1, 1)},
        {sliver, 2, 300, Size(1, 150)},  // the height is divided by 1.0, not by 0.5
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(mac.desktop.window(c.serial)->title);
        const auto images = thumbnails({record(c.serial)});
        ASSERT_EQ(images.size(), 1u);
        const auto& image = images.at(id(c.serial));
        EXPECT_EQ(image.bitmap->width, c.width);
        EXPECT_EQ(image.bitmap->height, c.height);
        EXPECT_EQ(image.size, c.size);
        const auto config = mac.screenCapture.captureConfigurations().back();
        EXPECT_EQ(config, (platform::CaptureConfiguration{c.width, c.height, false, true}));
    }
    // Once per batch, not per window.
    EXPECT_EQ(mac.screenCapture.contentCalls(), 4);
}

TEST_F(Previews, TheScaleIsTheMainScreensOrTwoWithoutOne) {
    auto display = mac.desktop.displays().front();
    display.scale = 1;
    mac.desktop.reset({display});
    const auto editor = mac.desktop.windows(200);
    ASSERT_TRUE(editor.empty());  // a reset starts over
    addApp(200, "Editor", {window("Wide", Rect(20, 40, 1000, 500))});
    wide = serial(200, "Wide");
    EXPECT_EQ(thumbnails({record(wide)}).at(id(wide)).size, Size(240, 120));
    EXPECT_EQ(mac.screenCapture.captureConfigurations().back().width, 240);

    mac.desktop.reset({});
    addApp(200, "Editor", {window("Wide", Rect(20, 40, 1000, 500))});
    wide = serial(200, "Wide");
    ASSERT_EQ(mac.screens.mainScreen(), std::nullopt);
    EXPECT_EQ(thumbnails({record(wide)}).at(id(wide)).size, Size(240, 120));
    EXPECT_EQ(mac.screenCapture.captureConfigurations().back().width, 480);
}

TEST_F(Previews, AFreshCaptureIsServedForTenSecondsWithoutAskingTheCaptureService) {
    const auto first = thumbnails({record(wide)}).at(id(wide));
    const int before = calls();

    mac.loop.advance(9.9);
    EXPECT_EQ(thumbnails({record(wide)}).at(id(wide)), first);
    EXPECT_EQ(calls(), before);

    mac.loop.advance(0.1);
    const auto again = thumbnails({record(wide)}).at(id(wide));
    EXPECT_EQ(calls(), before + 2);
    EXPECT_NE(again.bitmap, first.bitmap);

    // A single refresh captures whatever the cache holds.
    refresh(record(wide));
    EXPECT_EQ(calls(), before + 4);
    EXPECT_NE(service.cache.at(id(wide)).image.bitmap, again.bitmap);
}

TEST_F(Previews, OldEntriesLeaveTheCacheOnlyAfterABatchThatCaptured) {
    const auto other = mac.desktop.openWindow(200, window("Other", Rect(0, 0, 300, 200)));
    thumbnails({record(wide)});  // at 0
    mac.loop.advance(21);
    thumbnails({record(small)});  // at 21
    mac.loop.advance(9);
    thumbnails({record(small)});  // at 30, all from the cache: nothing removed
    EXPECT_EQ(service.cache.size(), 2u);
    thumbnails({record(other)});  // at 30, captured: the entry from 0 goes
    EXPECT_EQ(service.cache.count(id(wide)), 0u);
    EXPECT_EQ(service.cache.size(), 2u);
    EXPECT_EQ(service.lastImages.size(), 3u);
}

TEST_F(Previews, AFailedCaptureFallsBackToTheLastImage) {
    const auto first = thumbnails({record(wide)}).at(id(wide));
    mac.loop.advance(10);
    mac.screenCapture.failCaptures(mac.desktop.window(wide)->number);
    mac.screenCapture.failCaptures(mac.desktop.window(small)->number);

    // The wide window gets its last image back; the small one never had one and is left out.
    const auto images = thumbnails({record(wide), record(small)});
    EXPECT_EQ(images, (PreviewService::Images{{id(wide), first}}));
    EXPECT_EQ(mac.screenCapture.captureCalls(), 3);
    EXPECT_TRUE(diagnostics.log.entries.empty());  // a failed screenshot is silent

    // So does a window that moved too far since it was read, and one whose content cannot be
    // listed at all, which is logged.
    mac.loop.advance(10);
    auto moved = record(wide);
    moved.frame->origin.x += 4.5;
    EXPECT_EQ(thumbnails({moved}), (PreviewService::Images{{id(wide), first}}));
    mac.screenCapture.setContentUnavailable(true);
    EXPECT_EQ(thumbnails({record(wide)}), (PreviewService::Images{{id(wide), first}}));
    ASSERT_EQ(diagnostics.log.entries.size(), 1u);
    EXPECT_EQ(diagnostics.log.entries[0].level, DiagnosticsEntry::Level::warning);
    EXPECT_EQ(diagnostics.log.entries[0].message,
              "preview: shareable content unavailable (The user declined screen recording for this application.)");
}

TEST_F(Previews, AWindowOffByFourPointsStillMatches) {
    auto shifted = record(wide);
    shifted.frame = Rect(24, 36, 1004, 496);
    EXPECT_EQ(thumbnails({shifted}).size(), 1u);
}

// Two windows of one application on the same frame, each in front in turn, and one a couple of
// points off: each record gets its own window's capture, not the one in front.
TEST_F(Previews, WindowsOfOneApplicationOnTheSameFrameEachGetTheirOwnCapture) {
    const std::pair<const char*, Rect> layouts[] = {{"same frame", Rect(20, 40, 1000, 500)},
                                                    {"two points off", Rect(22, 41, 1000, 500)}};
    for (const auto& [what, frame] : layouts) {
        mac.desktop.moveWindow(small, frame.origin);
        mac.desktop.resizeWindow(small, frame.size);
        for (const uint64_t front : {wide, small}) {
            mac.desktop.raise(front);
            mac.loop.advance(10);
            const auto images = thumbnails({record(wide), record(small)});
            for (const uint64_t serial : {wide, small}) {
                const auto w = *mac.desktop.window(serial);
                ASSERT_TRUE(images.contains(id(serial))) << what;
                EXPECT_EQ(*images.at(id(serial)).bitmap, sim::SimScreenCapture::image(w.number, 480, 240))
                    << what << ", " << w.title << (serial == front ? " in front" : " behind");
            }
        }
    }
}

TEST_F(Previews, RecordsWithoutAFrameOrMinimizedOnes) {
    thumbnails({record(wide)});
    auto frameless = record(wide);
    frameless.frame.reset();
    mac.loop.advance(10);
    const int before = calls();
    EXPECT_TRUE(thumbnails({frameless}).empty());  // not even the last image
    refresh(frameless);
    EXPECT_EQ(calls(), before);

    // The single refresh leaves minimized windows alone; a batch captures them.
    mac.desktop.setMinimized(small, true);
    refresh(record(small));
    EXPECT_EQ(calls(), before);
    EXPECT_EQ(thumbnails({record(small)}).size(), 1u);
}

TEST_F(Previews, NothingIsCapturedBeforeMacOS14OrWithoutScreenRecording) {
    thumbnails({record(wide)});
    const auto cache = service.cache.size();
    const int before = calls();
    mac.loop.advance(10);

    mac.processInfo.version = {13, 6, 0};
    EXPECT_TRUE(thumbnails({record(wide)}).empty());
    refresh(record(wide));
    mac.processInfo.version = {14, 0, 0};
    mac.screenCapture.setAllowed(false);
    EXPECT_TRUE(thumbnails({record(wide)}).empty());
    refresh(record(wide));
    EXPECT_EQ(calls(), before);
    EXPECT_EQ(service.cache.size(), cache);
}

TEST_F(Previews, PruningKeepsOnlyTheGivenWindows) {
    thumbnails({record(wide), record(small)});
    service.prune({id(small)});
    EXPECT_EQ(service.cache.count(id(wide)) + service.lastImages.count(id(wide)), 0u);
    EXPECT_EQ(service.cache.count(id(small)) + service.lastImages.count(id(small)), 2u);
    service.prune({});
    EXPECT_TRUE(service.cache.empty());
    EXPECT_TRUE(service.lastImages.empty());

    thumbnails({record(wide)});
    service.clear();
    EXPECT_TRUE(service.cache.empty());
    EXPECT_TRUE(service.lastImages.empty());
}

// The count moves exactly when the caches gained a window: a prune to the windows held before
// it would then leave the caches as they are.
TEST_F(Previews, TheStoredCountMovesOnlyWhenTheCachesGainAWindow) {
    const auto held = [&] {
        std::set<std::string> ids;
        for (const auto& [id, entry] : service.cache) ids.insert(id);
        for (const auto& [id, image] : service.lastImages) ids.insert(id);
        return ids;
    };
    struct Step {
        const char* name;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"one window captured", [&] { refresh(record(wide)); }},
        {"the same window again", [&] { refresh(record(wide)); }},
        {"both in a batch", [&] { thumbnails({record(wide), record(small)}); }},
        {"both again after the fresh time", [&] {
             mac.loop.advance(11);
             thumbnails({record(wide), record(small)});
         }},
        {"one pruned", [&] { service.prune({id(small)}); }},
        {"the pruned one captured again", [&] { refresh(record(wide)); }},
        {"all cleared", [&] { service.clear(); }},
        {"captured after the clear", [&] { refresh(record(small)); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const auto before = held();
        const uint64_t count = service.storedImages();
        step.act();
        const auto after = held();
        const bool gained = !std::includes(before.begin(), before.end(), after.begin(), after.end());
        EXPECT_EQ(service.storedImages() != count, gained);
    }
}

TEST_F(Previews, PruningDropsEveryEntryMissingFromTheSetWhereverItFallsInOrder) {
    const std::vector<std::string> stored{"b", "d", "f"};
    const std::vector<std::set<std::string>> keeps{
        {}, {"a"}, {"b"}, {"a", "c", "e", "g"}, {"b", "f"}, {"d", "e", "f", "g"}, {"a", "b", "c", "d", "e", "f", "g"}};
    for (const auto& keep : keeps) {
        for (const auto& id : stored) {
            service.cache[id] = {};
            service.lastImages[id] = {};
        }
        service.prune(keep);
        std::vector<std::string> expected;
        for (const auto& id : stored)
            if (keep.contains(id)) expected.push_back(id);
        std::vector<std::string> cached, last;
        for (const auto& [id, entry] : service.cache) cached.push_back(id);
        for (const auto& [id, image] : service.lastImages) last.push_back(id);
        EXPECT_EQ(cached, expected) << keep.size();
        EXPECT_EQ(last, expected) << keep.size();
    }
}

TEST_F(Previews, PruningAFewEntriesAgainstManyWindowsKeepsExactlyTheLiveOnes) {
    // Forty windows, of which a few or many have images: every mix of stored and kept ids
    // ends with the stored ids that are kept, as a fresh filter finds them.
    std::vector<std::string> ids;
    for (int i = 0; i < 40; ++i) ids.push_back(std::to_string(100 + i) + ":" + std::to_string(i * 7));
    auto every = [&](int step, int offset) {
        std::set<std::string> picked;
        for (size_t i = offset; i < ids.size(); i += step) picked.insert(ids[i]);
        return picked;
    };
    const std::vector<std::set<std::string>> storedSets{{ids[0]}, {ids[39]}, every(13, 2), every(2, 1), every(1, 0)};
    const std::vector<std::set<std::string>> keeps{{}, every(1, 0), every(2, 0), every(3, 1), every(40, 39)};
    for (const auto& stored : storedSets)
        for (const auto& keep : keeps) {
            service.clear();
            for (const auto& id : stored) {
                service.cache[id] = {};
                service.lastImages[id] = {};
            }
            service.prune(keep);
            std::set<std::string> expected, cached, last;
            for (const auto& id : stored)
                if (keep.contains(id)) expected.insert(id);
            for (const auto& [id, entry] : service.cache) cached.insert(id);
            for (const auto& [id, image] : service.lastImages) last.insert(id);
            EXPECT_EQ(cached, expected) << stored.size() << " stored, " << keep.size() << " kept";
            EXPECT_EQ(last, expected) << stored.size() << " stored, " << keep.size() << " kept";
        }
}

// Windows whose capture is 480 x 315 pixels at 2x, as many as the budget holds and one more.
struct BudgetedPreviews : Previews {
    std::vector<uint64_t> windows;
    BudgetedPreviews() {
        // Ten points apart, so that each record matches its own window.
        for (size_t i = 0; i <= PreviewService::keptCaptures; ++i)
            windows.push_back(
                mac.desktop.openWindow(200, window("W" + std::to_string(i), Rect(30 + 10.0 * i, 60, 240, 157.5))));
    }
    static constexpr size_t captureBytes = 480 * 315 * 4;
    bool held(size_t i) const { return service.lastImages.count(id(windows[i])) > 0; }
};

TEST_F(BudgetedPreviews, PastTheBudgetTheWindowUsedLongestAgoIsDroppedAndCapturedAgainWhenAskedFor) {
    static_assert(PreviewService::keptCaptures * captureBytes <= PreviewService::imageBudget);
    static_assert((PreviewService::keptCaptures + 1) * captureBytes > PreviewService::imageBudget);
    for (size_t i = 0; i < PreviewService::keptCaptures; ++i) {
        refresh(record(windows[i]));
        mac.loop.advance(0.5);
    }
    EXPECT_EQ(service.heldBytes(), PreviewService::keptCaptures * captureBytes);
    // The first window is served from the cache, which counts as a use; the second is then the
    // one used longest ago.
    const int before = calls();
    thumbnails({record(windows[0])});
    EXPECT_EQ(calls(), before);

    refresh(record(windows.back()));
    EXPECT_TRUE(held(0));
    EXPECT_FALSE(held(1));
    EXPECT_EQ(service.cache.count(id(windows[1])), 0u);
    EXPECT_EQ(service.lastImages.size(), PreviewService::keptCaptures);
    EXPECT_LE(service.heldBytes(), PreviewService::imageBudget);

    // Asked for again within the fresh time, the dropped window is captured again, and the third
    // one makes room for it.
    const int beforeAgain = calls();
    EXPECT_EQ(thumbnails({record(windows[1])}).size(), 1u);
    EXPECT_EQ(calls(), beforeAgain + 2);
    EXPECT_TRUE(held(1));
    EXPECT_FALSE(held(2));

    // Pruning and clearing give the budget back.
    service.prune({id(windows[0])});
    EXPECT_EQ(service.heldBytes(), captureBytes);
    service.clear();
    EXPECT_EQ(service.heldBytes(), 0u);
}

TEST_F(BudgetedPreviews, ABatchLargerThanTheBudgetHandsOutEveryImageAndKeepsItsFirstWindows) {
    std::vector<WindowRecord> records;
    for (uint64_t serial : windows) records.push_back(record(serial));
    EXPECT_EQ(thumbnails(records).size(), windows.size());
    for (size_t i = 0; i < PreviewService::keptCaptures; ++i) EXPECT_TRUE(held(i)) << i;
    EXPECT_FALSE(held(PreviewService::keptCaptures));

    // One image larger than the whole budget is still kept: it is the one used last.
    const auto tall = mac.desktop.openWindow(200, window("Tall", Rect(0, 0, 240, 6000)));
    refresh(record(tall));
    EXPECT_EQ(service.lastImages.size(), 1u);
    EXPECT_EQ(service.lastImages.count(id(tall)), 1u);
}
