#include "app/program/DataFolderLock.h"

#include <QLockFile>
#include <QString>

namespace tamsel {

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
        if (file->getLockInfo(&pid, &host, &application))
            holder += " (process " + std::to_string(pid) + (host.isEmpty() ? "" : " on " + host.toStdString()) + ")";
        return {nullptr, holder + " is running on the data folder " + where + "; quit it first", {}};
    }
    const std::string cause = file->error() == QLockFile::PermissionError ? "permission denied" : "unknown error";
    return {nullptr, {}, "cannot lock the data folder " + where + ": " + cause};
}

}  // namespace tamsel
