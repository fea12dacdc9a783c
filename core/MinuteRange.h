#pragma once

namespace tamsel {

// A daily time window in minutes after local midnight. The end minute is outside it; an end
// before the start passes midnight; start equal to end is the whole day.
struct MinuteRange {
    int start = 0;
    int end = 0;

    MinuteRange() = default;
    // Clamps both into 0...1439. A stored range is read back as it is, without clamping.
    MinuteRange(int start, int end);

    bool contains(int minute) const;

    friend bool operator==(const MinuteRange&, const MinuteRange&) = default;
};

}  // namespace tamsel
