#include "platform/sim/SimFileSystem.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "core/Text.h"
#include "platform/sim/RegularFile.h"

namespace fs = std::filesystem;

namespace tamsel::sim {

namespace {

std::string lastComponent(const std::string& path) {
    const auto trimmed = path.size() > 1 && path.back() == '/' ? path.substr(0, path.size() - 1) : path;
    const auto slash = trimmed.rfind('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

std::string parentOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
}

// The first bytes of a simulated alias file; its target's path follows.
constexpr std::string_view aliasMagic = "tamsel-sim-alias\n";

// This machine's reason for a failure, as the end of a sentence.
std::string cause(const std::error_code& error) { return error.message() + "."; }

// Which file a write made, so that only that one is ever removed.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
};

std::error_code lastError() { return std::error_code(errno ? errno : EIO, std::generic_category()); }

// Writes the whole file, made anew, and, with `sync`, forces it to the disk before anyone
// renames it into place; the first error, none when every byte is stored. Whatever stands at
// the name already (a pipe, a link, another name of a user's file) is neither opened nor
// written: the write fails with EEXIST. A full disk may show only at the sync or the close, so
// neither goes unchecked: a failure passed over would put an empty file in place of a good one.
std::error_code writeDurably(const fs::path& path, std::string_view bytes, bool sync,
                             std::optional<FileIdentity>& made) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return lastError();
    std::error_code error;
    struct stat info {};
    if (::fstat(fd, &info) == 0) made = FileIdentity{info.st_dev, info.st_ino};
    else error = lastError();
    while (!bytes.empty() && !error) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) error = written < 0 ? lastError() : std::make_error_code(std::errc::io_error);
        else bytes.remove_prefix(static_cast<size_t>(written));
    }
    if (!error && sync && ::fsync(fd) != 0) error = lastError();
    if (::close(fd) != 0 && !error) error = lastError();
    return error;
}

// Removes the file a write made, while it is still the one at its name.
void removeMade(const fs::path& path, const std::optional<FileIdentity>& made) {
    struct stat there {};
    if (made && ::lstat(path.c_str(), &there) == 0 && there.st_dev == made->device && there.st_ino == made->inode)
        (void)::unlink(path.c_str());
}

// A rename lasts through a crash once its folder is synced. The new file stands either way, so
// a folder that cannot be synced (some file systems refuse) is no failed save.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

// Where a write of `target` puts the bytes before they replace it.
fs::path unfinishedWriteOf(const fs::path& target) {
    return target.parent_path() / (std::string(SimFileSystem::unfinishedPrefix) + target.filename().string());
}

platform::FileResult permissionDenied(const std::string& path) {
    return platform::FileResult::failure("You don’t have permission to save the file “" + lastComponent(path) +
                                         "” in the folder “" + lastComponent(parentOf(path)) + "”.");
}

}  // namespace

SimFileSystem::SimFileSystem(std::string home) : home_(std::move(home)) {
    applicationSupport_ = home_ + "/Library/Application Support";
    documents_ = home_ + "/Documents";
    pictures_ = home_ + "/Pictures";
}

SimFileSystem::SimFileSystem(std::string home, fs::path root) : SimFileSystem(std::move(home)) {
    root_ = std::move(root);
    temporary_ = false;
}

SimFileSystem::~SimFileSystem() {
    std::error_code ignored;
    if (temporary_ && !root_.empty()) fs::remove_all(root_, ignored);
}

// The root and the home folder come into being with the first use, so a simulated Mac whose
// files are never touched costs nothing on disk.
const fs::path& SimFileSystem::root() const {
    std::lock_guard lock(mutex_);
    if (!rootReady_) {
        std::error_code ignored;
        if (root_.empty()) {
            fs::path temporary = fs::temp_directory_path(ignored);
            if (temporary.empty()) temporary = "/tmp";
            std::string pattern = (temporary / "tamsel-sim-XXXXXX").string();
            root_ = mkdtemp(pattern.data()) ? fs::path(pattern) : temporary / ("tamsel-sim-" + std::to_string(getpid()));
        }
        rootReady_ = true;
        // A home that cannot be made shows as failed calls later; nothing is thrown.
        fs::create_directories(root_ / home_.substr(1), ignored);
    }
    return root_;
}

std::string SimFileSystem::standardizedPath(const std::string& path) const {
    std::string expanded = path;
    if (expanded == "~" || expanded.starts_with("~/")) expanded = home_ + expanded.substr(1);
    if (!expanded.starts_with("/")) expanded = "/" + expanded;
    // Normalizing drops ".." right after the root, so no path climbs above "/".
    std::string result = fs::path(expanded).lexically_normal().generic_string();
    if (result.size() > 1 && result.back() == '/') result.pop_back();
    return result;
}

