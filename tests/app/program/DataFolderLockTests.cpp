#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/program/DataFolderLock.h"
#include "tests/support/FileSizeLimit.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;

// What a machine that cannot hold the path says (or another machine sharing the folder, which
// holds the path for its own programs only): the folder and its lock file alone keep others out.
constexpr int noPathLock = EAFNOSUPPORT;

// Makes a socket's file at `path`, as a program listening there leaves it.
bool socketAt(const fs::path& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) ::close(fd);
    return bound;
}

// The address of an abstract socket's name.
struct Named {
    sockaddr_un address{AF_UNIX, {}};
    socklen_t length;

    explicit Named(const std::string& name)
        : length(static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size())) {
        std::memcpy(address.sun_path + 1, name.data(), name.size());
    }
    const sockaddr* at() const { return reinterpret_cast<const sockaddr*>(&address); }
};

struct DataFolder : ::testing::Test {
    fs::path root = fs::temp_directory_path() / ("tamsel-lock-" + std::to_string(::getpid()));
    // Another spelling of `root`, through a symbolic link.
    fs::path link = root.string() + "-link";
    void SetUp() override {
        // One an earlier run of this process id left.
        fs::remove(link);
        fs::create_directory_symlink(root, link);
    }
    void TearDown() override {
        fs::remove_all(root);
        fs::remove(link);
    }
};

// A second program on the same data folder is refused with the holder's process id, and the
// folder is free again once the holder goes; a folder that cannot be made is only a warning.
TEST_F(DataFolder, IsOneProgramsAtATime) {
    auto first = DataFolderLock::acquire(root);
    ASSERT_TRUE(first.lock) << first.refusal << first.warning;
    EXPECT_EQ(first.warning, "");
    EXPECT_TRUE(fs::exists(root / DataFolderLock::fileName));

    const auto second = DataFolderLock::acquire(root);
    EXPECT_FALSE(second.lock);
    EXPECT_NE(second.refusal.find("process " + std::to_string(::getpid())), std::string::npos) << second.refusal;
    EXPECT_NE(second.refusal.find(root.string()), std::string::npos) << second.refusal;
    EXPECT_TRUE(second.warning.empty());

    first.lock.reset();
    EXPECT_TRUE(DataFolderLock::acquire(root).lock);

    fs::create_directories(root);
    fs::create_directory_symlink("looped", root / "looped");
    const auto looped = DataFolderLock::acquire(root / "looped");
    EXPECT_TRUE(looped.lock) << "its path is held all the same";
    EXPECT_TRUE(looped.refusal.empty());
    EXPECT_NE(looped.warning.find("cannot lock the data folder"), std::string::npos) << looped.warning;
    EXPECT_NE(looped.warning.find("symbolic links"), std::string::npos) << looped.warning;
}

// A lock file left by a program that crashed (naming it, empty as a crash while it was written
// leaves it, or damaged) keeps no later program out, however young it is: the lock went with
// the process.
TEST_F(DataFolder, ALockLeftByACrashIsTakenOver) {
    const char* contents[] = {"999999\nTamsel\nelsewhere\n", "", "garbage"};
    for (const char* content : contents) {
        SCOPED_TRACE(content);
        fs::create_directories(root);
        std::ofstream(root / DataFolderLock::fileName, std::ios::trunc) << content;
        auto outcome = DataFolderLock::acquire(root);
        EXPECT_TRUE(outcome.lock) << outcome.refusal << outcome.warning;
        EXPECT_EQ(outcome.warning, "");
        const auto second = DataFolderLock::acquire(root);
        EXPECT_NE(second.refusal.find("process " + std::to_string(::getpid())), std::string::npos) << second.refusal;
    }
}

// A full disk (here a file-size limit) or a lock file that cannot be made at all keeps the
// holder from naming itself, not from holding the folder: the warning names the cause and a
// second program is refused all the same, by the folder's lock. Whatever else stands at the
// lock file's name (a link, a user's file by another name, a socket) is neither written nor
// removed.
TEST_F(DataFolder, ALockFileThatCannotBeWrittenStillKeepsASecondProgramOut) {
    const fs::path theirs = root.parent_path() / (root.filename().string() + "-theirs.txt");
    const fs::path lockFile = root / DataFolderLock::fileName;
    struct Case {
        const char* name;
        std::function<void()> place;
        const char* cause;
        rlim_t fileSizeLimit = RLIM_INFINITY;
    };
    const Case cases[] = {
        {"full disk", [] {}, "File too large", 0},
        {"no room for the file", [&] { fs::create_directory(lockFile); }, "Is a directory"},
        {"a link in its place", [&] { fs::create_symlink(theirs, lockFile); }, "Too many levels of symbolic links"},
        {"a hard link in its place", [&] { fs::create_hard_link(theirs, lockFile); }, "(a hard link)"},
        {"a socket in its place", [&] { ASSERT_TRUE(socketAt(lockFile)); }, "it is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root);
        fs::create_directories(root);
        std::ofstream(theirs) << "mine";
        c.place();
        const auto placed = fs::symlink_status(lockFile).type();
        test::FileSizeLimit full(c.fileSizeLimit);
        auto first = DataFolderLock::acquire(root);
        EXPECT_TRUE(first.lock) << first.refusal;
        EXPECT_NE(first.warning.find(c.cause), std::string::npos) << first.warning;
        EXPECT_EQ(first.warning.find("unknown error"), std::string::npos) << first.warning;

        const auto second = DataFolderLock::acquire(root, 0, noPathLock);
        EXPECT_FALSE(second.lock);
        EXPECT_NE(second.refusal.find("another Tamsel is running"), std::string::npos) << second.refusal;
        first.lock.reset();
        std::ifstream in(theirs);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "mine");
        EXPECT_EQ(fs::symlink_status(lockFile).type(), placed);
    }
    fs::remove(theirs);
}

