/*
 * Checks the conversions between text and typed values: dates, two JSON flavours, readers for
 * single scalars, parsing of outside text, and UUIDs. The two flavours differ in what they
 * promise. The collection one sorts names, spreads over lines and writes dates as ISO text; the
 * defaults one keeps insertion order, stays on one line and writes dates as seconds. Both decoders
 * are also run on the broken texts given to the parsers, since they must refuse the same input.
 * Failure is expected as an empty result, a null pointer or an error message.
 */
#include <gtest/gtest.h>

#include "core/Date.h"
#include "core/Json.h"
#include "core/Uuid.h"

using namespace tamsel;

// A date is a count of seconds from a reference moment, and the text form has whole seconds only.
// Formatting rounds down, not toward zero: 59.9 shows second 59, and -0.5 shows the last second
// before the reference moment, where truncation would have shown the reference moment itself.
TEST(Date, Iso8601) {
    const auto d = Date::parseIso8601("2026-01-05T09:30:00Z");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->iso8601(), "2026-01-05T09:30:00Z");
    EXPECT_EQ(Date{0}.iso8601(), "2001-01-01T00:00:00Z");
    EXPECT_EQ(Date{59.9}.iso8601(), "2001-01-01T00:00:59Z");
    EXPECT_EQ(Date{-0.5}.iso8601(), "2000-12-31T23:59:59Z");
    // Each text departs from an accepted form in one respect, such as a fraction, a missing zone,
    // an offset without its colon, an offset hour of 24 or minute of 60, or a day the month does
    // not have. The parser has to refuse it rather than normalise it.
    for (const char* bad : {"2026-01-05T09:30:00.5Z", "2026-01-05T09:30:00", "2026-01-05T09:30:00+0900",
                            "2026-01-05T09:30:00+24:00", "2026-01-05T09:30:00+09:60", "2026-01-05T09:30:00*09:00",
                            "2026-01-05T09:30:00.5+09:00", "2026-01-05T09:30:00+09:00Z", "2026-02-30T09:30:00Z",
                            "2026-01-05 09:30:00Z", "", "2026-1-05T09:30:00Z"})
        EXPECT_FALSE(Date::parseIso8601(bad)) << bad;
    // A zone offset names the same moment in UTC.
    for (const char* same : {"2026-01-05T18:30:00+09:00", "2026-01-05T09:30:00+00:00", "2026-01-05T04:00:00-05:30",
                             "2026-01-04T23:30:00-10:00"})
        EXPECT_EQ(Date::parseIso8601(same), d) << same;
    // This Unix time is the reference moment itself, so the two scales differ by exactly this many
    // seconds.
    EXPECT_DOUBLE_EQ(Date::fromUnix(978307200).secondsSinceReferenceDate, 0);
    // The trip through the system clock is compared with a tolerance because a double holding
    // today's count of seconds resolves only about a ten-millionth of a second.
    const Date now = Date::fromSystemTime(std::chrono::system_clock::now());
    EXPECT_NEAR(Date::fromSystemTime(now.systemTime()).secondsSinceReferenceDate, now.secondsSinceReferenceDate, 1e-6);
}

TEST(Json, CollectionFlavourSortsKeysAtEveryDepth) {
    // The names are given out of order at each depth, so sorted output cannot come from the order
    // of writing. A brace list of pairs that start with a text becomes an object.
    Json value = {{"zeta", 1}, {"alpha", {{"b", 2}, {"a", {{"y", true}, {"x", false}}}}}};
    std::map<std::string, int> byName{{"m", 1}, {"c", 2}};
    value["map"] = byName;
    value["when"] = CollectionJson::date(Date{0});
    const std::string text = CollectionJson::encode(value);
    // Searching for a name with both its quotes keeps "a" from being found inside "alpha" and "m"
    // inside "map", so each position belongs to the name meant.
    EXPECT_LT(text.find("\"alpha\""), text.find("\"map\""));
    EXPECT_LT(text.find("\"map\""), text.find("\"when\""));
    EXPECT_LT(text.find("\"when\""), text.find("\"zeta\""));
    EXPECT_LT(text.find("\"a\""), text.find("\"b\""));
    EXPECT_LT(text.find("\"x\""), text.find("\"y\""));
    EXPECT_LT(text.find("\"c\""), text.find("\"m\""));
    // A line break shows that this flavour is spread over lines; the names and values here contain
    // none of their own.
    EXPECT_NE(text.find('\n'), std::string::npos);
    EXPECT_NE(text.find("\"2001-01-01T00:00:00Z\""), std::string::npos);
    const auto back = CollectionJson::decode(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, value);
    EXPECT_EQ(CollectionJson::date((*back)["when"]), Date{0});
    // A fraction of a second is refused here as well, even when it is zero.
    EXPECT_FALSE(CollectionJson::date(Json("2001-01-01T00:00:00.000Z")));
    EXPECT_FALSE(CollectionJson::decode("{not json"));
}

