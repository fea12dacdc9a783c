#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/FileLoginItems.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimLoginItems.h"
#include "tests/support/FileSizeLimit.h"

using namespace tamsel;
using platform::LoginItemStatus;

namespace {

const std::string folder = "/Users/tester/Library/Application Support/com.apple.backgroundtaskmanagementagent";
const std::string file = folder + "/login-items.json";
const std::string app = "org.tamsel.Tamsel";

struct LoginWarned {
    std::vector<std::string> messages;
    host::FileLoginItems::Warn sink() {
        return [this](const std::string& m) { messages.push_back(m); };
    }
};

// Messages name where the file lies on this machine.
std::string loginOnHost(const std::string& path) { return "/host" + path; }

}  // namespace

// Each run's system starts without login items; the file brings the application's back.
TEST(FileLoginItems, ARegistrationLastsIntoTheNextRunAndOtherEntriesAreKept) {
    sim::SimFileSystem files;
    ASSERT_TRUE(files.createDirectory(folder));
    ASSERT_TRUE(files.writeAtomically(file, R"({"mainApps": ["com.example.Other"], "note": 1})"));
    {
        sim::SimLoginItems system;
        host::FileLoginItems items(files, app, system);
        EXPECT_EQ(items.status(), LoginItemStatus::notRegistered);
        system.failNextWith("refused");
        EXPECT_EQ(items.registerMainApp(), "refused");
        EXPECT_EQ(Json::parse(*files.read(file))["mainApps"], Json::array({"com.example.Other"})) << "nothing registered";
        EXPECT_EQ(items.registerMainApp(), std::nullopt);
        EXPECT_EQ(items.status(), LoginItemStatus::enabled);
    }
    EXPECT_EQ(Json::parse(*files.read(file)), Json::parse(R"({"mainApps": ["com.example.Other", "org.tamsel.Tamsel"], "note": 1})"));
    {
        sim::SimLoginItems system;
        host::FileLoginItems items(files, app, system);
        EXPECT_EQ(items.status(), LoginItemStatus::enabled);
        EXPECT_EQ(items.unregisterMainApp(), std::nullopt);
    }
    sim::SimLoginItems system;
    host::FileLoginItems items(files, app, system);
    EXPECT_EQ(items.status(), LoginItemStatus::notRegistered);
    EXPECT_EQ(Json::parse(*files.read(file)), Json::parse(R"({"mainApps": ["com.example.Other"], "note": 1})"));

    // A system that refuses it again is told on the way.
    sim::SimLoginItems refusing;
    refusing.failNextWith("not allowed");
    ASSERT_EQ(items.registerMainApp(), std::nullopt);
    LoginWarned warned;
    host::FileLoginItems again(files, app, refusing, loginOnHost, warned.sink());
    EXPECT_EQ(again.status(), LoginItemStatus::notRegistered);
    EXPECT_EQ(warned.messages, std::vector<std::string>{"login item not registered again: not allowed"});
}

// The unreadable file is kept beside whatever stands at the set-aside name (an earlier one, a link
// that leads nowhere), which stays as it is.
TEST(FileLoginItems, AnUnreadableFileIsKeptAsideAndTheNextRegistrationStartsANewOne) {
    for (const std::string text : {"{broken", "[]", R"({"mainApps": "org.tamsel.Tamsel"})", R"({"mainApps": [1]})"}) {
        for (const bool earlierFile : {true, false}) {
            SCOPED_TRACE(text + (earlierFile ? ", beside an earlier one" : ", beside a link that leads nowhere"));
            sim::SimFileSystem files;
            ASSERT_TRUE(files.createDirectory(folder));
            if (earlierFile) {
                ASSERT_TRUE(files.writeAtomically(file + ".unreadable", "an earlier one"));
            } else {
                std::filesystem::create_symlink("nowhere", files.hostPath(file + ".unreadable"));
            }
            ASSERT_TRUE(files.writeAtomically(file, text));
            sim::SimLoginItems system;
            LoginWarned warned;
            host::FileLoginItems items(files, app, system, loginOnHost, warned.sink());
            EXPECT_EQ(items.status(), LoginItemStatus::notRegistered);
            EXPECT_EQ(warned.messages, std::vector<std::string>{"unreadable login items \"/host" + file + "\" kept as \"/host" +
                                                                 file + ".unreadable.2\""});
            EXPECT_EQ(*files.read(file + ".unreadable.2"), text);
            if (earlierFile) {
                EXPECT_EQ(*files.read(file + ".unreadable"), "an earlier one");
            } else {
                EXPECT_TRUE(std::filesystem::is_symlink(files.hostPath(file + ".unreadable")));
            }
            EXPECT_EQ(items.registerMainApp(), std::nullopt);
            EXPECT_EQ(Json::parse(*files.read(file)), Json::parse(R"({"mainApps": ["org.tamsel.Tamsel"]})"));
        }
    }
}

