/*
 * Checks that preferences kept as one JSON file per domain survive a restart, damaged files and
 * failing disks. Each test works on a simulated file system: it sets values through one
 * FileDefaults, then reads the raw file or opens a second FileDefaults on the same files, which
 * can know only what was saved. A file or value that cannot be read must not be lost, so the
 * damaged file is moved aside before its domain is written again. Where it cannot be moved, the
 * domain is not written at all. Warnings and failed saves arrive through callbacks that the tests
 * record.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/host/FileDefaults.h"
#include "platform/sim/SimFileSystem.h"

using namespace tamsel;
using platform::PropertyValue;

TEST(FileDefaults, EveryTypeSurvivesAFreshReadFromItsFile) {
    sim::SimFileSystem files;
    const PropertyValue::Dictionary nested{{"failures", 2}, {"inProgress", true}};
    // One value of each type, with the awkward ones chosen on purpose. 9007199254740993 is 2^53 +
    // 1, which a double cannot hold, so it comes back changed if it ever passes through one. The
    // list holds an empty list, and the text has both quotes to escape and letters outside ASCII.
    const std::vector<std::pair<std::string, PropertyValue>> values = {
        {"flag", false},
        {"count", int64_t{9007199254740993}},
        {"ratio", 0.25},
        {"whole", 3.0},
        {"text", "윈도우 \"quoted\""},
        {"bytes", PropertyValue::Data{0, 255, 10}},
        {"when", Date{-12.5}},
        {"list", PropertyValue::Array{1, "two", PropertyValue::Array{}}},
        {"launch.guard.v1", nested},
    };
    {
        // The writer lives only in this block, so the reader below gets nothing from its memory.
        host::FileDefaults defaults(files, "org.tamsel.Tamsel");
        for (const auto& [key, value] : values) defaults.standard().set(key, value);
        defaults.domain("com.apple.dock").set("autohide", true);
        defaults.standard().set("gone", 1);
        defaults.standard().remove("gone");
    }
    EXPECT_TRUE(files.exists("/Users/tester/Library/Preferences/org.tamsel.Tamsel.json"));

    host::FileDefaults reread(files, "org.tamsel.Tamsel");
    for (const auto& [key, value] : values) {
        SCOPED_TRACE(key);
        EXPECT_EQ(reread.standard().object(key), value);
    }
    EXPECT_TRUE(reread.standard().doubleValue("whole").value);
    EXPECT_FALSE(reread.standard().object("gone"));
    // The key was set in the dock's domain and must not show in the application's own.
    EXPECT_FALSE(reread.standard().object("autohide"));
    EXPECT_EQ(*reread.domain("com.apple.dock").boolValue("autohide").value, true);
}

TEST(FileDefaults, AnUnreadableDomainFileIsKeptAsideAndTheDomainStartsEmpty) {
    sim::SimFileSystem files;
    const std::string path = "/Users/tester/Library/Preferences/com.apple.dock.json";
    ASSERT_TRUE(files.createDirectory("/Users/tester/Library/Preferences"));
    // This is well-formed JSON, but "yes" is not a Boolean, so the domain's one value cannot be
    // read.
    ASSERT_TRUE(files.writeAtomically(path, R"({"dictionary": {"autohide": {"bool": "yes"}}})"));

    host::FileDefaults defaults(files, "org.tamsel.Tamsel");
    auto& dock = defaults.domain("com.apple.dock");
    EXPECT_FALSE(dock.object("autohide"));
    // The file set aside holds the text exactly as it was, not a version written anew from what
    // could be read.
    EXPECT_EQ(*files.read(path + ".unreadable"), R"({"dictionary": {"autohide": {"bool": "yes"}}})");
    dock.set("orientation", "left");
    // Another application name still finds the value, since a named domain's file depends on the
    // domain's name alone.
    EXPECT_EQ(*host::FileDefaults(files, "x").domain("com.apple.dock").string("orientation").value, "left");
}

namespace {

// Records what FileDefaults reports. Both callbacks keep a pointer to this object, so it has to
// outlive the FileDefaults that calls them. The tests therefore declare it first, as locals are
// destroyed in reverse order.
struct Warned {
    std::vector<std::string> messages;
    // Failed saves: the path and the cause.
    std::vector<std::pair<std::string, std::string>> failures;
    host::FileDefaults::Warn sink() {
        return [this](const std::string& m) { messages.push_back(m); };
    }
    host::FileDefaults::SaveFailed failed() {
        return [this](const std::string& path, const std::string& cause) { failures.emplace_back(path, cause); };
    }
};

// Messages name where the file lies on this machine.
std::string onHost(const std::string& path) { return "/host" + path; }

const std::string preferences = "/Users/tester/Library/Preferences";
const std::string dockFile = preferences + "/com.apple.dock.json";

}  // namespace

// One value that cannot be read costs that value only: the others are kept, the file is kept
// aside before the domain is written again, and the warning names each key dropped.
TEST(FileDefaults, AValueThatCannotBeReadCostsOnlyItself) {
    const std::string file = preferences + "/org.tamsel.Tamsel.json";
    // Two readable values that stand behind the bad one in the file, so reading has to go on past
    // it. The first is stored as base64 and must come back as the two bytes of an empty JSON
    // object.
    const std::string good = R"("taskbar.settings.v1": {"data": "e30="}, "zz.last": {"array": [{"integer": 1}]})";
    struct Case {
        const char* what;
        std::string member;
        std::string dropped;  // as the warning names it
    };
    // The first integer is 2^64 and the second 2^63, one past the largest signed 64-bit number,
    // 9223372036854775807. A 1 with 400 zeros is beyond the largest double, about 1.8e308. The
    // bytes \xe9 and \xff are not valid UTF-8 where they stand. A fault deep in a list costs the
    // whole top-level value, so the warning names that key, and a bad byte in a key is shown as
    // U+FFFD.
    const Case cases[] = {
        {"a value of the wrong type", R"("onboarding.completed": {"bool": "yes"})", "onboarding.completed"},
        {"an integer beyond 64 bits", R"("launch.count": {"integer": 18446744073709551616})", "launch.count"},
        {"an integer beyond the signed 64 bits", R"("launch.count": {"integer": 9223372036854775808})", "launch.count"},
        {"an integer beyond any double", R"("launch.count": {"integer": 1)" + std::string(400, '0') + "}",
         "launch.count"},
        {"an invalid byte in a text", "\"search.history.v1\": {\"string\": \"caf\xe9\"}", "search.history.v1"},
        {"an invalid byte deep in a list", "\"startMenu.recent.v1\": {\"array\": [{\"string\": \"a\xff\"}]}",
         "startMenu.recent.v1"},
        {"an invalid byte in a key", "\"bad\xff key\": {\"bool\": true}", "bad\uFFFD key"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sim::SimFileSystem files;
        ASSERT_TRUE(files.createDirectory(preferences));
        const std::string text = "{\"dictionary\": {" + c.member + ", " + good + "}}";
        ASSERT_TRUE(files.writeAtomically(file, text));

        Warned warned;
        host::FileDefaults defaults(files, "org.tamsel.Tamsel", onHost, warned.sink());
        auto& domain = defaults.standard();
        EXPECT_EQ(domain.data("taskbar.settings.v1").value, (PropertyValue::Data{'{', '}'}));
        EXPECT_EQ(domain.object("zz.last"), PropertyValue(PropertyValue::Array{1}));
        // This key and the next must be absent in every case: either the file never had them or
        // their value was the one dropped.
        EXPECT_FALSE(domain.object("onboarding.completed"));
        EXPECT_FALSE(domain.object("launch.count"));
        // The whole original is kept, good values included, so the dropped value can still be
        // recovered from it by hand.
        EXPECT_EQ(files.read(file + ".unreadable"), text);
        EXPECT_EQ(warned.messages, (std::vector<std::string>{"unreadable values of defaults \"/host" + file +
                                                             "\" dropped: " + c.dropped + "; the file is kept as \"/host" +
                                                             file + ".unreadable\""}));

        // This writes the domain again under its own name. The fresh read then has to find both
        // the new value and one carried over from the damaged file.
        domain.set("onboarding.completed", true);
        host::FileDefaults reread(files, "org.tamsel.Tamsel");
        EXPECT_EQ(*reread.standard().boolValue("onboarding.completed").value, true);
        EXPECT_TRUE(reread.standard().object("zz.last"));
    }
}

// A file that is no domain at all is kept aside whole, as before.
TEST(FileDefaults, AFileThatIsNoDictionaryIsKeptAsideWhole) {
    const std::string file = preferences + "/org.tamsel.Tamsel.json";
    // In turn: a list at the top, a "dictionary" that holds a list, a stray second member with an
    // invalid byte in its key, and a value of another type. The third has a readable "a" inside,
    // yet that is not rescued, because the fault lies outside the domain's own values.
    for (const std::string& text : {std::string("[1, 2]"), std::string(R"({"dictionary": [1]})"),
                                   std::string("{\"dictionary\": {\"a\": {\"bool\": true}}, \"\xff\": 1}"),
                                   std::string(R"({"array": []})")}) {
        SCOPED_TRACE(text);
        sim::SimFileSystem files;
        ASSERT_TRUE(files.createDirectory(preferences));
        ASSERT_TRUE(files.writeAtomically(file, text));
        Warned warned;
        host::FileDefaults defaults(files, "org.tamsel.Tamsel", onHost, warned.sink());
        EXPECT_FALSE(defaults.standard().object("a"));
        EXPECT_EQ(files.read(file + ".unreadable"), text);
        // No key is named here, unlike the warning for single values, since the file is refused as
        // a whole.
        EXPECT_EQ(warned.messages, (std::vector<std::string>{"unreadable defaults \"/host" + file + "\" kept as \"/host" +
                                                             file + ".unreadable\""}));
    }
}

// Whatever stands at the set-aside name (an earlier one, a link that leads nowhere) stays as it
// is: the unreadable file is kept beside it.
TEST(FileDefaults, AnUnreadableFileIsKeptBesideWhatStandsAtItsName) {
    const std::string aside = dockFile + ".unreadable";
    // A link that leads nowhere is the harder case. A check that follows links finds nothing there
    // and would take the name for free.
    const std::function<void(sim::SimFileSystem&)> places[] = {
        [&](sim::SimFileSystem& files) { ASSERT_TRUE(files.writeAtomically(aside, "the first, holding the real settings")); },
        [&](sim::SimFileSystem& files) { std::filesystem::create_symlink("nowhere", files.hostPath(aside)); },
    };
    for (const auto& place : places) {
        sim::SimFileSystem files;
        ASSERT_TRUE(files.createDirectory(preferences));
        place(files);
        // The status is that of the link itself, not of its target, so a link replaced by a file
        // would show. Type and content are noted before the domain is opened, to compare with
        // afterwards.
        const auto placed = std::filesystem::symlink_status(files.hostPath(aside)).type();
        const auto before = files.read(aside);
        ASSERT_TRUE(files.writeAtomically(dockFile, "{broken"));

        Warned warned;
        host::FileDefaults defaults(files, "x", onHost, warned.sink());
        // The set makes the domain save under its own name, so the checks below cover both the
        // move aside and the write that follows it.
        defaults.domain("com.apple.dock").set("autohide", true);
        EXPECT_EQ(std::filesystem::symlink_status(files.hostPath(aside)).type(), placed);
        EXPECT_EQ(files.read(aside), before);
        // The plain name is taken, so the next one tried carries a 2.
        EXPECT_EQ(*files.read(dockFile + ".unreadable.2"), "{broken");
        EXPECT_EQ(warned.messages, (std::vector<std::string>{"unreadable defaults \"/host" + dockFile +
                                                             "\" kept as \"/host" + dockFile + ".unreadable.2\""}));
    }
}

TEST(FileDefaults, AnUnreadableFileThatCannotBeMovedIsNeitherCalledKeptNorWrittenOver) {
    sim::SimFileSystem files;
    ASSERT_TRUE(files.createDirectory(preferences));
    ASSERT_TRUE(files.writeAtomically(dockFile, "{broken"));
    // Moving a file needs write access to its folder, so refusing writes there makes the set-aside
    // fail while the file can still be read.
    files.refuseWrites(preferences);

    Warned warned;
    host::FileDefaults defaults(files, "x", onHost, warned.sink(), warned.failed());
    auto& dock = defaults.domain("com.apple.dock");
    // Asking for the domain was enough to read its file and try the move, so the warning is there
    // before any value is set.
    ASSERT_EQ(warned.messages.size(), 1u);
    const std::string& message = warned.messages[0];
    EXPECT_EQ(message.find("kept as"), std::string::npos) << message;
    // A search that may match only at position 0 tests how the message starts, leaving the
    // system's own wording of the cause free.
    EXPECT_EQ(message.rfind("unreadable defaults \"/host" + dockFile + "\" could not be set aside", 0), 0u) << message;
    EXPECT_NE(message.find("permission"), std::string::npos) << message;  // the cause

    files.allowWrites(preferences);
    dock.set("autohide", true);
    // Getting access back does not lift the refusal. The file still holds the only copy of the old
    // settings, so neither the set nor this call may write over it, and the checks below find it
    // unchanged and nothing set aside.
    EXPECT_FALSE(dock.synchronize());
    EXPECT_EQ(*files.read(dockFile), "{broken");
    EXPECT_FALSE(files.exists(dockFile + ".unreadable"));
    // Each change that is not saved is a failed save, told once.
    ASSERT_EQ(warned.failures.size(), 1u);
    // This callback gets the path as the program knows it, without the host prefix that the
    // warning texts carry.
    EXPECT_EQ(warned.failures[0].first, dockFile);
    EXPECT_EQ(warned.failures[0].second.rfind("the unreadable file could not be set aside: ", 0), 0u)
        << warned.failures[0].second;
}

// A failed save is told with the file and the cause, once for a run of saves failing the same
// way; the values stay in memory and the next save that succeeds writes them all.
TEST(FileDefaults, AFailedSaveIsToldOncePerRunOfFailures) {
    sim::SimFileSystem files;
    ASSERT_TRUE(files.createDirectory(preferences));
    const std::string file = preferences + "/org.tamsel.Tamsel.json";
    Warned warned;
    host::FileDefaults defaults(files, "org.tamsel.Tamsel", onHost, warned.sink(), warned.failed());
    auto& domain = defaults.standard();
    files.refuseWrites(preferences);
    domain.set("a", 1);
    // This save fails the same way as the one before, so it adds no second report. Both values
    // remain in memory.
    domain.set("b", 2);
    ASSERT_EQ(warned.failures.size(), 1u);
    EXPECT_EQ(warned.failures[0].first, file);
    EXPECT_NE(warned.failures[0].second.find("org.tamsel.Tamsel.json"), std::string::npos) << warned.failures[0].second;
    EXPECT_TRUE(warned.messages.empty()) << "told as a failed save, not as a warning";

    files.allowWrites(preferences);
    domain.set("c", 3);
    // The save for c also brings a and b to the file, because each save writes the whole domain.
    // Its success ends the run of failures.
    EXPECT_EQ(*files.read(file), R"({"dictionary":{"a":{"integer":1},"b":{"integer":2},"c":{"integer":3}}})");
    files.refuseWrites(preferences);
    // Removing a key is a change to be saved like any other. It fails for the same reason as
    // before, but the successful save in between makes it worth telling again.
    domain.remove("c");
    EXPECT_EQ(warned.failures.size(), 2u) << "a new run of failures";
}

TEST(FileDefaults, APreferencesFolderThatIsALinkLoopFailsEachSaveWithOneWarning) {
    sim::SimFileSystem files;
    ASSERT_TRUE(files.createDirectory("/Users/tester/Library"));
    // The target is relative to the link's own folder, so the link leads to itself and no path
    // through it can be resolved.
    std::filesystem::create_directory_symlink("Preferences", files.hostPath(preferences));

    Warned warned;
    // No callback for failed saves is given here, so the failure has to come out as a warning. Two
    // sets and a synchronize that all fail still give one message.
    host::FileDefaults defaults(files, "org.tamsel.Tamsel", onHost, warned.sink());
    defaults.standard().set("a", 1);
    defaults.standard().set("b", 2);
    EXPECT_FALSE(defaults.standard().synchronize());
    EXPECT_EQ(*defaults.standard().integer("b").value, 2);  // kept while the program runs
    ASSERT_EQ(warned.messages.size(), 1u);
    EXPECT_EQ(warned.messages[0].rfind("defaults not saved: ", 0), 0u) << warned.messages[0];
}

TEST(FileDefaults, TheFileIsTheWholeDomainInKeyOrderAfterEveryChange) {
    sim::SimFileSystem files;
    host::FileDefaults defaults(files, "org.tamsel.Tamsel");
    auto& domain = defaults.standard();
    const std::string file = preferences + "/org.tamsel.Tamsel.json";
    // The keys are set out of order, b before a and z before y, to show that the file sorts them
    // at both levels.
    domain.set("b", PropertyValue::Array{1, "x"});
    domain.set("a", true);
    domain.set("c", PropertyValue::Dictionary{{"z", 1.5}, {"y", "\xff"}});
    // The lone byte \xff cannot stand in JSON text and is written as U+FFFD, whose UTF-8 bytes are
    // ef bf bd. Those bytes sit in ordinary literals between the raw ones, since a raw string
    // would not turn the escapes into bytes.
    EXPECT_EQ(*files.read(file),
              R"({"dictionary":{"a":{"bool":true},"b":{"array":[{"integer":1},{"string":"x"}]},)"
              R"("c":{"dictionary":{"y":{"string":")" "\xef\xbf\xbd" R"("},"z":{"double":1.5}}}}})");
    // The new value has another type and replaces the list entirely. The removed key leaves no
    // trace in the file, not even a null.
    domain.set("b", "changed");
    domain.remove("a");
    EXPECT_EQ(*files.read(file),
              R"({"dictionary":{"b":{"string":"changed"},"c":{"dictionary":{"y":{"string":")" "\xef\xbf\xbd" R"("},"z":{"double":1.5}}}}})");
}

TEST(FileDefaults, SettingTheStoredValueAgainLeavesTheFileAlone) {
    sim::SimFileSystem files;
    host::FileDefaults defaults(files, "org.tamsel.Tamsel");
    auto& domain = defaults.standard();
    const std::string file = preferences + "/org.tamsel.Tamsel.json";
    domain.set("count", 3);
    // The text acts as a marker: any save would replace it, so finding it intact after the next
    // set proves that nothing was written.
    ASSERT_TRUE(files.writeAtomically(file, "edited elsewhere"));
    domain.set("count", 3);
    EXPECT_EQ(*files.read(file), "edited elsewhere");
    domain.set("count", 4);
    // A real change writes the domain from memory. The edit made outside is replaced, not merged
    // or read back.
    EXPECT_EQ(*files.read(file), R"({"dictionary":{"count":{"integer":4}}})");
}
