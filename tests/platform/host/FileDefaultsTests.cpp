#include <gtest/gtest.h>

#include "platform/host/FileDefaults.h"
#include "platform/sim/SimFileSystem.h"

using namespace tamsel;
using platform::PropertyValue;

TEST(FileDefaults, EveryTypeSurvivesAFreshReadFromItsFile) {
    sim::SimFileSystem files;
    const PropertyValue::Dictionary nested{{"failures", 2}, {"inProgress", true}};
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
    EXPECT_FALSE(reread.standard().object("autohide"));
    EXPECT_EQ(*reread.domain("com.apple.dock").boolValue("autohide").value, true);
}

TEST(FileDefaults, AnUnreadableDomainFileIsKeptAsideAndTheDomainStartsEmpty) {
    sim::SimFileSystem files;
    const std::string path = "/Users/tester/Library/Preferences/com.apple.dock.json";
    ASSERT_TRUE(files.createDirectory("/Users/tester/Library/Preferences"));
    ASSERT_TRUE(files.writeAtomically(path, R"({"dictionary": {"autohide": {"bool": "yes"}}})"));

    host::FileDefaults defaults(files, "org.tamsel.Tamsel");
    auto& dock = defaults.domain("com.apple.dock");
    EXPECT_FALSE(dock.object("autohide"));
    EXPECT_EQ(*files.read(path + ".unreadable"), R"({"dictionary": {"autohide": {"bool": "yes"}}})");
    dock.set("orientation", "left");
    EXPECT_EQ(*host::FileDefaults(files, "x").domain("com.apple.dock").string("orientation").value, "left");
}