// While the unreadable file stands where the file would be written, no change could last: each
// is refused with the reason and the system left as it was.
TEST(FileLoginItems, AnUnreadableFileThatCannotBeMovedIsNotWrittenOverAndNoChangeIsKept) {
    sim::SimFileSystem files;
    ASSERT_TRUE(files.createDirectory(folder));
    ASSERT_TRUE(files.writeAtomically(file, "{broken"));
    files.refuseWrites(folder);
    sim::SimLoginItems system;
    LoginWarned warned;
    host::FileLoginItems items(files, app, system, loginOnHost, warned.sink());
    ASSERT_EQ(warned.messages.size(), 1u);
    EXPECT_EQ(warned.messages[0].rfind("unreadable login items \"/host" + file + "\" could not be set aside", 0), 0u)
        << warned.messages[0];
    files.allowWrites(folder);
    const auto refused = items.registerMainApp();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->rfind("the unreadable file could not be set aside: ", 0), 0u) << *refused;
    EXPECT_EQ(items.status(), LoginItemStatus::notRegistered);
    EXPECT_EQ(*files.read(file), "{broken");
}

// A change the file cannot keep would be undone by the next start while the box shows it made:
// it is undone with the system at once, fails with the file system's cause and is reported as a
// failed save, each time; once the file can be written the same change goes through.
TEST(FileLoginItems, AChangeTheFileCannotKeepIsUndoneAndFailsWithTheCause) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<test::FileSizeLimit>(sim::SimFileSystem&)> fail;
        const char* says;
    };
    const Case cases[] = {
        {"refused folder",
         [](sim::SimFileSystem& files) {
             files.refuseWrites(folder);
             return nullptr;
         },
         "You don’t have permission to save the file “login-items.json”"},
        {"full disk", [](sim::SimFileSystem&) { return std::make_unique<test::FileSizeLimit>(8); }, "File too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim::SimFileSystem files;
        sim::SimLoginItems system;
        LoginWarned warned;
        std::vector<std::pair<std::string, std::string>> failed;
        host::FileLoginItems items(files, app, system, loginOnHost, warned.sink(),
                                   [&](const std::string& path, const std::string& cause) {
                                       failed.emplace_back(path, cause);
                                   });
        ASSERT_EQ(items.registerMainApp(), std::nullopt);
        const std::string listed = *files.read(file);
        {
            const auto failing = c.fail(files);
            for (int attempt = 0; attempt < 2; ++attempt) {
                const auto error = items.unregisterMainApp();
                ASSERT_TRUE(error);
                EXPECT_NE(error->find(c.says), std::string::npos) << *error;
                EXPECT_EQ(items.status(), LoginItemStatus::enabled) << "as the next start will find it";
            }
        }
        files.allowWrites(folder);
        EXPECT_EQ(*files.read(file), listed);
        ASSERT_EQ(failed.size(), 2u);
        EXPECT_EQ(failed[0].first, file);
        EXPECT_NE(failed[0].second.find(c.says), std::string::npos) << failed[0].second;
        EXPECT_TRUE(warned.messages.empty()) << warned.messages[0];

        EXPECT_EQ(items.unregisterMainApp(), std::nullopt);
        EXPECT_EQ(items.status(), LoginItemStatus::notRegistered);
        EXPECT_EQ(Json::parse(*files.read(file)), Json::parse(R"({"mainApps": []})"));
    }

    // Without a taker of failed saves, the failure is a warning; a registration is undone too.
    sim::SimFileSystem files;
    ASSERT_TRUE(files.createDirectory(folder));
    files.refuseWrites(folder);
    sim::SimLoginItems system;
    LoginWarned warned;
    host::FileLoginItems items(files, app, system, loginOnHost, warned.sink());
    EXPECT_TRUE(items.registerMainApp());
    EXPECT_EQ(items.status(), LoginItemStatus::notRegistered);
    ASSERT_EQ(warned.messages.size(), 1u);
    EXPECT_EQ(warned.messages[0].rfind("login items not saved: ", 0), 0u) << warned.messages[0];
}
