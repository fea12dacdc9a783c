#pragma once

#include <cstdint>
#include <string>

#include "core/Date.h"

namespace tamsel {

// How long ago a search-history entry was opened, coarsely.
struct RelativeAge {
    enum class Kind { hours, days, justNow };

    Kind kind = Kind::justNow;
    // Whole hours or days, cut toward zero; 0 for justNow.
    int64_t count = 0;

    RelativeAge(Date date, Date now);
    static RelativeAge justNow() { return RelativeAge(Kind::justNow, 0); }
    static RelativeAge hours(int64_t count) { return RelativeAge(Kind::hours, count); }
    static RelativeAge days(int64_t count) { return RelativeAge(Kind::days, count); }

    // "Just now", "%ld hours ago" or "%ld days ago", localized.
    std::string text() const;

    friend bool operator==(const RelativeAge&, const RelativeAge&) = default;

private:
    RelativeAge(Kind kind, int64_t count) : kind(kind), count(count) {}
};

}  // namespace tamsel
