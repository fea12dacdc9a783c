#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Bundle.h"

namespace tamsel::platform {

// The outcome of a file operation: success, or the error's localized description.
struct FileResult {
    bool ok = true;
    std::string error;

    static FileResult success() { return {}; }
    static FileResult failure(std::string description) { return {false, std::move(description)}; }
    explicit operator bool() const { return ok; }
};

struct DirectoryEntry {
    std::string path;
    std::string name;
    bool isDirectory = false;
    bool isPackage = false;  // a folder shown as one file (".app" bundles)
};

// Files and folders, by absolute POSIX path. Main thread, except for services that say they
// read files on a background queue (the application catalogue's scan does).
class FileSystem {
public:
    virtual ~FileSystem() = default;

    virtual std::string homeDirectory() const = 0;
    // The first folder of its kind in the user domain; each may be missing.
    virtual std::optional<std::string> applicationSupportDirectory() const = 0;
    virtual std::optional<std::string> documentsDirectory() const = 0;
    virtual std::optional<std::string> picturesDirectory() const = 0;

    // Creates the folder and any missing parents; an existing folder is a success.
    virtual FileResult createDirectory(const std::string& path) = 0;
    // Replaces the whole file at once: a reader sees the old bytes or the new ones, never a part.
    virtual FileResult writeAtomically(const std::string& path, std::string_view bytes) = 0;
    // The whole file; none when it is missing or cannot be read.
    virtual std::optional<std::string> read(const std::string& path) const = 0;
    // A file or a folder.
    virtual bool exists(const std::string& path) const = 0;
    // Whether anything stands at the path, a link there not followed: one that leads nowhere
    // stands all the same.
    virtual bool occupied(const std::string& path) const = 0;
    virtual bool isDirectory(const std::string& path) const = 0;
    // The folder's items without hidden ones ("." names), sorted by name; none when the folder
    // cannot be listed.
    virtual std::optional<std::vector<DirectoryEntry>> contents(const std::string& path) const = 0;
    // Moves an item; fails, naming it, when anything stands at `to`: nothing is replaced.
    virtual FileResult moveItem(const std::string& from, const std::string& to) = 0;
    virtual FileResult removeItem(const std::string& path) = 0;

    // The name the Finder shows: the last component, without ".app" for an application.
    virtual std::string displayName(const std::string& path) const = 0;
    // The path with "~" expanded and "." and ".." components removed.
    virtual std::string standardizedPath(const std::string& path) const = 0;
    // The path with symbolic links resolved; the path itself when nothing resolves.
    virtual std::string resolvingSymlinks(const std::string& path) const = 0;
    // What the Finder alias file at `path` points to, found without asking the user and
    // without mounting volumes; the path itself when it is no alias or cannot be resolved.
    virtual std::string resolvingAlias(const std::string& path) const = 0;
    // The information dictionary of the bundle at `path`; none when it is not a bundle.
    virtual std::optional<BundleInfo> bundleInfo(const std::string& path) const = 0;
};

}  // namespace tamsel::platform
