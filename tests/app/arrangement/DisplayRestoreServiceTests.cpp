#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/arrangement/DisplayRestoreService.h"
#include "app/shell/support/AppSupportDirectory.h"
#include "core/Json.h"
#include "tests/app/arrangement/ArrangementFixture.h"

namespace tamsel::test {
namespace {

// The coordinator's part: the display changes reach the service as they do in the program.
struct DisplayMemory : TrackedDesk {
    std::unique_ptr<DisplayRestoreService> service;
    bool active = true;

    DisplayMemory() {
        make();
        displays.onWillChange = [this] { service->displaysWillChange(); };
        displays.onChange = [this] { service->displaysChanged(); };
        startTracking();
        service->start();
    }
    void make() {
        service = std::make_unique<DisplayRestoreService>(mac.platform(), diagnostics, windows, apps, actions, displays);
        service->isActive = [this] { return active; };
    }
    // Records now, as a settled window list would.
    void recordNow() {
        service->scheduleRecord(0);
        deliver();
    }
    // The display set changes and the display coordinator applies it 0.3 s later.
    sim::SimDisplay b = mac.desktop.displays().at(1);
    void unplugB() {
        mac.desktop.unplugDisplay(b.id);
        advance(DisplayCoordinator::debounceDelay);
    }
    void plugB() {
        mac.desktop.plugDisplay(b);
        advance(DisplayCoordinator::debounceDelay);
    }
    int restores() { return static_cast<int>(diagnostics.eventCounts()["orrin_display_layout_restored"]); }
};

TEST_F(DisplayMemory, RecordsTheWindowsFrontFirstForTwoDisplaysAndNothingForOne) {
    mac.desktop.setMinimized(serial(501, "Sent"), true);
    settleRegistry();
    recordNow();
    ASSERT_EQ(service->memory().layouts.size(), 1u);
    const DisplayLayout& layout = service->memory().layouts[0];
    EXPECT_EQ(layout.displayIDs, (std::vector<std::string>{"A", "B"}));
    ASSERT_EQ(layout.windows.size(), 2u);  // the minimized one is left out
    EXPECT_EQ(layout.windows[0].windowID, id(501, "Inbox"));
    EXPECT_EQ(layout.windows[0].placement.titleHint, "Inbox");
    EXPECT_EQ(layout.windows[1].placement.display->id, "B");
    EXPECT_EQ(layout.windows[1].placement.frame, NormalizedRect(Rect(1600, 200, 600, 500), area("B").visibleFrame));
    const auto file = mac.files.read(appSupportDirectory(mac.files) + "/display-layouts.json");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->find("Inbox"), std::string::npos);  // titles are never written

    // The file is read back; one display records nothing.
    make();
    EXPECT_EQ(service->memory().layouts.size(), 1u);
    unplugB();
    service->start();
    advance(10);
    recordNow();
    EXPECT_EQ(service->memory().layouts.size(), 1u);
}

// Every recording that changes the memory writes it, as its JSON encodes, whatever changed
// since the last: windows text kept across a change of titles never outlives a change the file
// shows.
TEST_F(DisplayMemory, EveryWrittenFileIsTheEncodingOfTheMemory) {
    const std::string path = appSupportDirectory(mac.files) + "/display-layouts.json";
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"first recording", [] {}},
        {"a title", [&] { mac.desktop.setTitle(serial(501, "Inbox"), "Inbox (2)"); }},
        {"a move", [&] { place(501, "Sent", {210, 110, 700, 500}); }},
        {"a title and a move", [&] {
             mac.desktop.setTitle(serial(502, "Shopping"), "List");
             place(502, "List", {1610, 200, 600, 500});
         }},
        {"a window opened", [&] { open(502, "Ideas", {1700, 300, 500, 400}); }},
        {"the same title again", [&] { mac.desktop.setTitle(serial(502, "Ideas"), "Ideas"); }},
        {"a window minimized", [&] { mac.desktop.setMinimized(serial(501, "Sent"), true); }},
        {"two titles", [&] {
             mac.desktop.setTitle(serial(501, "Inbox (2)"), "Inbox");
             mac.desktop.setTitle(serial(502, "Ideas"), "Plans");
         }},
    };
    std::optional<std::string> last;
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        advance(1);
        change();
        settleRegistry();
        const Date before = service->memory().layouts.empty() ? Date{} : service->memory().layouts[0].savedAt;
        recordNow();
        const auto file = mac.files.read(path);
        ASSERT_TRUE(file);
        EXPECT_EQ(*file, CollectionJson::encode(service->memory().toJson()));
        // A recording that changed the memory wrote it; one that did not left the file alone.
        EXPECT_EQ(*file != last, service->memory().layouts[0].savedAt != before);
        last = file;
    }
}

TEST_F(DisplayMemory, ADisplayThatReturnsGetsItsWindowsBack) {
    recordNow();
    const Rect shopping = frameOf(502, "Shopping");
    unplugB();
    settleRegistry();
    EXPECT_NE(frameOf(502, "Shopping"), shopping);  // the system moved it to A
    EXPECT_EQ(restores(), 0);  // nothing was added

    place(501, "Inbox", {120, 90, 800, 600});
    plugB();  // the change is applied now
    advance(1.19);
    EXPECT_NE(frameOf(502, "Shopping"), shopping);
    advance(0.01);
    EXPECT_EQ(frameOf(502, "Shopping"), shopping);
    EXPECT_EQ(frameOf(501, "Inbox"), Rect(120, 90, 800, 600));  // remembered on A: stays
    EXPECT_EQ(restores(), 1);
}

TEST_F(DisplayMemory, AnotherChangeWithinTheWaitCancelsTheRestore) {
    recordNow();
    unplugB();
    plugB();
    sim::SimDisplay c;
    c.id = 3;
    c.uuid = "C";
    c.frame = Rect(-1280, 0, 1280, 800);
    mac.desktop.plugDisplay(c);
    advance(DisplayCoordinator::debounceDelay);
    settleRegistry();
    const Rect moved = frameOf(502, "Shopping");
    advance(2);
    EXPECT_EQ(frameOf(502, "Shopping"), moved);
    EXPECT_EQ(restores(), 0);
}

TEST_F(DisplayMemory, RecordingWaitsForTheEndOfThePauseAfterADisplayChange) {
    service->displaysWillChange();
    advance(1);
    service->scheduleRecord(2);
    advance(2);
    EXPECT_TRUE(service->memory().layouts.empty());
    EXPECT_TRUE(service->hasPendingRecord());
    advance(2.4);  // the pause ends 5 s after the change; the recording follows 0.5 s later
    EXPECT_TRUE(service->memory().layouts.empty());
    advance(0.1);
    EXPECT_EQ(service->memory().layouts.size(), 1u);

    // A newer request replaces the pending one; inactive, nothing is recorded.
    active = false;
    service->scheduleRecord(1);
    service->scheduleRecord(3);
    mac.desktop.closeWindow(serial(501, "Sent"));
    settleRegistry();
    advance(5);
    EXPECT_EQ(service->memory().layouts[0].windows.size(), 3u);
}

}  // namespace
}  // namespace tamsel::test
