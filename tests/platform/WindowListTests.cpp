/*
 * Checks how the window server's dictionaries become typed entries, from a single entry to a whole
 * list to the list asked of a server. The entry tests start from one complete dictionary and
 * change a key at a time, so a refusal can be laid to that key. The list tests then show what
 * happens around a bad entry, and the last test uses a fake server to see which options are asked
 * for and how a server without a list is answered.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/WindowServer.h"

using namespace tamsel;
using namespace tamsel::platform;

namespace {

PropertyValue::Dictionary complete() {
    return {{WindowKey::number, 7},           {WindowKey::layer, 0},
            {WindowKey::ownerPID, 501},       {WindowKey::bounds, dictionaryFromRect(Rect(10, 20, 300, 200))},
            {WindowKey::alpha, 0.5},          {WindowKey::ownerName, "Mail"},
            {WindowKey::name, "Inbox"},       {WindowKey::sharingState, 1}};
}

// Returns a changed copy of the complete entry, so each case differs from a good one in this key
// alone. A key that the entry lacks is added, which the row with an unknown key relies on.
PropertyValue::Dictionary with(const char* key, PropertyValue value) {
    auto entry = complete();
    entry[key] = std::move(value);
    return entry;
}

PropertyValue::Dictionary without(const char* key) {
    auto entry = complete();
    entry.erase(key);
    return entry;
}

// A server that hands out whatever list the test sets and notes the options it was asked with.
// Until a list is set it answers none, as a server that gives no list would. The noted options are
// mutable because the query is const.
class ListedServer final : public WindowServer {
public:
    std::optional<PropertyValue::Array> list;
    mutable uint32_t askedOptions = 0;

    std::optional<PropertyValue::Array> copyWindowInfo(uint32_t options, WindowID) const override {
        askedOptions = options;
        return list;
    }
    std::vector<DisplayID> activeDisplays() const override { return {}; }
    DisplayID mainDisplayID() const override { return 0; }
    std::optional<std::string> displayUUID(DisplayID) const override { return std::nullopt; }
    std::optional<Rect> displayBounds(DisplayID) const override { return std::nullopt; }
};

}  // namespace

TEST(WindowListEntry, AWellFormedEntryIsReadWithItsOptionalKeys) {
    const auto read = readWindowListEntry(complete());
    ASSERT_TRUE(read);
    // The closing 0 is the entry's place in its list, which stays 0 when an entry is read by
    // itself.
    EXPECT_EQ(*read, (WindowListEntry{501, 0, Rect(10, 20, 300, 200), 7u, 0.5, "Mail", "Inbox", 0}));

    // Without the optional keys the entry still reads; they stay none.
    auto bare = complete();
    // These four keys may be absent. The owner's process, the layer and the bounds may not, as the
    // rows below show.
    for (const char* key : {WindowKey::number, WindowKey::alpha, WindowKey::ownerName, WindowKey::name}) bare.erase(key);
    EXPECT_EQ(readWindowListEntry(bare), (WindowListEntry{501, 0, Rect(10, 20, 300, 200), {}, {}, {}, {}, 0}));
}

TEST(WindowListEntry, AMalformedEntryIsRefusedWhole) {
    struct Case {
        const char* what;
        PropertyValue::Dictionary entry;
        bool read;
    };
    // Whole numbers are accepted as doubles, but nothing is rounded or cut to fit. A pid of 1 <<
    // 31 is 2147483648, one more than a signed 32-bit number holds, and a window number of 1 << 32
    // is one more than an unsigned one holds. An optional key may be absent, but when it is there
    // with the wrong type it refuses the entire entry.
    const Case cases[] = {
        {"whole doubles", with(WindowKey::ownerPID, 501.0), true},
        {"whole double layer", with(WindowKey::layer, 24.0), true},
        {"negative layer", with(WindowKey::layer, -20), true},
        {"pid not whole", with(WindowKey::ownerPID, 501.5), false},
        {"layer not whole", with(WindowKey::layer, 0.25), false},
        {"number not whole", with(WindowKey::number, 7.5), false},
        {"pid beyond 32 bits", with(WindowKey::ownerPID, int64_t{1} << 31), false},
        {"negative number", with(WindowKey::number, -1), false},
        {"number beyond 32 bits", with(WindowKey::number, int64_t{1} << 32), false},
        {"infinite layer", with(WindowKey::layer, std::numeric_limits<double>::infinity()), false},
        {"pid as text", with(WindowKey::ownerPID, "501"), false},
        {"layer as a flag", with(WindowKey::layer, true), false},
        {"alpha as text", with(WindowKey::alpha, "1"), false},
        {"owner name as a number", with(WindowKey::ownerName, 3), false},
        {"title as a number", with(WindowKey::name, 3), false},
        {"bounds as text", with(WindowKey::bounds, "{0, 0, 10, 10}"), false},
        {"bounds without a height", with(WindowKey::bounds, PropertyValue::Dictionary{{"X", 0}, {"Y", 0}, {"Width", 9}}), false},
        {"no pid", without(WindowKey::ownerPID), false},
        {"no layer", without(WindowKey::layer), false},
        {"no bounds", without(WindowKey::bounds), false},
        {"an unknown key of any kind", with("kCGWindowSomethingNew", PropertyValue::Array{}), true},
    };
    for (const auto& c : cases) EXPECT_EQ(readWindowListEntry(c.entry).has_value(), c.read) << c.what;
}

TEST(WindowList, KeepsWellFormedEntriesWithTheirPlaceAndRefusesAListOfOtherThings) {
    // The middle entry has no layer and drops out, leaving two.
    const PropertyValue::Array list{with(WindowKey::number, 1), without(WindowKey::layer), with(WindowKey::number, 3)};
    const auto read = readWindowList(list);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 2u);
    EXPECT_EQ((*read)[0].number, 1u);
    EXPECT_EQ((*read)[0].position, 0u);
    EXPECT_EQ((*read)[1].number, 3u);
    // The place is the index in the list as given, not among the entries kept: the third entry
    // stays at 2 although it is now second in the result.
    EXPECT_EQ((*read)[1].position, 2u);

    // One element that is no dictionary refuses the whole list, even beside a good entry. An empty
    // list is a valid answer and gives an empty result, which callers can tell from none.
    EXPECT_EQ(readWindowList({complete(), PropertyValue(3)}), std::nullopt);
    EXPECT_EQ(readWindowList({}), std::vector<WindowListEntry>{});
}

TEST(WindowList, TheOnScreenListIsAskedForWithoutDesktopElements) {
    ListedServer server;
    // No list from the server gives none, not an empty list that would read as a screen without
    // windows.
    EXPECT_EQ(onScreenWindowList(server), std::nullopt);
    // The request joins two option bits, 16 + 1 = 17.
    EXPECT_EQ(server.askedOptions, 17u);
    server.list = PropertyValue::Array{complete()};
    ASSERT_TRUE(onScreenWindowList(server));
    EXPECT_EQ(onScreenWindowList(server)->size(), 1u);
}
