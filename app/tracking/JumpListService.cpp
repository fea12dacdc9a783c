/*
 * Collects the files shown in an application's jump list from stored data and from metadata
 * queries. `data_` holds what is saved to disk: pinned, seen and hidden files and clearing dates.
 * `startQuery` runs one asynchronous search per bundle identifier, `collectResults` ends it and
 * puts the files into `found_`, and `recentFiles` merges both sources on request. `found_`,
 * `contentTypes_` and `defaultApps_` are caches in memory. Changes are announced through
 * `changed`, and saving is either debounced or immediate.
 */
#include "app/tracking/JumpListService.h"

#include <algorithm>
#include <unordered_set>

#include "app/shell/support/CollectionFiles.h"
#include "core/AppDocumentTypes.h"
#include "core/Json.h"
#include "core/Localization.h"
#include "core/Text.h"
#include "platform/Application.h"
#include "platform/Beeper.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/PanelPresenter.h"
#include "platform/RunLoop.h"
#include "platform/UniformTypes.h"
#include "platform/Workspace.h"

namespace tamsel {

namespace {

// The extension of the last path component, lower-cased; empty when it has no dot.
std::string lowercasedExtension(const std::string& path) {
    // Without a slash `rfind` gives `npos`, and adding 1 wraps it to 0, so the whole text is the
    // name. "/a/B.TXT" gives "txt", ".profile" gives "profile" and "name." gives an empty text.
    const std::string_view name = std::string_view(path).substr(path.rfind('/') + 1);
    const auto dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string() : Text::lowercased(name.substr(dot + 1));
}

Json toJson(const platform::PropertyValue& value) {
    if (const auto* b = value.get<bool>()) return *b;
    if (const auto* i = value.get<int64_t>()) return *i;
    if (const auto* d = value.get<double>()) return *d;
    if (const auto* s = value.get<std::string>()) return *s;
    if (const auto* array = value.asArray()) {
        Json list = Json::array();
        for (const auto& element : *array) list.push_back(toJson(element));
        return list;
    }
    if (const auto* dictionary = value.asDictionary()) {
        Json object = Json::object();
        for (const auto& [key, element] : *dictionary) object[key] = toJson(element);
        return object;
    }
    // A value of any other kind, such as a date, becomes null, so its key or its place in the
    // array is kept.
    return nullptr;
}

}  // namespace

JumpListService::JumpListService(const platform::Platform& platform, DiagnosticsCenter& diagnostics)
    : saveDebounce(*platform.mainLoop, saveDelay), platform_(platform), diagnostics_(diagnostics) {
    data_ = loadJSONFile<JumpListData>(*platform_.files, diagnostics_, fileName).value_or(JumpListData{});
}

JumpListService::~JumpListService() {
    for (const auto& [bundleID, token] : queryObservers_) platform_.notifications->removeObserver(token);
}

// Compares the data before and after, so a change without effect emits nothing. It does not save;
// the caller has to, as `pinFilesWithPanel` does.
void JumpListService::changeData(const std::function<void(JumpListData&)>& change) {
    const JumpListData before = data_;
    change(data_);
    if (data_ != before) changed.emit();
}

void JumpListService::scheduleSave() {
    std::weak_ptr<int> alive = alive_;
    saveDebounce.schedule([this, alive] {
        if (!alive.expired()) save();
    });
}

void JumpListService::save() {
    // Drops the pending delayed save, since this one already writes the current data.
    if (saveDebounce.work) saveDebounce.work->cancel();
    saveDebounce.work.reset();
    saveJSONFile(*platform_.files, diagnostics_, data_, fileName);
}

void JumpListService::dataDidChange(bool scheduleSaving) {
    changed.emit();
    if (scheduleSaving) scheduleSave();
}

// Expects the full list of open documents on each call. A use is recorded only for a pair that the
// previous call did not have, so a document that stays open counts once, and one that was closed
// and opened again counts anew.
void JumpListService::noteOpenDocuments(const std::vector<std::pair<std::string, std::string>>& documents) {
    const Date now = platform_.clock->now();
    std::set<std::string> keys;
    bool didChange = false;
    for (const auto& [bundleID, path] : documents) {
        std::string key = bundleID;
        // The zero character keeps the two parts apart: without it "ab" with "c" and "a" with "bc"
        // would give the same key.
        key.push_back('\0');
        key += path;
        if (!openDocuments_.contains(key) && data_.recordUse(bundleID, path, now)) didChange = true;
        keys.insert(std::move(key));
    }
    // Replaced rather than added to, so that closed documents drop out and can count again later.
    openDocuments_ = std::move(keys);
    if (didChange) dataDidChange(true);
}

void JumpListService::startQuery(const std::string& bundleID, const std::optional<std::string>& appPath) {
    const Date now = platform_.clock->now();
    if (const auto it = found_.find(bundleID); it != found_.end() && now.timeIntervalSince(it->second.date) < freshFor)
        return;
    // A request beyond the limit is dropped, not queued; the caller has to ask again later.
    if (queries_.contains(bundleID) || queries_.size() >= maxRunningQueries) return;
    const auto appURL = applicationURL(bundleID, appPath);
    if (!appURL) return;
    const auto types = documentContentTypes(*appURL, bundleID);
    if (types.empty()) {
        // An application without document types gets a dated empty result, so the lookup is not
        // repeated until `freshFor` has passed.
        found_[bundleID] = Found{now, {}};
        return;
    }

    using platform::MetadataPredicate;
    std::vector<MetadataPredicate> anyType;
    for (const auto& type : types)
        anyType.push_back(MetadataPredicate::equal(platform::MetadataAttribute::contentTypeTree, type));
    const Date cutoff = now.addingTimeInterval(-lookBack);
    auto query = platform_.spotlight->makeQuery();
    query->setPredicate(MetadataPredicate::andOf(
        {MetadataPredicate::greaterOrEqual(platform::MetadataAttribute::lastUsedDate, cutoff),
         MetadataPredicate::orOf(std::move(anyType))}));
    query->setSearchScopes({platform::MetadataScope::userHome});
    // The order matters because `collectResults` examines only the first `maxExamined` results.
    query->setSortDescriptors({{platform::MetadataAttribute::lastUsedDate, false}});

    std::weak_ptr<int> alive = alive_;
    // Registered before `start`, so that an early finish is not missed. Several queries can run at
    // once, hence the check that the notification comes from this one.
    queryObservers_[bundleID] = platform_.notifications->addObserver(
        platform::NotificationName::metadataQueryDidFinishGathering,
        [this, alive, bundleID, identifier = query->identifier()](const platform::Notification& notification) {
            if (alive.expired() || notification.object != identifier) return;
            collectResults(bundleID);
        });
    // Must be stored before the query starts, because `collectResults` finds it here and returns
    // at once without an entry.
    queries_[bundleID] = query;

    if (query->start()) {
        // A search that takes too long is cut off, and whatever it has gathered by then is used.
        platform_.mainLoop->submitAfter(queryTimeout, std::make_shared<platform::WorkItem>([this, alive, bundleID] {
                                            if (!alive.expired()) collectResults(bundleID);
                                        }));
    } else {
        // A query that fails to start is cleared away by the same path. Its result is dated too,
        // so the next try waits for `freshFor`.
        collectResults(bundleID);
    }
}

void JumpListService::collectResults(const std::string& bundleID) {
    const auto it = queries_.find(bundleID);
    // The finish notification and the timeout both lead here. The first to arrive removes the
    // entry, and a call that finds none has nothing to do.
    if (it == queries_.end()) return;
    const auto query = it->second;
    queries_.erase(it);
    if (const auto observer = queryObservers_.find(bundleID); observer != queryObservers_.end()) {
        platform_.notifications->removeObserver(observer->second);
        queryObservers_.erase(observer);
    }
    // Updates are turned off before reading, so that the results do not shift while they are
    // fetched by index.
    query->disableUpdates();
    query->stop();

    std::vector<JumpListFile> files;
    // Two limits apply: `maxExamined` caps the results looked at, including skipped ones, and
    // `maxFound` caps the files kept.
    const size_t count = std::min(query->resultCount(), maxExamined);
    for (size_t i = 0; i < count && files.size() < maxFound; ++i) {
        const auto item = query->result(i);
        if (!item) continue;
        const auto path = item->attributes.find(platform::MetadataAttribute::path);
        if (path == item->attributes.end() || !path->second.is<std::string>()) continue;
        const std::string& text = *path->second.get<std::string>();
        if (!isDefaultApp(bundleID, text)) continue;
        // A file without a usable date is still listed, just with no date.
        std::optional<Date> lastUsed;
        if (const auto date = item->attributes.find(platform::MetadataAttribute::lastUsedDate);
            date != item->attributes.end())
            if (const auto* value = date->second.get<Date>()) lastUsed = *value;
        files.emplace_back(text, lastUsed);
    }
    // Freshness counts from the collection, not from the start of the query. An empty result
    // replaces the earlier one as well.
    found_[bundleID] = Found{platform_.clock->now(), std::move(files)};
    changed.emit();
}

// The answer is kept per extension: the first file decides for later ones with the same extension.
// A failed lookup is stored too, so it is not repeated for each file. Files without an extension
// never match.
bool JumpListService::isDefaultApp(const std::string& bundleID, const std::string& path) {
    const std::string extension = lowercasedExtension(path);
    if (extension.empty()) return false;
    auto it = defaultApps_.find(extension);
    if (it == defaultApps_.end()) {
        std::string opener;
        if (const auto app = platform_.workspace->urlForApplicationToOpen(Text::fileURL(path)))
            if (const auto bundle = platform_.files->bundleInfo(*app)) opener = bundle->identifier().value_or("");
        it = defaultApps_.emplace(extension, std::move(opener)).first;
    }
    return it->second == bundleID;
}

std::optional<std::string> JumpListService::applicationURL(const std::string& bundleID,
                                                           const std::optional<std::string>& appPath) const {
    // The workspace's answer wins, and the caller's path serves only when the identifier is not
    // known there.
    if (auto url = platform_.workspace->urlForApplication(bundleID)) return url;
    return appPath;
}

std::vector<std::string> JumpListService::documentContentTypes(const std::string& appURL, const std::string& bundleID) {
    if (const auto it = contentTypes_.find(bundleID); it != contentTypes_.end()) return it->second;
    std::vector<Json> declared;
    if (const auto bundle = platform_.files->bundleInfo(appURL)) {
        const auto it = bundle->info.find("CFBundleDocumentTypes");
        if (const auto* list = it == bundle->info.end() ? nullptr : it->second.asArray()) {
            // One entry that is not a dictionary discards the whole list, and the application then
            // counts as declaring no types.
            const bool allMaps = std::all_of(list->begin(), list->end(), [](const auto& v) { return v.asDictionary(); });
            if (allMaps)
                for (const auto& element : *list) declared.push_back(toJson(element));
        }
    }
    const AppDocumentTypes documentTypes(declared);
    std::vector<std::string> types = documentTypes.contentTypes;
    for (const auto& extension : documentTypes.extensions) {
        const auto type = platform_.uniformTypes->type(extension, platform::UniformTypeIdentifier::data);
        // The system makes up a dynamic type for an extension that no type declares, so it says
        // nothing useful for a search by content type.
        if (!type || type->isDynamic) continue;
        if (std::find(types.begin(), types.end(), type->identifier) == types.end()) types.push_back(type->identifier);
    }
    // Cuts from the end, so types derived from extensions go before the ones declared directly.
    if (types.size() > maxContentTypes) types.resize(maxContentTypes);
    contentTypes_[bundleID] = types;
    return types;
}

JumpList::Lists JumpListService::recentFiles(const std::string& bundleID, int limit) const {
    // Shared empty lists let the choices below pass references instead of copying the stored
    // vectors.
    static const std::vector<std::string> noPaths;
    static const std::vector<JumpListFile> noFiles;
    const auto pinned = data_.pinned.find(bundleID);
    const auto seen = data_.seen.find(bundleID);
    const auto found = found_.find(bundleID);
    std::unordered_set<std::string> hidden;
    if (const auto it = data_.hidden.find(bundleID); it != data_.hidden.end()) hidden.insert(it->second.begin(), it->second.end());
    return JumpList::build(pinned == data_.pinned.end() ? noPaths : pinned->second,
                           seen == data_.seen.end() ? noFiles : seen->second,
                           found == found_.end() ? noFiles : found->second.files, hidden, data_.clearedDate(bundleID), limit,
                           [this](const std::string& path) { return platform_.files->exists(path); });
}

void JumpListService::open(const std::string& path, const std::string& bundleID, const std::optional<std::string>& appPath) {
    // A missing file only beeps: it is neither opened nor recorded as used.
    if (!platform_.files->exists(path)) {
        platform_.beeper->beep();
        return;
    }
    platform::OpenConfiguration configuration;
    configuration.activates = true;
    if (const auto app = applicationURL(bundleID, appPath)) {
        std::weak_ptr<int> alive = alive_;
        platform_.workspace->open({Text::fileURL(path)}, *app, configuration,
                                  [this, alive](auto, std::optional<std::string> error) {
                                      if (!error) return;
                                      platform_.mainLoop->post([this, alive] {
                                          if (!alive.expired()) diagnostics_.warning("jump list open failed");
                                      });
                                  });
    } else {
        // With no application to name, the system chooses what opens the file.
        platform_.workspace->openURL(Text::fileURL(path));
    }
    // Recorded right after the request, without waiting for its outcome.
    if (data_.recordUse(bundleID, path, platform_.clock->now())) dataDidChange(true);
}

void JumpListService::pinFilesWithPanel(const std::string& bundleID, const std::string& appName) {
    platform_.application->activate(true);
    platform::OpenPanelOptions options;
    options.canChooseFiles = true;
    options.canChooseDirectories = true;
    options.allowsMultipleSelection = true;
    options.message = trf("Choose files to pin to the %@ jump list", {appName});
    const auto chosen = platform_.panels->runOpenPanel(options);
    if (!chosen) return;
    // All chosen files are pinned in one change, so listeners hear of it at most once.
    changeData([&](JumpListData& data) {
        for (const auto& path : *chosen) data.pin(path, bundleID);
    });
    // Written at once instead of debounced, which also takes along any change still waiting to be
    // saved.
    save();
}

}  // namespace tamsel
