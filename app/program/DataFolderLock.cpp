#include "app/program/DataFolderLock.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <sstream>
#include <string_view>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QCryptographicHash>

#include "platform/sim/RegularFile.h"

namespace tamsel {

namespace {

std::string quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

std::string causeOf(int error) { return std::generic_category().message(error); }

std::string thisHost() {
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
    return host;
}

// Whom the lock file names: "another Tamsel (process 12 on host)" while that process lives on
// this machine, else only "another Tamsel": a process long gone may have left its name, another
// machine's cannot be asked, and the file may name nobody (its holder could not write it, or
// has not yet).
std::string holderNamedIn(const std::filesystem::path& file) {
    // Read only as a regular file, without waiting: a pipe there would never answer. A process
    // id and two names take far less than the limit.
    std::istringstream in(sim::readRegularFile(file.c_str(), 1024, O_NOFOLLOW).bytes.value_or(""));
    std::string pid, application, host;
    std::getline(in, pid);
    std::getline(in, application);
    std::getline(in, host);
    const bool number = !pid.empty() && pid.size() < 10 && pid.find_first_not_of("0123456789") == std::string::npos;
    if (!number || host != thisHost()) return "another Tamsel";
    const pid_t id = static_cast<pid_t>(std::stol(pid));
    // A process of another user lives too, though it refuses the signal.
    if (id <= 0 || (::kill(id, 0) != 0 && errno != EPERM)) return "another Tamsel";
    return "another Tamsel (process " + pid + (host.empty() ? "" : " on " + host) + ")";
}

// A descriptor locked without waiting, or -1 with the error (EWOULDBLOCK: another program holds
// it) and, where the error's own words do not fit, what to say instead.
struct Held {
    int fd = -1;
    int error = 0;
    std::string cause = {};

    std::string why() const { return cause.empty() ? causeOf(error) : cause; }
};

Held lockNow(int fd) {
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int error = errno;
        ::close(fd);
        return {-1, error};
    }
    return {fd, 0};
}

Held lockFolder(const std::filesystem::path& folder, int failure) {
    if (failure) return {-1, failure};
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return {-1, errno};
    return lockNow(fd);
}

// Opened without truncating: until it is locked the file may name the holder. The previous
// holder unlinks it as it goes, so a lock taken on a file no longer at the path is taken again
// on the one there. Only a regular file of that one name is kept: naming the holder in anything
// else would write into a pipe or device, or into a file the user knows by another name.
Held lockFile(const std::filesystem::path& file) {
    const std::string notAFile = "it is not a regular file";
    for (;;) {
        // A link standing there is not followed: naming the holder would write into what it
        // names. Nor is a pipe waited on: with no reader its open fails (ENXIO), as a socket's does.
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0) {
            const int error = errno;
            return {-1, error, error == ENXIO ? notAFile : std::string()};
        }
        const Held held = lockNow(fd);
        if (held.fd < 0) return held;
        struct stat opened {}, there {};
        if (::fstat(fd, &opened) != 0) {
            const int error = errno;
            ::close(fd);
            return {-1, error};
        }
        if (!S_ISREG(opened.st_mode) || opened.st_nlink > 1) {
            ::close(fd);
            return {-1, EINVAL, S_ISREG(opened.st_mode) ? "it is another file's name as well (a hard link)" : notAFile};
        }
        if (::stat(file.c_str(), &there) == 0) {
            if (there.st_dev == opened.st_dev && there.st_ino == opened.st_ino) return held;
        } else if (errno != ENOENT) {
            const int error = errno;
            ::close(fd);
            return {-1, error};
        }
        ::close(fd);
    }
}

// What a holding program answers whoever asks whose its names are.
constexpr std::string_view greeting = "Tamsel\n";
// How long an asker waits for that answer: ample for a busy machine, short enough that a
// listener that never answers holds up no start for long.
constexpr auto answerWait = std::chrono::seconds(2);

// Up to a greeting's length of what the listener says on `fd` (which does not block) before it
// ends the connection or the wait is over.
std::string answerOn(int fd) {
    std::string said;
    const auto deadline = std::chrono::steady_clock::now() + answerWait;
    while (said.size() < greeting.size()) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) break;
        pollfd ready{fd, POLLIN, 0};
        const int polled = ::poll(&ready, 1, static_cast<int>(left));
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) break;
        char bytes[greeting.size()];
        const ssize_t got = ::recv(fd, bytes, greeting.size() - said.size(), 0);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got <= 0) break;
        said.append(bytes, static_cast<size_t>(got));
    }
    return said;
}

// Who listens on an abstract socket's name: the user and process that hold it, and, for this
// user's, whether it answers as a holding Tamsel does; no user when no one listens there, or when
// it cannot be asked (its queue is full, so it takes no one in).
struct Listener {
    std::optional<uid_t> user;
    pid_t process = 0;
    bool tamsel = false;
};