// A folder that cannot be opened for reading (mode 0333) or a file system that locks no folder
// leaves the lock on the lock file itself: a second program is refused whichever of the two
// locks each could take, and the folder is free again once the first goes. Only with neither
// lock does a program warn and run. (Here the path is held by neither, so that only those two
// locks count.)
TEST_F(DataFolder, WithoutAFolderLockTheLockFileKeepsASecondProgramOut) {
    struct Case {
        const char* name;
        int failure;
        const char* cause;
    };
    const Case cases[] = {
        {"folder cannot be read", EACCES, "Permission denied"},
        {"no locks left", ENOLCK, "No locks available"},
        {"folders cannot be locked", EOPNOTSUPP, "Operation not supported"},
    };
    const std::string running = "another Tamsel (process " + std::to_string(::getpid());
    for (const Case& c : cases) {
        for (const auto& [first, second] : {std::pair{c.failure, c.failure}, {c.failure, 0}, {0, c.failure}}) {
            SCOPED_TRACE(std::string(c.name) + (first ? ", first" : "") + (second ? ", second" : ""));
            auto held = DataFolderLock::acquire(root, first, noPathLock);
            ASSERT_TRUE(held.lock) << held.warning;
            EXPECT_EQ(held.warning, "");
            const auto refused = DataFolderLock::acquire(root, second, noPathLock);
            EXPECT_FALSE(refused.lock);
            EXPECT_NE(refused.refusal.find(running), std::string::npos) << refused.refusal;
            held.lock.reset();
            EXPECT_FALSE(fs::exists(root / DataFolderLock::fileName));
            EXPECT_TRUE(DataFolderLock::acquire(root, second, noPathLock).lock);
        }

        SCOPED_TRACE(std::string(c.name) + ", the lock file a folder");
        fs::create_directory(root / DataFolderLock::fileName);
        const auto unlocked = DataFolderLock::acquire(root, c.failure, noPathLock);
        EXPECT_FALSE(unlocked.lock);
        EXPECT_EQ(unlocked.refusal, "");
        EXPECT_NE(unlocked.warning.find("cannot lock the data folder"), std::string::npos) << unlocked.warning;
        EXPECT_NE(unlocked.warning.find(c.cause), std::string::npos) << unlocked.warning;
        EXPECT_NE(unlocked.warning.find("Is a directory"), std::string::npos) << unlocked.warning;
        fs::remove(root / DataFolderLock::fileName);
    }
}

// The folder removed, renamed or made anew while its program runs (a user starting afresh), or
// its parent made anew, still keeps a second program out, whichever links the second one's path
// goes through: the folder is held, not only the folder that stood there.
TEST_F(DataFolder, AFolderRemovedRenamedOrMadeAnewStillKeepsASecondProgramOut) {
    const fs::path folder = root / "Tamsel";
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"removed", [&] { fs::remove_all(folder); }},
        {"renamed", [&] { fs::rename(folder, root / "Tamsel moved"); }},
        {"made anew", [&] {
             fs::remove_all(folder);
             fs::create_directories(folder);
         }},
        {"its parent made anew", [&] {
             fs::remove_all(root);
             fs::create_directories(root);
         }},
    };
    for (const Case& c : cases) {
        for (const fs::path& spelled : {folder, link / "Tamsel"}) {
            SCOPED_TRACE(std::string(c.name) + ", then " + spelled.string());
            fs::remove_all(root);
            fs::create_directories(root);
            auto first = DataFolderLock::acquire(folder);
            ASSERT_TRUE(first.lock) << first.refusal << first.warning;
            c.change();
            const auto second = DataFolderLock::acquire(spelled);
            EXPECT_FALSE(second.lock);
            EXPECT_NE(second.refusal.find("another Tamsel is running"), std::string::npos) << second.refusal;
            first.lock.reset();
            EXPECT_TRUE(DataFolderLock::acquire(spelled).lock);
        }
    }
}

