#include <gtest/gtest.h>

#include "app/shell/ShellServices.h"
#include "app/shell/SwitcherItems.h"
#include "tests/app/shell/LiveShellFixture.h"

namespace tamsel::test {
namespace {

// Mail (501) is in front, Notes (502) runs too; the registry's windows are the test's.
struct Switcher : ::testing::Test {
    sim::SimMac mac{liveScenario()};
    DiagnosticsCenter diagnostics{mac.platform()};
    RecordingFactory factory{mac.platform(), diagnostics};
    ShellServices services{mac.platform(), diagnostics, factory};
    SwitcherItems switcher{mac.platform(), services.store(), services.windows(), services.apps()};
    FakeRegistry& registry = *factory.registry;

    Switcher() { services.apps().start(); }
    void change(const std::function<void(TaskbarSettings&)>& edit) {
        TaskbarSettings s = services.store().settings();
        edit(s);
        services.store().setSettings(s);
    }
    std::vector<std::string> ids() {
        std::vector<std::string> result;
        for (const SwitcherItem& item : switcher.switcherItems()) result.push_back(item.id);
        return result;
    }
};

// Windows on the stand-in registry, and one of this program.
TEST_F(Switcher, MostRecentlyUsedFirstThenFrontToBackWithoutTheProgramsOwnWindows) {
    change([](TaskbarSettings& s) { s.currentSpaceOnly = false; });
    auto& focused = registry.add(501);  // 501:1
    focused.record.isFocused = true;
    focused.zOrder = 3;
    auto& minimized = registry.add(501);  // 501:2
    minimized.record.minimized = true;
    minimized.zOrder = 0;
    auto& elsewhere = registry.add(502);  // 502:1
    elsewhere.onCurrentSpace = false;
    elsewhere.zOrder = 1;
    registry.add(502).record.isActionable = false;  // 502:2
    registry.add(mac.desktop.programPID()).zOrder = 2;

    EXPECT_EQ(ids(), (std::vector<std::string>{"501:1", "501:2", "502:1"}));
    switcher.mru().touch("502:1");
    switcher.mru().touch("501:2");
    EXPECT_EQ(ids(), (std::vector<std::string>{"501:1", "501:2", "502:1"})) << "the focused window is noted first";
    switcher.mru() = {};
    switcher.mru().touch("502:1");
    EXPECT_EQ(ids(), (std::vector<std::string>{"501:1", "502:1", "501:2"}));

    change([](TaskbarSettings& s) {
        s.currentSpaceOnly = true;
        s.privateBundleIDs = {"com.example.Mail"};
    });
    const auto items = switcher.switcherItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].id, "501:2");
    EXPECT_EQ(items[1].appName, "Mail");
    EXPECT_EQ(items[1].title, "Window 501:2");
    EXPECT_TRUE(items[1].minimized);
    EXPECT_TRUE(items[1].isPrivate);
    EXPECT_FALSE(items[0].minimized);
}

TEST_F(Switcher, AWindowListChangeNotesTheFocusedWindowAndForgetsTheGoneOnes) {
    registry.add(501).record.isFocused = true;
    registry.add(502);
    switcher.mru().touch("502:1");
    switcher.mru().touch("gone:1");
    switcher.windowListChanged();
    EXPECT_EQ(switcher.mru().ids, (std::vector<std::string>{"501:1", "502:1"}));
}

}  // namespace
}  // namespace tamsel::test