// The names are inserted as zeta, alpha, id, which is not alphabetical, so the expected text fails
// if anything sorts them. The whole text is compared, so an added space fails too.
TEST(Json, DefaultsFlavourKeepsWriterOrderAndIsCompact) {
    OrderedJson value;
    value["zeta"] = 1;
    // Half a second past a full day: stored as a number, the fraction survives, which the ISO form
    // of the other flavour would lose.
    value["alpha"] = DefaultsJson::date(Date{86400.5});
    value["id"] = Uuid::parse("6ba7b810-9dad-11d1-80b4-00c04fd430c8")->string();
    EXPECT_EQ(DefaultsJson::encode(value),
              R"({"zeta":1,"alpha":86400.5,"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8"})");
    const auto back = DefaultsJson::decode(DefaultsJson::encode(value));
    ASSERT_TRUE(back);
    EXPECT_EQ(DefaultsJson::date((*back)["alpha"]), Date{86400.5});
}

// A number is read by its value and not by how it was written, but nothing is converted between
// kinds: 12.0 is the integer 12, while 12.5, the text "12" and true are no integers.
TEST(Json, TolerantScalarRule) {
    EXPECT_EQ(JsonRead::integer(Json(12.0)), 12);
    EXPECT_FALSE(JsonRead::integer(Json(12.5)));
    EXPECT_FALSE(JsonRead::integer(Json("12")));
    EXPECT_FALSE(JsonRead::integer(Json(true)));
    // 5e9 is whole but above 2147483647, the largest 32-bit value, so it is refused instead of
    // wrapped.
    EXPECT_FALSE(JsonRead::int32(Json(5e9)));
    // The result is an optional, so it is compared with true; EXPECT_TRUE would only show that
    // there is a value, and would pass for a flag read as false.
    EXPECT_EQ(JsonRead::flag(Json(true)), true);
    EXPECT_FALSE(JsonRead::flag(Json(1)));
    EXPECT_EQ(JsonRead::number(Json(3)), 3.0);
    EXPECT_FALSE(JsonRead::text(Json(nullptr)));
    const Json object = {{"a", 1}};
    // Lookup answers with a pointer, null both when the name is absent and when the value is no
    // object, so callers need not check the kind first.
    EXPECT_NE(JsonRead::member(object, "a"), nullptr);
    EXPECT_EQ(JsonRead::member(object, "b"), nullptr);
    EXPECT_EQ(JsonRead::member(Json::array(), "a"), nullptr);
}

