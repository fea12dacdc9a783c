#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/program/DataFolderLock.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;

// The built `tamsel` as a user starts it: off screen, its data folder in a folder of its own,
// every signal handled as the kernel does (as from a shell), standard error read by the test.
// Started through posix_spawn: a child that ran code of this process before it executes (a
// fork, or Qt's process starter) would leave the thread checker's view of this process wrong.
class Tamsel {
public:
    // Started through `through` when given: a command that runs the program it is given (prlimit,
    // setpriv).
    Tamsel(const fs::path& dataHome, std::vector<std::string> through = {}) {
        std::vector<std::string> arguments = std::move(through);
        arguments.push_back(TAMSEL_PROGRAM);
        std::vector<std::string> environment;
        for (char** variable = environ; *variable; ++variable) {
            const std::string entry = *variable;
            const auto replaced = {"XDG_DATA_HOME=", "QT_QPA_PLATFORM=", "TAMSEL_SCENARIO="};
            if (std::none_of(replaced.begin(), replaced.end(), [&](const char* name) { return entry.starts_with(name); }))
                environment.push_back(entry);
        }
        environment.push_back("XDG_DATA_HOME=" + dataHome.string());
        environment.push_back("QT_QPA_PLATFORM=offscreen");

        int output[2];
        if (::pipe2(output, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (const int signal : {SIGXFSZ, SIGPIPE, SIGTERM}) sigaddset(&defaults, signal);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
        const auto argv = pointers(arguments);
        const auto envp = pointers(environment);
        if (::posix_spawnp(&pid_, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        ::close(output[1]);
        stderr_ = output[0];
    }
    ~Tamsel() {
        if (running()) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status_, 0);
        }
        if (stderr_ >= 0) ::close(stderr_);
    }
    Tamsel(const Tamsel&) = delete;
    Tamsel& operator=(const Tamsel&) = delete;

    bool started() const { return pid_ > 0; }
    // What it said on standard error so far.
    const std::string& said() const { return said_; }

    // Reads what it says until `done` holds; false when it ended first or a minute passed.
    bool waitUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!done()) {
            if (!running() || std::chrono::steady_clock::now() > deadline) return false;
            read(100);
        }
        return true;
    }
    // Waits for its end (a minute at most) and says how it ended.
    std::string ended() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (running() && std::chrono::steady_clock::now() < deadline) read(100);
        if (running()) return "still running";
        while (read(0)) {
        }
        if (WIFSIGNALED(status_)) return "ended by signal " + std::to_string(WTERMSIG(status_));
        return "exit status " + std::to_string(WEXITSTATUS(status_));
    }
    // Stops it as a termination signal does and says how it ended.
    std::string stop() {
        ::kill(pid_, SIGTERM);
        return ended();
    }

private:
    static std::vector<char*> pointers(std::vector<std::string>& texts) {
        std::vector<char*> result;
        for (auto& text : texts) result.push_back(text.data());
        result.push_back(nullptr);
        return result;
    }
    bool running() {
        if (pid_ <= 0 || exited_) return false;
        exited_ = ::waitpid(pid_, &status_, WNOHANG) == pid_;
        return !exited_;
    }
    // Appends what standard error holds after waiting up to `milliseconds`; false at its end.
    bool read(int milliseconds) {
        pollfd ready{stderr_, POLLIN, 0};
        if (::poll(&ready, 1, milliseconds) <= 0) return false;
        char bytes[4096];
        const ssize_t got = ::read(stderr_, bytes, sizeof bytes);
        if (got <= 0) return false;
        said_.append(bytes, static_cast<size_t>(got));
        return true;
    }

    pid_t pid_ = 0;
    int stderr_ = -1;
    int status_ = 0;
    bool exited_ = false;
    std::string said_;
};

class TamselProcess : public ::testing::Test {
protected:
    fs::path root = fs::temp_directory_path() / ("tamsel-process-" + std::to_string(::getpid()));
    fs::path data() const { return root / "Tamsel"; }
    fs::path home() const { return data() / "Simulated Mac/Users/tester"; }

