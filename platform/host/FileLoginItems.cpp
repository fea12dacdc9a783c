#include "platform/host/FileLoginItems.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "core/SetAside.h"

namespace tamsel::host {

namespace {

constexpr const char* mainAppsKey = "mainApps";

// A file's content is an object whose "mainApps", when there, lists bundle identifiers.
bool readable(const Json& json) {
    if (!json.is_object()) return false;
    const auto apps = json.find(mainAppsKey);
    if (apps == json.end()) return true;
    return apps->is_array() && std::all_of(apps->begin(), apps->end(), [](const Json& id) { return id.is_string(); });
}

}  // namespace

FileLoginItems::FileLoginItems(platform::FileSystem& files, std::string bundleID, platform::LoginItems& system,
                               PathDescriber describe, Warn warn)
    : files_(files),
      bundleID_(std::move(bundleID)),
      system_(system),
      describe_(std::move(describe)),
      warn_(std::move(warn)),
      path_(files_.homeDirectory() + "/" + std::string(fileInHome)) {
    load();
}

std::optional<std::string> FileLoginItems::registerMainApp() {
    auto error = system_.registerMainApp();
    if (!error) keep(true);
    return error;
}

std::optional<std::string> FileLoginItems::unregisterMainApp() {
    auto error = system_.unregisterMainApp();
    if (!error) keep(false);
    return error;
}

void FileLoginItems::load() {
    if (!files_.exists(path_)) return;
    const auto bytes = files_.read(path_);
    auto parsed = bytes ? JsonText::parse(*bytes).value : std::nullopt;
    if (parsed && readable(*parsed)) {
        stored_ = std::move(*parsed);
        const auto apps = stored_.find(mainAppsKey);
        const bool listed = apps != stored_.end() && std::find(apps->begin(), apps->end(), bundleID_) != apps->end();
        if (listed && system_.status() == platform::LoginItemStatus::notRegistered) {
            if (const auto error = system_.registerMainApp()) warn("login item not registered again: " + *error);
        }
        return;
    }
    // Keep what cannot be read before the file is written again.
    const auto aside = SetAside::name(path_, [&](const std::string& name) { return files_.exists(name); });
    const auto moved =
        aside ? files_.moveItem(path_, *aside) : platform::FileResult::failure("every set-aside name is taken");
    if (moved) {
        warn("unreadable login items " + describe(path_) + " kept as " + describe(*aside));
        return;
    }
    keptBack_ = true;
    warn("unreadable login items " + describe(path_) +
         " could not be set aside, so changes to them are not saved this run: " + moved.error);
}

void FileLoginItems::keep(bool registered) {
    Json& apps = stored_[mainAppsKey];
    if (!apps.is_array()) apps = Json::array();
    const auto listed = std::find(apps.begin(), apps.end(), bundleID_);
    const bool changes = registered != (listed != apps.end());
    // Unchanged, the file is written again only when its last save failed.
    if (!changes && lastFailure_.empty()) return;
    if (changes && registered) apps.push_back(bundleID_);
    else if (changes) apps.erase(listed);
    if (keptBack_) return;
    const auto slash = path_.rfind('/');
    (void)files_.createDirectory(path_.substr(0, slash));
    const auto written = files_.writeAtomically(path_, stored_.dump(2) + "\n");
    // One warning for a run of saves failing the same way.
    if (!written && written.error != lastFailure_) warn("login items not saved: " + written.error);
    lastFailure_ = written.ok ? std::string() : written.error;
}

std::string FileLoginItems::describe(const std::string& path) const {
    return "\"" + (describe_ ? describe_(path) : path) + "\"";
}

void FileLoginItems::warn(const std::string& message) const {
    if (warn_) warn_(message);
    else std::fprintf(stderr, "Tamsel: %s\n", message.c_str());
}

}  // namespace tamsel::host