TEST(Json, OutsideTextThatIsNoValueGivesOneMessageAndNeverThrows) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Columns count from 1. Text that stops too early is reported just past its end: the third
    // case has seven characters and gives column 8. A number too large for a double is reported
    // where it starts, so 1e400 after the ten characters before it gives column 11.
    const Case cases[] = {
        {"", "empty file"},
        {" \n\t ", "empty file"},
        {"{\"a\": [", "not valid JSON (line 1, column 8)"},
        {"{\"width\": 1e400}", "not valid JSON (line 1, column 11)"},
        {"[1,\n -1e999]", "not valid JSON (line 2, column 2)"},
        {"{\"a\": 1} x", "not valid JSON (line 1, column 10)"},
        {"\"\xff\"", "not valid JSON (line 1, column 2)"},
    };
    // Both parsers must give the same message for the same text, whatever order they keep names
    // in. The two decoders carry no message and only come back empty.
    for (const auto& c : cases) {
        const auto plain = JsonText::parse(c.text);
        EXPECT_FALSE(plain.value) << c.text;
        EXPECT_EQ(plain.error, c.error) << c.text;
        EXPECT_EQ(JsonText::parseOrdered(c.text).error, c.error) << c.text;
        EXPECT_FALSE(DefaultsJson::decode(c.text)) << c.text;
        EXPECT_FALSE(CollectionJson::decode(c.text)) << c.text;
    }
    // 1e300 still fits a double, so it marks the accepted side of the range check, and blanks
    // around the value are no error.
    const auto good = JsonText::parse(" {\"n\": 1e300} ");
    ASSERT_TRUE(good.value) << good.error;
    EXPECT_TRUE(good.error.empty());
}

// Damaged values are discarded where they stand and everything around them is read; text that
// is not JSON for any other reason is refused as by the strict reader.
TEST(Json, TheTolerantReaderDiscardsOnlyDamagedValues) {
    // The input starts with a byte order mark and mixes good values with damaged ones at several
    // depths. The literal is split after \xc0 because a hex escape takes in every hex digit that
    // follows, and the e of "ey" is one. The last number is -1 with 400 zeros, far outside the
    // range of a double.
    const auto read = JsonText::parseTolerant(
        "\xEF\xBB\xBF{\"good\": [1, -2, 0.25, \"윈도우\", true, null, {}],"
        " \"text\": [\"a\\u00e9\", \"b\xff\", \"c\\udc00\"],"
        " \"k\xc0" "ey\": {\"inside\": 1},"
        " \"numbers\": [18446744073709551615, 18446744073709551616, 1e400, -1" + std::string(400, '0') + "],"
        " \"nested\": {\"deep\": [\"\xed\xa0\x80\"]}}");
    ASSERT_TRUE(read);
    const Json& json = *read;
    // Undamaged neighbours must come out exactly as the strict reader gives them, including text
    // outside ASCII.
    EXPECT_EQ(json.at("good"), Json::parse(R"([1, -2, 0.25, "윈도우", true, null, {}])"));
    EXPECT_EQ(json.at("text")[0], "a\u00e9");
    EXPECT_TRUE(json.at("text")[1].is_discarded());
    EXPECT_TRUE(json.at("text")[2].is_discarded()) << "a lone low surrogate is no text either";
    // The object under this key is sound, yet it is discarded together with its damaged name; the
    // bad byte in the name becomes U+FFFD.
    EXPECT_TRUE(json.at("k\uFFFDey").is_discarded()) << "a damaged key keeps its place, mended";
    // This is the largest unsigned 64-bit value and must stay exact; the next one up no longer
    // fits an integer and is read as a floating-point number.
    EXPECT_EQ(json.at("numbers")[0].get<uint64_t>(), 18446744073709551615u);
    EXPECT_TRUE(json.at("numbers")[1].is_number_float()) << "as the strict reader reads it";
    EXPECT_TRUE(json.at("numbers")[2].is_discarded());
    EXPECT_TRUE(json.at("numbers")[3].is_discarded());
    EXPECT_TRUE(json.at("nested").at("deep")[0].is_discarded());
    // All five members are still there, so discarding a value does not remove its entry.
    EXPECT_EQ(json.size(), 5u);

    struct Case {
        const char* what;
        std::string text;
    };
    // Tolerance covers damaged values, not damaged structure. The NUL case passes its length, 10,
    // because a string built from the bare literal would end at the NUL and lose the brace behind
    // it.
    const Case refused[] = {
        {"empty", ""},
        {"broken structure", "{\"a\": [1, \"\xff\""},
        {"a stray byte outside any text", "{\"a\": 1\xff}"},
        {"what follows the value", "{\"a\": 1} x"},
        {"a NUL byte", std::string("{\"a\": 1}\0{", 10)},
        {"nested too deeply", std::string(257, '[') + std::string(257, ']')},
    };
    for (const auto& c : refused) EXPECT_FALSE(JsonText::parseTolerant(c.text)) << c.what;
    // 256 levels is the deepest accepted nesting, one less than the last refused case.
    EXPECT_TRUE(JsonText::parseTolerant(std::string(256, '[') + std::string(256, ']')));
    // When the whole document is one damaged text there is still a result, and it holds a
    // discarded value. Callers must therefore check for both.
    EXPECT_TRUE(JsonText::parseTolerant("\"\xff\"")->is_discarded());
}

