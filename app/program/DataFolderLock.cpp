#include "app/program/DataFolderLock.h"

#include <chrono>

#include <QLockFile>
#include <QString>

namespace tamsel {

namespace {

// A lock that names no holder a while after it was made was left half-written by a program that
// crashed as it made it, or damaged since: nobody holds it. A younger one may be another
// program's, still writing its name.
bool namesNoHolder(const std::filesystem::path& lock) {
    std::error_code error;
    const auto written = std::filesystem::last_write_time(lock, error);
    if (error) return false;
    return std::filesystem::file_time_type::clock::now() - written > std::chrono::seconds(2);
}

}  // namespace

DataFolderLock::DataFolderLock(std::unique_ptr<QLockFile> file) : file_(std::move(file)) {}

DataFolderLock::~DataFolderLock() = default;

DataFolderLock::Outcome DataFolderLock::acquire(const std::filesystem::path& folder) {
    const std::string where = "\"" + folder.string() + "\"";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return {nullptr, {}, "cannot lock the data folder " + where + ": " + error.message()};

    auto file = std::make_unique<QLockFile>(QString::fromStdString((folder / fileName).string()));
    // A running program holds the folder however long it runs; a dead one's lock is stale.
    file->setStaleLockTime(0);
    if (file->tryLock(0)) return {std::unique_ptr<DataFolderLock>(new DataFolderLock(std::move(file))), {}, {}};

    if (file->error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host, application;
        std::string holder = "another Tamsel";
        if (file->getLockInfo(&pid, &host, &application)) {
            holder += " (process " + std::to_string(pid) + (host.isEmpty() ? "" : " on " + host.toStdString()) + ")";
        } else if (namesNoHolder(folder / fileName) && file->removeStaleLockFile() && file->tryLock(0)) {
            return {std::unique_ptr<DataFolderLock>(new DataFolderLock(std::move(file))), {}, {}};
        }
        return {nullptr, holder + " is running on the data folder " + where + "; quit it first", {}};
    }
    const std::string cause = file->error() == QLockFile::PermissionError ? "permission denied" : "unknown error";
    return {nullptr, {}, "cannot lock the data folder " + where + ": " + cause};
}

}  // namespace tamsel
