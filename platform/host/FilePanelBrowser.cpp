/*
 * Turns folder listings into rows for a file panel and decides which rows may be chosen. The
 * static functions opening and saving reduce panel options to Rules, which the constructor takes
 * and both allows and savePath consult. entries lists a folder, adds the system's half for the
 * applications folders, classifies each item, asks allows about it and sorts the rows by shown
 * name. Nothing is cached: each call asks the file system again, and no method here writes to it.
 */
#include "platform/host/FilePanelBrowser.h"

#include <algorithm>
#include <set>

#include "core/Localization.h"
#include "core/Text.h"

namespace tamsel::host {

namespace {

constexpr const char* applicationsFolder = "/Applications";
constexpr const char* systemApplicationsFolder = "/System/Applications";

// Expects the extension in lower case with its dot. "A.TXT" matches ".txt", but a file named just
// ".txt" does not, since something must stand before the extension.
bool hasExtension(const std::string& name, std::string_view extension) {
    return name.size() > extension.size() &&
           Text::lowercased(name.substr(name.size() - extension.size())) == extension;
}

// The system's half of a folder the Mac shows merged: its applications and their Utilities.
std::optional<std::string> systemHalf(const std::string& folder) {
    // The comparison is exact, so "/Applications/" with a trailing slash is not merged.
    if (folder == applicationsFolder) return std::string(systemApplicationsFolder);
    if (folder == std::string(applicationsFolder) + "/Utilities") return std::string(systemApplicationsFolder) + "/Utilities";
    return std::nullopt;
}

}  // namespace

FilePanelBrowser::Rules FilePanelBrowser::opening(const platform::OpenPanelOptions& options) {
    return {options.canChooseFiles, options.canChooseDirectories, options.allowedContentTypes};
}

FilePanelBrowser::Rules FilePanelBrowser::saving(const platform::SavePanelOptions& options) {
    // With files and folders both false, allows refuses every row; the types matter only to
    // savePath, which takes the extension from them.
    return {false, false, options.allowedContentTypes};
}

bool FilePanelBrowser::allows(const std::string& name, Kind kind) const {
    // Folders are settled before the types are looked at, so a list of types never restricts them.
    if (kind == Kind::folder) return rules_.folders;
    if (!rules_.files) return false;
    if (rules_.types.empty()) return true;
    // One matching type is enough. A type other than these two matches nothing, so a list holding
    // only such types leaves every file and application unchoosable.
    return std::any_of(rules_.types.begin(), rules_.types.end(), [&](const std::string& type) {
        if (type == platform::ContentType::application) return kind == Kind::application;
        if (type == platform::ContentType::plainText) return kind == Kind::file && hasExtension(name, ".txt");
        return false;
    });
}

std::vector<FilePanelBrowser::Entry> FilePanelBrowser::entries(const std::string& folder) const {
    std::vector<platform::DirectoryEntry> items = files_->contents(folder).value_or(std::vector<platform::DirectoryEntry>{});
    if (const auto other = systemHalf(folder)) {
        // The first folder's names go in first, so when both halves hold an item of the same name,
        // the system's copy is skipped. Items added from the system's half keep their own paths.
        std::set<std::string> names;
        for (const auto& item : items) names.insert(item.name);
        for (auto& item : files_->contents(*other).value_or(std::vector<platform::DirectoryEntry>{}))
            if (names.insert(item.name).second) items.push_back(std::move(item));
    }
    std::vector<Entry> result;
    for (const auto& item : items) {
        Entry entry;
        entry.path = item.path;
        const bool application = item.isPackage && hasExtension(item.name, ".app");
        // A package without the ".app" extension counts as a file, so it is not offered as a
        // folder even though it may be a directory.
        entry.kind = application ? Kind::application : item.isDirectory && !item.isPackage ? Kind::folder : Kind::file;
        entry.name = application ? files_->displayName(item.path) : item.name;
        entry.choosable = allows(item.name, entry.kind);
        result.push_back(std::move(entry));
    }
    // Stable, so rows whose names compare equal keep their listing order, the user's before the
    // system's.
    std::stable_sort(result.begin(), result.end(), [](const Entry& a, const Entry& b) {
        return Text::localizedStandardCompare(a.name, b.name) < 0;
    });
    return result;
}

std::vector<FilePanelBrowser::Place> FilePanelBrowser::places() const {
    const std::string home = files_->homeDirectory();
    // This order is the order of the result. Only Documents is asked of the file system, with the
    // folder under home as fallback.
    std::vector<Place> candidates = {{tr("Applications"), applicationsFolder},
                                     {tr("Desktop"), joined(home, "Desktop")},
                                     {tr("Documents"), files_->documentsDirectory().value_or(joined(home, "Documents"))},
                                     {tr("Downloads"), joined(home, "Downloads")},
                                     {displayName(home), home}};
    std::vector<Place> result;
    for (auto& place : candidates)
        if (files_->isDirectory(place.path)) result.push_back(std::move(place));
    return result;
}

std::string FilePanelBrowser::startFolder(const std::optional<std::string>& asked) const {
    if (asked) {
        // The standardized form is what gets tested and returned, so the caller may get a
        // different spelling from the one asked for.
        const std::string folder = files_->standardizedPath(*asked);
        if (files_->isDirectory(folder)) return folder;
    }
    if (const auto documents = files_->documentsDirectory(); documents && files_->isDirectory(*documents))
        return *documents;
    return files_->homeDirectory();
}

// "/Users/ann/Work/" gives "/Users/ann/Work", "/Users/ann", "/Users". The root is never listed, so
// "/" gives an empty result.
std::vector<std::string> FilePanelBrowser::ancestors(const std::string& folder) {
    std::vector<std::string> result;
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    while (path.size() > 1) {
        result.push_back(path);
        const size_t slash = path.rfind('/');
        // A slash at position 0 means the path just added is at the top level; cutting there would
        // leave an empty string.
        if (slash == std::string::npos || slash == 0) break;
        path.resize(slash);
    }
    return result;
}

std::string FilePanelBrowser::displayName(const std::string& path) const { return files_->displayName(path); }

bool FilePanelBrowser::exists(const std::string& path) const { return files_->exists(path); }

std::optional<std::string> FilePanelBrowser::savePath(const std::string& folder, const std::string& name) const {
    // A slash would lead into another folder, and "." and ".." name folders themselves, so these
    // are refused before any path is built.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) return std::nullopt;
    std::string file = name;
    const bool text = std::find(rules_.types.begin(), rules_.types.end(), platform::ContentType::plainText) !=
                      rules_.types.end();
    // With plain text among the types, "Notes" becomes "Notes.txt", "Notes.TXT" stays and
    // "Notes.md" becomes "Notes.md.txt". Without it, the name is used as typed.
    if (text && !hasExtension(file, ".txt")) file += ".txt";
    return joined(folder, file);
}

std::string FilePanelBrowser::joined(const std::string& folder, const std::string& name) {
    // The check keeps the root from giving a double slash: "/" and "a" make "/a".
    return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

}  // namespace tamsel::host