Listener listenerAt(const sockaddr_un& address, socklen_t length) {
    Listener listener;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return listener;
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
        ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0) {
        listener.user = peer.uid;
        listener.process = peer.pid;
        // Another user's listener keeps no one out, whatever it says.
        if (peer.uid == ::geteuid()) listener.tamsel = answerOn(fd) == greeting;
    }
    ::close(fd);
    return listener;
}

// The path is held on this machine by abstract sockets' names, which nothing on disk can take
// away and which go with the process. Each name is the user's and the folder's (hashed, as a
// path may be longer than a socket's name). Anyone may bind any such name, so a name already
// taken keeps a second program out only when a process of this user listens on it; it is
// called Tamsel only when it answers so. A refusal by another process names it in `cause`.
Held lockName(const std::string& name) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A name that starts with a zero byte is abstract: no file stands for it.
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    // Not blocking: the holder's answering takes in only those waiting.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return {-1, errno};
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 && ::listen(fd, SOMAXCONN) == 0)
        return {fd, 0};
    const int bound = errno;
    ::close(fd);
    if (bound != EADDRINUSE) return {-1, bound};
    // A full queue is no sign of this user's program: anyone may fill it and never take one in.
    const Listener listener = listenerAt(address, length);
    if (listener.user != ::geteuid())
        return {-1, EADDRINUSE, "its path is held by another user's process, or by one that does not answer"};
    if (listener.tamsel) return {-1, EWOULDBLOCK};
    return {-1, EWOULDBLOCK, listener.process > 0 ? "process " + std::to_string(listener.process) : "a process"};
}

// Tells each asker of the held names that their holder is Tamsel, and lets it go, until `stop`
// is told: whoever asks learns who holds the folder, and no queue fills.
void answerAskers(const std::vector<int>& names, int stop) {
    std::vector<pollfd> watched;
    for (const int fd : names) watched.push_back({fd, POLLIN, 0});
    watched.push_back({stop, POLLIN, 0});
    bool spent = false;
    for (;;) {
        // Out of descriptors, an asker stays in the queue and would wake the poll at once: wait a
        // little for some to come free.
        const int polled = spent ? ::poll(&watched.back(), 1, 100) : ::poll(watched.data(), watched.size(), -1);
        if (polled < 0 && errno != EINTR) return;
        if (watched.back().revents & POLLIN) return;
        spent = false;
        for (const int name : names) {
            for (;;) {
                const int asker = ::accept4(name, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
                if (asker < 0 && (errno == EINTR || errno == ECONNABORTED)) continue;
                if (asker < 0) {
                    spent = errno != EAGAIN && errno != EWOULDBLOCK;
                    break;
                }
                // An asker already gone is no failure, nor a signal.
                (void)::send(asker, greeting.data(), greeting.size(), MSG_NOSIGNAL);
                ::close(asker);
            }
        }
    }
}

// The names held, and, when one is not, why: another program holds it (EWOULDBLOCK: none is
// then held), someone who keeps no one out has taken it (EADDRINUSE), or it cannot be had.
struct OnPath {
    std::vector<int> fds;
    Held unheld;
};

OnPath lockPath(const std::filesystem::path& folder, int failure) {
    if (failure) return {{}, {-1, failure}};
    const std::vector<std::string> names = DataFolderLock::pathNames(folder);
    if (names.empty()) return {{}, {-1, EINVAL}};
    OnPath held;
    for (const std::string& name : names) {
        const Held onName = lockName(name);
        if (onName.fd >= 0) {
            held.fds.push_back(onName.fd);
        } else if (onName.error == EWOULDBLOCK) {
            for (const int fd : held.fds) ::close(fd);
            return {{}, onName};
        } else if (held.unheld.error != EADDRINUSE) {
            held.unheld = onName;
        }
    }
    return held;
}

// Writes this process's id, the application and this machine's name into the held lock file in
// place of what it said; the cause when it cannot. A file that cannot take them all is left
// empty rather than half-named.
std::string nameHolder(int fd) {
    if (::ftruncate(fd, 0) != 0) return causeOf(errno);
    const std::string text = std::to_string(::getpid()) + "\nTamsel\n" + thisHost() + "\n";
    std::string_view rest = text;
    std::string cause;
    while (!rest.empty() && cause.empty()) {
        const ssize_t written = ::write(fd, rest.data(), rest.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) cause = causeOf(errno);
        else if (written == 0) cause = causeOf(EIO);
        else rest.remove_prefix(static_cast<size_t>(written));
    }
    // Some network file systems tell a full disk only as the bytes reach it; a file system that
    // cannot sync (EINVAL) has taken them.
    if (cause.empty() && ::fdatasync(fd) != 0 && errno != EINVAL) cause = causeOf(errno);
    if (!cause.empty()) (void)::ftruncate(fd, 0);
    return cause;
}

}  // namespace

