#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/Date.h"
#include "core/JumpListFile.h"

namespace tamsel {

namespace JumpList {

// The file path of a window's document attribute: none for no or empty text, a text starting
// with "/" unchanged, the percent-decoded path of a "file:" URL (none when empty), none for
// anything else.
std::optional<std::string> documentPath(const std::optional<std::string>& text);

struct Lists {
    std::vector<JumpListFile> pinned;
    std::vector<JumpListFile> recent;
};

// The two lists a jump list shows. Pinned: each pinned path whose file exists, undated, in
// order. Recent: the files seen and found, without pinned or hidden paths and, after a
// clearing, without those used no later than it (an undated file counts as never used); each
// path once with its latest date; newest first, equal dates by path in code-point order; only
// existing files, at most `limit`. Changes nothing; `exists` is asked once per pinned path and
// once per kept entry.
Lists build(const std::vector<std::string>& pinned, const std::vector<JumpListFile>& seen,
            const std::vector<JumpListFile>& found, const std::unordered_set<std::string>& hidden,
            std::optional<Date> cleared, int limit, const std::function<bool(const std::string&)>& exists);

}  // namespace JumpList

}  // namespace tamsel
