/*
 * Drives the What's New controller on a simulated Mac and checks which release notes reach its
 * window and how the view's page link and close action behave. The fixture's factory gives the
 * controller a recording window that writes the view and an open flag into the fixture through
 * references. Tests read those members, the simulated defaults and the diagnostics log, so results
 * stay readable after the controller has dropped its window.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/onboarding/WhatsNewController.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "core/ReleaseInfo.h"
#include "platform/sim/SimMac.h"

using namespace tamsel;

namespace {

// Keeps what it was asked to show.
struct RecordingWhatsNewWindow : WhatsNewWindowSeam {
    std::optional<WhatsNewView>& shown;
    bool& open;
    RecordingWhatsNewWindow(std::optional<WhatsNewView>& s, bool& o) : shown(s), open(o) {}
    void show(const std::string&, WhatsNewView view) override {
        shown = std::move(view);
        open = true;
    }
    void close() override { open = false; }
};

struct WhatsNewFixture : ::testing::Test {
    WhatsNewController make(std::string localization = "en") {
        return WhatsNewController(mac.platform(), diagnostics, std::move(localization),
                                  [this] { return std::make_unique<RecordingWhatsNewWindow>(shown, open); });
    }
    std::optional<std::string> lastSeen() {
        return mac.defaults.standard().string(WhatsNewController::lastSeenVersionKey).value;
    }

    // Declared first because the diagnostics below are built from its platform, and members are
    // initialized in order of declaration.
    sim::SimMac mac;
    DiagnosticsCenter diagnostics{mac.platform()};
    std::optional<WhatsNewView> shown;
    bool open = false;
};

std::vector<std::string> versionsOf(const WhatsNewView& view) {
    std::vector<std::string> versions;
    for (const auto& note : view.notes) versions.push_back(note.version);
    return versions;
}

}  // namespace

TEST_F(WhatsNewFixture, ShowsTheVersionsSinceTheLastLaunchOnce) {
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        bool onboarded;
        std::string running;
        std::vector<std::string> shownVersions;
    };
    // With 0.1.7 stored and 0.1.8 running, only 0.1.8 is new. With nothing stored after
    // onboarding, both 0.1.8 and 0.1.7 are shown, newest first.
    const std::vector<Case> cases = {
        {"a fresh install", std::nullopt, false, "0.1.8", {}},
        {"an update from a version that stored nothing", std::nullopt, true, "0.1.8", {"0.1.8", "0.1.7"}},
        {"the same version again", "0.1.8", true, "0.1.8", {}},
        {"a version without notes", "0.1.8", true, "0.1.9", {}},
        {"an update after a fresh install", "0.1.7", true, "0.1.8", {"0.1.8"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& defaults = mac.defaults.standard();
        // The previous round stored its running version; left there, the second case would find
        // 0.1.8 instead of nothing.
        defaults.remove(WhatsNewController::lastSeenVersionKey);
        if (c.stored) defaults.set(WhatsNewController::lastSeenVersionKey, *c.stored);
        shown.reset();
        auto controller = make();
        controller.showIfNeeded(c.running, c.onboarded);
        // The version is stored even when nothing is shown, so a fresh install does not get these
        // notes at its next launch.
        EXPECT_EQ(lastSeen(), c.running);
        ASSERT_EQ(shown.has_value(), !c.shownVersions.empty());
        if (!shown) continue;
        EXPECT_EQ(versionsOf(*shown), c.shownVersions);
        EXPECT_EQ(shown->versionLine(), "Version " + c.running);
        EXPECT_EQ(diagnostics.log.entries.back().message, "what's new shown for " + c.running);
    }
}

TEST_F(WhatsNewFixture, HeadsEachVersionOnlyWhenThereAreSeveral) {
    auto controller = make();
    controller.showWindow({{"0.1.8", {"a", "b"}}, {"0.1.7", {"c"}}}, "0.1.8");
    ASSERT_TRUE(shown);
    const auto sections = shown->sections();
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].heading, "Version 0.1.8");
    EXPECT_EQ(sections[0].items, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(sections[1].heading, "Version 0.1.7");

    controller.showWindow({{"0.1.8", {"a"}}}, "0.1.8");
    // The heading is optional and stays empty for a single version.
    EXPECT_FALSE(shown->sections().front().heading);
}

TEST_F(WhatsNewFixture, TheNotesPageFollowsTheInterfaceLanguageAndOkClosesTheWindow) {
    mac.workspace.record();
    // Of these languages only "ko" has its own page; "de" falls back to the English one.
    for (const auto& [language, page] : std::vector<std::pair<std::string, std::string>>{
             {"ko", "/orrin.html"}, {"en", "/updates.html"}, {"de", "/updates.html"}}) {
        auto controller = make(language);
        controller.showWindow({{"0.1.8", {"a"}}}, "0.1.8");
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->updatesPageURL(), "https://" + std::string(releaseHost) + page);
        shown->openUpdatesPage(mac.workspace);
        EXPECT_EQ(mac.workspace.requests().back().urls, std::vector<std::string>{shown->updatesPageURL()});
        shown->close();
        EXPECT_FALSE(open);
        // The controller lets go of its window during the call, before the loop runs.
        EXPECT_EQ(controller.window(), nullptr);
        mac.loop.runUntilIdle();
    }
}

TEST_F(WhatsNewFixture, TheCloseActionOutlivingItsControllerDoesNothing) {
    std::function<void()> close;
    {
        auto controller = make();
        controller.showWindow({{"0.1.8", {"a"}}}, "0.1.8");
        // Copied out so that the callback survives the controller destroyed at the end of this
        // block.
        close = shown->close;
    }
    mac.loop.runUntilIdle();
    // There is no expectation here: a callback that reached into the destroyed controller would
    // show up as a crash.
    close();
}
