/*
 * Checks printf-style formatting from typed arguments and the lookup of translated text. The
 * localization test switches the shared Localization object to Korean and must end by going back
 * to English, since other tests in the same process read that object.
 */
#include <gtest/gtest.h>

#include "core/Format.h"
#include "core/Localization.h"

using namespace tamsel;

TEST(Format, Directives) {
    struct Case { const char* format; std::vector<FormatArg> args; const char* expected; };
    // 1.25 is exact in binary, so one decimal is a true tie and goes to the even digit, 1.2; 99.5
    // goes to 100 the same way.
    const std::vector<Case> cases = {
        {"%@ windows", {"Safari"}, "Safari windows"},
        {"%ld of %lld", {3, 10}, "3 of 10"},
        {"%02d:%02d", {9, 5}, "09:05"},
        {"%.1f GB", {1.25}, "1.2 GB"},
        {"%.0f%%", {99.5}, "100%"},
        {"100%%", {}, "100%"},
        {"%2$@ before %1$@", {"one", "two"}, "two before one"},
        {"%d", {}, "%d"},              // missing argument stays as written
        {"trailing %", {}, "trailing %"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format::string(c.format, c.args), c.expected) << c.format;
}

TEST(Localization, KoreanTableAndFallback) {
    auto& l10n = Localization::shared();
    l10n.use("ko");
    EXPECT_EQ(tr("Settings"), "설정");
    EXPECT_EQ(tr("No such text"), "No such text");
    l10n.useTable("ko", {{"%ld windows", "창 %ld개"}});
    EXPECT_EQ(trf("%ld windows", {4}), "창 4개");
    l10n.use("en");
    EXPECT_EQ(tr("Settings"), "Settings");
}
