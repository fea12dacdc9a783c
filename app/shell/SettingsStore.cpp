/*
 * Holds the settings, pins, Start menu lists, shortcuts and launch history, reading them from the
 * user defaults at construction and writing changes back. An operation builds a complete new value
 * and passes it to a setter, which assigns it and announces a difference through `published`;
 * settings, taskbar pins and shortcuts are also sent to `onChange`. Stored values that cannot be
 * read are noted in `unreadable_`, and the save helpers keep them aside before writing over their
 * key. Recent applications are saved apart from their setter, after a delay when noted, so
 * destruction flushes them.
 */
#include "app/shell/SettingsStore.h"

#include "app/shell/HotkeyAction.h"
#include "app/shell/StoredDefaults.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "app/shell/support/KeepAside.h"
#include "core/Json.h"
#include "core/Localization.h"
#include "core/PinnedApps.h"
#include "core/RecentList.h"
#include "core/StartGroups.h"
#include "core/Text.h"
#include "platform/Identifiers.h"
#include "platform/UserDefaults.h"

namespace tamsel {

namespace {

using platform::PropertyValue;

std::set<std::string> allHotkeys() {
    std::set<std::string> all;
    for (const HotkeyAction action : allCases<HotkeyAction>()) all.emplace(toString(action));
    return all;
}

// JSON is stored as raw bytes, not as a string value; `storedData` reads it back the same way.
PropertyValue dataOf(const std::string& text) { return PropertyValue::Data(text.begin(), text.end()); }

// A decoder for `defaultsDecodeJSON` of a value read whole from its JSON with `read`.
template <class Read>
auto wholeJSON(Read read) {
    // The flag for a partial read is left untouched, because a value read here is either taken
    // whole or refused.
    return [read](std::string_view text, bool&) {
        const auto json = DefaultsJson::decode(text);
        return json ? read(*json) : std::nullopt;
    };
}

// Foundation's string-array read: every element must be a string.
std::optional<std::vector<std::string>> stringArray(const PropertyValue::Array& array) {
    std::vector<std::string> strings;
    strings.reserve(array.size());
    for (const auto& element : array) {
        const auto text = element.asString();
        if (!text) return std::nullopt;
        strings.push_back(*text);
    }
    return strings;
}

// Nothing stored, or a dictionary of whole numbers.
bool countsReadable(const platform::UserDefaults& defaults) {
    // Launch counts are not tracked in `unreadable_`; this check is made afresh at each recorded
    // launch. Something stored that is not a dictionary, or one entry that is not a whole number,
    // makes it false.
    const auto stored = defaults.dictionary(SettingsStore::launchCountsKey);
    if (!stored.present) return true;
    if (!stored.value) return false;
    for (const auto& entry : *stored.value)
        if (!entry.second.asInteger()) return false;
    return true;
}

bool containsID(const std::vector<PinnedApp>& apps, std::string_view bundleID) {
    for (const auto& app : apps)
        if (app.bundleID == bundleID) return true;
    return false;
}

}  // namespace

SettingsStore::SettingsStore(const platform::Platform& platform, DiagnosticsCenter& diagnostics, DockPinsReader dockPins)
    : platform_(platform), defaults_(platform.defaults->standard()), diagnostics_(diagnostics),
      dockPins_(std::move(dockPins)) {
    // Runs before anyone can set `onChange`, so loading and upgrading notify no one through it.
    load();
}

// The delayed save captures `this`, so it must be cancelled here, and the list it would have
// written is saved at once.
SettingsStore::~SettingsStore() { flushPendingWrites(); }

// MARK: Loading

void SettingsStore::load() {
    // A value that is stored but cannot be read falls back to its default and is remembered, so
    // that it is kept aside before the store first writes over it.
    auto strings = [&](const char* key) -> std::optional<std::vector<std::string>> {
        const auto stored = defaults_.array(key);
        auto result = stored.value ? stringArray(*stored.value) : std::nullopt;
        // A missing key also gives no result but is not marked, since there is nothing to keep
        // aside.
        if (!result && stored.present) unreadable_.insert(key);
        return result;
    };
    auto flag = [&](const char* key, bool fallback) {
        const auto stored = defaults_.boolValue(key);
        if (stored.isWrongType()) unreadable_.insert(key);
        return stored.value.value_or(fallback);
    };
    auto pins = [&](const char* key) {
        return defaultsDecodeJSON<std::vector<PinnedApp>>(
            key, wholeJSON([](const OrderedJson& json) { return PinnedApp::listFromJson(json); }));
    };

    // When nothing can be decoded, `settings_` keeps the defaults it was constructed with.
    if (auto stored = defaultsDecodeJSON<TaskbarSettings>(
            settingsKey, wholeJSON([](const OrderedJson& json) { return TaskbarSettings::fromJson(json); })))
        settings_ = std::move(*stored);

    auto storedPins = pins(pinnedKey);
    // Only the lack of a readable list brings in the defaults; a list that decodes as empty stays
    // empty, so removing every pin lasts.
    pinned_ = storedPins ? std::move(*storedPins) : StoredDefaults::defaultTaskbarPins(platform_);
    auto storedStartPins = pins(startPinsKey);
    startPins_ = storedStartPins ? std::move(*storedStartPins) : StoredDefaults::defaultStartPins(platform_);
    // Pins a user arranged and that now give way to the defaults are said as they are read, not
    // at the first change, which may come much later or never.
    setAsideNowIfUnreadable(pinnedKey);
    setAsideNowIfUnreadable(startPinsKey);

    // Groups are read one by one: a group that cannot be read is left out, the others kept.
    startGroups_ = defaultsDecodeJSON<std::vector<StartGroup>>(startGroupsKey, [](std::string_view text, bool& complete) {
                       auto decoded = StartGroups::decode(text);
                       complete = decoded.complete;
                       // Always a value, even if some groups were dropped; `complete` carries that
                       // loss to the caller.
                       return std::optional(std::move(decoded.groups));
                   }).value_or(std::vector<StartGroup>{});

    startShowsDockApps_ = flag(startShowsDockAppsKey, true);
    hiddenDockApps_ = strings(hiddenDockAppsKey).value_or(std::vector<std::string>{});
    recentApps_ = strings(recentAppsKey).value_or(std::vector<std::string>{});

    if (const auto stored = strings(enabledHotkeysKey)) {
        // A stored empty list means all shortcuts are off, whereas no readable list, as on a first
        // run, means all are on.
        enabledHotkeys_ = std::set<std::string>(stored->begin(), stored->end());
    } else {
        enabledHotkeys_ = allHotkeys();
    }
    // The offered list is written on every load: an unreadable one is kept aside first.
    strings(StoredDefaults::knownHotkeysKey);
    keepAsideIfUnreadable(StoredDefaults::knownHotkeysKey);
    // `enabledHotkeys_` must be filled before this call, which may alter it; it is written back
    // only when the call returns true.
    if (StoredDefaults::reconcileHotkeys(enabledHotkeys_, defaults_)) saveEnabledHotkeys();

    safeModeForced_ = flag(safeModeKey, false);

    // The marks are flags too; one that cannot be read counts as not set.
    for (const char* mark : {remoteAppsMark, windowMenuMark, dockMenuMark}) flag(mark, false);
    // Comes last because the upgrades edit the loaded settings and rely on the unreadable keys
    // collected above.
    runUpgrades();
}

// Three one-time upgrades of settings stored by older versions. Each sets its mark before it
// changes anything and never runs again; `onChange` is not set yet, so nothing is sent.
void SettingsStore::runUpgrades() {
    auto marked = [&](const char* mark) { return defaults_.boolValue(mark).value.value_or(false); };

    if (!marked(remoteAppsMark)) {
        saveFlag(true, remoteAppsMark);
        for (const auto& bundleID : TaskbarSettings::defaultHideTaskbarForApps()) {
            const auto& apps = settings_.hideTaskbarForApps;
            if (std::find(apps.begin(), apps.end(), bundleID) != apps.end()) continue;
            // The change is made on a copy because `setSettings` compares with `settings_`; edited
            // in place, the two would be equal and nothing would be saved. The next round looks at
            // the list as already extended.
            auto changed = settings_;
            changed.hideTaskbarForApps.push_back(bundleID);
            setSettings(std::move(changed));
        }
        // The setter saves only when an identifier was missing; this write stores the settings in
        // the other case too.
        saveJSON(settings_.toJson(), settingsKey);
    }
    if (!marked(windowMenuMark)) {
        saveFlag(true, windowMenuMark);
        if (!settings_.windowMenuOnTitleBar) {
            auto changed = settings_;
            changed.windowMenuOnTitleBar = true;
            setSettings(std::move(changed));
        }
    }
    if (!marked(dockMenuMark)) {
        saveFlag(true, dockMenuMark);
        saveFlag(true, dockMenuDefaultOffMark);
        if (!settings_.dockMenuItems) {
            auto changed = settings_;
            changed.dockMenuItems = true;
            setSettings(std::move(changed));
        }
    }
}

// MARK: Saving

void SettingsStore::keepAsideIfUnreadable(const std::string& key) {
    const auto it = unreadable_.find(key);
    if (it == unreadable_.end()) return;
    // The key leaves the set at the first write, so later writes do not put the store's own new
    // value aside as if it were the unreadable one.
    unreadable_.erase(it);
    KeepAside::defaultsValue(defaults_, key, diagnostics_);
}

void SettingsStore::setAsideNowIfUnreadable(const std::string& key) {
    if (!unreadable_.contains(key)) return;
    // Kept where it is when it cannot be kept aside, until the next write tries again.
    if (!KeepAside::defaultsValue(defaults_, key, diagnostics_)) return;
    unreadable_.erase(key);
    // With the value gone from its key, the next load finds nothing stored and takes the defaults
    // without reporting it again.
    defaults_.remove(key);
}

// Returns nothing both for a missing value and for one of the wrong type, but marks only the
// latter as unreadable.
std::optional<std::string> SettingsStore::storedData(const std::string& key) {
    const auto data = defaults_.data(key);
    if (data.isWrongType()) unreadable_.insert(key);
    if (!data.value) return std::nullopt;
    return std::string(data.value->begin(), data.value->end());
}

void SettingsStore::saveJSON(const OrderedJson& value, const std::string& key) {
    keepAsideIfUnreadable(key);
    defaults_.set(key, dataOf(DefaultsJson::encode(value)));
}

void SettingsStore::saveStringArray(const std::vector<std::string>& value, const char* key) {
    keepAsideIfUnreadable(key);
    defaults_.set(key, PropertyValue::Array(value.begin(), value.end()));
}

void SettingsStore::saveEnabledHotkeys() {
    // The set iterates in sorted order, so the same shortcuts are always stored as the same list.
    saveStringArray(std::vector<std::string>(enabledHotkeys_.begin(), enabledHotkeys_.end()), enabledHotkeysKey);
}

void SettingsStore::saveFlag(bool value, const char* key) {
    keepAsideIfUnreadable(key);
    defaults_.set(key, value);
}

void SettingsStore::send(const Change& change) {
    if (onChange) onChange(change);
}

// MARK: Assignments

void SettingsStore::setSettings(TaskbarSettings value) {
    // An equal value ends here, with no write and no notification, which also stops a listener
    // that sets the same settings again from looping.
    if (value == settings_) return;
    // The former value is moved out to travel with the change, as `onChange` receivers need it to
    // see what differs. Both notifications come after the assignment, so whoever reads the store
    // then gets the new settings.
    auto old = std::exchange(settings_, std::move(value));
    saveJSON(settings_.toJson(), settingsKey);
    published.emit();
    send(Change::settingsChanged(std::move(old)));
}

void SettingsStore::setPinned(std::vector<PinnedApp> value) {
    if (value == pinned_) return;
    pinned_ = std::move(value);
    saveJSON(PinnedApp::listToJson(pinned_), pinnedKey);
    published.emit();
    send(Change::pinnedChanged());
}

// Unlike `setPinned`, this writes even an equal list, so a default list can become a stored one;
// only the notification depends on a difference.
void SettingsStore::setStartPins(std::vector<PinnedApp> value) {
    const bool changed = value != startPins_;
    startPins_ = std::move(value);
    saveJSON(PinnedApp::listToJson(startPins_), startPinsKey);
    if (changed) published.emit();
}

void SettingsStore::setStartShowsDockApps(bool value) {
    const bool changed = value != startShowsDockApps_;
    startShowsDockApps_ = value;
    saveFlag(value, startShowsDockAppsKey);
    if (changed) published.emit();
}

void SettingsStore::setHiddenDockApps(std::vector<std::string> value) {
    const bool changed = value != hiddenDockApps_;
    hiddenDockApps_ = std::move(value);
    saveStringArray(hiddenDockApps_, hiddenDockAppsKey);
    if (changed) published.emit();
}

// The Dock's applications are kept in memory only and filled by `refreshDockApps`; nothing is
// saved.
void SettingsStore::setDockApps(std::vector<PinnedApp> value) {
    if (value == dockApps_) return;
    dockApps_ = std::move(value);
    published.emit();
}

void SettingsStore::setStartGroups(std::vector<StartGroup> value) {
    if (value == startGroups_) return;
    startGroups_ = std::move(value);
    // Groups have their own encoder and so bypass `saveJSON`; the keep-aside step it would have
    // done is therefore made here.
    keepAsideIfUnreadable(startGroupsKey);
    defaults_.set(startGroupsKey, dataOf(StartGroups::encode(startGroups_)));
    published.emit();
}

// Changes memory only. Each caller must see to the stored list itself: `noteRecentApp` and
// `recordLaunch` mark it unsaved, `clearStartHistory` removes it.
void SettingsStore::setRecentApps(std::vector<std::string> value) {
    if (value == recentApps_) return;
    recentApps_ = std::move(value);
    published.emit();
}

void SettingsStore::setEnabledHotkeys(std::set<std::string> value) {
    const bool changed = value != enabledHotkeys_;
    enabledHotkeys_ = std::move(value);
    saveEnabledHotkeys();
    if (changed) published.emit();
    // Sent even for an equal set, so setting the shortcuts always asks the receiver to apply them.
    send(Change::hotkeysChanged());
}

void SettingsStore::setSafeModeForced(bool value) {
    const bool changed = value != safeModeForced_;
    safeModeForced_ = value;
    saveFlag(value, safeModeKey);
    if (changed) published.emit();
}

// MARK: Derived values

bool SettingsStore::isPinned(std::optional<std::string_view> bundleID) const {
    return bundleID && containsID(pinned_, *bundleID);
}

// Dock applications that are not hidden come first, then the Start pins, and the first entry of an
// identifier wins. With Dock A and B, B hidden, and Start pins B, A, C, the result is A, B, C:
// hiding B removes only its Dock entry.
std::vector<PinnedApp> SettingsStore::startMenuPins() const {
    std::vector<PinnedApp> list;
    auto add = [&](const PinnedApp& app) {
        if (!containsID(list, app.bundleID)) list.push_back(app);
    };
    if (startShowsDockApps_) {
        for (const auto& app : dockApps_)
            if (std::find(hiddenDockApps_.begin(), hiddenDockApps_.end(), app.bundleID) == hiddenDockApps_.end())
                add(app);
    }
    for (const auto& app : startPins_) add(app);
    return list;
}

bool SettingsStore::isPinnedInStart(std::string_view bundleID) const {
    return containsID(startMenuPins(), bundleID);
}

std::map<std::string, int64_t> SettingsStore::launchCounts() const {
    std::map<std::string, int64_t> counts;
    const auto stored = defaults_.dictionary(launchCountsKey);
    if (!stored.value) return counts;
    // Entries that are not whole numbers are left out, so one bad entry does not lose the others.
    for (const auto& [bundleID, value] : *stored.value)
        if (const auto count = value.asInteger()) counts.emplace(bundleID, *count);
    return counts;
}

std::string SettingsStore::startGroupName(const StartGroup& group) const {
    // A name of blanks only falls back to the translated word, while the stored name stays as it
    // is; other names are shown trimmed.
    auto name = Text::trimmingWhitespaceAndNewlines(group.name);
    return name.empty() ? tr("Group") : name;
}

// MARK: Taskbar pins

void SettingsStore::pin(const PinnedApp& app, std::optional<int> at) {
    setPinned(PinnedApps::pin(app, pinned_, at));
    diagnostics_.record(OrrinEvent::pinnedApp, std::nullopt, true);
}

void SettingsStore::movePinned(std::string_view bundleID, int to) {
    // A move that leaves the order as it was yields an equal list, so `setPinned` neither writes
    // nor notifies.
    setPinned(PinnedApps::move(bundleID, to, pinned_));
}

void SettingsStore::unpin(std::string_view bundleID) { setPinned(PinnedApps::unpin(bundleID, pinned_)); }

// MARK: Recent applications

void SettingsStore::noteRecentApp(const std::string& bundleID) {
    auto recent = RecentList::adding(bundleID, recentApps_, recentLimit);
    // Noting an application that leaves the list unchanged schedules no write and does not
    // postpone one already waiting.
    if (recent == recentApps_) return;
    setRecentApps(std::move(recent));
    recentAppsUnsaved_ = true;
    // Without a main loop no delayed work can be run, so the list is written at once.
    if (!platform_.mainLoop) {
        flushPendingWrites();
        return;
    }
    // Each change restarts the delay, so a run of quick switches between applications ends in a
    // single write.
    if (recentAppsSave_) recentAppsSave_->cancel();
    recentAppsSave_ = std::make_shared<platform::WorkItem>([this] { flushPendingWrites(); });
    platform_.mainLoop->submitAfter(recentAppsSaveDelay, recentAppsSave_);
}

void SettingsStore::flushPendingWrites() {
    if (recentAppsSave_) recentAppsSave_->cancel();
    recentAppsSave_.reset();
    // Cancelling has already happened, so a call with nothing unsaved still leaves no work item
    // behind.
    if (!recentAppsUnsaved_) return;
    recentAppsUnsaved_ = false;
    saveStringArray(recentApps_, recentAppsKey);
}

void SettingsStore::recordLaunch(const std::string& bundleID) {
    setRecentApps(RecentList::adding(bundleID, recentApps_, recentLimit));
    // Set even if the list did not change, so a launch always writes it now and replaces a waiting
    // save.
    recentAppsUnsaved_ = true;
    flushPendingWrites();

    // Entries that cannot be read are left out of the new dictionary: keep the old one aside.
    if (!countsReadable(defaults_)) KeepAside::defaultsValue(defaults_, launchCountsKey, diagnostics_);
    auto counts = launchCounts();
    // An identifier not seen before starts at zero and is stored as 1. If a:2 and b:"x" are stored
    // and a is launched, the new dictionary holds only a:3, the old one having been kept aside.
    counts[bundleID] += 1;
    PropertyValue::Dictionary written;
    for (const auto& [id, count] : counts) written.emplace(id, count);
    defaults_.set(launchCountsKey, std::move(written));
}

void SettingsStore::clearStartHistory() {
    // A save still waiting would write the cleared list back.
    recentAppsUnsaved_ = false;
    // With the flag cleared, this only cancels the waiting save and writes nothing.
    flushPendingWrites();
    setRecentApps({});
    defaults_.remove(recentAppsKey);
    defaults_.remove(launchCountsKey);
    // The stored list is gone, so there is no unreadable value left for the next save to keep
    // aside.
    unreadable_.erase(recentAppsKey);
}

// MARK: Start menu

void SettingsStore::refreshDockApps() {
    // Without a reader the list stays as it was rather than being emptied.
    if (dockPins_) setDockApps(dockPins_());
}

void SettingsStore::toggleStartPin(const PinnedApp& app) {
    const auto& id = app.bundleID;
    // Asks for the combined list, so an application that shows only through the Dock counts as
    // pinned and is toggled off.
    if (isPinnedInStart(id)) {
        setStartPins(PinnedApps::unpin(id, startPins_));
        const bool hidden = std::find(hiddenDockApps_.begin(), hiddenDockApps_.end(), id) != hiddenDockApps_.end();
        // Removing the Start pin is not enough for an application the Dock still brings in; it
        // must also be hidden. If the Dock does not show it now, hiding is skipped, so no stray
        // entry is added.
        if (!startShowsDockApps_ || !containsID(dockApps_, id) || hidden) return;
        auto list = hiddenDockApps_;
        list.push_back(id);
        setHiddenDockApps(std::move(list));
        return;
    }
    auto list = hiddenDockApps_;
    std::erase(list, id);
    // Unhiding comes before the second check, because it alone may bring the application back
    // through the Dock; a Start pin is added only if it did not.
    setHiddenDockApps(std::move(list));
    if (isPinnedInStart(id)) return;  // it was a hidden Dock application
    setStartPins(PinnedApps::pin(app, startPins_));
}

// MARK: Start groups

std::optional<Uuid> SettingsStore::newStartGroup(const std::optional<PinnedApp>& app) {
    // At the limit nothing is created and the caller gets no identifier.
    if (startGroups_.size() >= StartGroups::maxGroups) return std::nullopt;
    StartGroup group;
    group.id = platform_.identifiers->makeUuid();
    // The name is made distinct from those of the existing groups, so repeated creation does not
    // give identical titles.
    group.name = StartGroups::uniqueName(tr("Group"), startGroups_);
    if (app) group.apps.push_back(*app);
    setStartGroups(StartGroups::addGroup(group, startGroups_));
    return group.id;
}

void SettingsStore::addAppToStartGroup(const PinnedApp& app, const Uuid& groupID) {
    // The group operations return a whole new list, and `setStartGroups` drops an equal one, so a
    // call that changes nothing writes nothing.
    setStartGroups(StartGroups::addApp(app, groupID, startGroups_));
}

void SettingsStore::removeAppFromStartGroup(std::string_view bundleID, const Uuid& groupID) {
    setStartGroups(StartGroups::removeApp(bundleID, groupID, startGroups_));
}

void SettingsStore::moveAppInStartGroup(std::string_view bundleID, const Uuid& groupID, int offset) {
    setStartGroups(StartGroups::moveApp(bundleID, groupID, offset, startGroups_));
}

void SettingsStore::moveStartGroup(const Uuid& groupID, int offset) {
    setStartGroups(StartGroups::moveGroup(groupID, offset, startGroups_));
}

void SettingsStore::renameStartGroup(const Uuid& groupID, std::string_view name) {
    setStartGroups(StartGroups::renameGroup(groupID, name, startGroups_));
}

void SettingsStore::setStartGroupCollapsed(const Uuid& groupID, bool collapsed) {
    // The collapsed state is part of the group and is therefore saved along with it, lasting
    // across launches.
    setStartGroups(StartGroups::setCollapsed(groupID, collapsed, startGroups_));
}

void SettingsStore::deleteStartGroup(const Uuid& groupID) {
    // Only the groups are replaced; taskbar and Start pins of the same applications are separate
    // lists and stay.
    setStartGroups(StartGroups::deleteGroup(groupID, startGroups_));
}

}  // namespace tamsel
