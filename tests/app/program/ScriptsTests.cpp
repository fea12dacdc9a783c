#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

namespace tamsel {
namespace {

namespace fs = std::filesystem;

// The scripts that configure a build folder: scripts/run.sh, scripts/test.sh and .ci/run.
std::map<std::string, std::string> configuredFolders(const fs::path& repository, std::string& clashes) {
    // "-B <folder>" and the rest of the configure line: the options the folder is built with.
    const std::regex configure(R"(cmake\s+-S\s+\S+\s+-B\s+(\S+)(.*))");
    std::map<std::string, std::string> options;
    for (const fs::path script : {"scripts/run.sh", "scripts/test.sh", ".ci/run"}) {
        std::ifstream file(repository / script);
        std::string line;
        while (std::getline(file, line)) {
            std::smatch match;
            if (!std::regex_search(line, match, configure)) continue;
            const std::string folder = match[1];
            const std::string given = match[2];
            const auto [known, fresh] = options.emplace(folder, given);
            if (!fresh && known->second != given)
                clashes += script.string() + " configures " + folder + " with" + given + ", elsewhere with" +
                           known->second + "\n";
        }
    }
    return options;
}

// A folder configured two ways (a release build to run, a debug build to test) is built afresh
// at every switch between the scripts, and each undoes the other's build.
TEST(Scripts, EachBuildFolderIsConfiguredOneWay) {
    const fs::path repository = fs::path(TAMSEL_TEST_DIR) / "../../..";
    ASSERT_TRUE(fs::exists(repository / "scripts/run.sh"));
    std::string clashes;
    const auto folders = configuredFolders(repository, clashes);
    EXPECT_GE(folders.size(), 2u);
    EXPECT_EQ(clashes, "");
}

}  // namespace
}  // namespace tamsel
