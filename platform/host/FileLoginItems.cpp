/*
 * Pairs each login item change made through the system with a rewrite of a small JSON file, the
 * system first and the file second. The constructor loads the file into stored_ and may register
 * the application again. Later changes go through keepOrUndo, which calls keep and reverses the
 * system call when keep returns a cause. stored_ moves forward only after a successful write, so
 * it stays in step with what was last read or written.
 */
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
    // A missing list is fine: {} loads as a file with nothing registered. One entry that is no
    // string, as in ["a", 3], makes the whole file count as unreadable.
    if (apps == json.end()) return true;
    return apps->is_array() && std::all_of(apps->begin(), apps->end(), [](const Json& id) { return id.is_string(); });
}

}  // namespace

FileLoginItems::FileLoginItems(platform::FileSystem& files, std::string bundleID, platform::LoginItems& system,
                               PathDescriber describe, Warn warn, SaveFailed saveFailed)
    : files_(files),
      bundleID_(std::move(bundleID)),
      system_(system),
      describe_(std::move(describe)),
      warn_(std::move(warn)),
      saveFailed_(std::move(saveFailed)),
      path_(fileIn(files_)) {
    // Must come after the initialisers, since it uses path_, system_ and the callbacks. Warnings
    // raised here go to the callback given to the constructor; one set later by reportTo misses
    // them.
    load();
}

std::string FileLoginItems::fileIn(const platform::FileSystem& files) {
    return files.homeDirectory() + "/" + std::string(fileInHome);
}

void FileLoginItems::reportTo(Warn warn, SaveFailed saveFailed) {
    warn_ = std::move(warn);
    saveFailed_ = std::move(saveFailed);
}

std::optional<std::string> FileLoginItems::registerMainApp() {
    if (auto error = system_.registerMainApp()) return error;
    return keepOrUndo(true);
}

std::optional<std::string> FileLoginItems::unregisterMainApp() {
    if (auto error = system_.unregisterMainApp()) return error;
    return keepOrUndo(false);
}

void FileLoginItems::load() {
    if (!files_.exists(path_)) return;
    const auto bytes = files_.read(path_);
    // A failed read and a failed parse both end up empty here, so both lead to setting the file
    // aside.
    auto parsed = bytes ? JsonText::parse(*bytes).value : std::nullopt;
    if (parsed && readable(*parsed)) {
        stored_ = std::move(*parsed);
        const auto apps = stored_.find(mainAppsKey);
        const bool listed = apps != stored_.end() && std::find(apps->begin(), apps->end(), bundleID_) != apps->end();
        // Any other status is left alone. When registering fails, stored_ still lists the
        // application, so the next start tries again.
        if (listed && system_.status() == platform::LoginItemStatus::notRegistered) {
            if (const auto error = system_.registerMainApp()) warn("login item not registered again: " + *error);
        }
        return;
    }
    // Keep what cannot be read before the file is written again.
    const auto aside = SetAside::name(path_, [&](const std::string& name) { return files_.occupied(name); });
    const auto moved =
        aside ? files_.moveItem(path_, *aside) : platform::FileResult::failure("every set-aside name is taken");
    // stored_ is still the empty object here, so the next change that differs from it writes a
    // fresh file.
    if (moved) {
        warn("unreadable login items " + describe(path_) + " kept as " + describe(*aside));
        return;
    }
    keptBack_ = "the unreadable file could not be set aside: " + moved.error;
    warn("unreadable login items " + describe(path_) +
         " could not be set aside, so changes to them are not saved this run: " + moved.error);
}

std::optional<std::string> FileLoginItems::keepOrUndo(bool registered) {
    auto failure = keep(registered);
    if (!failure) return std::nullopt;
    // Left as it is, the change would show as made and be gone at the next start.
    if (const auto error = registered ? system_.unregisterMainApp() : system_.registerMainApp())
        warn("login item not put back after a failed save: " + *error);
    if (saveFailed_) saveFailed_(path_, *failure);
    else warn("login items not saved: " + *failure);
    return failure;
}

std::optional<std::string> FileLoginItems::keep(bool registered) {
    // Edits a copy, so a failed write leaves stored_ as it was.
    Json next = stored_;
    // Indexing adds a null member when the key is missing; the next line turns that into an empty
    // list.
    Json& apps = next[mainAppsKey];
    if (!apps.is_array()) apps = Json::array();
    const auto listed = std::find(apps.begin(), apps.end(), bundleID_);
    // The file says so already.
    if (registered == (listed != apps.end())) return std::nullopt;
    if (registered) apps.push_back(bundleID_);
    else apps.erase(listed);
    // Checked after the comparison: stored_ is empty while the file is held back, so unregistering
    // still succeeds, whereas registering returns this cause and is undone.
    if (keptBack_) return keptBack_;
    const auto slash = path_.rfind('/');
    (void)files_.createDirectory(path_.substr(0, slash));
    const auto written = files_.writeAtomically(path_, next.dump(2) + "\n");
    if (!written) return written.error.empty() ? std::string("unknown error") : written.error;
    stored_ = std::move(next);
    return std::nullopt;
}

std::string FileLoginItems::describe(const std::string& path) const {
    return "\"" + (describe_ ? describe_(path) : path) + "\"";
}

void FileLoginItems::warn(const std::string& message) const {
    if (warn_) warn_(message);
    else std::fprintf(stderr, "Tamsel: %s\n", message.c_str());
}

}  // namespace tamsel::host
