#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/FileLoginItems.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimLoginItems.h"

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

TEST(FileLoginItems, AnUnreadableFileIsKeptAsideAndTheNextRegistrationStartsANewOne) {
    for (const std::string text : {"{broken", "[]", R"({"mainApps": "org.tamsel.Tamsel"})", R"({"mainApps": [1]})"}) {
        SCOPED_TRACE(text);
        sim::SimFileSystem files;
        ASSERT_TRUE(files.createDirectory(folder));
        ASSERT_TRUE(files.writeAtomically(file + ".unreadable", "an earlier one"));
        ASSERT_TRUE(files.writeAtomically(file, text));
        sim::SimLoginItems system;
        LoginWarned warned;
        host::FileLoginItems items(files, app, system, loginOnHost, warned.sink());
        EXPECT_EQ(items.status(), LoginItemStatus::notRegistered);
        EXPECT_EQ(warned.messages, std::vector<std::string>{"unreadable login items \"/host" + file + "\" kept as \"/host" +
                                                             file + ".unreadable.2\""});
        EXPECT_EQ(*files.read(file + ".unreadable.2"), text);
        EXPECT_EQ(*files.read(file + ".unreadable"), "an earlier one");
        EXPECT_EQ(items.registerMainApp(), std::nullopt);
        EXPECT_EQ(Json::parse(*files.read(file)), Json::parse(R"({"mainApps": ["org.tamsel.Tamsel"]})"));
    }
}

TEST(FileLoginItems, AnUnreadableFileThatCannotBeMovedIsNotWrittenOverAndAFailedSaveIsTold) {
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
    EXPECT_EQ(items.registerMainApp(), std::nullopt) << "registered for this run";
    EXPECT_EQ(items.status(), LoginItemStatus::enabled);
    EXPECT_EQ(*files.read(file), "{broken");

    // Once readable, a save that fails is told once and tried again with the next change.
    sim::SimFileSystem other;
    LoginWarned told;
    sim::SimLoginItems second;
    host::FileLoginItems kept(other, app, second, loginOnHost, told.sink());
    ASSERT_TRUE(other.createDirectory(folder));
    other.refuseWrites(folder);
    EXPECT_EQ(kept.registerMainApp(), std::nullopt);
    EXPECT_EQ(kept.unregisterMainApp(), std::nullopt);
    EXPECT_EQ(kept.registerMainApp(), std::nullopt);
    ASSERT_EQ(told.messages.size(), 1u);
    EXPECT_EQ(told.messages[0].rfind("login items not saved: ", 0), 0u) << told.messages[0];
    other.allowWrites(folder);
    EXPECT_EQ(kept.registerMainApp(), std::nullopt);
    EXPECT_EQ(Json::parse(*other.read(file)), Json::parse(R"({"mainApps": ["org.tamsel.Tamsel"]})"));
}
