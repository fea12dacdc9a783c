/*
 * Checks the Shortcuts page together with the real settings store and hot-key centre on a
 * simulated Mac. A toggle on the page changes the store, the store's change callback registers the
 * enabled shortcuts again, and the page's next content shows the outcome, including a key that
 * could not be had. Further tests cover the window switcher's options and the card for TamselKit.
 * Tests fetch the content anew after a change, since it is a snapshot.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/settings/ShortcutsPage.h"
#include "app/shell/HotkeyCenter.h"
#include "app/shell/TrackingSeam.h"
#include "platform/UserDefaults.h"
#include "tests/support/SettingsContentLookup.h"
#include "tests/support/SettingsServicesFixture.h"

namespace tamsel {
namespace {

// The Shortcuts page over the real hot-key centre, registered again on every change of the
// enabled shortcuts as the coordinator does.
class ShortcutsPageTest : public test::SettingsServicesTest {
public:
    // The page takes the hot-key centre and the permission, so both are declared before it and
    // outlive it.
    HotkeyCenter hotkeys{mac.platform(), diagnostics};
    std::unique_ptr<AccessibilityPermissionSeam> permission = factory.makePermission();
    ShortcutsPage page{{mac.platform(), store, hotkeys, *permission}};

    void SetUp() override {
        // Other kinds of change return early, so they don't disturb the registered keys. Stored
        // ids that match no known action are dropped.
        store.onChange = [this](const SettingsStore::Change& change) {
            if (change.kind != SettingsStore::Change::Kind::hotkeys) return;
            std::set<HotkeyAction> actions;
            for (const auto& id : store.enabledHotkeys())
                if (auto action = fromString<HotkeyAction>(id)) actions.insert(*action);
            // Clearing first releases keys that were just switched off and keeps the rest from
            // being registered twice.
            hotkeys.unregisterAll();
            hotkeys.registerAll(actions);
        };
    }
    // Returns a copy, because the content it is taken from is gone when the call ends.
    std::vector<SettingsControl> rows() { return page.content().card("Shortcuts")->content; }
    // Gives a row's plain texts in order: the key and the Start key combination, with a note in
    // front when the key is taken.
    std::vector<std::string> texts(const SettingsControl& row) {
        std::vector<std::string> result;
        for (const auto& part : row.children)
            if (part.kind == SettingsControl::Kind::text) result.push_back(part.label);
        return result;
    }
    std::vector<std::string> cardTitles() {
        return test::cardTitles(page.content());
    }
    void installKit() {
        sim::InstalledApp kit;
        kit.bundleID = "org.tamsel.Kit";
        kit.name = "TamselKit";
        kit.path = "/Applications/TamselKit.app";
        mac.desktop.install(kit);
    }
    // Settings are stored as a whole, so the current ones are copied and one field is changed.
    void setStartKey(StartKey key) {
        auto settings = store.settings();
        settings.startKey = key;
        store.setSettings(settings);
    }
};

TEST_F(ShortcutsPageTest, TwentyTwoRowsWithNineSlotsAndThreeTaskManagerKeys) {
    const auto shown = rows();
    ASSERT_EQ(shown.size(), 22u);
    for (int slot = 1; slot <= 9; ++slot) {
        // Two other shortcuts come first, so slot 1 is at index 2 and slot 9 at index 10.
        const auto& row = shown[static_cast<size_t>(slot) + 1];
        EXPECT_EQ(row.children.front().label, "Taskbar button " + std::to_string(slot));
        EXPECT_EQ(texts(row), (std::vector<std::string>{"⌃⌥" + std::to_string(slot), "Start key+" + std::to_string(slot)}));
    }
    std::vector<std::string> taskManagerKeys;
    for (const auto& row : shown)
        if (row.children.front().label == "Open the task manager") taskManagerKeys.push_back(texts(row).front());
    EXPECT_EQ(taskManagerKeys, (std::vector<std::string>{"⌃⇧Esc", "⌃⌥⌫", "⌃⌥⌦"}));
    // In a row without a note, index 2 holds the key text.
    const auto& keys = shown[0].children[2];
    EXPECT_TRUE(keys.monospaced);
    EXPECT_EQ(keys.width, 60);
    EXPECT_EQ(shown[0].children[3].width, 130);
}

TEST_F(ShortcutsPageTest, AShortcutAnotherAppHoldsStaysOnAndSaysSo) {
    const auto key = hotkeyDefaultKey(HotkeyAction::showDesktop);
    mac.hotKeys.holdByOtherApplication(key.keyCode, key.modifiers);
    // Switched off first, so that switching it on again below makes a new registration, which then
    // meets the held key.
    page.setShortcutEnabled(HotkeyAction::showDesktop, false);
    EXPECT_TRUE(texts(rows()[1]).size() == 2) << "no note while off";

    int redraws = 0;
    auto counting = page.changed.connect([&] { ++redraws; });
    rows()[1].children.front().onToggle(true);
    // The press may cause more than one change signal, so just a lower bound is checked.
    EXPECT_GE(redraws, 1);
    const auto row = rows()[1];
    EXPECT_TRUE(row.children.front().on);
    EXPECT_TRUE(store.enabledHotkeys().contains("showDesktop"));
    ASSERT_EQ(texts(row).front(), "Used by another app");
    // The note now stands at index 2, where the key text is when the shortcut works.
    EXPECT_EQ(row.children[2].color, SettingsColor::red);
}

// The key must hold an empty array. A missing key would read as no value here and would not record
// that the user turned everything off.
TEST_F(ShortcutsPageTest, EveryShortcutOffStoresAnEmptyList) {
    for (const HotkeyAction action : allCases<HotkeyAction>()) page.setShortcutEnabled(action, false);
    EXPECT_EQ(mac.defaults.standard().array(SettingsStore::enabledHotkeysKey).value,
              std::optional<platform::PropertyValue::Array>(platform::PropertyValue::Array{}));
}

TEST_F(ShortcutsPageTest, TheCommandTabToggleAndTheAccessibilityNoteFollowTheSwitcher) {
    mac.accessibility.setTrusted(false);
    // The permission object has to read the changed trust before the page can show its note.
    permission->refresh();
    auto settings = store.settings();
    settings.windowSwitcherCommandTab = true;
    store.setSettings(settings);
    const std::string commandTab = "Use it for ⌘Tab too, instead of the macOS app switcher";
    const std::string note = "Needs the Accessibility permission (Settings ▸ General).";
    EXPECT_TRUE(page.content().control(commandTab)->enabled);
    EXPECT_TRUE(page.content().control(note));

    // With the switcher off, ⌘Tab has nothing to switch, so its toggle is disabled and the
    // permission note goes. The stored choice stays for when the switcher is turned on again.
    page.content().control("Switch windows with ⌥Tab")->onToggle(false);
    EXPECT_FALSE(store.settings().windowSwitcher);
    const auto shown = page.content();
    EXPECT_FALSE(shown.control(commandTab)->enabled);
    EXPECT_TRUE(shown.control(commandTab)->on) << "keeps its stored value";
    EXPECT_FALSE(shown.control(note));
}

// The card depends just on TamselKit being installed, while the note also needs a Start key. The
// steps try a key without the app, the app without a key, and then both.
TEST_F(ShortcutsPageTest, TheTamselKitCardAndNoteNeedItInstalled) {
    const std::string note = "TamselKit is installed. If it also uses this key as the Start key, turn it off in one of "
                             "the two apps.";
    setStartKey(StartKey::rightCommand);
    EXPECT_EQ(cardTitles(), (std::vector<std::string>{"Shortcuts", "Start key", "Window switcher"}));
    EXPECT_FALSE(page.content().control(note));

    installKit();
    setStartKey(StartKey::none);
    EXPECT_EQ(cardTitles().back(), "TamselKit");
    EXPECT_FALSE(page.content().control(note));
    // Index 2 of the picker is the right Option key.
    page.content().control("Open Start with")->onChoose(2);
    EXPECT_EQ(store.settings().startKey, StartKey::rightOption);
    EXPECT_EQ(page.content().control(note)->color, SettingsColor::orange);

    page.content().control("Open TamselKit")->onPress();
    // Stops the test here if nothing was opened, because back() on an empty list is undefined.
    ASSERT_FALSE(mac.workspace.requests().empty());
    EXPECT_EQ(mac.workspace.requests().back().application, "/Applications/TamselKit.app");
}

}  // namespace
}  // namespace tamsel
