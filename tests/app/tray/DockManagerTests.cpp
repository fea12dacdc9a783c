/*
 * Checks DockManager, whose static functions turn a choice for the Dock into preference values and
 * a relaunch, against simulated preferences and processes. Two preference domains are involved:
 * the Dock's own holds the live state, and the program's standard one holds the wished choice and
 * the state saved before the first change. Tests put a live state in place, call a function with
 * the shared context, then compare the live state, the saved state, the relaunches and the log.
 * The order matters, because the first change saves whatever is live at that moment and later
 * choices start from it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/support/DiagnosticsCenter.h"
#include "app/tray/DockControl.h"
#include "app/tray/DockManager.h"
#include "platform/sim/SimMac.h"

namespace tamsel {
namespace {

using DockManager::State;

// Holds what a DockManager context needs. The context refers to the members before it, so it must
// be declared after them, and its callback reads the edge at call time, which lets a test assign a
// new edge without building another context.
struct DockManagerFixture : ::testing::Test {
    sim::SimMac mac;
    DiagnosticsCenter diagnostics{mac.platform()};
    TaskbarEdge edge = TaskbarEdge::bottom;
    DockManager::Context context{mac.platform(), diagnostics, [this] { return edge; }};

    DockManagerFixture() { mac.record(); }
    sim::SimDefaults::Domain& dock() { return mac.defaults.simDomain(platform::DefaultsDomain::dock); }
    platform::UserDefaults& own() { return mac.defaults.standard(); }
    // Puts the live Dock preferences in place as the user left them.
    void live(const State& state) {
        dock().store("autohide", state.autoHide);
        dock().store("orientation", state.orientation);
        // An absent optional removes the key instead of skipping it; otherwise a value from an
        // earlier call would leak into the next state of the same test.
        if (state.autoHideDelay) dock().store("autohide-delay", *state.autoHideDelay);
        else dock().unstore("autohide-delay");
        if (state.minimizeEffect) dock().store("mineffect", *state.minimizeEffect);
        else dock().unstore("mineffect");
    }
    // Counts the launches of killall whose only argument is "Dock". Each comparison adds 0 or 1,
    // so other launches leave the count alone.
    size_t relaunches() const {
        size_t n = 0;
        for (const auto& launch : mac.processes.launches)
            n += launch.executable == "/usr/bin/killall" && launch.arguments == std::vector<std::string>{"Dock"};
        return n;
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> result;
        for (const auto& entry : diagnostics.log.entries) result.push_back(entry.message);
        return result;
    }
    // Empty when nothing is saved or when the stored value cannot be read.
    std::optional<State> saved() { return DockManager::dockSavedState(context); }
};

TEST_F(DockManagerFixture, TheLiveDockIsClassifiedByHidingDelayAndEdge) {
    struct Case {
        const char* name;
        State state;
        std::optional<DockChoice> choice;
    };
    // The delay decides between hidden and merely hiding itself, with 100 as the first value that
    // counts as hidden. Hiding must be on at all, so a delay of 1000 with autohide off is no
    // choice. Only the left edge has a choice of its own; the right one falls under autoHide.
    const Case cases[] = {
        {"delay 100 hides it for good", {true, "bottom", 100.0, {}}, DockChoice::hidden},
        {"delay 99.9 only hides it", {true, "bottom", 99.9, {}}, DockChoice::autoHide},
        {"delay 99.9 on the left", {true, "left", 99.9, {}}, DockChoice::autoHideLeft},
        {"on the right", {true, "right", {}, {}}, DockChoice::autoHide},
        {"shown, even with a long delay", {false, "bottom", 1000.0, {}}, std::nullopt},
    };
    for (const Case& c : cases) {
        live(c.state);
        EXPECT_EQ(DockManager::dockCurrentChoice(context), c.choice) << c.name;
    }
    // Preferences of another type read as their defaults.
    dock().store("autohide", std::string("yes"));
    dock().store("orientation", int64_t{3});
    dock().store("autohide-delay", std::string("long"));
    // The string "yes" is not taken as true and the number 3 is not turned into text: a wrong type
    // gives false, "bottom" and no delay.
    EXPECT_EQ(DockManager::dockRead(context), (State{false, "bottom", std::nullopt, std::nullopt}));
}

TEST_F(DockManagerFixture, ChoosingHiddenWithATopTaskbarPutsTheDockAtTheBottomAndRelaunchesIt) {
    edge = TaskbarEdge::top;
    // Differs from the expected result in all four values, so each of them has to be written by
    // the choice.
    live({false, "left", std::nullopt, std::string("genie")});
    const auto pid = mac.desktop.dockPID();
    DockManager::dockSetChoice(context, DockChoice::hidden);
    // The Dock has no place at the top, so a top taskbar sends it to the bottom. Hidden is
    // autohide with a delay of 1000, well above the limit of 100, and the effect changes from
    // "genie" to "scale" along with it.
    EXPECT_EQ(DockManager::dockRead(context), (State{true, "bottom", 1000.0, std::string("scale")}));
    EXPECT_EQ(own().string(DockManager::desiredKey).value, "hidden");
    EXPECT_EQ(saved(), (State{false, "left", std::nullopt, std::string("genie")}));
    // One relaunch covers all the changed values together.
    EXPECT_EQ(relaunches(), 1u);
    EXPECT_EQ(messages().back(), "dock set to hidden");

    mac.loop.advance(sim::SimMac::dockRelaunchDelay);
    // Needed before the comparison of process identifiers: an absent one would also differ from
    // the old one and let that check pass with no Dock running.
    ASSERT_TRUE(mac.desktop.dockPID());
    EXPECT_NE(mac.desktop.dockPID(), pid);
    EXPECT_TRUE(mac.desktop.dock().autohide);
    EXPECT_EQ(mac.desktop.dock().orientation, sim::DockOrientation::bottom);
    EXPECT_EQ(mac.desktop.dockAutohideDelay(), 1000.0);
}

TEST_F(DockManagerFixture, ALaterChoiceStartsFromTheStateSavedBeforeTheFirst) {
    live({false, "right", std::nullopt, std::nullopt});
    DockManager::dockSetChoice(context, DockChoice::hidden);
    // The second choice must not take the hidden Dock for the user's own state, or the delay of
    // 1000 and the bottom edge would survive it.
    DockManager::dockSetChoice(context, DockChoice::autoHide);
    // Orientation and the absent delay come from the saved state, not from the hidden Dock.
    EXPECT_EQ(DockManager::dockRead(context), (State{true, "right", std::nullopt, std::string("scale")}));
    EXPECT_FALSE(dock().object("autohide-delay"));
    EXPECT_EQ(saved(), (State{false, "right", std::nullopt, std::nullopt}));

    // Applying what is already live writes nothing and relaunches nothing.
    const size_t writes = dock().writeCount();
    // Both counts are taken after the two choices above, so only what the next two calls do can
    // move them.
    const size_t before = relaunches();
    DockManager::dockApply(context, DockManager::dockRead(context));
    DockManager::dockSetChoice(context, DockChoice::autoHide);
    EXPECT_EQ(dock().writeCount(), writes);
    EXPECT_EQ(relaunches(), before);
}

TEST_F(DockManagerFixture, AnUnreadableSavedStateIsKeptAsideAndReplacedByTheLiveOne) {
    // Text that is no encoded state, standing under the key of the saved state.
    own().set(DockManager::originalKey, std::string("not data"));
    live({false, "bottom", 0.5, std::nullopt});
    // A restore with nothing readable saved writes nothing, logs nothing, but forgets the wish.
    own().set(DockManager::desiredKey, std::string("hidden"));
    // With false the wished choice is dropped as well, even though there is no state to write
    // back.
    DockManager::dockRestore(context, false);
    EXPECT_FALSE(own().object(DockManager::desiredKey));
    EXPECT_EQ(relaunches(), 0u);
    EXPECT_TRUE(messages().empty());

    DockManager::dockSetChoice(context, DockChoice::autoHideLeft);
    // The live state, delay 0.5 included, is saved before the choice changes it. The unreadable
    // value moves to a key of its own, so it is not lost when the new one takes its place.
    EXPECT_EQ(saved(), (State{false, "bottom", 0.5, std::nullopt}));
    EXPECT_EQ(own().string(std::string(DockManager::originalKey) + ".unreadable").value, "not data");
}

TEST_F(DockManagerFixture, RestoringWritesTheSavedStateBackAndForgetsIt) {
    // Covers both values of the flag that tells whether the wished choice outlives the restore.
    for (const bool keep : {true, false}) {
        live({false, "bottom", std::nullopt, std::nullopt});
        // Clears the saved state so that the choice below saves the one just put in place.
        own().remove(DockManager::originalKey);
        DockManager::dockSetChoice(context, DockChoice::autoHideLeft);
        DockManager::dockRestore(context, keep);
        // The absent effect of the saved state removes "mineffect".
        EXPECT_EQ(DockManager::dockRead(context), (State{false, "bottom", std::nullopt, std::nullopt})) << keep;
        // Once written back, the saved state is gone, and the next choice saves afresh from what
        // is live then.
        EXPECT_FALSE(own().object(DockManager::originalKey));
        EXPECT_EQ(own().object(DockManager::desiredKey).has_value(), keep);
        EXPECT_EQ(messages().back(), "dock restored");
    }
}

TEST_F(DockManagerFixture, TheLaunchAppliesTheRememberedChoiceOnlyWhenTheDockLostIt) {
    own().set(DockManager::desiredKey, std::string("autoHideLeft"));
    // This state already classifies as autoHideLeft, so the launch has nothing to apply and must
    // not relaunch the Dock.
    live({true, "left", std::nullopt, std::nullopt});
    DockManager::dockReapplyAtLaunch(context);
    EXPECT_EQ(relaunches(), 0u);

    live({false, "bottom", std::nullopt, std::nullopt});
    DockManager::dockReapplyAtLaunch(context);
    EXPECT_EQ(DockManager::dockCurrentChoice(context), DockChoice::autoHideLeft);
    EXPECT_EQ(messages().back(), "dock applied again at launch: autoHideLeft");

    // A remembered name that matches no choice is ignored, and the Dock stays shown.
    own().set(DockManager::desiredKey, std::string("sideways"));
    live({false, "bottom", std::nullopt, std::nullopt});
    DockManager::dockReapplyAtLaunch(context);
    EXPECT_EQ(DockManager::dockCurrentChoice(context), std::nullopt);
}

TEST_F(DockManagerFixture, OnlyAFullyHiddenDockFollowsTheTaskbarsEdge) {
    // A delay of 2 is below 100, so this Dock only hides itself and keeps the edge it has.
    live({true, "bottom", 2.0, std::nullopt});
    DockManager::dockFollowTaskbarEdge(context, TaskbarEdge::left);
    EXPECT_EQ(DockManager::dockRead(context).orientation, "bottom");
    live({true, "bottom", 1000.0, std::nullopt});
    DockManager::dockFollowTaskbarEdge(context, TaskbarEdge::right);
    EXPECT_EQ(DockManager::dockRead(context), (State{true, "right", 1000.0, std::nullopt}));
    DockManager::dockFollowTaskbarEdge(context, TaskbarEdge::top);
    EXPECT_EQ(DockManager::dockRead(context).orientation, "bottom");
    // One relaunch for the move to the right and one for the move back to the bottom. The first
    // call adds none, and live adds none because it writes the preferences directly.
    EXPECT_EQ(relaunches(), 2u);
}

TEST_F(DockManagerFixture, TheMinimizeEffectChangesAloneAndSavesTheStateOnce) {
    live({true, "left", std::nullopt, std::string("scale")});
    DockManager::dockSetMinimizeEffect(context, MinimizeEffect::genie);
    EXPECT_EQ(DockManager::dockRead(context), (State{true, "left", std::nullopt, std::string("genie")}));
    // The saved state holds "scale", the effect from before the change, so a later restore can
    // bring it back.
    EXPECT_EQ(saved(), (State{true, "left", std::nullopt, std::string("scale")}));
    // An effect is no choice for the Dock: there is nothing to apply again at launch, and nothing
    // is logged.
    EXPECT_FALSE(own().object(DockManager::desiredKey));
    EXPECT_TRUE(messages().empty());
}

TEST_F(DockManagerFixture, TheStoredStateIsCompactJsonWithItsOptionalKeysLeftOut) {
    EXPECT_EQ((State{true, "left", std::nullopt, std::nullopt}).encoded(), R"({"autoHide":true,"orientation":"left"})");
    // The whole number 2 is accepted as a delay and becomes 2.0.
    EXPECT_EQ(State::decode(R"({"autoHide":false,"orientation":"bottom","autoHideDelay":2,"minimizeEffect":"genie"})"),
              (State{false, "bottom", 2.0, std::string("genie")}));
    // Each text breaks one rule: a required key is missing, a number stands for a boolean, an
    // optional key has the wrong type, the top level is no object, or the text is cut short. A
    // present but wrong optional key rejects the whole state instead of reading as absent.
    for (const char* bad : {R"({"orientation":"bottom"})", R"({"autoHide":1,"orientation":"bottom"})",
                            R"({"autoHide":true,"orientation":"left","autoHideDelay":"x"})", "[]", "{"})
        EXPECT_FALSE(State::decode(bad)) << bad;
}

TEST_F(DockManagerFixture, PinnedApplicationsAreReadFromTheDocksTiles) {
    // Registers the application with the desktop and also puts its bundle on the simulated disk,
    // since a tile may be resolved by identifier or by its path and the bundle's identifier.
    auto install = [&](const std::string& id, const std::string& path) {
        sim::InstalledApp app;
        app.bundleID = id;
        app.name = id;
        app.path = path;
        mac.desktop.install(app);
        mac.files.addBundle({path, {{"CFBundleIdentifier", id}}});
    };
    install("com.apple.Safari", "/Applications/Safari.app");
    install("com.example.Notes", "/Applications/Notes.app");
    // Has ".app" twice in its name, to show that only the trailing one is cut: the result is
    // "My.app Tool".
    install("com.example.Tool", "/Applications/My.app Tool.app");
    auto tile = [](platform::PropertyValue::Dictionary data) {
        return platform::PropertyValue(platform::PropertyValue::Dictionary{{"tile-data", std::move(data)}});
    };
    // Builds the nested dictionary in which a tile keeps its location.
    auto fileData = [](const std::string& url) {
        return platform::PropertyValue::Dictionary{{"_CFURLString", url}};
    };
    dock().store("persistent-apps",
                 platform::PropertyValue::Array{
                     // By identifier; the tile's URL is stale.
                     tile({{"bundle-identifier", std::string("com.apple.Safari")},
                           {"file-data", fileData("file:///Old/Safari.app/")}}),
                     tile({}),  // no location
                     // By URL: the bundle's own identifier counts, not the tile's.
                     tile({{"bundle-identifier", std::string("com.example.gone")},
                           {"file-data", fileData("file:///Applications/Notes.app/")}}),
                     tile({{"file-data", fileData("/Applications/My.app Tool.app")}}),  // a plain path
                     tile({{"file-data", fileData("file:///Applications/Safari.app/")}}),  // Safari again
                     tile({{"file-data", fileData("file:///Applications/Deleted.app/")}}),  // not on disk
                     platform::PropertyValue::Dictionary{{"tile-type", std::string("spacer-tile")}},
                 });
    // Seven entries give three applications, in the order of their first appearance. The tile
    // without a location, the second Safari, the deleted bundle and the spacer drop out.
    EXPECT_EQ(DockManager::dockPinnedApps(context),
              (std::vector<PinnedApp>{{"com.apple.Safari", "/Applications/Safari.app", "Safari"},
                                      {"com.example.Notes", "/Applications/Notes.app", "Notes"},
                                      {"com.example.Tool", "/Applications/My.app Tool.app", "My.app Tool"}}));

    // Anything but a list of dictionaries gives nothing.
    dock().store("persistent-apps", platform::PropertyValue::Array{std::string("Safari")});
    // The list holds a plain string instead of a dictionary, so the result is empty.
    EXPECT_TRUE(DockManager::dockPinnedApps(context).empty());
}

TEST_F(DockManagerFixture, TheControlTellsWhetherTheDockDiffersFromTheSavedState) {
    // Works on the same preferences as the fixture's context, so what the static functions write
    // is visible through it.
    DockControl control(mac.platform(), diagnostics, [this] { return edge; });
    live({false, "bottom", std::nullopt, std::nullopt});
    // Nothing is saved yet, and without a saved state there is no difference to report.
    EXPECT_FALSE(control.dockDiffersFromOriginal());
    DockManager::dockSetChoice(context, DockChoice::autoHide);
    EXPECT_TRUE(control.dockDiffersFromOriginal());
    control.dockRestore(true);
    // The restore has written the old values back and removed the saved state, so the answer is
    // the same as at the start.
    EXPECT_FALSE(control.dockDiffersFromOriginal());
}

}  // namespace
}  // namespace tamsel
