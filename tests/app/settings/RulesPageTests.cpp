/*
 * Checks the settings page for window rules against a fake rule service and a simulated Mac with
 * two displays and two running apps. A test fills the service, calls open() to build the page,
 * finds controls in the content the page returns and fires their callbacks. The effect is then
 * read from the service's rule list, the page's message or its open editor. Content is a snapshot,
 * so it is fetched again after a change. Rows are picked by position, which follows the order in
 * which the fake stored the rules.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/settings/RulesPage.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "app/tracking/DisplayCoordinator.h"
#include "platform/sim/SimMac.h"
#include "tests/support/SimFixture.h"

namespace tamsel {
namespace {

// Two displays; Mail and Notes run; "Web.app Tools.app" is installed.
const char* const rulesDesk = R"({
  "displays": [
    {"id": 1, "uuid": "U1", "name": "Built-in", "frame": {"x": 0, "y": 0, "width": 1440, "height": 900}},
    {"id": 2, "uuid": "U2", "name": "Studio", "frame": {"x": 1440, "y": 0, "width": 1920, "height": 1080}}],
  "installed": [
    {"bundleID": "com.example.Mail", "name": "Mail", "path": "/Applications/Mail.app"},
    {"bundleID": "com.example.Notes", "name": "Notes", "path": "/Applications/Notes.app"},
    {"bundleID": "com.example.WebTools", "name": "Web Tools", "path": "/Applications/Web.app Tools.app"}
  ],
  "running": [
    {"pid": 501, "bundleID": "com.example.Mail", "name": "Mail"},
    {"pid": 502, "bundleID": "com.example.Notes", "name": "Notes"}
  ]
})";

// The rule service as the page sees it: the list it publishes, and set answers for placing.
struct FakeRuleService : WindowRuleServiceSeam {
    // The count applyNow reports for an enabled rule; a test sets it before pressing the button.
    int moved = 0;
    std::optional<RulePlacement> placement;
    std::vector<std::string> calls;
    void windowsChanged() override {}
    void displaysChanged() override {}
    void resetTracking() override {}
    // Replaces the rule with the same id in place or appends a new one, so an edited rule keeps
    // its row and a new rule ends up last. The list is copied, changed and set back whole, so no
    // half-made list is published.
    void save(const WindowRule& rule) override {
        calls.push_back("save " + rule.appName);
        auto list = rules.get();
        auto it = std::find_if(list.begin(), list.end(), [&](const WindowRule& r) { return r.id == rule.id; });
        if (it != list.end()) *it = rule;
        else list.push_back(rule);
        rules.set(list);
    }
    // An unknown id removes nothing, but the list is still set again.
    void deleteRule(const Uuid& id) override {
        auto list = rules.get();
        std::erase_if(list, [&](const WindowRule& r) { return r.id == id; });
        rules.set(list);
    }
    void setEnabled(const Uuid& id, bool enabled) override {
        auto list = rules.get();
        for (auto& r : list)
            if (r.id == id) r.isEnabled = enabled;
        rules.set(list);
    }
    // Makes no rule. The tests that start a new one still get an editor, whose frame comes from
    // currentPlacement.
    std::optional<WindowRule> makeRule(const std::string&) override { return std::nullopt; }
    // A disabled rule gives 0 whatever moved holds: with moved at 2, Mail enabled gives 2 and
    // Notes disabled gives 0, so one test can see both messages.
    int applyNow(const WindowRule& rule) override {
        calls.push_back("apply " + rule.appName);
        return rule.isEnabled ? moved : 0;
    }
    // An empty placement stands for an app that has no window to take a frame from.
    std::optional<RulePlacement> currentPlacement(const std::string& bundleID) override {
        calls.push_back("placement " + bundleID);
        return placement;
    }
};

// The random id keeps two rules for one app apart. The bundle ID is built from the name, so "Mail"
// gives com.example.Mail, which matches the app in rulesDesk.
WindowRule ruleFor(const std::string& name, NormalizedRect frame) {
    WindowRule rule;
    rule.id = Uuid::random();
    rule.bundleID = "com.example." + name;
    rule.appName = name;
    rule.frame = frame;
    return rule;
}

// The page is declared last and so destroyed first, before the service, displays and platform it
// was built from.
class RulesPageTest : public ::testing::Test {
public:
    sim::SimMac mac{test::scenario(rulesDesk)};
    DiagnosticsCenter diagnostics{mac.platform()};
    DisplayCoordinator displays{mac.platform(), diagnostics};
    FakeRuleService service;
    std::unique_ptr<RulesPage> page;

    void SetUp() override { displays.refresh(false); }
    // Builds a new page over the same service, replacing an earlier one. The fixture keeps
    // ownership, so the reference holds until the next open() or the end of the test.
    RulesPage& open() {
        page = std::make_unique<RulesPage>(RulesPage::Services{mac.platform(), service, displays});
        return *page;
    }
    // Stores a rule as test setup, then clears the call log so that it holds just what the page
    // causes afterwards.
    WindowRule added(const std::string& name, NormalizedRect frame = NormalizedRect(0, 0, 0.5, 1)) {
        const auto rule = ruleFor(name, frame);
        service.save(rule);
        service.calls.clear();
        return rule;
    }
    // Finds the rule rows by their number of children: a rule's row has more than two, while the
    // line with the menu and "Choose App…" has exactly two and is left out.
    std::vector<const SettingsControl*> rows() {
        // The returned pointers lead into this content, so it has to outlive the call. The next
        // call overwrites it, which makes pointers from an earlier call unusable; the tests
        // therefore call rows() afresh for each press.
        static SettingsPageContent last;
        last = page->content();
        std::vector<const SettingsControl*> list;
        for (const auto& control : last.card("Window rules")->content)
            if (control.kind == SettingsControl::Kind::row && control.children.size() > 2) list.push_back(&control);
        return list;
    }
    // Takes the first child whose label or tooltip equals the text, since some buttons may carry
    // their name just as a tooltip. A miss fails the test but still returns an empty control.
    static const SettingsControl& child(const SettingsControl& row, std::string_view label) {
        for (const auto& c : row.children)
            if (c.label == label || c.toolTip == label) return c;
        ADD_FAILURE() << label;
        static const SettingsControl none;
        return none;
    }
};

// Each case starts from Mail on the left half and changes one aspect of the rule. The summary
// joins place, display, title filter and triggers with dots and leaves out a blank filter. A
// custom frame gives its size before its origin: x 0.25, y 0.5, width 0.5, height 0.25 reads "50%
// × 25% at 25%, 50%". A width of 0.125 is 12.5% and shows as 13%.
TEST_F(RulesPageTest, SummariesNameThePlaceTheDisplayTheFilterAndTheTriggers) {
    struct Case {
        const char* name;
        std::function<void(WindowRule&)> set;
        const char* summary;
    };
    const std::vector<Case> cases = {
        {"left half", [](WindowRule&) {}, "Left half · display the window opens on · new windows"},
        {"near a third", [](WindowRule& r) { r.frame = {0, 0, 0.333, 1}; },
         "Left third · display the window opens on · new windows"},
        {"custom", [](WindowRule& r) { r.frame = {0.25, 0.5, 0.5, 0.25}; },
         "50% × 25% at 25%, 50% · display the window opens on · new windows"},
        {"halves round away from zero", [](WindowRule& r) { r.frame = {0, 0, 0.125, 1}; },
         "13% × 100% at 0%, 0% · display the window opens on · new windows"},
        {"blank filter", [](WindowRule& r) { r.titleContains = " \t "; },
         "Left half · display the window opens on · new windows"},
        {"trimmed filter", [](WindowRule& r) { r.titleContains = "  Inbox\t"; },
         "Left half · display the window opens on · title contains “Inbox” · new windows"},
        {"by hand", [](WindowRule& r) { r.applyToNewWindows = false; },
         "Left half · display the window opens on · only when applied by hand"},
        {"both triggers, main display",
         [](WindowRule& r) {
             r.applyOnDisplayChange = true;
             r.displayChoice = WindowRule::DisplayChoice::main;
         },
         "Left half · main display · new windows, display changes"},
        {"specific without a display", [](WindowRule& r) { r.displayChoice = WindowRule::DisplayChoice::specific; },
         "Left half · main display · new windows"},
        {"specific", [](WindowRule& r) {
             // The name comes from the hint stored in the rule; no display of the simulated Mac is
             // called Projector.
             r.displayChoice = WindowRule::DisplayChoice::specific;
             r.display = DisplayHint{"X", "Projector", false};
         },
         "Left half · Projector · new windows"},
    };
    for (const auto& c : cases) {
        WindowRule rule = ruleFor("Mail", {0, 0, 0.5, 1});
        c.set(rule);
        EXPECT_EQ(RulesPage::summary(rule), c.summary) << c.name;
    }
}

TEST_F(RulesPageTest, AnEmptyListShowsItsTextTheMenuAndChooseApp) {
    const auto shown = open().content();
    const auto& content = shown.card("Window rules")->content;
    // One entry for the text and one for the line that adds rules.
    ASSERT_EQ(content.size(), 2u);
    EXPECT_EQ(content[0].label, "No rules yet. Add one for an app, or use a taskbar button's menu.");
    const auto& line = content[1];
    ASSERT_EQ(line.children.size(), 2u);
    EXPECT_EQ(line.children[0].label, "New Rule for Running App");
    // Mail and Notes are running. Web Tools is installed but not running, so it has no place in
    // this menu.
    ASSERT_EQ(line.children[0].children.size(), 2u);
    EXPECT_EQ(line.children[0].children[0].label, "Mail");
    EXPECT_EQ(line.children[1].label, "Choose App…");
}

// Rows follow the order of saving, so row 0 is Mail, enabled, and row 1 is Notes, switched off
// before it is stored.
TEST_F(RulesPageTest, ApplyNowReportsTheCountOrNothingMoved) {
    auto mail = added("Mail");
    auto off = ruleFor("Notes", {0, 0, 1, 1});
    off.isEnabled = false;
    service.save(off);
    open();
    service.moved = 2;
    child(*rows()[0], "Apply Now").onPress();
    EXPECT_EQ(page->message(), "Moved 2 windows.");
    EXPECT_TRUE(page->content().control("Moved 2 windows."));
    child(*rows()[1], "Apply Now").onPress();
    EXPECT_EQ(page->message(), "No open Notes windows were moved.");
    // The check box stores at once.
    child(*rows()[1], "").onToggle(true);
    EXPECT_TRUE(service.rules->at(1).isEnabled);
    (void)mail;
}

TEST_F(RulesPageTest, ANewRuleTakesTheWindowsFrameKeepsCurrentAndIsStoredOnlyBySave) {
    added("Notes");
    open();
    // The window sits on Studio, yet the new rule must not tie itself to that display: just the
    // frame is taken over.
    service.placement = RulePlacement{{0.1, 0.2, 0.3, 0.4}, DisplayHint{"U2", "Studio", false}};
    page->pickRunningApp(501);
    ASSERT_TRUE(page->editor());
    EXPECT_EQ(page->editor()->rule.frame, (NormalizedRect{0.1, 0.2, 0.3, 0.4}));
    EXPECT_EQ(page->editor()->rule.displayChoice, WindowRule::DisplayChoice::current);
    EXPECT_FALSE(page->editor()->rule.display);
    EXPECT_EQ(page->content().cards.back().title, "Rule for Mail");
    // The one rule is still the Notes rule from the setup; opening an editor stores nothing.
    EXPECT_EQ(service.rules->size(), 1u);

    // Without a window, the left half; the other card's changes are dropped.
    page->editor()->step(RuleEditor::Edge::left, 1);
    service.placement.reset();
    // Picks the second app while Mail's card is still open with a changed edge. The card is
    // replaced, and with no placement the frame falls back to {0, 0, 0.5, 1}.
    page->pickRunningApp(502);
    EXPECT_EQ(page->editor()->rule.frame, (NormalizedRect{0, 0, 0.5, 1}));
    EXPECT_EQ(page->editor()->rule.appName, "Notes");
    page->content().control("Cancel")->onPress();
    EXPECT_FALSE(page->editing());
    EXPECT_EQ(service.rules->size(), 1u);

    page->pickRunningApp(501);
    page->content().control("Save")->onPress();
    // Lets work that Save put on the loop finish before the result is checked.
    mac.loop.runUntilIdle();
    ASSERT_EQ(service.rules->size(), 2u);
    // The fake appends rules with a new id, so the saved one is last.
    EXPECT_EQ(service.rules->back().appName, "Mail");
    EXPECT_FALSE(page->content().card("Rule for Mail"));
}

// Pressing Edit twice on one rule must keep the open card, or text already typed would be lost;
// the filter "Inbox" shows that it survives. Deleting a rule closes the card just when it is the
// rule being edited.
TEST_F(RulesPageTest, DeletingTheEditedRuleClosesTheEditorAnotherLeavesIt) {
    const auto mail = added("Mail");
    const auto notes = added("Notes");
    open();
    child(*rows()[0], "Edit").onPress();
    page->editor()->setTitleContains("Inbox");
    child(*rows()[0], "Edit").onPress();
    EXPECT_EQ(page->editor()->rule.titleContains, "Inbox");
    // Row 1 is Notes while Mail is being edited, so the editor stays open.
    child(*rows()[1], "Delete").onPress();
    EXPECT_TRUE(page->editing());
    child(*rows()[0], "Delete").onPress();
    EXPECT_FALSE(page->editing());
    EXPECT_TRUE(service.rules->empty());
    (void)mail;
    (void)notes;
}

TEST_F(RulesPageTest, AnAppChosenInThePanelIsNamedWithoutItsTrailingApp) {
    open();
    // The answer is queued before the button is pressed, because the press shows the panel and
    // uses the answer at once.
    mac.panels.answerOpen(std::vector<std::string>{"/Applications/Web.app Tools.app"});
    page->content().control("Choose App…")->onPress();
    ASSERT_EQ(mac.panels.openShown.size(), 1u);
    EXPECT_EQ(mac.panels.openShown[0].directory, "/Applications");
    EXPECT_EQ(mac.panels.openShown[0].allowedContentTypes,
              std::vector<std::string>{platform::ContentType::application});
    ASSERT_TRUE(page->editor());
    // The name comes from the path's last part, not from the installed name "Web Tools". Just the
    // ending goes: "Web.app Tools.app" becomes "Web.app Tools", and the earlier ".app" stays.
    EXPECT_EQ(page->editor()->rule.appName, "Web.app Tools");
    EXPECT_EQ(page->editor()->rule.bundleID, "com.example.WebTools");

    // Cancelled, or not a bundle: nothing.
    page->content().control("Cancel")->onPress();
    mac.panels.answerOpen(std::nullopt);
    page->content().control("Choose App…")->onPress();
    // No app is installed at this path in rulesDesk, so there is no bundle to make a rule for.
    mac.panels.answerOpen(std::vector<std::string>{"/Applications/Nothing.app"});
    page->content().control("Choose App…")->onPress();
    EXPECT_FALSE(page->editing());
}

}  // namespace
}  // namespace tamsel
