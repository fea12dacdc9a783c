/*
 * Holds a reader that keeps state between reads against readWindowList, which starts from the list
 * alone. The first test feeds one reader a chain of lists, each an edit of the one before, and
 * after every step expects the same result as a fresh read. The second follows the returned
 * pointer and the change counter through repeated, null and refused lists. In both, what a read
 * has to deal with depends on the reads before it, so the order of the steps is part of the test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/WindowListReader.h"

using namespace tamsel;
using namespace tamsel::platform;

namespace {

// Nearly every field follows from the number, so entries mixed up by the reader show as a
// difference. Window 7 gets the owner 500 + 7 % 3 = 501, its origin at (7, 14) and the title
// "Window 7".
PropertyValue window(int number, int layer = 0) {
    return PropertyValue::Dictionary{{WindowKey::number, number},
                                     {WindowKey::layer, layer},
                                     {WindowKey::ownerPID, 500 + number % 3},
                                     {WindowKey::bounds, dictionaryFromRect(Rect(number, 2 * number, 300, 200))},
                                     {WindowKey::ownerName, "App"},
                                     {WindowKey::name, "Window " + std::to_string(number)}};
}

using List = std::shared_ptr<const PropertyValue::Array>;
// Every call makes a new list object, even for equal entries, so the reader meets a pointer it has
// not seen and cannot answer just by recognising the list.
List share(PropertyValue::Array entries) { return std::make_shared<const PropertyValue::Array>(std::move(entries)); }

}  // namespace

// Each list is made from the one before, keeping its shared entries where they stand or
// elsewhere; every read gives what reading the list afresh gives. The list is long enough for
// an entry to move past more entries than are read again in place.
TEST(WindowListReader, EveryListReadsAsAFreshReadOfIt) {
    // This array carries over from step to step. The indices in the rows below count on what
    // earlier rows left behind, so adding, dropping or moving a row changes what the later ones
    // test.
    PropertyValue::Array current;
    for (int i = 1; i <= 20; ++i) current.push_back(window(i));
    // This is still a dictionary, but its layer is a text and the other required keys are absent.
    // Such an entry is left out while the list around it reads on, unlike an entry that is no
    // dictionary, which refuses the whole list.
    const PropertyValue malformed = PropertyValue::Dictionary{{WindowKey::layer, "high"}};
    const std::vector<std::pair<std::string, std::function<void(PropertyValue::Array&)>>> changes = {
        {"first read", [](PropertyValue::Array&) {}},
        {"one entry replaced", [](PropertyValue::Array& l) { l[3] = window(30); }},
        {"to the front", [](PropertyValue::Array& l) { std::rotate(l.begin(), l.begin() + 5, l.begin() + 6); }},
        {"to the back", [](PropertyValue::Array& l) { std::rotate(l.begin() + 1, l.begin() + 2, l.end()); }},
        {"one left", [](PropertyValue::Array& l) { l.erase(l.begin() + 2); }},
        {"two left in a row", [](PropertyValue::Array& l) { l.erase(l.begin() + 1, l.begin() + 3); }},
        {"inserted", [](PropertyValue::Array& l) { l.insert(l.begin() + 2, window(40, 3)); }},
        {"reversed", [](PropertyValue::Array& l) { std::reverse(l.begin(), l.end()); }},
        {"a malformed entry", [&](PropertyValue::Array& l) { l.insert(l.begin() + 1, malformed); }},
        {"the malformed entry kept, the first replaced", [](PropertyValue::Array& l) { l[0] = window(50); }},
        {"the malformed entry to the back", [](PropertyValue::Array& l) { std::rotate(l.begin() + 1, l.begin() + 2, l.end()); }},
        {"the malformed entry to the front", [](PropertyValue::Array& l) { std::rotate(l.begin(), l.end() - 1, l.end()); }},
        {"raised past the malformed entry", [](PropertyValue::Array& l) { std::rotate(l.begin(), l.begin() + 12, l.begin() + 13); }},
        {"lowered past the malformed entry", [](PropertyValue::Array& l) { std::rotate(l.begin(), l.begin() + 1, l.begin() + 12); }},
        {"two neighbours swapped", [](PropertyValue::Array& l) { std::swap(l[3], l[4]); }},
        {"two entries replaced where they stood", [](PropertyValue::Array& l) {
             // Places 1 and 4 change while the entries between them stay, so reuse has to pick up
             // again after the first new entry. The malformed entry is still at the front here.
             l[1] = window(80);
             l[4] = window(81, 3);
         }},
        {"a good entry replaced by a malformed one", [&](PropertyValue::Array& l) { l[2] = malformed; }},
        {"the malformed entries replaced by good ones", [&](PropertyValue::Array& l) {
             // Malformed entries stand at 0 and 2 by now, so they become windows 90 and 92.
             // Entries that gave nothing before must now appear in the result.
             for (size_t i = 0; i < l.size(); ++i)
                 if (l[i] == malformed) l[i] = window(90 + static_cast<int>(i));
         }},
        {"one entry listed twice", [](PropertyValue::Array& l) { l.push_back(l[2]); }},
        {"reversed with an entry listed twice", [](PropertyValue::Array& l) { std::reverse(l.begin(), l.end()); }},
        {"reversed back", [](PropertyValue::Array& l) { std::reverse(l.begin(), l.end()); }},
        {"the twice listed entry replaced once", [](PropertyValue::Array& l) { l.back() = window(95); }},
        {"the last entry new", [](PropertyValue::Array& l) { l.back() = window(60); }},
        {"every entry new", [](PropertyValue::Array& l) {
             // Nothing is left of the list before, so there is no earlier entry to reuse.
             for (size_t i = 0; i < l.size(); ++i) l[i] = window(70 + static_cast<int>(i));
         }},
        {"empty", [](PropertyValue::Array& l) { l.clear(); }},
        {"again", [](PropertyValue::Array& l) { l = {window(1), window(2)}; }},
    };
    // One reader serves all the steps. A new one for each step would make every read a first read
    // and test no reuse.
    WindowListReader reader;
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change(current);
        // The array is copied into the shared list, so the next step's edit of current cannot
        // alter a list the reader has already been given.
        const List list = share(current);
        const auto* read = reader.read(list);
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, readWindowList(*list));
    }
}

// The very same list is not read again; no list, or one holding anything but dictionaries,
// reads as none, and a good list after it reads whole.
TEST(WindowListReader, TheSameListIsKeptAndNoListReadsAsNone) {
    WindowListReader reader;
    const List list = share({window(1), window(2, 20)});
    const auto* first = reader.read(list);
    ASSERT_TRUE(first);
    // The counter's value is noted here and later checks are relative to it, so the test does not
    // depend on where counting starts.
    const auto changes = reader.changes();
    EXPECT_EQ(reader.read(list), first);
    EXPECT_EQ(reader.changes(), changes);

    // Going from a list to none is one change. The second null read finds nothing new, so the
    // counter rises by one for the pair.
    EXPECT_EQ(reader.read(nullptr), nullptr);
    EXPECT_EQ(reader.read(nullptr), nullptr);
    EXPECT_EQ(reader.changes(), changes + 1);
    // The first entry is a good one taken from the earlier list. The number after it is enough to
    // refuse the list as a whole.
    const List notAList = share({(*list)[0], PropertyValue(3)});
    EXPECT_EQ(reader.read(notAList), nullptr);
    EXPECT_EQ(reader.read(notAList), nullptr);
    const List again = share({(*list)[1], (*list)[0]});
    ASSERT_TRUE(reader.read(again));
    EXPECT_EQ(*reader.read(again), readWindowList(*again));
    // The three are the first null read, the first read of the refused list and the first read of
    // the good list after it. The refused list counts although the result was none before it as
    // well, and repeating any of these reads adds nothing.
    EXPECT_EQ(reader.changes(), changes + 3);
}