// A value nested far deeper than any file of ours is refused whole rather than built: copying
// or printing it would recurse once per level and run out of stack.
TEST(Json, OutsideTextNestedTooDeeplyIsRefused) {
    // Writes all the openings and then all the closings, which nests arrays properly but leaves
    // the innermost object without a value.
    const auto nested = [](int levels, const std::string& open, const std::string& close) {
        std::string text;
        for (int i = 0; i < levels; ++i) text += open;
        for (int i = 0; i < levels; ++i) text += close;
        return text;
    };
    const std::string tooDeep = "nested more than 256 levels deep";
    struct Case {
        const char* what;
        std::string text;
        std::string error;  // empty: read
    };
    // For the objects, each opening is five characters long, so position 100000 * 5 is the middle,
    // where a 1 is inserted as the innermost value. In the shallow case 300 copies of "[1]," make
    // 1200 characters, and cutting to 1199 drops the last comma. Depth is what counts there, not
    // the number of brackets. When a text has two faults, the one met first is reported.
    const Case cases[] = {
        {"256 arrays", nested(256, "[", "]"), ""},
        {"257 arrays", nested(257, "[", "]"), tooDeep},
        {"100000 arrays", nested(100000, "[", "]"), tooDeep},
        {"100000 objects", nested(100000, "{\"a\":", "}").replace(100000 * 5, 0, "1"), tooDeep},
        {"deep inside a shallow file", "{\"displays\": [], \"x\": " + nested(5000, "[", "]") + "}", tooDeep},
        {"deep and never closed", std::string(100000, '['), tooDeep},
        {"many shallow values", "[" + nested(300, "[1],", "").substr(0, 300 * 4 - 1) + "]", ""},
        {"brackets inside texts", "[\"" + std::string(1000, '[') + "\"]", ""},
        {"broken before it nests", "[1,]" + nested(300, "[", "]"), "not valid JSON (line 1, column 4)"},
    };
    for (const auto& c : cases) {
        const auto plain = JsonText::parse(c.text);
        const auto ordered = JsonText::parseOrdered(c.text);
        EXPECT_EQ(plain.error, c.error) << c.what;
        EXPECT_EQ(ordered.error, c.error) << c.what;
        // A value and an error exclude each other: exactly one of them is present.
        EXPECT_EQ(plain.value.has_value(), c.error.empty()) << c.what;
        if (plain.value) {
            // The accepted texts contain no blanks, so compact output has the same length as the
            // input, which shows that nothing was lost.
            EXPECT_EQ(Json(*plain.value).dump().size(), c.text.size()) << c.what;
        }
    }
}

// Lowercase input is accepted and output is uppercase, so equality rests on the parsed value and
// not on the spelling.
TEST(Uuid, ParseAndFormat) {
    const auto u = Uuid::parse("6ba7b810-9dad-11d1-80b4-00c04fd430c8");
    ASSERT_TRUE(u);
    EXPECT_EQ(u->string(), "6BA7B810-9DAD-11D1-80B4-00C04FD430C8");
    EXPECT_EQ(Uuid::parse(u->string()), u);
    // One digit short, and below it a letter where a hyphen belongs: length and separators are
    // both checked.
    EXPECT_FALSE(Uuid::parse("6ba7b810-9dad-11d1-80b4-00c04fd430c"));
    EXPECT_FALSE(Uuid::parse("6ba7b810x9dad-11d1-80b4-00c04fd430c8"));
    const Uuid r = Uuid::random();
    EXPECT_NE(r, Uuid::random());
    // Index 14 follows eight digits, a hyphen, four digits and another hyphen. It is the version
    // digit, which is 4 for random UUIDs.
    EXPECT_EQ(r.string()[14], '4');
}
