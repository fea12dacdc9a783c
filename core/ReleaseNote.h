#pragma once

#include <string>
#include <vector>

namespace tamsel {

// The notes of one version: its bullet points in display order.
struct ReleaseNote {
    std::string version;
    std::vector<std::string> items;

    friend bool operator==(const ReleaseNote&, const ReleaseNote&) = default;
};

// The notes that ship with the program, newest first, with the bullets in the current
// language. Built afresh on every call so that a change of language shows.
std::vector<ReleaseNote> releaseNotes();

}  // namespace tamsel
