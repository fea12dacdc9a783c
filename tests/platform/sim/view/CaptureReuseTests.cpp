#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "platform/sim/SimMac.h"
#include "platform/sim/view/CaptureReuse.h"
#include "platform/sim/view/SimMaterials.h"
#include "tests/platform/host/QtTestApp.h"
#include "tests/platform/sim/view/ScreenFixture.h"

namespace tamsel::sim {
namespace {

SimWindow window(std::string title, Rect frame) {
    SimWindow w;
    w.title = std::move(title);
    w.frame = frame;
    return w;
}

// A capture handed out again is the same pixels while someone holds them and the window looks
// the same; after any change of its look, or once nobody holds it, it is painted afresh.
TEST(CaptureReuse, AHeldCaptureServesAgainUntilTheWindowLooksDifferent) {
    qtTestApp();
    SimMac mac;
    SimDisplay display;
    display.id = 1;
    display.frame = Rect(0, 0, 1000, 800);
    mac.desktop.reset({display}, DockPrefs{}, false, 1, 1);
    SimApp alpha;
    alpha.pid = 10;
    alpha.name = "Alpha";
    SimApp beta = alpha;
    beta.pid = 20;
    beta.name = "Beta";
    mac.desktop.addRunning(alpha, {window("A1", Rect(100, 100, 300, 200)), window("A2", Rect(140, 130, 300, 200))});
    mac.desktop.addRunning(beta, {window("B1", Rect(150, 150, 300, 200))});
    const uint64_t a1 = mac.desktop.windowTitled(10, "A1")->serial;
    mac.desktop.raise(a1);
    mac.desktop.startFrontmost(10);

    CaptureReuse reuse;
    std::optional<platform::CapturedImage> held;
    const auto capture = [&](int width = 240, int height = 160) {
        return reuse.capture(mac.desktop, *mac.desktop.window(a1), width, height);
    };
    const auto fresh = [&](int width = 240, int height = 160) {
        return capturedWindow(mac.desktop, *mac.desktop.window(a1), width, height);
    };
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"renamed", [&] { mac.desktop.setTitle(a1, "A1 renamed"); }},
        {"inactive", [&] { mac.desktop.activate(20); }},
        {"active again", [&] { mac.desktop.activate(10); }},
        {"behind another of its application", [&] { mac.desktop.raise(mac.desktop.windowTitled(10, "A2")->serial); }},
        {"moved by a fraction", [&] { mac.desktop.moveWindow(a1, {100.5, 100.25}); }},
        {"resized", [&] { mac.desktop.resizeWindow(a1, {301.5, 199.75}); }},
    };
    held = capture();
    ASSERT_EQ(*held, fresh());
    for (const auto& [what, change] : changes) {
        EXPECT_EQ(capture().pixels.buffer(), held->pixels.buffer()) << what << ": held and unchanged";
        change();
        const auto after = capture();
        EXPECT_EQ(after, fresh()) << what;
        EXPECT_NE(after.pixels.buffer(), held->pixels.buffer()) << what;
        held = after;
    }
    EXPECT_EQ(capture(217, 143), fresh(217, 143)) << "another size";

    const std::weak_ptr<const platform::Pixels> dropped = held->pixels.buffer();
    held.reset();
    EXPECT_TRUE(dropped.expired()) << "the store keeps no pixels of its own";
    EXPECT_EQ(capture(), fresh()) << "painted again";
}

using CaptureMemory = ScreenFixture;

// A window's capture or a backdrop lands in the memory a freed picture of its size left, or in
// memory fresh from the system: either way it shows only what it painted, never the bytes left
// there (another window's) nor the mark the checking build gives memory nobody wrote.
TEST_F(CaptureMemory, AFreshOrReusedCaptureShowsOnlyWhatItPainted) {
    qtTestApp();
    CaptureReuse reuse;
    SimMaterials materials(mac.desktop, mac.loop);
    const std::pair<const char*, std::function<platform::CapturedImage(int, int)>> captures[] = {
        {"window", [&](int w, int h) { return reuse.capture(mac.desktop, *mac.desktop.window(a1), w, h); }},
        {"backdrop", [&](int w, int h) { return *materials.backdrop(Rect(40, 60, w, h), platform::Material::hudWindow); }},
    };
    constexpr uint32_t left = 0xFF123456;  // what the freed picture held, opaque as a window
    int width = 400;
    for (const auto& [what, capture] : captures) {
        for (const bool reused : {false, true}) {
            SCOPED_TRACE(std::string(what) + (reused ? ", reused" : ", fresh"));
            const int height = 300;
            ++width;  // a size of its own: nothing freed of it is kept
            const uint32_t* freed = nullptr;
            if (reused) {
                const platform::Pixels earlier(static_cast<size_t>(width) * height, left);
                freed = earlier.data();
            }
            const auto image = capture(width, height);
            ASSERT_EQ(image.pixels.size(), static_cast<size_t>(width) * height);
            if (reused) {
                ASSERT_EQ(image.pixels.data(), freed) << "the freed picture's memory";
            }
            EXPECT_EQ(std::count(image.pixels.begin(), image.pixels.end(), left), 0);
            EXPECT_EQ(std::count(image.pixels.begin(), image.pixels.end(), platform::unwrittenPixel), 0);
        }
    }
}

}  // namespace
}  // namespace tamsel::sim
