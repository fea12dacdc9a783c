#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileSystem.h"

namespace tamsel::sim {

// The files of the simulated Mac. Every path is a path of the simulated Mac ("/Users/tester/…",
// "/Applications/…") and lives under a root folder of this machine: by default a private
// temporary folder that is removed with the object, so tests never touch the real home folder;
// the program passes a lasting root of its own, whose files reach the disk before they replace
// the old ones. A write that cannot complete (a full disk) fails and leaves the old file
// whole. A failure is told as the Mac tells it, by the simulated path, never by where this
// machine keeps the file. Knobs make paths unreadable or refuse writes below a folder. Safe to
// call from any thread: background queues read files while the main thread writes them and
// turns the knobs.
class SimFileSystem final : public platform::FileSystem {
public:
    // The simulated user's home folder.
    static constexpr const char* defaultHome = "/Users/tester";

    explicit SimFileSystem(std::string home = defaultHome);
    // Keeps the files under `root` (created when missing), which stays when the object goes.
    SimFileSystem(std::string home, std::filesystem::path root);
    ~SimFileSystem() override;
    SimFileSystem(const SimFileSystem&) = delete;
    SimFileSystem& operator=(const SimFileSystem&) = delete;

    std::string homeDirectory() const override { return home_; }
    std::optional<std::string> applicationSupportDirectory() const override { return applicationSupport_; }
    std::optional<std::string> documentsDirectory() const override { return documents_; }
    std::optional<std::string> picturesDirectory() const override { return pictures_; }

    platform::FileResult createDirectory(const std::string& path) override;
    platform::FileResult writeAtomically(const std::string& path, std::string_view bytes) override;
    std::optional<std::string> read(const std::string& path) const override;
    bool exists(const std::string& path) const override;
    bool occupied(const std::string& path) const override;
    bool isDirectory(const std::string& path) const override;
    std::optional<std::vector<platform::DirectoryEntry>> contents(const std::string& path) const override;
    platform::FileResult moveItem(const std::string& from, const std::string& to) override;
    platform::FileResult removeItem(const std::string& path) override;
    std::string displayName(const std::string& path) const override;
    std::string standardizedPath(const std::string& path) const override;
    std::string resolvingSymlinks(const std::string& path) const override;
    std::string resolvingAlias(const std::string& path) const override;
    std::optional<platform::BundleInfo> bundleInfo(const std::string& path) const override;

    // Knobs.
    void setApplicationSupportDirectory(std::optional<std::string> path) { applicationSupport_ = std::move(path); }
    void setDocumentsDirectory(std::optional<std::string> path) { documents_ = std::move(path); }
    void setPicturesDirectory(std::optional<std::string> path) { pictures_ = std::move(path); }
    // Every change at or below `folder` fails (writes, folders, moves, removals).
    void refuseWrites(const std::string& folder);
    void allowWrites(const std::string& folder);
    // The file exists but cannot be read.
    void makeUnreadable(const std::string& path);
    // Creates the bundle folder with its information dictionary.
    void addBundle(const platform::BundleInfo& bundle);
    // Writes an alias file at `path` that points to `target`; while nothing stands at the
    // target the alias is broken and resolves to itself.
    void addAlias(const std::string& path, const std::string& target);

    // A write goes to a file of this prefix and the file's name, beside it, before it replaces it.
    // The file is made anew: whatever stands at that name fails the write and is left alone.
    static constexpr std::string_view unfinishedPrefix = ".tamsel-write-";
    // Removes what a write of each of `files` left beside it when cut short (a process killed as
    // it saved): only a regular file of that one name, never a link, a folder or another name of
    // a file standing there. Only while no other process writes them: a running one's write
    // would be cut short too.
    void removeUnfinishedWrites(const std::vector<std::string>& files);

    // Where a simulated path lives on this machine.
    std::filesystem::path hostPath(const std::string& path) const;
    // The path as the Mac shows it to the user, "~" standing for the home folder; what the user
    // is told names files by it.
    std::string shownPath(const std::string& path) const;

private:
    bool isRefused(const std::string& path) const;
    bool isUnreadable(const std::string& path) const;
    bool isBundle(const std::string& path) const;
    const std::filesystem::path& root() const;

    // Guards the root's first use and the knobs; this machine's files need no lock of ours.
    mutable std::mutex mutex_;
    mutable std::filesystem::path root_;
    mutable bool rootReady_ = false;
    bool temporary_ = true;
    std::string home_;
    std::optional<std::string> applicationSupport_;
    std::optional<std::string> documents_;
    std::optional<std::string> pictures_;
    std::set<std::string> refused_;
    std::set<std::string> unreadable_;
    std::map<std::string, platform::BundleInfo> bundles_;
};

}  // namespace tamsel::sim
