/*
 * Checks the two stores of the simulated Mac that hold state: the defaults domains and the file
 * system. The defaults tests cover typed reads and switched-off writes. The file system tests work
 * with the Mac's own paths and use hostPath to reach the real files behind them, either to put
 * obstacles there or to see what a call left. Failures come back as values whose messages are part
 * of what is checked, and a failed save or move must leave the earlier files as they were.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/sim/SimMac.h"
#include "tests/support/FileSizeLimit.h"

using namespace tamsel;
using platform::PropertyValue;

// A typed read reports two things: whether the key is present and whether its value fits the type.
// A caller can thus tell a key that was never set from one that holds something unusable.
TEST(SimDefaults, TypedReadsTellAWrongTypeFromAnAbsentKey) {
    sim::SimMac mac;
    auto& d = mac.defaults.standard();
    d.set("flag", true);
    d.set("count", 3);
    d.set("whole", 12.0);
    d.set("half", 12.5);
    d.set("name", "Tamsel");
    d.set("when", Date{100});
    d.set("bytes", PropertyValue::Data{1, 2});
    d.set("list", PropertyValue::Array{1, "a"});
    d.set("map", PropertyValue::Dictionary{{"k", 1}});

    struct Case {
        const char* key;
        bool present;
        bool asInteger;  // readable as an integer
        bool asBool;
    };
    // Numbers count as integers when they are whole, so 12.0 can be read and 12.5 cannot. Booleans
    // and numbers do not stand in for each other: a flag is no integer, and a count of 3 is no
    // boolean.
    for (const auto& c : {Case{"count", true, true, false}, Case{"whole", true, true, false},
                          Case{"half", true, false, false}, Case{"flag", true, false, true},
                          Case{"name", true, false, false}, Case{"missing", false, false, false}}) {
        SCOPED_TRACE(c.key);
        const auto integer = d.integer(c.key);
        EXPECT_EQ(integer.present, c.present);
        EXPECT_EQ(integer.value.has_value(), c.asInteger);
        // A missing key has no value either, but it must not be reported as a wrong type.
        EXPECT_EQ(integer.isWrongType(), c.present && !c.asInteger);
        EXPECT_EQ(d.boolValue(c.key).value.has_value(), c.asBool);
    }
    EXPECT_EQ(*d.integer("count").value, 3);
    // The conversion works this way round as well: a stored integer can be read as a double.
    EXPECT_EQ(*d.doubleValue("count").value, 3.0);
    EXPECT_EQ(*d.date("when").value, Date{100});
    EXPECT_TRUE(d.string("when").isWrongType());
    EXPECT_EQ(d.data("bytes").value->size(), 2u);
    EXPECT_EQ(d.array("list").value->size(), 2u);
    EXPECT_TRUE(d.dictionary("list").isWrongType());
    EXPECT_EQ(*d.dictionary("map").value->at("k").asInteger(), 1);
}

TEST(SimDefaults, DomainsAreSeparateAndCanIgnoreWrites) {
    sim::SimMac mac;
    auto& dock = mac.defaults.simDomain(platform::DefaultsDomain::dock);
    // Compares addresses: the named constant and the plain domain name must lead to the same
    // object, or writes through one would not be seen through the other.
    EXPECT_EQ(&dock, &mac.defaults.domain("com.apple.dock"));
    mac.defaults.standard().set("autohide", true);
    EXPECT_FALSE(dock.object("autohide"));

    // Puts the value in place with store rather than set. The write count of 1 at the end shows
    // that store is not counted, while a set is counted even when it is ignored.
    dock.store("autohide", false);
    dock.setIgnoresWrites(true);
    dock.set("autohide", true);
    EXPECT_EQ(*dock.boolValue("autohide").value, false);  // snaps back
    EXPECT_EQ(dock.writeCount(), 1u);
}

TEST(SimFileSystem, KeepsEverythingUnderAPrivateRootThatGoesAway) {
    // Declared outside the block, because the check after it needs the path once the file system
    // object is gone.
    std::filesystem::path root;
    {
        sim::SimFileSystem files;
        EXPECT_EQ(files.homeDirectory(), "/Users/tester");
        const std::string folder = *files.applicationSupportDirectory() + "/Tamsel";
        ASSERT_TRUE(files.createDirectory(folder));
        ASSERT_TRUE(files.writeAtomically(folder + "/rules.json", "[]"));
        // Taken while the object still exists; destroying it removes this folder with everything
        // in it.
        root = files.hostPath("/");
        EXPECT_TRUE(std::filesystem::exists(files.hostPath(folder + "/rules.json")));
        EXPECT_NE(root.string().find("tamsel-sim-"), std::string::npos);
        EXPECT_EQ(files.hostPath("/../../etc/passwd"), files.hostPath("/etc/passwd"));  // no escape
    }
    EXPECT_FALSE(std::filesystem::exists(root));
}

TEST(SimFileSystem, WritesReadsListsAndFailsWhereTold) {
    sim::SimFileSystem files;
    const std::string folder = "~/Library/Application Support/Tamsel";
    // A save does not create missing folders, so the caller has to create them first.
    EXPECT_FALSE(files.writeAtomically(folder + "/a.json", "x"));  // no folder yet
    ASSERT_TRUE(files.createDirectory(folder));
    ASSERT_TRUE(files.writeAtomically(folder + "/a.json", "one"));
    // The second save replaces the first, unlike a move, which refuses an existing target.
    ASSERT_TRUE(files.writeAtomically(folder + "/a.json", "two"));
    ASSERT_TRUE(files.writeAtomically(folder + "/.hidden", "h"));
    ASSERT_TRUE(files.createDirectory(folder + "/Sub.app"));
    EXPECT_EQ(*files.read(folder + "/a.json"), "two");

    const auto listed = files.contents(folder);
    ASSERT_TRUE(listed);
    // The folder holds three entries, but the one whose name starts with a dot is left out.
    ASSERT_EQ(listed->size(), 2u);
    EXPECT_EQ((*listed)[0].path, "/Users/tester/Library/Application Support/Tamsel/Sub.app");
    EXPECT_TRUE((*listed)[0].isPackage);
    EXPECT_EQ((*listed)[1].name, "a.json");
    EXPECT_EQ(files.displayName(folder + "/Sub.app"), "Sub");

    // Refusing writes for a folder also covers the files in it, and reading them still works.
    files.refuseWrites(folder);
    const auto refused = files.writeAtomically(folder + "/a.json", "three");
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.error.find("a.json"), std::string::npos);
    EXPECT_EQ(*files.read(folder + "/a.json"), "two");

    files.makeUnreadable(folder + "/a.json");
    EXPECT_FALSE(files.read(folder + "/a.json"));
    // An unreadable file still exists. Code that took a failed read for a missing file could
    // overwrite data that is there.
    EXPECT_TRUE(files.exists(folder + "/a.json"));
}

// A file that cannot be written whole (a full disk) leaves the one it would replace as it was
// and says why; a text shorter than any buffer on the way fails only as it is flushed.
TEST(SimFileSystem, AWriteThatCannotCompleteKeepsTheOldFileWhole) {
    sim::SimFileSystem files;
    const std::string folder = "~/Library/Application Support/Tamsel";
    ASSERT_TRUE(files.createDirectory(folder));
    const std::string file = folder + "/layouts.json";
    const std::string old(300, 'o');
    ASSERT_TRUE(files.writeAtomically(file, old));
    // Both sizes are above the limit of 100 bytes. The short text can sit in a buffer until it is
    // flushed, while the long one fails during the write itself, so both places have to report the
    // error.
    for (const size_t size : {size_t{200}, size_t{100000}}) {
        SCOPED_TRACE(size);
        // Declared before the inner block so that the limit object is destroyed, and the result
        // still at hand, when the checks run.
        platform::FileResult written;
        {
            test::FileSizeLimit full(100);
            written = files.writeAtomically(file, std::string(size, 'n'));
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(written.error,
                  "The file “layouts.json” couldn’t be saved in the folder “~/Library/Application Support/Tamsel”: "
                  "File too large.");
        EXPECT_EQ(*files.read(file), old);
        // The temporary file must be gone as well: anything left under that name would stand in
        // the way of the next save.
        EXPECT_FALSE(std::filesystem::exists(files.hostPath(folder + "/.tamsel-write-layouts.json")));
    }
    // A failed save leaves nothing behind that blocks a later one.
    ASSERT_TRUE(files.writeAtomically(file, "new"));
    EXPECT_EQ(*files.read(file), "new");
}

// Whatever stands where a save puts its bytes first (a link, another name of a user's file, a
// user's file, a folder, a pipe that someone reads) is neither opened, written nor removed: the
// save fails and names it as the Mac shows it, so the user can move it away, and the file the
// save would replace and the user's file keep their bytes.
TEST(SimFileSystem, ASaveNeverWritesThroughWhatStandsAtItsTemporaryName) {
    namespace fs = std::filesystem;
    const std::string folder = "~/Library/Application Support/Tamsel";
    // The place function receives the real path of the temporary name and that of the user's file,
    // which the two link cases point to. The kind is what must still stand there after the save.
    struct Case {
        const char* name;
        std::function<void(const fs::path& at, const fs::path& notes)> place;
        fs::file_type kind;
    };
    const Case cases[] = {
        {"a link", [](const fs::path& at, const fs::path& notes) { fs::create_symlink(notes, at); },
         fs::file_type::symlink},
        {"a hard link", [](const fs::path& at, const fs::path& notes) { fs::create_hard_link(notes, at); },
         fs::file_type::regular},
        {"a file", [](const fs::path& at, const fs::path&) { std::ofstream(at) << "mine too"; }, fs::file_type::regular},
        {"a folder", [](const fs::path& at, const fs::path&) { fs::create_directory(at); }, fs::file_type::directory},
        {"a pipe", [](const fs::path& at, const fs::path&) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
         fs::file_type::fifo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new file system, so an obstacle from one cannot affect the next.
        sim::SimFileSystem files;
        ASSERT_TRUE(files.createDirectory(folder));
        ASSERT_TRUE(files.createDirectory("~/Documents"));
        ASSERT_TRUE(files.writeAtomically("~/Documents/notes.txt", "mine"));
        ASSERT_TRUE(files.writeAtomically(folder + "/layouts.json", "old"));
        // The temporary name is ".tamsel-write-" followed by the name of the file, in the same
        // folder.
        const auto standing = files.hostPath(folder + "/.tamsel-write-layouts.json");
        c.place(standing, files.hostPath("~/Documents/notes.txt"));
        // Read, a pipe would take what a save wrote into it rather than hold the save up.
        const int reader = c.kind == fs::file_type::fifo ? ::open(standing.c_str(), O_RDONLY | O_NONBLOCK) : -1;

        const auto written = files.writeAtomically(folder + "/layouts.json", "new");
        EXPECT_FALSE(written);
        EXPECT_EQ(written.error,
                  "The file “layouts.json” couldn’t be saved in the folder “~/Library/Application Support/Tamsel”: "
                  "“~/Library/Application Support/Tamsel/.tamsel-write-layouts.json” is in the way.");
        // With a link or a hard link in place, bytes written to the temporary name would end up in
        // this file.
        EXPECT_EQ(files.read("~/Documents/notes.txt"), std::optional<std::string>("mine"));
        EXPECT_EQ(files.read(folder + "/layouts.json"), std::optional<std::string>("old"));
        // Asks about the entry itself. A status that follows links would report the link as a
        // regular file and hide that it had been replaced.
        EXPECT_EQ(fs::symlink_status(standing).type(), c.kind);
        if (reader >= 0) {
            char byte;
            // Zero means the end of the data and -1 that there is nothing to read; a result of 1
            // would mean the save had put a byte into the pipe.
            EXPECT_LE(::read(reader, &byte, 1), 0) << "written into the pipe";
            ::close(reader);
        }
    }
}

TEST(SimFileSystem, AliasFilesResolveToTheirTargetWhileItStands) {
    sim::SimFileSystem files;
    // Only Notes gets a bundle. The alias to Gone.app is made all the same, which gives one
    // working and one broken alias.
    files.addBundle({"/Applications/Notes.app", {}});
    files.addAlias("~/Desktop/Notes", "/Applications/Notes.app");
    files.addAlias("~/Desktop/Gone", "/Applications/Gone.app");
    EXPECT_TRUE(files.exists("~/Desktop/Notes"));
    EXPECT_EQ(files.resolvingAlias("~/Desktop/Notes"), "/Applications/Notes.app");
    // The path comes back with "~" written out as the home folder, so even an unresolved alias
    // yields an absolute path.
    EXPECT_EQ(files.resolvingAlias("~/Desktop/Gone"), "/Users/tester/Desktop/Gone") << "broken: itself";
    EXPECT_EQ(files.resolvingAlias("/Applications/Notes.app"), "/Applications/Notes.app") << "no alias";
    EXPECT_EQ(files.resolvingAlias("/nowhere"), "/nowhere");
}

// A move replaces nothing at its target, as the Mac's file manager refuses to: a file, a folder
// or a link that leads nowhere stays as it is, and the failure names it.
TEST(SimFileSystem, AMoveReplacesNothingAtItsTarget) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> place;
    };
    const Case cases[] = {
        {"a file", [](const fs::path& at) { std::ofstream(at) << "earlier"; }},
        {"a folder", [](const fs::path& at) { fs::create_directories(at / "inside"); }},
        {"a link that leads nowhere", [](const fs::path& at) { fs::create_symlink("nowhere", at); }},
    };
    // The cases share one file system. That works because a refused move leaves the source in
    // place and each round clears the target at its end.
    sim::SimFileSystem files;
    const std::string from = "~/Library/Preferences/domain.json";
    const std::string to = from + ".unreadable";
    ASSERT_TRUE(files.createDirectory("~/Library/Preferences"));
    ASSERT_TRUE(files.writeAtomically(from, "moved"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.place(files.hostPath(to));
        // Looks at the entry without following it; otherwise the link that leads nowhere would
        // count as not found.
        const auto placed = fs::symlink_status(files.hostPath(to)).type();
        // Kept as the optional result, so that a target that cannot be read has to stay that way,
        // and one with text has to keep it.
        const auto before = files.read(to);
        // A link without a target takes up the name too, so this has to be true for all three
        // cases.
        EXPECT_TRUE(files.occupied(to));
        const auto moved = files.moveItem(from, to);
        EXPECT_FALSE(moved);
        EXPECT_EQ(moved.error, "“~/Library/Preferences/domain.json” couldn’t be moved to "
                               "“~/Library/Preferences/domain.json.unreadable”: "
                               "“~/Library/Preferences/domain.json.unreadable” is in the way.");
        EXPECT_EQ(files.read(from), "moved");
        EXPECT_EQ(fs::symlink_status(files.hostPath(to)).type(), placed);
        EXPECT_EQ(files.read(to), before);
        // Removes the link itself and not what it points to, and a folder along with its contents.
        fs::remove_all(files.hostPath(to));
    }
    // With the name free again, the same call has to succeed, which shows that the obstacles alone
    // caused the refusals.
    EXPECT_FALSE(files.occupied(to));
    EXPECT_TRUE(files.moveItem(from, to));
    EXPECT_EQ(files.read(to), "moved");
}

// A folder of the home that is a symbolic link to itself: every call fails as a value and the
// failure says why, naming the simulated Mac's paths as the Mac shows them, never where this
// machine keeps them.
TEST(SimFileSystem, ALinkLoopInPlaceOfAFolderFailsEveryCallWithoutThrowing) {
    sim::SimFileSystem files;
    ASSERT_TRUE(files.createDirectory("~/Library"));
    const std::string loop = "~/Library/Preferences";
    // The target is a relative name and is looked up in the folder that holds the link, so
    // "Preferences" inside Library leads back to itself. The Library folder has to exist first for
    // the link to be placed there.
    std::filesystem::create_directory_symlink("Preferences", files.hostPath(loop));
    const std::string file = loop + "/domain.json";

    // The real folder behind the simulated root, kept in order to check that it does not appear in
    // the error of the move.
    const std::string root = files.hostPath("/").string();
    const auto written = files.writeAtomically(file, "{}");
    EXPECT_FALSE(written);
    EXPECT_EQ(written.error,
              "The file “domain.json” couldn’t be saved in the folder “~/Library/Preferences”: Too many levels of "
              "symbolic links.");
    const auto made = files.createDirectory(loop + "/Sub");
    EXPECT_EQ(made.error, "The folder “~/Library/Preferences/Sub” couldn’t be created: Too many levels of symbolic links.");
    const auto moved = files.moveItem(file, file + ".unreadable");
    EXPECT_FALSE(moved);
    EXPECT_EQ(moved.error.find(root), std::string::npos) << moved.error;
    EXPECT_NE(moved.error.find("“~/Library/Preferences/domain.json” couldn’t be moved"), std::string::npos) << moved.error;
    EXPECT_FALSE(files.read(file));
    // A path that cannot be followed counts as not existing. The queries here have no error text
    // and report the loop only through false or a missing value.
    EXPECT_FALSE(files.exists(file));
    EXPECT_FALSE(files.isDirectory(loop));
    EXPECT_FALSE(files.contents(loop));
    EXPECT_FALSE(files.removeItem(file));
    // When the links cannot be resolved, the path comes back as given, with only "~" replaced by
    // the home folder.
    EXPECT_EQ(files.resolvingSymlinks(file), "/Users/tester/Library/Preferences/domain.json");
}
