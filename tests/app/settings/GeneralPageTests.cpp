/*
 * Works the controls of the General settings page on a simulated Mac and compares the page's
 * fields with the login item, the Dock and global defaults, the app's own defaults and the
 * requests made to the system. SetUp stores a known Dock state first, a test adds its own starting
 * values, and open() then builds the page. Each content() is a snapshot, so tests take a new one
 * to see the result of a handler. Some tests change the simulated system directly, behind the
 * page, to show that the page reads live values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/settings/GeneralPage.h"
#include "app/tracking/ScreenCaptureAccess.h"
#include "app/tray/DockManager.h"
#include "platform/UserDefaults.h"
#include "tests/support/SettingsContentLookup.h"
#include "tests/support/SettingsServicesFixture.h"

namespace tamsel {
namespace {

// The General page over the built Dock control, permission and screen-capture access of a
// simulated Mac whose Dock stands at the bottom, not hiding, with the genie effect.
class GeneralPageTest : public test::SettingsServicesTest {
public:
    // The permission, the Dock control and the capture access are declared before the page, which
    // is given references to them, so they outlive it.
    std::unique_ptr<AccessibilityPermissionSeam> permission = factory.makePermission();
    ScreenCaptureAccess capture{mac.platform(), diagnostics};
    std::unique_ptr<DockControlSeam> dock = factory.makeDockControl(store);
    // The app offers English and Korean, runs in English, and the system's own pick is English
    // too. The restart tests below depend on these last two being the same.
    LanguageEnvironment language{{"en", "ko"}, {"en"}, {"en-US"}};
    std::unique_ptr<GeneralPage> page;

    // Both values are stored outright rather than left absent, so a restore has a definite genie
    // effect and a definite false to go back to.
    void SetUp() override {
        dockDomain().store("mineffect", std::string("genie"));
        dockDomain().store("autohide", false);
    }
    sim::SimDefaults::Domain& dockDomain() { return mac.defaults.simDomain(platform::DefaultsDomain::dock); }
    sim::SimDefaults::Domain& globalDomain() { return mac.defaults.simDomain(platform::DefaultsDomain::global); }
    platform::UserDefaults& own() { return mac.defaults.standard(); }

    GeneralPage& open() {
        page = std::make_unique<GeneralPage>(GeneralPage::Services{mac.platform(), diagnostics, *permission, capture,
                                                                   *dock, store, language});
        return *page;
    }
    SettingsPageContent content() { return page->content(); }
    // The result may refer into the content passed in. A temporary content therefore serves for
    // one statement, and tests that look longer keep the content in a local first.
    const SettingsControl& control(const SettingsPageContent& shown, std::string_view label) {
        return test::controlOn(shown, label);
    }
};

TEST_F(GeneralPageTest, TheSixCardsStandInOrderWithTheirFooters) {
    open();
    const auto shown = content();
    const auto titles = test::cardTitles(shown);
    EXPECT_EQ(titles, (std::vector<std::string>{"Startup", "Language", "Permissions", "Dock", "Mac menu bar",
                                                "When quitting Tamsel"}));
    EXPECT_FALSE(shown.card("Startup")->footer);
    EXPECT_FALSE(shown.card("When quitting Tamsel")->footer);
    EXPECT_EQ(*shown.card("Dock")->footer,
              "Tamsel changes the Dock only when you press Apply, and remembers the original setting.");
    const auto& picker = control(shown, "Language");
    // Option 0 leaves the language to the system, and the other two are named in their own
    // language, whatever language the page itself is in.
    ASSERT_EQ(picker.options.size(), 3u);
    EXPECT_EQ(picker.options[1].title, "English");
    EXPECT_EQ(picker.options[2].title, "한국어");
    EXPECT_EQ(picker.width, 320);
}

TEST_F(GeneralPageTest, ARefusedLoginItemShowsTheErrorInRedAndTheRealStatus) {
    open();
    // The failure is used up by one request, which is why the second toggle further down succeeds
    // without any reset.
    mac.loginItems.failNextWith("The operation couldn’t be completed.");
    control(content(), "Open Tamsel at login").onToggle(true);
    EXPECT_FALSE(page->loginEnabled);
    const auto shown = content();
    EXPECT_FALSE(control(shown, "Open Tamsel at login").on);
    const auto& error = control(shown, "The operation couldn’t be completed.");
    EXPECT_EQ(error.color, SettingsColor::red);
    EXPECT_EQ(error.fontSize, 11);

    // The next change clears the error and takes effect.
    control(shown, "Open Tamsel at login").onToggle(true);
    EXPECT_TRUE(page->loginEnabled);
    EXPECT_FALSE(page->loginError);
    EXPECT_EQ(mac.loginItems.current, platform::LoginItemStatus::enabled);
}

TEST_F(GeneralPageTest, APendingApprovalLeavesTheToggleOffAndOffersSystemSettings) {
    open();
    EXPECT_FALSE(content().control("Approve in System Settings…"));
    // The request is accepted but waits for the user, so the page must treat it as not enabled and
    // offer the way to System Settings instead of an error.
    mac.loginItems.requiresApproval = true;
    control(content(), "Open Tamsel at login").onToggle(true);
    const auto shown = content();
    EXPECT_FALSE(control(shown, "Open Tamsel at login").on);
    control(shown, "Approve in System Settings…").onPress();
    EXPECT_EQ(mac.loginItems.settingsOpened, 1);
}

TEST_F(GeneralPageTest, TheLanguageChoiceWritesTheDefaultAndAsksForARestartOnlyWhenItDiffers) {
    open();
    // The indexes follow the picker: 0 for the system's choice, 1 for English, 2 for Korean. The
    // control is looked up anew for each choice.
    auto choose = [&](size_t index) { control(content(), "Language").onChoose(index); };
    choose(2);
    EXPECT_EQ(own().array("AppleLanguages").value,
              (std::optional<platform::PropertyValue::Array>{{platform::PropertyValue(std::string("ko"))}}));
    EXPECT_EQ(page->language, AppLanguage::korean);
    // The app runs in English and Korean was chosen, so the two differ and the restart is offered.
    ASSERT_TRUE(content().control("Restart Now"));
    EXPECT_EQ(control(content(), "Restart Tamsel to use the new language.").color, SettingsColor::orange);

    choose(1);  // the language it runs in
    EXPECT_FALSE(content().control("Restart Now"));
    choose(0);  // the system's pick is English as well
    // The system's choice is kept as the absence of the app's own value, so picking it removes the
    // key instead of writing a language.
    EXPECT_FALSE(own().object("AppleLanguages"));
    EXPECT_FALSE(content().control("Restart Now"));

    choose(2);
    control(content(), "Restart Now").onPress();
    ASSERT_FALSE(mac.processes.launches.empty());
    EXPECT_EQ(mac.processes.launches.back().executable, "/bin/sh");
}

TEST_F(GeneralPageTest, ApplyWaitsForAChoiceThatDiffersFromTheLiveDock) {
    open();
    // Returns the control by value, so it stays usable after the content it was found in is gone,
    // and each call sees the page as it is now.
    auto apply = [&] { return control(content(), "Apply"); };
    const auto fresh = content();
    // The starting Dock, at the bottom and not hiding, matches none of the offered choices, so
    // nothing is selected and Apply has nothing to do.
    EXPECT_FALSE(fresh.card("Dock")->content[0].selected);
    EXPECT_FALSE(apply().enabled);
    EXPECT_FALSE(fresh.control("Restore Original Dock"));
    EXPECT_EQ(control(fresh, "Minimize effect").selected, 1u);

    fresh.card("Dock")->content[0].onChoose(0);
    // Picking alone changes nothing in the Dock; it makes Apply available, and the press below
    // does the writing.
    EXPECT_TRUE(apply().enabled);
    apply().onPress();
    EXPECT_EQ(dock->dockCurrentChoice(), DockChoice::autoHide);
    const auto applied = content();
    EXPECT_FALSE(control(applied, "Apply").enabled);  // the live Dock matches now
    EXPECT_TRUE(applied.control("Restore Original Dock"));
    // Applying the auto-hide choice also moves the minimize effect from genie to scale, so the
    // restore has two settings to bring back.
    EXPECT_EQ(applied.control("Minimize effect")->options[*applied.control("Minimize effect")->selected].title,
              "Scale (shrinks in place)");

    // Picking what the live Dock already is keeps Apply off.
    applied.card("Dock")->content[0].onChoose(0);
    EXPECT_FALSE(apply().enabled);

    control(applied, "Restore Original Dock").onPress();
    const auto restored = content();
    // A restore uses up the saved original: the button goes, the effect is genie at index 1 again,
    // and autohide is back to the stored false.
    EXPECT_FALSE(restored.control("Restore Original Dock"));
    EXPECT_FALSE(restored.card("Dock")->content[0].selected);
    EXPECT_EQ(control(restored, "Minimize effect").selected, 1u);
    EXPECT_EQ(dockDomain().boolValue("autohide").value, false);
}

TEST_F(GeneralPageTest, TheMinimizeEffectSavesTheDockFirstAndSnapsBackWhenTheWriteIsIgnored) {
    open();
    // Unlike the Dock choice, the effect takes hold at once without Apply. The original is saved
    // as part of it, which is why Restore appears.
    control(content(), "Minimize effect").onChoose(0);
    EXPECT_EQ(page->minimizeEffect, MinimizeEffect::scale);
    EXPECT_TRUE(content().control("Restore Original Dock"));
    control(content(), "Restore Original Dock").onPress();
    EXPECT_EQ(page->minimizeEffect, MinimizeEffect::genie);

    // From here the simulated Dock domain drops what is written to it. The page has to show the
    // value it reads back, genie, and not the one just asked for.
    dockDomain().setIgnoresWrites(true);
    control(content(), "Minimize effect").onChoose(0);
    EXPECT_EQ(page->minimizeEffect, MinimizeEffect::genie);
    EXPECT_EQ(control(content(), "Minimize effect").selected, 1u);
}

TEST_F(GeneralPageTest, TheMenuBarToggleAndItsRestoreFollowTheLiveValue) {
    open();
    EXPECT_FALSE(content().control("Restore Original Mac Menu Bar"));
    control(content(), "Hide the Mac menu bar automatically").onToggle(true);
    EXPECT_TRUE(page->menuBarHidden);
    EXPECT_EQ(globalDomain().boolValue("_HIHideMenuBar").value, true);
    ASSERT_TRUE(content().control("Restore Original Mac Menu Bar"));

    // Saved but equal to the live value again: no restore offered.
    globalDomain().store("_HIHideMenuBar", false);
    EXPECT_FALSE(content().control("Restore Original Mac Menu Bar"));
    // Puts the hidden state back, so that live and saved values differ again and the button is
    // there for the next step.
    globalDomain().store("_HIHideMenuBar", true);

    control(content(), "Restore Original Mac Menu Bar").onPress();
    EXPECT_FALSE(page->menuBarHidden);
    EXPECT_FALSE(page->menuBarOriginal);
    EXPECT_FALSE(content().control("Restore Original Mac Menu Bar"));
    // The restore also has to clear the app's own record of the wanted state, not just the global
    // value.
    EXPECT_FALSE(own().object("menubar.desired.v1"));
}

TEST_F(GeneralPageTest, TheQuitPickerReadsAndWritesTheStoredAnswer) {
    open();
    struct Case {
        const char* name;
        std::optional<platform::PropertyValue> stored;
        size_t shown;
    };
    // Index 0 stands for no stored answer, 1 for true and 2 for false. A value of another type,
    // such as the text "yes", counts as no answer and is not converted to true.
    const Case cases[] = {{"absent", std::nullopt, 0},
                          {"true", platform::PropertyValue(true), 1},
                          {"false", platform::PropertyValue(false), 2},
                          {"not a flag", platform::PropertyValue(std::string("yes")), 0}};
    // The page is opened once before the loop, so each case also shows that the picker reads the
    // stored value when its content is made.
    for (const auto& c : cases) {
        if (c.stored) own().set("dock.restoreOnQuit", *c.stored);
        else own().remove("dock.restoreOnQuit");
        EXPECT_EQ(control(content(), "When quitting Tamsel").selected, c.shown) << c.name;
    }
    auto choose = [&](size_t index) { control(content(), "When quitting Tamsel").onChoose(index); };
    choose(1);
    EXPECT_EQ(own().boolValue("dock.restoreOnQuit").value, true);
    choose(2);
    EXPECT_EQ(own().boolValue("dock.restoreOnQuit").value, false);
    choose(0);
    // Going back to index 0 removes the key, which gives the same state as the "absent" case
    // above.
    EXPECT_FALSE(own().object("dock.restoreOnQuit"));
    EXPECT_TRUE(control(content(), "When quitting Tamsel").labelHidden);
}

TEST_F(GeneralPageTest, AllowAsksForAccessibilityAndFollowsTheTrustLive) {
    mac.accessibility.setTrusted(false);
    // The permission holds the last answer it read, so it is refreshed before the page opens;
    // otherwise the page could start from an older state.
    permission->refresh();
    open();
    // Recording starts before the press, and the count below expects exactly one request from it.
    mac.workspace.record();
    auto accessibilityRow = [&] { return content().card("Permissions")->content[0]; };
    EXPECT_FALSE(accessibilityRow().on);
    EXPECT_EQ(accessibilityRow().symbol, "exclamationmark.triangle.fill");
    int redraws = 0;
    auto observer = page->changed.connect([&] { ++redraws; });
    // One press does two things: it raises the system prompt and opens the Accessibility pane of
    // the privacy settings.
    accessibilityRow().children[0].onPress();
    EXPECT_EQ(mac.accessibility.prompts(), 1);
    ASSERT_EQ(mac.workspace.requests().size(), 1u);
    EXPECT_NE(mac.workspace.requests()[0].urls[0].find("Privacy_Accessibility"), std::string::npos);

    // Granted later: the poll's refresh publishes it and the page redraws.
    mac.accessibility.setTrusted(true);
    // Drops redraws that the press may have caused, so the count that follows comes from the
    // refresh alone.
    redraws = 0;
    permission->refresh();
    EXPECT_GT(redraws, 0);
    EXPECT_TRUE(accessibilityRow().on);
    EXPECT_EQ(accessibilityRow().children[0].label, "Allowed");
}

TEST_F(GeneralPageTest, ScreenRecordingShowsThePreflightAnswer) {
    mac.screenCapture.setAllowed(true);
    open();
    // Row 0 is accessibility and row 1 is screen recording.
    EXPECT_TRUE(content().card("Permissions")->content[1].on);
}

}  // namespace
}  // namespace tamsel
