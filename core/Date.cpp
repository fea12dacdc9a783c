/*
 * Converts Date to and from the system clock and ISO 8601 text. Every conversion passes through
 * Unix seconds, and fromUnix and unixSeconds apply the offset to the 2001 reference date. Clock
 * conversions work in microseconds, the text in whole seconds.
 */
#include "core/Date.h"

#include <cmath>
#include <cstdio>

namespace tamsel {

using namespace std::chrono;

Date Date::fromSystemTime(system_clock::time_point t) {
    const auto micros = duration_cast<microseconds>(t.time_since_epoch()).count();
    return fromUnix(static_cast<double>(micros) / 1e6);
}

system_clock::time_point Date::systemTime() const {
    // Rounded, not truncated: the seconds are a double, and a product just under a whole
    // microsecond would otherwise lose one.
    const auto micros = static_cast<long long>(std::llround(unixSeconds() * 1e6));
    return system_clock::time_point(duration_cast<system_clock::duration>(microseconds(micros)));
}

std::string Date::iso8601() const {
    // Floor rather than truncation, so moments before 1970 stay in the right second: -0.5 becomes
    // -1, printed as 1969-12-31T23:59:59Z. The floor to days below keeps the time of day from
    // going negative in the same way.
    const double whole = std::floor(unixSeconds());
    const sys_seconds secs{seconds(static_cast<long long>(whole))};
    const auto day = floor<days>(secs);
    const year_month_day ymd{day};
    const hh_mm_ss hms{secs - day};
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02ld:%02ld:%02lldZ",
                  static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()), static_cast<long>(hms.hours().count()),
                  static_cast<long>(hms.minutes().count()),
                  static_cast<long long>(hms.seconds().count()));
    return buffer;
}

std::optional<Date> Date::parseIso8601(std::string_view text) {
    // YYYY-MM-DDTHH:MM:SS, then Z or ±HH:MM.
    if (text.size() != 20 && text.size() != 25) return std::nullopt;
    auto digits = [&](size_t at, size_t count) -> std::optional<int> {
        int value = 0;
        for (size_t i = at; i < at + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    // The length check above makes these fixed positions valid to read.
    if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':') return std::nullopt;
    const auto y = digits(0, 4), mo = digits(5, 2), d = digits(8, 2);
    const auto h = digits(11, 2), mi = digits(14, 2), s = digits(17, 2);
    if (!y || !mo || !d || !h || !mi || !s) return std::nullopt;
    const year_month_day ymd{year{*y}, month{static_cast<unsigned>(*mo)},
                             day{static_cast<unsigned>(*d)}};
    // ok() rejects dates that don't exist, such as 30 February. A leap second written as 60 is
    // rejected too.
    if (!ymd.ok() || *h > 23 || *mi > 59 || *s > 59) return std::nullopt;

    seconds east{0};
    if (text.size() == 20) {
        if (text[19] != 'Z') return std::nullopt;
    } else {
        const char sign = text[19];
        const auto offsetHours = digits(20, 2), offsetMinutes = digits(23, 2);
        if ((sign != '+' && sign != '-') || text[22] != ':' || !offsetHours || !offsetMinutes || *offsetHours > 23 ||
            *offsetMinutes > 59)
            return std::nullopt;
        east = hours{*offsetHours} + minutes{*offsetMinutes};
        if (sign == '-') east = -east;
    }
    // The offset is how far local time runs ahead of UTC, so it is subtracted: 08:00:00-05:00 has
    // `east` at -5 h and gives 13:00 UTC.
    const auto secs = sys_days{ymd}.time_since_epoch() + hours{*h} + minutes{*mi} + seconds{*s} - east;
    return fromUnix(static_cast<double>(duration_cast<seconds>(secs).count()));
}

}  // namespace tamsel
