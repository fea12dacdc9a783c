#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "platform/sim/SimMac.h"
#include "platform/sim/view/CaptureReuse.h"
#include "tests/platform/host/QtTestApp.h"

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

}  // namespace
}  // namespace tamsel::sim
