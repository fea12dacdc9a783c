#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "core/Date.h"

namespace tamsel {

// One file of a jump list: its absolute path and, for a used file, when it was last used with
// the application (pinned entries and undated query results carry no date).
struct JumpListFile {
    std::string path;
    std::optional<Date> lastUsed;

    JumpListFile() = default;
    JumpListFile(std::string path, std::optional<Date> lastUsed) : path(std::move(path)), lastUsed(lastUsed) {}

    // The last path component, shown as the entry's name.
    std::string name() const;

    size_t hash() const;

    friend bool operator==(const JumpListFile&, const JumpListFile&) = default;
};

}  // namespace tamsel

template <>
struct std::hash<tamsel::JumpListFile> {
    size_t operator()(const tamsel::JumpListFile& file) const { return file.hash(); }
};
