/*
 * Describes the window rules as settings cards and carries out what their buttons ask for.
 * content() reads the service's list afresh on each call and gives every row callbacks that hold a
 * copy of its rule. Those callbacks lead back into the page's own methods, which hand the work to
 * the rule service or to the editor host. Changes come back as signals: the service's list signal
 * and the host both end in `changed`. A new rule exists only in the editor card until its save
 * callback passes it to the service.
 */
#include "app/settings/RulesPage.h"

#include <cmath>

#include "app/settings/SettingsControls.h"
#include "app/settings/SettingsHelpers.h"
#include "app/settings/SettingsMetrics.h"
#include "app/shell/ArrangementServicesSeam.h"
#include "app/tracking/DisplayCoordinator.h"
#include "core/Localization.h"
#include "platform/FileSystem.h"
#include "platform/PanelPresenter.h"
#include "platform/Workspace.h"

namespace tamsel {

namespace {

constexpr const char* rulesDot = " · ";

}  // namespace

// The later members are built from services_, not from the parameter, which has been moved from by
// then. This relies on services_ being declared before icons_ and editorHost_ in the class.
RulesPage::RulesPage(Services services)
    : services_(std::move(services)),
      icons_(*services_.platform.icons),
      editorHost_(*services_.platform.mainLoop, changed) {
    // The list that comes with the signal is ignored, because content() asks the service again
    // when it builds the page.
    rulesObserver_ = services_.rules.rules.changed.connect([this](const std::vector<WindowRule>&) { changed.emit(); });
}

RulesPage::~RulesPage() = default;

// A frame close to a snap place reads as that place's title. Otherwise size comes before position:
// x 0.1, y 0.2, width 0.5, height 0.6 gives "50% × 60% at 10%, 20%" when no preset is that near.
std::string RulesPage::positionText(const WindowRule& rule) {
    if (const auto preset = rulePreset(rule.frame)) return title(*preset);
    // percent() returns an int, and the cast makes each argument the long that %ld stands for.
    const auto whole = [](double value) { return static_cast<long>(RuleEditor::percent(value)); };
    return trf("%ld%% × %ld%% at %ld%%, %ld%%",
               {whole(rule.frame.width), whole(rule.frame.height), whole(rule.frame.x), whole(rule.frame.y)});
}

std::string RulesPage::displayText(const WindowRule& rule) {
    switch (rule.displayChoice) {
        case WindowRule::DisplayChoice::current: return tr("display the window opens on");
        case WindowRule::DisplayChoice::main: return tr("main display");
        case WindowRule::DisplayChoice::specific: break;
    }
    // A specific choice with no remembered display reads as the main display, so the summary never
    // has an empty place here.
    return rule.display ? rule.display->name : tr("main display");
}

// Joins position, display, an optional title filter and the triggers with dots, for example "50% ×
// 60% at 10%, 20% · main display · new windows, display changes". With both triggers off the last
// part says the rule is only applied by hand.
std::string RulesPage::summary(const WindowRule& rule) {
    std::string text = positionText(rule) + rulesDot + displayText(rule);
    if (const std::string filter = rule.titleFilter(); !filter.empty())
        text += rulesDot + trf("title contains “%@”", {filter});
    std::string triggers;
    if (rule.applyToNewWindows) triggers = tr("new windows");
    // The parentheses are needed because + binds tighter than ?:. The comma appears only when "new
    // windows" is already there.
    if (rule.applyOnDisplayChange) triggers += (triggers.empty() ? "" : ", ") + tr("display changes");
    return text + rulesDot + (triggers.empty() ? tr("only when applied by hand") : triggers);
}

// Only the id and the new state are passed on, so the other values in the row's copy play no part.
void RulesPage::setEnabled(const WindowRule& rule, bool enabled) { services_.rules.setEnabled(rule.id, enabled); }

// Works on the rule as it was when the row was described. The result text belongs to the page and
// not to the rule list, so the page has to emit `changed` itself for it to appear.
void RulesPage::applyNow(const WindowRule& rule) {
    const int moved = services_.rules.applyNow(rule);
    message_ = moved != 0 ? trf("Moved %ld windows.", {static_cast<long>(moved)})
                          : trf("No open %@ windows were moved.", {rule.appName});
    changed.emit();
}

void RulesPage::edit(const WindowRule& rule) {
    // The same rule keeps its open card and what was typed into it.
    if (editorHost_.edits(rule)) return;
    // close() hands the old editor to the main loop to be destroyed later, whereas open() alone
    // would destroy it on the spot, possibly while one of its callbacks is still running.
    editorHost_.close();
    editorHost_.open(rule,
                     std::make_unique<RuleEditor>(
                         rule, services_.displays.areas(),
                         [this](const std::string& bundleID) { return services_.rules.currentPlacement(bundleID); },
                         [this](const WindowRule& saved) {
                             // The editor outlives this callback even though close() follows,
                             // since its destruction is only posted to the loop.
                             services_.rules.save(saved);
                             editorHost_.close();
                         },
                         [this] { editorHost_.close(); }));
}

void RulesPage::deleteRule(const WindowRule& rule) {
    // An open card for this rule goes first, so no editor is left standing for a deleted rule. A
    // card for another rule stays open.
    if (editorHost_.edits(rule)) editorHost_.close();
    services_.rules.deleteRule(rule.id);
}

// The menu holds only a process id, so the application is looked up again here and may have quit
// since. Without a bundle identifier there is nothing to tie a rule to, and the pick has no
// effect.
void RulesPage::pickRunningApp(int32_t pid) {
    const auto app = services_.platform.workspace->runningApplication(pid);
    if (!app) return;
    const auto bundleID = app->bundleIdentifier();
    if (!bundleID) return;
    startNewRule(*bundleID, app->localizedName().value_or(*bundleID));
}

void RulesPage::chooseApp() {
    platform::OpenPanelOptions options;
    options.canChooseFiles = true;
    options.allowedContentTypes = {platform::ContentType::application};
    options.directory = "/Applications";
    const auto chosen = services_.platform.panels->runOpenPanel(options);
    // A cancelled panel and an empty choice both end here. Past this point only the first path is
    // used.
    if (!chosen || chosen->empty()) return;
    const std::string& path = chosen->front();
    const auto bundle = services_.platform.files->bundleInfo(path);
    if (!bundle) return;
    const auto bundleID = bundle->identifier();
    if (!bundleID) return;
    // The file manager's display name drops only a trailing ".app".
    startNewRule(*bundleID, services_.platform.files->displayName(path));
}

// The fresh id matches no open card, so edit() replaces whatever card is open, including another
// new rule that was not saved.
void RulesPage::startNewRule(const std::string& bundleID, const std::string& name) {
    WindowRule rule;
    rule.id = Uuid::random();
    rule.isEnabled = true;
    rule.bundleID = bundleID;
    rule.appName = name;
    rule.displayChoice = WindowRule::DisplayChoice::current;
    // The left half at full height, in the order x, y, width, height. It stands unless the
    // application has a window whose placement can be taken.
    rule.frame = NormalizedRect(0, 0, 0.5, 1.0);
    rule.applyToNewWindows = true;
    rule.applyOnDisplayChange = false;
    // Its display hint is not taken: the rule stays on the display the window opens on.
    if (const auto placement = services_.rules.currentPlacement(bundleID)) rule.frame = placement->frame;
    // Cleared before edit(), whose signals redraw the page, so an old result does not show beside
    // the new card.
    message_.reset();
    edit(rule);
}

SettingsPageContent RulesPage::content() {
    using namespace SettingsControls;
    SettingsPageContent page;
    const auto& rules = services_.rules.rules.get();

    SettingsCard list{tr("Window rules"),
                      tr("A rule moves each new window of the app once, so you can still move it afterwards. Some "
                         "apps do not allow their windows to be resized. Right-click a taskbar button ▸ Open windows "
                         "here every time to make a rule from where a window is now."),
                      {}};
    if (rules.empty())
        list.content.push_back(text(tr("No rules yet. Add one for an app, or use a taskbar button's menu."),
                                    SettingsMetrics::bodyFontSize, SettingsColor::secondaryLabel, true));
    for (const WindowRule& rule : rules) {
        SettingsControl row;
        row.kind = SettingsControl::Kind::row;
        row.spacing = 10;

        SettingsControl enabled;
        enabled.kind = SettingsControl::Kind::toggle;
        enabled.labelHidden = true;
        enabled.on = rule.isEnabled;
        // The rule is captured by value because the callback runs after this loop, when the list
        // behind the reference may have changed.
        enabled.onToggle = [this, rule](bool on) { setEnabled(rule, on); };
        row.children.push_back(std::move(enabled));

        SettingsControl icon;
        icon.kind = SettingsControl::Kind::icon;
        icon.image = icons_.icon(services_.platform.workspace->urlForApplication(rule.bundleID));
        row.children.push_back(std::move(icon));

        SettingsControl lines;
        lines.kind = SettingsControl::Kind::column;
        lines.spacing = 2;
        lines.children.push_back(text(rule.appName, SettingsMetrics::bodyFontSize, SettingsColor::label));
        lines.children.push_back(
            text(summary(rule), SettingsMetrics::footnoteFontSize, SettingsColor::secondaryLabel, true));
        row.children.push_back(std::move(lines));

        row.children.push_back(spacer());
        row.children.push_back(button(tr("Apply Now"), [this, rule] { applyNow(rule); }));
        row.children.push_back(button(tr("Edit"), [this, rule] { edit(rule); }));

        SettingsControl remove;
        remove.kind = SettingsControl::Kind::menuButton;
        remove.symbol = "minus.circle";
        remove.symbolColor = SettingsColor::secondaryLabel;
        remove.toolTip = tr("Delete");
        remove.onPress = [this, rule] { deleteRule(rule); };
        row.children.push_back(std::move(remove));
        list.content.push_back(std::move(row));
    }
    // The last result stays below the list until another rule is applied or a new rule is started.
    if (message_)
        list.content.push_back(text(*message_, SettingsMetrics::footnoteFontSize, SettingsColor::secondaryLabel, true));

    SettingsControl running;
    running.kind = SettingsControl::Kind::menuButton;
    running.label = tr("New Rule for Running App");
    for (const auto& app : runningAppChoices(services_.platform)) {
        // The callback keeps the id and not the application object; pickRunningApp() resolves it
        // at the time of the click.
        const int32_t pid = app->processIdentifier();
        running.children.push_back(button(app->localizedName().value_or(app->bundleIdentifier().value_or("?")),
                                          [this, pid] { pickRunningApp(pid); }));
    }
    SettingsControl line;
    line.kind = SettingsControl::Kind::row;
    line.children.push_back(std::move(running));
    line.children.push_back(button(tr("Choose App…"), [this] { chooseApp(); }));
    list.content.push_back(std::move(line));
    page.cards.push_back(std::move(list));

    // The editor's card comes after the list. Its displays are set by plain assignment, which
    // emits nothing, so describing the page does not ask for another redraw.
    if (RuleEditor* editor = editorHost_.editor(); editor && editorHost_.editing()) {
        // The displays of the moment the card is drawn.
        editor->displays = services_.displays.areas();
        page.cards.push_back(editor->card());
    }
    return page;
}

}  // namespace tamsel