    void TearDown() override {
        std::error_code ignored;
        fs::permissions(data(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(root);
    }

    bool anyUnfinishedWrite() const {
        for (const auto& entry : fs::recursive_directory_iterator(data()))
            if (entry.path().filename().string().starts_with(".tamsel-write-")) return true;
        return false;
    }
};

// Under a file-size limit (a full disk, as far as the kernel is concerned) the first save fails
// with its cause and is told, instead of the kernel's signal ending the program: it runs on,
// stops at a termination signal as usual, and leaves neither a temporary file nor the lock.
TEST_F(TamselProcess, AWritePastTheFileSizeLimitIsAFailedSaveNotTheEnd) {
    // No file it writes grows past 300 bytes.
    Tamsel tamsel(root, {"prlimit", "--fsize=300", "--"});
    ASSERT_TRUE(tamsel.started());
    const bool told = tamsel.waitUntil([&] { return tamsel.said().find("could not save") != std::string::npos; });
    ASSERT_TRUE(told) << tamsel.ended() << "\n" << tamsel.said();
    EXPECT_NE(tamsel.said().find("File too large."), std::string::npos) << tamsel.said();
    EXPECT_EQ(tamsel.stop(), "exit status 0") << tamsel.said();
    EXPECT_FALSE(anyUnfinishedWrite());
    EXPECT_FALSE(fs::exists(data() / DataFolderLock::fileName));
}

// A temporary file that a save left when its process was killed is removed as the program next
// starts, and only by the process that holds the data folder: a second program, refused, leaves
// alone what the running one may be writing, and so does one that holds only the folder's names
// on this machine (the folder cannot be read, its lock file is a folder), as a program of another
// machine sharing the folder may be writing it.
TEST_F(TamselProcess, ASaveCutShortIsClearedByTheNextHolderOfTheFolderOnly) {
    const fs::path left = home() / "Library/Application Support/Tamsel/.tamsel-write-workspaces.json";
    const fs::path preferences = home() / "Library/Preferences/org.tamsel.Tamsel.json";
    fs::create_directories(left.parent_path());
    std::ofstream(left) << "[{\"name\": \"Des";
    {
        const auto held = DataFolderLock::acquire(data());
        ASSERT_TRUE(held.lock);
        Tamsel refused(root);
        ASSERT_TRUE(refused.started());
        EXPECT_EQ(refused.ended(), "exit status 1") << refused.said();
        EXPECT_NE(refused.said().find("quit it first"), std::string::npos) << refused.said();
        EXPECT_TRUE(fs::exists(left));
    }
    {
        fs::create_directory(data() / DataFolderLock::fileName);
        fs::permissions(data(), fs::perms(0333));
        // Root reads any folder unless it gives up that right.
        std::vector<std::string> asOwner;
        if (::geteuid() == 0) asOwner = {"setpriv", "--inh-caps=-all", "--bounding-set=-dac_override,-dac_read_search", "--"};
        Tamsel namesOnly(root, asOwner);
        ASSERT_TRUE(namesOnly.started());
        const bool started = namesOnly.waitUntil([&] { return fs::exists(preferences); });
        ASSERT_TRUE(started) << namesOnly.ended() << "\n" << namesOnly.said();
        EXPECT_NE(namesOnly.said().find("cannot lock the data folder"), std::string::npos) << namesOnly.said();
        EXPECT_TRUE(fs::exists(left));
        EXPECT_EQ(namesOnly.stop(), "exit status 0") << namesOnly.said();
        fs::permissions(data(), fs::perms(0755));
        fs::remove(data() / DataFolderLock::fileName);
        fs::remove(preferences);
    }
    Tamsel tamsel(root);
    ASSERT_TRUE(tamsel.started());
    // Past its start: the preferences are written.
    const bool started = tamsel.waitUntil([&] { return fs::exists(preferences); });
    ASSERT_TRUE(started) << tamsel.ended() << "\n" << tamsel.said();
    EXPECT_FALSE(fs::exists(left));
    EXPECT_EQ(tamsel.stop(), "exit status 0") << tamsel.said();
}

// The start clears only what its own saves left beside the files it keeps: a user's file of the
// same kind of name elsewhere, a link, a folder or another name of a user's file in a
// leftover's place keep what they are.
TEST_F(TamselProcess, AStartLeavesTheUsersFilesOfATemporaryNameAlone) {
    const fs::path support = home() / "Library/Application Support";
    const fs::path killedSaves[] = {
        support / "Tamsel/.tamsel-write-profiles.json",
        support / "com.apple.backgroundtaskmanagementagent/.tamsel-write-login-items.json",
    };
    for (const fs::path& left : killedSaves) {
        fs::create_directories(left.parent_path());
        std::ofstream(left) << "{\"cut";
    }
    const fs::path notes = home() / "Documents/notes.txt";
    const fs::path usersFiles[] = {notes, home() / "Documents/.tamsel-write-notes.txt",
                                   data() / "Simulated Mac/Applications/.tamsel-write-Notes.txt"};
    for (const fs::path& file : usersFiles) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "the user's own";
    }
    const fs::path links[] = {home() / "Documents/.tamsel-write-link.txt", support / "Tamsel/.tamsel-write-rules.json"};
    for (const fs::path& link : links) fs::create_symlink(notes, link);
    const fs::path otherName = support / "Tamsel/.tamsel-write-workspaces.json";
    fs::create_hard_link(notes, otherName);
    const fs::path folderInPlace = support / "Tamsel/.tamsel-write-layouts.json";
    fs::create_directory(folderInPlace);

    Tamsel tamsel(root);
    ASSERT_TRUE(tamsel.started());
    const bool started =
        tamsel.waitUntil([&] { return fs::exists(home() / "Library/Preferences/org.tamsel.Tamsel.json"); });
    ASSERT_TRUE(started) << tamsel.ended() << "\n" << tamsel.said();
    for (const fs::path& left : killedSaves) EXPECT_FALSE(fs::exists(left)) << left;
    for (const fs::path& file : usersFiles) {
        std::ifstream in(file);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the user's own") << file;
    }
    for (const fs::path& link : links) EXPECT_TRUE(fs::is_symlink(link)) << link;
    EXPECT_TRUE(fs::is_directory(folderInPlace));
    EXPECT_TRUE(fs::exists(otherName));
    EXPECT_EQ(tamsel.stop(), "exit status 0") << tamsel.said();
}

// Pipes at the names the program opens of its own (the lock file, the files it keeps, where a
// save puts its bytes first) hold nothing up: the lock is the folder's with a warning, a kept
// file is set aside as unreadable, a save fails naming what is in the way, and the program
// stops at a termination signal as usual. None of them is written or removed.
TEST_F(TamselProcess, PipesAtItsOwnNamesHoldNothingUp) {
    const fs::path preferences = home() / "Library/Preferences";
    const fs::path support = home() / "Library/Application Support";
    const fs::path loginItems = support / "com.apple.backgroundtaskmanagementagent/login-items.json";
    const fs::path layouts = support / "Tamsel/layouts.json";
    const fs::path pipes[] = {data() / DataFolderLock::fileName, preferences / "org.tamsel.Tamsel.json",
                              preferences / ".tamsel-write-org.tamsel.Tamsel.json", loginItems, layouts};
    for (const fs::path& pipe : pipes) {
        fs::create_directories(pipe.parent_path());
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0) << pipe;
    }

