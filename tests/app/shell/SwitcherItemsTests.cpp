/*
 * Checks which windows the switcher lists, in what order, and how its memory of recently used
 * windows is kept. The fixture joins a switcher to a registry that the tests fill by hand. A test
 * adds windows and touches ids in the memory, then asks for the items or reports a window-list
 * change and compares ids. The last test drives two switchers over equally edited registries, one
 * of which reports a revision number, and expects both to remember the same ids after each step.
 */
#include <gtest/gtest.h>

#include "app/shell/ShellServices.h"
#include "app/shell/SwitcherItems.h"
#include "tests/app/shell/LiveShellFixture.h"

namespace tamsel::test {
namespace {

// Mail (501) is in front, Notes (502) runs too; the registry's windows are the test's.
struct Switcher : ::testing::Test {
    // Members are built in the order written and later ones take references to earlier ones, so
    // this order must stay.
    sim::SimMac mac{liveScenario()};
    DiagnosticsCenter diagnostics{mac.platform()};
    RecordingFactory factory{mac.platform(), diagnostics};
    ShellServices services{mac.platform(), diagnostics, factory};
    SwitcherItems switcher{mac.platform(), services.store(), services.windows(), services.apps()};
    // Dereferences factory.registry while the fixture is being built, so the pointer has to be set
    // by then; a registry made later would not be seen here.
    FakeRegistry& registry = *factory.registry;

    Switcher() { services.apps().start(); }
    // Edits a copy and stores it whole, so settings that the edit leaves alone keep their values.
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
    // Without this the window 502:1, which is on another space, would be missing from the first
    // lists.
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
    // A window that is not actionable is left out, so 502:2 appears in none of the lists below.
    registry.add(502).record.isActionable = false;  // 502:2
    registry.add(mac.desktop.programPID()).zOrder = 2;

    // The focused window leads although its zOrder is 3; the others follow by zOrder, 0 before 1,
    // minimized or not.
    EXPECT_EQ(ids(), (std::vector<std::string>{"501:1", "501:2", "502:1"}));
    // After the two touches 501:2 is the most recent and 502:1 comes next, yet the focused 501:1
    // is put ahead of both when the list is made.
    switcher.mru().touch("502:1");
    switcher.mru().touch("501:2");
    EXPECT_EQ(ids(), (std::vector<std::string>{"501:1", "501:2", "502:1"})) << "the focused window is noted first";
    // With the memory emptied and only 502:1 touched, 501:2 is not remembered and falls behind it,
    // although its zOrder of 0 is lower.
    switcher.mru() = {};
    switcher.mru().touch("502:1");
    EXPECT_EQ(ids(), (std::vector<std::string>{"501:1", "502:1", "501:2"}));

    // Showing the current space only drops 502:1, which leaves two items. Privacy marks Mail's
    // items but keeps their names and titles.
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
    // The memory goes in as gone:1, 502:1; the focused 501:1 is put first and gone:1, which no
    // window has, is dropped.
    switcher.windowListChanged();
    EXPECT_EQ(switcher.mru().ids, (std::vector<std::string>{"501:1", "502:1"}));
}

// A registry that tells when window ids come or go lets a window-list change skip the look for
// gone ids while none can be gone: over a table of changes it remembers what one that always
// looks remembers.
TEST_F(Switcher, SkippingTheLookWhileNoIdCameOrWentForgetsWhatALookForgets) {
    struct Revised : FakeRegistry {
        using FakeRegistry::FakeRegistry;
        // A step that adds or removes a window id must raise this by hand, since the skipping
        // switcher relies on it to know when to look.
        uint64_t revision = 0;
        std::optional<uint64_t> windowIDsRevision() const override { return revision; }
    };
    Calls calls;
    Revised told(calls);
    FakeRegistry looking(calls);
    SwitcherItems skipping{mac.platform(), services.store(), told, services.apps()};
    SwitcherItems fresh{mac.platform(), services.store(), looking, services.apps()};
    // Makes the same edit in both registries, so a difference in what is remembered can only come
    // from the skipping.
    const auto both = [&](const std::function<void(FakeRegistry&)>& edit) {
        edit(told);
        edit(looking);
    };
    both([](FakeRegistry& r) {
        r.add(501).record.isFocused = true;
        r.add(501);
        r.add(502);
        r.add(502);
    });
    for (SwitcherItems* s : {&skipping, &fresh}) {
        s->mru().touch("502:2");
        s->mru().touch("502:1");
    }
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"nothing", [] {}},
        {"new order and focus", [&] {
             both([](FakeRegistry& r) {
                 auto& windows = r.byPID[501];
                 std::swap(windows[0], windows[1]);
                 windows[0].record.isFocused = true;
                 windows[1].record.isFocused = false;
             });
         }},
        {"title", [&] { both([](FakeRegistry& r) { r.byPID[502][0].record.title = "Renamed"; }); }},
        {"a remembered id touched", [&] {
             skipping.mru().touch("502:2");
             fresh.mru().touch("502:2");
         }},
        {"the oldest forgotten", [&] {
             skipping.mru().dropLast(1);
             fresh.mru().dropLast(1);
         }},
        {"a gone id touched behind a remembered one", [&] {
             // The unknown id ends up behind 502:2 and the revision does not move, so neither the
             // newest id nor the revision gives it away; it must be dropped all the same.
             for (SwitcherItems* s : {&skipping, &fresh}) {
                 s->mru().touch("gone:2");
                 s->mru().touch("502:2");
             }
         }},
        {"a gone id touched", [&] {
             skipping.mru().touch("gone:1");
             fresh.mru().touch("gone:1");
         }},
        {"close", [&] {
             both([](FakeRegistry& r) { r.byPID[502].erase(r.byPID[502].begin()); });
             ++told.revision;
         }},
        {"open", [&] {
             both([](FakeRegistry& r) { r.add(502).record.id = "502:9"; });
             ++told.revision;
         }},
        {"quit", [&] {
             both([](FakeRegistry& r) { r.byPID.erase(501); });
             ++told.revision;
         }},
    };
    // The steps run in this order on the same two switchers, each starting from the memory the one
    // before it left.
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        step();
        skipping.windowListChanged();
        fresh.windowListChanged();
        EXPECT_EQ(skipping.mru().ids, fresh.mru().ids);
    }
}

}  // namespace
}  // namespace tamsel::test
