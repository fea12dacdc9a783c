#include <gtest/gtest.h>

#include "core/TaskbarItem.h"

using namespace tamsel;

namespace {

WindowRecord window(std::string id, std::string title) {
    WindowRecord w;
    w.id = std::move(id);
    w.title = std::move(title);
    return w;
}

}  // namespace

TEST(TaskbarItem, CopiesShareTheirWindowsUntilOneChanges) {
    TaskbarItem item;
    item.windows = {window("w1", "One"), window("w2", "Two")};
    TaskbarItem copy = item;
    EXPECT_TRUE(copy.windows.sharesWith(item.windows));

    // Changing the copy's windows leaves the original's alone, through every way of changing.
    copy.windows.edit()[0].title = "Changed";
    EXPECT_FALSE(copy.windows.sharesWith(item.windows));
    EXPECT_EQ(item.windows[0].title, "One");
    EXPECT_NE(copy, item);

    TaskbarItem pushed = item;
    pushed.windows.push_back(window("w3", "Three"));
    EXPECT_EQ(item.windows.size(), 2u);
    EXPECT_EQ(pushed.windows.size(), 3u);

    // Equal windows in lists of their own compare equal; an empty list equals no list.
    TaskbarItem rebuilt = item;
    rebuilt.windows = std::vector<WindowRecord>(item.windows.begin(), item.windows.end());
    EXPECT_FALSE(rebuilt.windows.sharesWith(item.windows));
    EXPECT_EQ(rebuilt, item);
    TaskbarItem none;
    none.windows = std::vector<WindowRecord>{};
    EXPECT_EQ(none, TaskbarItem{});
    EXPECT_TRUE(none.windows.empty());
}
