/*
 * Exercises loading and saving a list of values as a JSON file in the application's support folder
 * on a simulated Mac. Loading returns nothing when there is no usable file, and first moves an
 * unusable one to a free name so that the next save cannot overwrite it. Saving either replaces
 * the file completely or leaves it as it was. A failed save is logged at once, while its alert
 * waits until the event loop runs.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/shell/support/CollectionFiles.h"
#include "platform/sim/SimMac.h"
#include "tests/support/FileSizeLimit.h"

using namespace tamsel;

namespace {

// A small stored value with a required date.
struct Note {
    std::string title;
    Date when;

    Json toJson() const { return Json{{"title", title}, {"when", CollectionJson::date(when)}}; }
    static std::optional<Note> fromJson(const Json& json) {
        const auto* title = JsonRead::member(json, "title");
        const auto* when = JsonRead::member(json, "when");
        // Only the title's type is checked here, because an unusable date shows up as an empty
        // result two lines further down.
        if (!title || !when || !title->is_string()) return std::nullopt;
        const auto date = CollectionJson::date(*when);
        // One bad note makes the whole list unreadable, not just that note, as the case with a
        // missing key shows below.
        if (!date) return std::nullopt;
        return Note{title->get<std::string>(), *date};
    }
};

struct CollectionFiles : ::testing::Test {
    sim::SimMac mac;
    DiagnosticsCenter diagnostics{mac.platform()};
    const std::string folder = "/Users/tester/Library/Application Support/Tamsel";
    const Date march = *Date::parseIso8601("2025-03-01T08:00:00Z");

    std::optional<std::vector<Note>> load() {
        return loadJSONFile<std::vector<Note>>(mac.files, diagnostics, "rules.json");
    }
    void save(const std::vector<Note>& notes) { saveJSONFile(mac.files, diagnostics, notes, "rules.json"); }
    std::optional<std::string> file(const std::string& name = "rules.json") { return mac.files.read(folder + "/" + name); }
};

}  // namespace

TEST_F(CollectionFiles, NothingStoredCreatesTheFolderButNoFile) {
    // Having no file is the normal first start, so it is neither logged nor set aside.
    EXPECT_FALSE(load());
    EXPECT_TRUE(mac.files.isDirectory(folder));
    EXPECT_FALSE(mac.files.exists(folder + "/rules.json"));
    EXPECT_TRUE(diagnostics.log.entries.empty());
}

TEST_F(CollectionFiles, WritesPrettySortedJsonWithWholeSecondDatesAndReadsItBack) {
    // The 0.75 s are cut off, not rounded up, so both notes are written as 08:00:00. The notes
    // keep their order, "b" before "a"; only the keys inside each object are sorted.
    save({Note{"b", march.addingTimeInterval(0.75)}, Note{"a", march}});
    EXPECT_EQ(*file(),
              "[\n"
              "  {\n"
              "    \"title\": \"b\",\n"
              "    \"when\": \"2025-03-01T08:00:00Z\"\n"
              "  },\n"
              "  {\n"
              "    \"title\": \"a\",\n"
              "    \"when\": \"2025-03-01T08:00:00Z\"\n"
              "  }\n"
              "]");
    const auto loaded = load();
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->size(), 2u);
    EXPECT_EQ((*loaded)[0].title, "b");
    EXPECT_EQ((*loaded)[0].when, march);  // the whole second

    // An empty list is still a stored value: it loads as a present, empty list, unlike a missing
    // file, which loads as nothing.
    save({});
    EXPECT_EQ(*file(), "[]");
    EXPECT_TRUE(load()->empty());
}

// A failed save is never passed over in silence: it is logged each time, and the user is told
// once, after the save, in an alert naming the file and the cause.
TEST_F(CollectionFiles, AFailedSaveLeavesTheFileAsItWasAndIsLoggedAndTold) {
    save({Note{"kept", march}});
    const auto before = file();
    mac.files.refuseWrites(folder);
    save({Note{"lost", march}});
    EXPECT_EQ(file(), before);
    ASSERT_EQ(diagnostics.log.entries.size(), 1u);
    EXPECT_EQ(diagnostics.log.entries[0].level, DiagnosticsEntry::Level::warning);
    EXPECT_EQ(diagnostics.log.entries[0].message.rfind("could not save rules.json: ", 0), 0u);
    EXPECT_TRUE(mac.alerts.shown.empty()) << "not in the middle of the save";

    // The answer is prepared first, because the alert is shown while the loop runs. Advancing by
    // zero runs what is already due without moving the clock.
    mac.alerts.answer(0);
    mac.loop.advance(0);
    ASSERT_EQ(mac.alerts.shown.size(), 1u);
    EXPECT_EQ(mac.alerts.shown[0].messageText, "Tamsel could not save “rules.json”");
    EXPECT_NE(mac.alerts.shown[0].informativeText.find("permission"), std::string::npos)
        << mac.alerts.shown[0].informativeText;
}

// On a full disk a small file fails only as it is flushed; the file stays whole and the user is
// told, where an unchecked flush would leave an empty file to be set aside at the next start.
TEST_F(CollectionFiles, ASaveOnAFullDiskLeavesTheFileWholeAndIsTold) {
    save({Note{"kept", march}});
    const auto before = file();
    {
        // The limit covers this one save only. The text of a single note is longer than 16 bytes,
        // so writing it is bound to fail.
        test::FileSizeLimit full(16);
        save({Note{"lost", march}});
    }
    EXPECT_EQ(file(), before);
    mac.alerts.answer(0);
    mac.loop.advance(0);
    ASSERT_EQ(mac.alerts.shown.size(), 1u);
    EXPECT_EQ(mac.alerts.shown[0].messageText, "Tamsel could not save “rules.json”");
    EXPECT_NE(mac.alerts.shown[0].informativeText.find("File too large"), std::string::npos)
        << mac.alerts.shown[0].informativeText;
    // Comparing the bytes is not enough: the file must also still load, with the note from before
    // the failed save.
    const auto loaded = load();
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->size(), 1u);
    EXPECT_EQ((*loaded)[0].title, "kept");
}

TEST_F(CollectionFiles, AnUnusableFileIsSetAsideBeforeTheNextSave) {
    struct Case {
        const char* name;
        std::string content;
    };
    // Every entry is unusable for a different reason. The fractional seconds are valid ISO 8601,
    // but the reader accepts whole seconds only, which is also what the writer produces.
    const Case cases[] = {
        {"not json", "{ nope"},
        {"one element lacks a key", R"([{"title": "a", "when": "2025-03-01T08:00:00Z"}, {"title": "b"}])"},
        {"fractional seconds", R"([{"title": "a", "when": "2025-03-01T08:00:00.5Z"}])"},
        {"wrong shape", R"({"title": "a"})"},
    };
    // Each set-aside keeps its own name: a later one never replaces an earlier one.
    auto asideName = [](size_t i) { return "rules.json.unreadable" + (i == 0 ? "" : "." + std::to_string(i + 1)); };
    // The files set aside in earlier rounds stay in place, so the names count up: the first case
    // gets "rules.json.unreadable", the second ".unreadable.2" and the fourth ".unreadable.4".
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        // Clearing the log lets each round expect exactly one entry, which also shows that the
        // save and the second load add none.
        diagnostics.log.entries.clear();
        ASSERT_TRUE(mac.files.createDirectory(folder));
        ASSERT_TRUE(mac.files.writeAtomically(folder + "/rules.json", c.content));

        EXPECT_FALSE(load());
        save({Note{"new", march}});
        EXPECT_EQ(file(asideName(i)), c.content);
        EXPECT_EQ(load()->at(0).title, "new");
        ASSERT_EQ(diagnostics.log.entries.size(), 1u);
        EXPECT_EQ(diagnostics.log.entries[0].message, "unreadable rules.json kept as " + asideName(i));
    }
    // Checks again after the last round, when a later case could have overwritten an earlier file.
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(file(asideName(i)), cases[i].content);
}

// A link that leads nowhere at the set-aside name is passed over and left as it is.
TEST_F(CollectionFiles, ASetAsideLeavesALinkAtItsNameAlone) {
    ASSERT_TRUE(mac.files.createDirectory(folder));
    ASSERT_TRUE(mac.files.writeAtomically(folder + "/rules.json", "{ nope"));
    const auto link = mac.files.hostPath(folder + "/rules.json.unreadable");
    std::filesystem::create_symlink("nowhere", link);
    // A test for existence that follows links would call this name free, since the target is
    // missing. The link itself has to count as taking the name, so the file moves on to ".2".
    EXPECT_FALSE(load());
    EXPECT_EQ(file("rules.json.unreadable.2"), "{ nope");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    ASSERT_EQ(diagnostics.log.entries.size(), 1u);
    EXPECT_EQ(diagnostics.log.entries[0].message, "unreadable rules.json kept as rules.json.unreadable.2");
}

TEST_F(CollectionFiles, AFileThatCannotBeReadIsSetAsideToo) {
    save({Note{"a", march}});
    // The file exists but gives no content. Treating it like a missing file would let the next
    // save replace it, so it is moved away, not copied.
    mac.files.makeUnreadable(folder + "/rules.json");
    EXPECT_FALSE(load());
    EXPECT_TRUE(mac.files.exists(folder + "/rules.json.unreadable"));
    EXPECT_FALSE(mac.files.exists(folder + "/rules.json"));
}