// Anyone may bind the names that hold a folder: one taken by another user's process, by a process
// that does not listen, or by one that cannot be asked (it listens with a full queue, taking no
// one in) keeps no program out (the folder's own locks still keep a second one out), and the
// program says so.
TEST_F(DataFolder, APathNameTakenByAnotherUserOrANonListenerKeepsNoProgramOut) {
    struct Case {
        const char* name;
        uid_t user;
        bool listens;
        bool queueFull = false;
    };
    const Case cases[] = {
        {"another user listening", 65534, true},
        {"another user, its queue full", 65534, true, true},
        {"this user, not listening", ::geteuid(), false},
        {"this user, its queue full", ::geteuid(), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Acting as another user needs root.
        if (c.user != ::geteuid() && ::geteuid() != 0) continue;
        std::vector<int> sockets;
        for (const std::string& name : DataFolderLock::pathNames(root)) {
            const Named named(name);
            const int squatter = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            ASSERT_GE(squatter, 0);
            sockets.push_back(squatter);
            // Its socket takes the user it is made and listens as.
            const uid_t self = ::geteuid();
            ASSERT_EQ(::seteuid(c.user), 0);
            const bool taken = ::bind(squatter, named.at(), named.length) == 0 &&
                               (!c.listens || ::listen(squatter, c.queueFull ? 0 : 1) == 0);
            ASSERT_EQ(::seteuid(self), 0);
            ASSERT_TRUE(taken) << std::strerror(errno);
            // Connections it never takes in, until it takes no more.
            for (bool full = !c.queueFull; !full && sockets.size() < 64;) {
                const int waiting = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
                ASSERT_GE(waiting, 0);
                sockets.push_back(waiting);
                full = ::connect(waiting, named.at(), named.length) != 0;
                ASSERT_TRUE(!full || errno == EAGAIN) << std::strerror(errno);
            }
        }

        auto first = DataFolderLock::acquire(root);
        EXPECT_TRUE(first.lock) << first.refusal;
        EXPECT_NE(first.warning.find("cannot be held on this machine"), std::string::npos) << first.warning;
        EXPECT_FALSE(DataFolderLock::acquire(root).lock);
        for (const int fd : sockets) ::close(fd);
    }
}

// A process of this user listening on the names that hold the folder keeps a second program out,
// but is called Tamsel only when it answers as one: one that does not is named by its process.
TEST_F(DataFolder, AListenerIsCalledTamselOnlyWhenItAnswersSo) {
    std::vector<int> listeners;
    for (const std::string& name : DataFolderLock::pathNames(root)) {
        const Named named(name);
        const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(listener, 0);
        listeners.push_back(listener);
        ASSERT_EQ(::bind(listener, named.at(), named.length), 0) << std::strerror(errno);
        ASSERT_EQ(::listen(listener, 1), 0) << std::strerror(errno);
    }
    const auto refused = DataFolderLock::acquire(root);
    EXPECT_FALSE(refused.lock);
    EXPECT_EQ(refused.refusal, "process " + std::to_string(::getpid()) + " holds the data folder \"" + root.string() +
                                   "\" and does not answer as Tamsel; quit it first");
    EXPECT_FALSE(fs::exists(root));
    for (const int listener : listeners) ::close(listener);
}

// A program removes the lock file as it goes only while that file is still the one it locked:
// once the folder was made anew and another program (here one that holds the path elsewhere)
// took it, the lock file there is that one's.
TEST_F(DataFolder, AProgramRemovesOnlyTheLockFileItHolds) {
    auto first = DataFolderLock::acquire(root, 0, noPathLock);
    ASSERT_TRUE(first.lock) << first.refusal << first.warning;
    fs::remove_all(root);
    auto second = DataFolderLock::acquire(root, 0, noPathLock);
    ASSERT_TRUE(second.lock) << second.refusal << second.warning;
    first.lock.reset();
    EXPECT_TRUE(fs::is_regular_file(root / DataFolderLock::fileName));
    EXPECT_FALSE(DataFolderLock::acquire(root, 0, noPathLock).lock);
    second.lock.reset();
    EXPECT_FALSE(fs::exists(root / DataFolderLock::fileName));
}

// A refusal names the holder the lock file names only while that process lives on this
// machine: a process long gone, or one of another host, is "another Tamsel".
TEST_F(DataFolder, ARefusalNamesOnlyALivingProcessOfThisMachine) {
    char name[256] = {};
    ASSERT_EQ(::gethostname(name, sizeof name - 1), 0);
    const std::string host = name;
    pid_t gone = 0;
    char program[] = "true";
    char* arguments[] = {program, nullptr};
    ASSERT_EQ(::posix_spawnp(&gone, program, nullptr, nullptr, arguments, environ), 0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const std::string self = std::to_string(::getpid());

    struct Case {
        std::string content;
        std::string holder;
    };
    const Case cases[] = {
        {self + "\nTamsel\n" + host + "\n", "another Tamsel (process " + self + " on " + host + ")"},
        {std::to_string(gone) + "\nTamsel\n" + host + "\n", "another Tamsel is running"},
        {self + "\nTamsel\nelsewhere\n", "another Tamsel is running"},
    };
    auto held = DataFolderLock::acquire(root);
    ASSERT_TRUE(held.lock);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        std::ofstream(root / DataFolderLock::fileName, std::ios::trunc) << c.content;
        const auto refused = DataFolderLock::acquire(root);
        EXPECT_FALSE(refused.lock);
        EXPECT_NE(refused.refusal.find(c.holder), std::string::npos) << refused.refusal;
    }
}

}  // namespace
}  // namespace tamsel
