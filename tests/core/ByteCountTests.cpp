/*
 * Checks how byte counts turn into short text, in memory and file style and in two languages.
 */
#include <gtest/gtest.h>

#include "core/ByteCount.h"
#include "core/Localization.h"

using namespace tamsel;

// Memory units step by 1024, file units by 1000. Rounding can carry into the next unit: 1048575
// bytes are 1023.999 KB, which rounds to 1024 and so shows as 1 MB.
TEST(ByteCount, UnitsStepsAndDecimals) {
    using S = ByteCount::Style;
    struct Case {
        const char* name;
        int64_t bytes;
        S style;
        const char* expected;
    };
    const Case cases[] = {
        {"zero", 0, S::memory, "Zero KB"},
        {"one byte", 1, S::file, "1 byte"},
        {"bytes grouped", 1023, S::memory, "1,023 bytes"},
        {"file kilobyte at 1000", 1000, S::file, "1 KB"},
        {"memory kilobyte at 1024", 1024, S::memory, "1 KB"},
        {"kilobytes without decimals", 1536, S::memory, "2 KB"},
        {"megabytes with one decimal", 1572864, S::memory, "1.5 MB"},
        {"trailing zero dropped", 1048576, S::memory, "1 MB"},
        {"rounds up into the next unit", 1048575, S::memory, "1 MB"},
        {"gigabytes with two decimals", 1325606912, S::memory, "1.23 GB"},
        {"file style gigabytes", 1250000000, S::file, "1.25 GB"},
        {"negative", -2048, S::memory, "-2 KB"},
    };
    for (const auto& c : cases) EXPECT_EQ(ByteCount::string(c.bytes, c.style), c.expected) << c.name;
}

TEST(ByteCount, KoreanUnits) {
    auto& l10n = Localization::shared();
    l10n.use("ko");
    EXPECT_EQ(ByteCount::string(1572864, ByteCount::Style::memory), "1.5MB");
    EXPECT_EQ(ByteCount::string(500, ByteCount::Style::file), "500바이트");
    // The localization object is shared by the process, so English is put back for tests that
    // compare English text.
    l10n.use("en");
}
