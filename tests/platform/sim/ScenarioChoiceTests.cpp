/*
 * Checks how chooseScenario turns the value it is given into a scenario or a refusal. The fixture
 * makes a temporary folder before a test and removes it afterwards; the tests put ordinary files,
 * a pipe and an oversized sparse file there and pass on their paths. The result holds a scenario
 * or an error text, so a check of the first prints the second when it fails.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/sim/ScenarioChoice.h"

namespace tamsel::sim {
namespace {

namespace fs = std::filesystem;

class ScenarioChoiceTest : public ::testing::Test {
protected:
    // The process id keeps test processes that run at the same time from sharing, and then
    // deleting, one folder.
    fs::path folder = fs::temp_directory_path() / ("tamsel-scenario-" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(folder); }
    void TearDown() override { fs::remove_all(folder); }
    std::string write(const std::string& name, const std::string& text) {
        const auto path = folder / name;
        std::ofstream(path) << text;
        return path.string();
    }
    // Nobody writes to this pipe, so a plain blocking open for reading would wait for a writer;
    // the refusal must come without such a wait.
    std::string pipe(const std::string& name) {
        const auto path = folder / name;
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        return path.string();
    }
    // A sparse file of that size: nothing is written.
    std::string sized(const std::string& name, uintmax_t size) {
        const auto path = write(name, "");
        fs::resize_file(path, size);
        return path;
    }
};

TEST_F(ScenarioChoiceTest, NoFileGivesTheBuiltInScenario) {
    for (const char* value : {static_cast<const char*>(nullptr), ""}) {
        const auto chosen = chooseScenario(value);
        ASSERT_TRUE(chosen.scenario) << chosen.error;
        EXPECT_EQ(chosen.scenario->displays.size(), Scenario::builtin().scenario->displays.size());
    }
}

TEST_F(ScenarioChoiceTest, AReadableFileIsTheScenario) {
    const auto path = write("one.json", R"({"displays": [{"id": 7, "name": "Studio",
        "frame": {"x": 0, "y": 0, "width": 800, "height": 600}}]})");
    const auto chosen = chooseScenario(path.c_str());
    ASSERT_TRUE(chosen.scenario) << chosen.error;
    ASSERT_EQ(chosen.scenario->displays.size(), 1u);
    EXPECT_EQ(chosen.scenario->displays[0].name, "Studio");
}

TEST_F(ScenarioChoiceTest, AFileThatCannotBeUsedIsRefusedWithItsName) {
    struct Case {
        const char* name;
        std::string path;
        const char* says;
    };
    // Building the array also creates the files, before the first choice is made. The large one
    // has 64 × 1048576 + 1 = 67108865 bytes, one more than the limit its message names.
    const Case cases[] = {
        {"missing", (folder / "absent.json").string(), "cannot be read (No such file or directory)"},
        {"folder", folder.string(), "is a folder"},
        {"not JSON", write("broken.json", "{\"displays\": ["), "not valid JSON"},
        {"empty", write("empty.json", ""), "empty file"},
        {"number out of range", write("huge.json", R"({"displays": [{"id": 1, "frame": {"width": 1e400}}]})"),
         "not valid JSON (line 1, column"},
        {"device", "/dev/zero", "is not a regular file"},
        {"pipe without a writer", pipe("scenario.fifo"), "is not a regular file"},
        {"too large", sized("huge-file.json", (uintmax_t{64} << 20) + 1), "is larger than 64 MB"},
        {"bad value", write("bad.json", R"({"displays": [{"id": 1, "frame": {"x": 0, "y": 0, "width": "wide", "height": 1}}]})"),
         "displays[0].frame"},
    };
    for (const auto& c : cases) {
        const auto chosen = chooseScenario(c.path.c_str());
        EXPECT_FALSE(chosen.scenario) << c.name;
        // A search with rfind from position 0 can match only at the start, so the message must
        // open with the variable's name and the quoted path.
        EXPECT_EQ(chosen.error.rfind(std::string("TAMSEL_SCENARIO \"") + c.path + "\": ", 0), 0u) << c.name << ": " << chosen.error;
        EXPECT_NE(chosen.error.find(c.says), std::string::npos) << c.name << ": " << chosen.error;
    }
}

}  // namespace
}  // namespace tamsel::sim