std::vector<std::string> DataFolderLock::pathNames(const std::filesystem::path& folder) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    if (error) return {};
    // Links resolved where they stand; a loop or an unreadable folder leaves the spelling as it is.
    std::string path = std::filesystem::weakly_canonical(absolute, error).string();
    if (error) path = absolute.lexically_normal().string();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const auto named = [](const std::string& text) {
        const QByteArray digest =
            QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Sha256).toHex();
        return "tamsel/data-folder/" + std::to_string(::geteuid()) + "/" + digest.toStdString();
    };
    std::vector<std::string> names;
    // The folder itself, however its path is spelled: its parent's device and inode with its
    // name. The spelling too, so that a parent removed and made anew still counts.
    const std::filesystem::path resolved = path;
    struct stat parent {};
    if (::stat(resolved.parent_path().c_str(), &parent) == 0)
        names.push_back(named(std::to_string(parent.st_dev) + ":" + std::to_string(parent.st_ino) + "/" +
                              resolved.filename().string()));
    names.push_back(named(path));
    return names;
}

DataFolderLock::DataFolderLock(int folder, int file, std::vector<int> names, std::filesystem::path path)
    : folder_(folder), file_(file), names_(std::move(names)), path_(std::move(path)) {
    if (names_.empty()) return;
    stop_ = ::eventfd(0, EFD_CLOEXEC);
    if (stop_ < 0) return;
    try {
        answering_ = std::thread([names = names_, stop = stop_] { answerAskers(names, stop); });
    } catch (const std::system_error&) {
        // Unanswered, the names keep a second program out all the same, though not called Tamsel.
    }
}

DataFolderLock::~DataFolderLock() {
    if (answering_.joinable()) {
        const uint64_t one = 1;
        (void)::write(stop_, &one, sizeof one);
        answering_.join();
    }
    if (stop_ >= 0) ::close(stop_);
    // The file goes while it is still locked, so the name in it is never the next holder's; only
    // the file this lock holds is its to remove: a folder removed and made anew holds another's.
    if (file_ >= 0) {
        struct stat held {}, there {};
        if (::fstat(file_, &held) == 0 && ::lstat(path_.c_str(), &there) == 0 && held.st_dev == there.st_dev &&
            held.st_ino == there.st_ino)
            (void)::unlink(path_.c_str());
        ::close(file_);
    }
    if (folder_ >= 0) ::close(folder_);
    for (const int fd : names_) ::close(fd);
}

DataFolderLock::Outcome DataFolderLock::acquire(const std::filesystem::path& folder, int folderFailure,
                                                int pathFailure) {
    const std::filesystem::path path = folder / fileName;
    const auto refused = [&] {
        return Outcome{
            nullptr, holderNamedIn(path) + " is running on the data folder " + quoted(folder) + "; quit it first", {}};
    };
    // The path first: a program refused makes no folder where the holder's was removed.
    const OnPath onPath = lockPath(folder, pathFailure);
    if (onPath.unheld.error == EWOULDBLOCK && !onPath.unheld.cause.empty())
        return Outcome{nullptr,
                       onPath.unheld.cause + " holds the data folder " + quoted(folder) +
                           " and does not answer as Tamsel; quit it first",
                       {}};
    if (onPath.unheld.error == EWOULDBLOCK) return refused();
    const auto outcome = [&](int onFolder, int onFile, std::string warning) {
        // A name taken by someone else is told: until that one goes, only the folder keeps others out.
        if (onPath.unheld.error == EADDRINUSE)
            warning += (warning.empty() ? "" : "; ") + std::string("the data folder ") + quoted(folder) +
                       " cannot be held on this machine: " + onPath.unheld.why();
        if (onFolder < 0 && onFile < 0 && onPath.fds.empty()) return Outcome{nullptr, {}, std::move(warning)};
        return Outcome{std::unique_ptr<DataFolderLock>(new DataFolderLock(onFolder, onFile, onPath.fds, path)), {},
                       std::move(warning)};
    };

    const std::string cannot = "cannot lock the data folder " + quoted(folder) + ": ";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return outcome(-1, -1, cannot + error.message());

    // Both locks where they can be had, so a second program is refused whichever it could take.
    const Held onFolder = lockFolder(folder, folderFailure);
    if (onFolder.error == EWOULDBLOCK) {
        for (const int fd : onPath.fds) ::close(fd);
        return refused();
    }
    const Held onFile = lockFile(path);
    if (onFile.error == EWOULDBLOCK) {
        if (onFolder.fd >= 0) ::close(onFolder.fd);
        for (const int fd : onPath.fds) ::close(fd);
        return refused();
    }
    if (onFolder.fd < 0 && onFile.fd < 0)
        return outcome(-1, -1,
                       cannot + onFolder.why() + "; nor can its lock file " + quoted(path) + ": " + onFile.why());

    const std::string cause = onFile.fd >= 0 ? nameHolder(onFile.fd) : onFile.why();
    return outcome(onFolder.fd, onFile.fd,
                   cause.empty() ? std::string()
                                 : "the lock file " + quoted(path) + " cannot name this process (" + cause +
                                       "); the data folder is locked all the same");
}

}  // namespace tamsel