void SimFileSystem::removeUnfinishedWrites(const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        const fs::path left = unfinishedWriteOf(hostPath(file));
        // The link's own kind: whatever it points to is not the write's. A write makes a file of
        // one name; one with another name too is a user's file.
        struct stat info {};
        if (::lstat(left.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1)
            (void)::unlink(left.c_str());
    }
}

std::string SimFileSystem::shownPath(const std::string& path) const {
    const std::string standardized = standardizedPath(path);
    if (standardized == home_) return "~";
    if (standardized.starts_with(home_ + "/")) return "~" + standardized.substr(home_.size());
    return standardized;
}

fs::path SimFileSystem::hostPath(const std::string& path) const {
    return root() / standardizedPath(path).substr(1);
}

void SimFileSystem::refuseWrites(const std::string& folder) {
    std::lock_guard lock(mutex_);
    refused_.insert(standardizedPath(folder));
}

void SimFileSystem::allowWrites(const std::string& folder) {
    std::lock_guard lock(mutex_);
    refused_.erase(standardizedPath(folder));
}

void SimFileSystem::makeUnreadable(const std::string& path) {
    std::lock_guard lock(mutex_);
    unreadable_.insert(standardizedPath(path));
}

bool SimFileSystem::isUnreadable(const std::string& path) const {
    std::lock_guard lock(mutex_);
    return unreadable_.count(standardizedPath(path)) > 0;
}

bool SimFileSystem::isBundle(const std::string& path) const {
    std::lock_guard lock(mutex_);
    return bundles_.count(path) > 0;
}

bool SimFileSystem::isRefused(const std::string& path) const {
    const std::string p = standardizedPath(path);
    std::lock_guard lock(mutex_);
    return std::any_of(refused_.begin(), refused_.end(), [&](const std::string& folder) {
        return p == folder || p.starts_with(folder == "/" ? folder : folder + "/");
    });
}

platform::FileResult SimFileSystem::createDirectory(const std::string& path) {
    if (isDirectory(path)) return platform::FileResult::success();
    if (isRefused(path)) return permissionDenied(path);
    std::error_code error;
    fs::create_directories(hostPath(path), error);
    if (error)
        return platform::FileResult::failure("The folder “" + shownPath(path) + "” couldn’t be created: " + cause(error));
    return platform::FileResult::success();
}

platform::FileResult SimFileSystem::writeAtomically(const std::string& path, std::string_view bytes) {
    if (isRefused(path)) return permissionDenied(path);
    const fs::path target = hostPath(path);
    const std::string folder = parentOf(standardizedPath(path));
    std::error_code error;
    // What the Mac would say, naming the simulated folder: where this machine keeps it is no
    // business of the user's.
    const auto notSaved = [&](const std::string& why) {
        return platform::FileResult::failure("The file “" + lastComponent(standardizedPath(path)) +
                                             "” couldn’t be saved in the folder “" + shownPath(folder) + "”: " + why);
    };
    if (!fs::is_directory(target.parent_path(), error)) {
        if (error && error != std::errc::no_such_file_or_directory) return notSaved(cause(error));
        return platform::FileResult::failure("The folder “" + lastComponent(folder) + "” doesn’t exist.");
    }
    const fs::path temporary = unfinishedWriteOf(target);
    // Files that go with the object outlive no crash, so they are not made to; syncing costs a
    // disk's round trip with every save.
    const bool lasting = !temporary_;
    std::optional<FileIdentity> made;
    if (const auto failure = writeDurably(temporary, bytes, lasting, made)) {
        removeMade(temporary, made);
        // The user can move it away only when told where it is.
        if (failure == std::errc::file_exists)
            return notSaved("“" + shownPath(folder + "/" + temporary.filename().string()) + "” is in the way.");
        return notSaved(cause(failure));
    }
    fs::rename(temporary, target, error);
    if (error) {
        removeMade(temporary, made);
        return notSaved(cause(error));
    }
    if (lasting) syncFolder(target.parent_path());
    return platform::FileResult::success();
}

std::optional<std::string> SimFileSystem::read(const std::string& path) const {
    if (isUnreadable(path)) return std::nullopt;
    return readRegularFile(hostPath(path).c_str()).bytes;
}

