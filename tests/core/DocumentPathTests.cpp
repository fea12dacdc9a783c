/*
 * Runs a table of document strings through JumpList::documentPath and compares the optional path
 * that comes back, covering plain paths, file URLs and input that yields nothing.
 */
#include <gtest/gtest.h>

#include "core/JumpList.h"

using namespace tamsel;

// An absolute path comes back as written, so its %20 stays. A file URL is percent-decoded and
// loses its query, fragment and trailing slash, though the root keeps its "/".
TEST(JumpListDocumentPath, TurnsAWindowsDocumentIntoAPath) {
    const struct {
        std::optional<std::string> text;
        std::optional<std::string> path;
    } cases[] = {
        {std::nullopt, std::nullopt},
        {"", std::nullopt},
        {"/Users/me/Notes.txt", "/Users/me/Notes.txt"},
        {"/Users/me/My%20Notes.txt", "/Users/me/My%20Notes.txt"},  // a path is never decoded
        {"file:///Users/me/My%20Notes.txt", "/Users/me/My Notes.txt"},
        {"file://localhost/Users/me/a.txt", "/Users/me/a.txt"},
        {"FILE:///tmp/Caps.txt", "/tmp/Caps.txt"},
        {"file:///Users/me/%ED%95%9C.txt", "/Users/me/한.txt"},
        {"file:///Users/me/Folder/", "/Users/me/Folder"},
        {"file:///Users/me/a.txt?query#part", "/Users/me/a.txt"},
        {"file://", std::nullopt},
        {"file:///", "/"},
        {"https://example.com/a.txt", std::nullopt},
        {"Notes.txt", std::nullopt},
        {"file:///Users/me/My Notes.txt", std::nullopt},  // a space makes it no URL
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JumpList::documentPath(c.text), c.path) << c.text.value_or("<none>");
    }
}