    Tamsel tamsel(root);
    ASSERT_TRUE(tamsel.started());
    const bool told = tamsel.waitUntil([&] { return tamsel.said().find("is in the way.") != std::string::npos; });
    ASSERT_TRUE(told) << tamsel.ended() << "\n" << tamsel.said();
    EXPECT_NE(tamsel.said().find("could not save org.tamsel.Tamsel.json: The file “org.tamsel.Tamsel.json” couldn’t be "
                                 "saved in the folder “~/Library/Preferences”: “~/Library/Preferences/"
                                 ".tamsel-write-org.tamsel.Tamsel.json” is in the way."),
              std::string::npos)
        << tamsel.said();
    EXPECT_NE(tamsel.said().find("cannot name this process (it is not a regular file)"), std::string::npos)
        << tamsel.said();
    EXPECT_EQ(tamsel.stop(), "exit status 0") << tamsel.said();

    for (const fs::path& pipe : {pipes[0], pipes[2], preferences / "org.tamsel.Tamsel.json.unreadable",
                                 fs::path(loginItems.string() + ".unreadable"), fs::path(layouts.string() + ".unreadable")})
        EXPECT_EQ(fs::symlink_status(pipe).type(), fs::file_type::fifo) << pipe;
}

// The data folder removed while the program runs (to start afresh) keeps a second program out
// all the same, whichever link its path goes through, and so does a folder made anew with a pipe
// for its lock file; the running one, quitting, leaves a lock file in the new folder alone, as it
// is not the one it holds.
TEST_F(TamselProcess, AFolderRemovedWhileItRunsKeepsASecondOneOut) {
    const fs::path preferences = home() / "Library/Preferences/org.tamsel.Tamsel.json";
    Tamsel first(root);
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(first.waitUntil([&] { return fs::exists(preferences); })) << first.ended() << "\n" << first.said();

    // Moved aside, then removed as far as it can be: the running program may write into it
    // meanwhile, and whatever it wrote goes with the test's folder.
    const fs::path removed = root / "Tamsel removed";
    fs::rename(data(), removed);
    std::error_code stillWritten;
    fs::remove_all(removed, stillWritten);
    // The same folder through a link: the folder is held, not the spelling of its path.
    const fs::path linked = root / "linked";
    fs::create_directory_symlink(root, linked);
    for (const fs::path& dataHome : {root, linked}) {
        SCOPED_TRACE(dataHome);
        Tamsel second(dataHome);
        ASSERT_TRUE(second.started());
        EXPECT_EQ(second.ended(), "exit status 1") << second.said();
        EXPECT_NE(second.said().find("another Tamsel is running"), std::string::npos) << second.said();
    }
    const fs::path lockFile = data() / DataFolderLock::fileName;
    fs::create_directories(data());
    ASSERT_EQ(::mkfifo(lockFile.c_str(), 0600), 0);
    {
        Tamsel second(root);
        ASSERT_TRUE(second.started());
        EXPECT_EQ(second.ended(), "exit status 1") << second.said();
        EXPECT_NE(second.said().find("another Tamsel is running"), std::string::npos) << second.said();
    }

    fs::remove(lockFile);
    std::ofstream(lockFile) << "another's";
    EXPECT_EQ(first.stop(), "exit status 0") << first.said();
    std::ifstream in(lockFile);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "another's");
}

}  // namespace
}  // namespace tamsel