bool SimFileSystem::exists(const std::string& path) const {
    std::error_code error;
    return fs::exists(hostPath(path), error);
}

bool SimFileSystem::occupied(const std::string& path) const {
    struct stat info {};
    return ::lstat(hostPath(path).c_str(), &info) == 0;
}

bool SimFileSystem::isDirectory(const std::string& path) const {
    std::error_code error;
    return fs::is_directory(hostPath(path), error);
}

std::optional<std::vector<platform::DirectoryEntry>> SimFileSystem::contents(const std::string& path) const {
    if (!isDirectory(path) || isUnreadable(path)) return std::nullopt;
    std::vector<platform::DirectoryEntry> entries;
    const std::string folder = standardizedPath(path);
    std::error_code error;
    for (fs::directory_iterator it(hostPath(path), error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with(".")) continue;
        platform::DirectoryEntry entry;
        entry.name = name;
        entry.path = (folder == "/" ? "" : folder) + "/" + name;
        std::error_code unknown;
        entry.isDirectory = it->is_directory(unknown);
        entry.isPackage = entry.isDirectory && (name.ends_with(".app") || isBundle(entry.path));
        entries.push_back(std::move(entry));
    }
    if (error) return std::nullopt;
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return entries;
}

platform::FileResult SimFileSystem::moveItem(const std::string& from, const std::string& to) {
    if (isRefused(from) || isRefused(to)) return permissionDenied(to);
    // As the Mac's file manager, whatever stands at the target stays: the check and the move
    // are one step, so nothing that comes meanwhile is replaced either.
    if (::renameat2(AT_FDCWD, hostPath(from).c_str(), AT_FDCWD, hostPath(to).c_str(), RENAME_NOREPLACE) == 0)
        return platform::FileResult::success();
    const std::error_code error = lastError();
    const std::string failed = "“" + shownPath(from) + "” couldn’t be moved to “" + shownPath(to) + "”: ";
    if (error == std::errc::file_exists)
        return platform::FileResult::failure(failed + "“" + shownPath(to) + "” is in the way.");
    return platform::FileResult::failure(failed + cause(error));
}

platform::FileResult SimFileSystem::removeItem(const std::string& path) {
    if (isRefused(path)) return permissionDenied(path);
    std::error_code error;
    if (fs::remove_all(hostPath(path), error) == 0 || error)
        return platform::FileResult::failure("The file “" + lastComponent(standardizedPath(path)) +
                                             "” couldn’t be removed.");
    return platform::FileResult::success();
}

std::string SimFileSystem::displayName(const std::string& path) const {
    return Text::withoutAppExtension(lastComponent(standardizedPath(path)));
}

std::string SimFileSystem::resolvingSymlinks(const std::string& path) const {
    std::error_code error;
    const fs::path resolved = fs::weakly_canonical(hostPath(path), error);
    if (error) return standardizedPath(path);
    const std::string rootText = fs::weakly_canonical(root(), error).generic_string();
    const std::string text = resolved.generic_string();
    if (error || !text.starts_with(rootText)) return standardizedPath(path);
    const std::string inside = text.substr(rootText.size());
    return inside.empty() ? "/" : inside;
}

std::string SimFileSystem::resolvingAlias(const std::string& path) const {
    const std::string standardized = standardizedPath(path);
    if (isDirectory(standardized)) return standardized;
    const auto bytes = read(standardized);
    if (!bytes || !bytes->starts_with(aliasMagic)) return standardized;
    const std::string target = standardizedPath(bytes->substr(aliasMagic.size()));
    return exists(target) ? target : standardized;
}

void SimFileSystem::addAlias(const std::string& path, const std::string& target) {
    std::error_code ignored;
    fs::create_directories(hostPath(path).parent_path(), ignored);
    writeAtomically(path, std::string(aliasMagic) + standardizedPath(target));
}

std::optional<platform::BundleInfo> SimFileSystem::bundleInfo(const std::string& path) const {
    if (!isDirectory(path)) return std::nullopt;
    std::lock_guard lock(mutex_);
    const auto it = bundles_.find(standardizedPath(path));
    if (it == bundles_.end()) return std::nullopt;
    return it->second;
}

void SimFileSystem::addBundle(const platform::BundleInfo& bundle) {
    platform::BundleInfo stored = bundle;
    stored.path = standardizedPath(bundle.path);
    std::error_code ignored;
    fs::create_directories(hostPath(stored.path) / "Contents", ignored);
    std::lock_guard lock(mutex_);
    bundles_[stored.path] = std::move(stored);
}

}  // namespace tamsel::sim
