/*
 * Describes the Start menu page in three cards, for groups, search and pins, and turns its
 * controls into edits of the store or calls to the search model. The actions carry identifiers and
 * fetch the lists again when they run, so they do not depend on the lists content() was built
 * from. Edits made here on a whole list follow one pattern: copy it, change the copy, set it back.
 * When the store publishes a change the page emits `changed`, and a listener can then ask for a
 * new description.
 */
#include "app/settings/StartMenuPage.h"

#include "app/settings/SettingsControls.h"
#include "app/settings/SettingsHelpers.h"
#include "app/settings/SettingsMetrics.h"
#include "app/shell/SettingsStore.h"
#include "app/shell/StartServicesSeam.h"
#include "app/shell/StoredDefaults.h"
#include "core/Localization.h"
#include "core/StartGroups.h"
#include "core/Text.h"
#include "platform/Icons.h"

namespace tamsel {

namespace {

constexpr double startGroupNameWidth = 220;
constexpr double startAppInset = 20;
constexpr double startAppIconSize = 16;
constexpr double startGroupSpacing = 6;

// Uses a picture and not an icon control because that kind is 18 × 18, while this image is to be
// 16 × 16; having no action, it is not a button.
SettingsControl startAppIcon(const platform::Platform& platform, const std::string& path) {
    SettingsControl control;
    control.kind = SettingsControl::Kind::picture;
    control.drawing.size = {startAppIconSize, startAppIconSize};
    ImageItem icon;
    icon.frame = {0, 0, startAppIconSize, startAppIconSize};
    icon.image = platform.icons->iconForFile(path);
    control.drawing.items.push_back(icon);
    return control;
}

}  // namespace

// The callback holds `this`, so the page has to stay at one address while the connection lives.
StartMenuPage::StartMenuPage(Services services) : services_(std::move(services)) {
    storeObserver_ = services_.store.published.connect([this] { changed.emit(); });
}

// Runs on each edit of the name field. An identifier that is no longer in the list, such as that
// of a deleted group, changes nothing and writes nothing.
void StartMenuPage::renameGroup(const Uuid& id, std::string_view text) {
    auto groups = services_.store.startGroups();
    for (auto& group : groups) {
        if (group.id != id) continue;
        // The limit counts graphemes, so an accented letter or an emoji made of several code
        // points is kept whole or dropped whole, never cut in the middle.
        group.name = Text::graphemePrefix(text, StartGroups::maxNameLength);
        // The list being looped over is moved away here, so the return must follow at once;
        // another turn of the loop would use iterators that are no longer valid.
        services_.store.setStartGroups(std::move(groups));
        return;
    }
}

void StartMenuPage::addApps(const Uuid& groupID) {
    const auto chosen = chooseApplications(services_.platform, true);
    // Choosing nothing ends here, without a write to the store.
    if (chosen.empty()) return;
    auto groups = services_.store.startGroups();
    // Each addition starts from the result of the one before, so a choice of three applications
    // builds up one list, and the store is written once after the last.
    for (const auto& app : chosen) groups = StartGroups::addApp(app, groupID, groups);
    services_.store.setStartGroups(std::move(groups));
}

void StartMenuPage::chooseEngine(WebSearchEngine engine) {
    changeSettings(services_.store, [engine](TaskbarSettings& s) { s.webSearchEngine = engine; });
}

void StartMenuPage::clearSearchHistory() { services_.searchModel().clearHistory(); }

void StartMenuPage::showHiddenDockApps() { services_.store.setHiddenDockApps({}); }

// Clears the hidden Dock applications along with replacing the pins; otherwise those the user had
// unpinned would stay hidden after the reset.
void StartMenuPage::resetStartPins() {
    services_.store.setStartPins(StoredDefaults::defaultStartPins(services_.platform));
    services_.store.setHiddenDockApps({});
}

SettingsPageContent StartMenuPage::content() {
    using namespace SettingsControls;
    SettingsPageContent page;
    SettingsStore& store = services_.store;

    SettingsCard groupsCard{tr("Start menu groups"),
                            tr("Groups appear in Start below Pinned. You can also right-click an app in Start ▸ Add to "
                               "group. An app is in one group at a time; adding it to another group moves it."),
                            {}};
    const auto& groups = store.startGroups();
    if (groups.empty())
        groupsCard.content.push_back(
            text(tr("No groups yet."), SettingsMetrics::bodyFontSize, SettingsColor::secondaryLabel));
    for (size_t g = 0; g < groups.size(); ++g) {
        const StartGroup& group = groups[g];
        // Copied because the actions below outlive this loop, and used in place of the index
        // because a group's position changes when groups are moved or deleted.
        const Uuid id = group.id;
        SettingsControl name;
        name.kind = SettingsControl::Kind::textField;
        name.label = tr("Group name");
        name.width = startGroupNameWidth;
        name.text = group.name;
        // The name fields all share one label, so the group's identifier is what tells them apart
        // and lets the edited one keep the keyboard focus while its own typing redraws the page.
        name.identifier = id.string();
        name.onText = [this, id](const std::string& typed) { renameGroup(id, typed); };
        // A group's header, applications and button stand closer together than the card's rows.
        SettingsControl block;
        block.kind = SettingsControl::Kind::column;
        block.spacing = startGroupSpacing;
        // The arrows are disabled at the ends of the list: the first group cannot go up nor the
        // last down, and a single group has both disabled.
        block.children.push_back(row(
            {std::move(name), spacer(),
             symbolButton("chevron.up", tr("Move Group Up"), [this, id] { services_.store.moveStartGroup(id, -1); },
                          g > 0),
             symbolButton("chevron.down", tr("Move Group Down"),
                          [this, id] { services_.store.moveStartGroup(id, 1); }, g + 1 < groups.size()),
             symbolButton("trash", tr("Delete Group"), [this, id] { services_.store.deleteStartGroup(id); })}));
        for (size_t a = 0; a < group.apps.size(); ++a) {
            const PinnedApp& app = group.apps[a];
            // Copied for the same reason as the group's identifier; the two together name the
            // application to move or remove.
            const std::string bundleID = app.bundleID;
            block.children.push_back(row(
                {startAppIcon(services_.platform, app.path), text(app.name), spacer(),
                 symbolButton("chevron.up", "",
                              [this, id, bundleID] { services_.store.moveAppInStartGroup(bundleID, id, -1); }, a > 0),
                 symbolButton("chevron.down", "",
                              [this, id, bundleID] { services_.store.moveAppInStartGroup(bundleID, id, 1); },
                              a + 1 < group.apps.size()),
                 symbolButton("minus.circle", tr("Remove from Group"),
                              [this, id, bundleID] { services_.store.removeAppFromStartGroup(bundleID, id); })},
                startAppInset));
        }
        // Disabled once the group is full. The count is the one at the time of this description,
        // not at the press.
        block.children.push_back(row({button(tr("Add Apps…"), [this, id] { addApps(id); },
                                             group.apps.size() < StartGroups::maxAppsPerGroup)},
                                     startAppInset));
        groupsCard.content.push_back(std::move(block));
        // Lines go between groups and not after the last: three groups get two.
        if (g + 1 < groups.size()) groupsCard.content.push_back(separator());
    }
    groupsCard.content.push_back(button(
        tr("New Group"), [this] { services_.store.newStartGroup(); }, groups.size() < StartGroups::maxGroups));
    page.cards.push_back(std::move(groupsCard));

    SettingsCard search{tr("Search"),
                        tr("The taskbar search box and Start share one search: apps, System Settings, documents and "
                           "the web. Recent searches stay on this Mac."),
                        {}};
    const auto engines = allCases<WebSearchEngine>();
    std::vector<std::string> engineNames;
    std::optional<size_t> shown;
    // The picker shows the engine the search model reports as in effect, not the stored setting
    // that chooseEngine() writes. If no case matches it, nothing is selected.
    const WebSearchEngine effective = services_.searchModel().effectiveWebSearchEngine();
    for (size_t i = 0; i < engines.size(); ++i) {
        engineNames.push_back(title(engines[i]));
        if (engines[i] == effective) shown = i;
    }
    search.content.push_back(menuPicker(tr("Search the web with"), 320, engineNames, shown, [this](size_t index) {
        // The cases are listed again because the local list is gone when the user picks; both come
        // from the same call, so an index means the same engine in each.
        const auto all = allCases<WebSearchEngine>();
        if (index < all.size()) chooseEngine(all[index]);
    }));
    search.content.push_back(button(tr("Clear Search History"), [this] { clearSearchHistory(); }));
    page.cards.push_back(std::move(search));

    SettingsCard pinned{tr("Pinned in Start"),
                        tr("The Dock's apps come first, in Dock order, followed by the apps you pinned in Start. "
                           "Unpinning a Dock app from Start leaves it in the Dock."),
                        {}};
    pinned.content.push_back(toggle(tr("Show the Dock's apps in Pinned"), store.startShowsDockApps(),
                                    [this](bool on) { services_.store.setStartShowsDockApps(on); }));
    // Offered only while there is something to bring back; a description built after the list is
    // emptied leaves the button out.
    if (!store.hiddenDockApps().empty())
        pinned.content.push_back(button(tr("Show Unpinned Dock Apps Again"), [this] { showHiddenDockApps(); }));
    pinned.content.push_back(button(tr("Reset Start Pins to Default Apps"), [this] { resetStartPins(); }));
    page.cards.push_back(std::move(pinned));
    return page;
}

}  // namespace tamsel
