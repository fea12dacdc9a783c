#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace tamsel {

// A moment in time, counted as the platform does: seconds since 2001-01-01 00:00:00 UTC.
struct Date {
    double secondsSinceReferenceDate = 0;

    // Seconds between 1970-01-01 and 2001-01-01.
    static constexpr double referenceDateOffset = 978307200.0;

    static Date fromUnix(double secondsSince1970) { return {secondsSince1970 - referenceDateOffset}; }
    double unixSeconds() const { return secondsSinceReferenceDate + referenceDateOffset; }

    static Date fromSystemTime(std::chrono::system_clock::time_point t);
    std::chrono::system_clock::time_point systemTime() const;

    // Seconds from `other` to this date.
    double timeIntervalSince(Date other) const {
        return secondsSinceReferenceDate - other.secondsSinceReferenceDate;
    }
    Date addingTimeInterval(double seconds) const { return {secondsSinceReferenceDate + seconds}; }

    // "2026-01-05T09:30:00Z": UTC, whole seconds (the fraction is dropped).
    std::string iso8601() const;
    // Reads an internet date and time as the system's ISO 8601 reader does: whole seconds, the
    // zone "Z" or an offset such as "+09:00" ("2026-01-05T18:30:00+09:00" is 09:30 UTC); no
    // fraction.
    static std::optional<Date> parseIso8601(std::string_view text);

    friend auto operator<=>(const Date&, const Date&) = default;
};

}  // namespace tamsel
