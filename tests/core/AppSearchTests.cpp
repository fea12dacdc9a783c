/*
 * Checks the scoring, word splitting and Korean initial-consonant folding behind application
 * search, and the ranking built on them. A query is scored against a name and its keywords, and
 * the best score counts. Ranking adds a caller-supplied bonus to the score of each match, orders
 * the matches and cuts the list to a limit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AppSearch.h"

using namespace tamsel;

namespace {

const std::string kakaoTalk = "카카오톡";  // four syllables: ㅋ ㅋ ㅇ ㅌ

}  // namespace

// Scores fall with the kind of match: 100 for the full name, 80 for its start, 60 for the start of
// a later word, 50 for word initials, 40 for text inside a word. A consonant query gives 70 at the
// start and 45 further in. One letter inside a word scores 0, while one consonant further in still
// scores 45. Letter case is ignored, accents are not.
TEST(AppSearch, BestScores) {
    struct Case { const char* query; std::string name; std::vector<std::string> keywords; int score; };
    const Case cases[] = {
        {"saf", "Safari", {}, 80},
        {"SAFARI", "Safari", {}, 100},
        {"  saf\t", "Safari", {}, 80},
        {"", "Safari", {}, 0},
        {" \t ", "Safari", {}, 0},
        {"code", "Visual Studio Code", {}, 60},
        {"vs", "Visual Studio Code", {}, 50},
        {"ual", "Visual Studio Code", {}, 40},
        {"a", "Safari", {}, 0},
        {"s", "Visual Studio Code", {}, 60},
        {"vs", "VisualStudio", {}, 0},
        {"e", "Éclair", {}, 0},
        {"é", "E\xCC\x81" "clair", {}, 80},      // decomposed name composes first
        {"x", "x\xCC\xB2yz", {}, 0},             // x with a combining mark is another character
        {"c", "Foo+Code", {}, 0},
        {"oo+c", "Foo+Code", {}, 40},
        {"app", "Foo", {"Foo.app"}, 60},         // a keyword can score where the name does not
        {"foo", "Foo", {"Foo.app"}, 100},
        {"ㅋㅋ", kakaoTalk, {}, 70},
        {"ㅇㅌ", kakaoTalk, {}, 45},
        {"ㅋ", kakaoTalk, {}, 70},
        {"ㅋㅋㅇㅌ", "카카오 톡", {}, 70},         // blanks between syllables are ignored
        {"ㅋ카", kakaoTalk, {}, 0},               // jamo mixed with a syllable: no folded score
        {"ㅋa", kakaoTalk, {}, 0},
        {"ㅋㅋ", Text::nfd(kakaoTalk), {}, 70},    // conjoining jamo fold like syllables
        {"\xE1\x84\x8F\xE1\x85\xA1", kakaoTalk, {}, 80},  // 카 typed as conjoining jamo
        {"ㅌ", "Foo", {kakaoTalk}, 45},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppSearch::bestScore(c.query, c.name, c.keywords), c.score) << c.query << " / " << c.name;
}

TEST(AppSearch, WordsAndInitialConsonants) {
    // Blank, hyphen, dot and underscore separate words; tab and plus do not. Runs of separators
    // yield no empty words.
    EXPECT_EQ(AppSearch::words("  Foo--bar.baz_qux\tx+y "),
              (std::vector<std::string>{"Foo", "bar", "baz", "qux\tx+y"}));
    EXPECT_TRUE(AppSearch::words(" -._").empty());

    EXPECT_EQ(AppSearch::initialConsonants("한국 Safari 까"), "ㅎㄱ Safari ㄲ");
    // The decomposed syllable is three jamo, yet folds to the one leading consonant.
    EXPECT_EQ(AppSearch::initialConsonants(Text::nfd("힣")), "ㅎ");
    EXPECT_EQ(AppSearch::initialConsonants(""), "");
    EXPECT_TRUE(AppSearch::isInitialConsonantQuery("ㄱㅎ"));
    EXPECT_FALSE(AppSearch::isInitialConsonantQuery(""));
    EXPECT_FALSE(AppSearch::isInitialConsonantQuery("ㄱ "));
    EXPECT_FALSE(AppSearch::isInitialConsonantQuery("ㅏ"));  // a vowel
}

namespace {

struct App {
    std::string name;
    int64_t bonus = 0;
    int id = 0;
};

std::vector<int> ranked(const std::vector<App>& apps, const char* query, int64_t limit, int* bonusCalls = nullptr) {
    const auto result = AppSearch::rank(
        apps, query, limit, [](const App& a) { return AppSearch::Texts{a.name, {}}; },
        [&](const App& a) {
            if (bonusCalls) ++*bonusCalls;
            return a.bonus;
        });
    std::vector<int> ids;
    for (const auto& a : result) ids.push_back(a.id);
    return ids;
}

}  // namespace

TEST(AppSearch, Rank) {
    const std::vector<App> bonused = {
        {"Notepad", 0, 1},       // 80
        {"Quick Notes", 30, 2},  // 60 + 30
        {"Calendar", 1000, 3},   // no match: dropped whatever its bonus
    };
    // Both score 80, so the name decides: 2 comes before 10 by value, where plain text order would
    // put 10 first.
    const std::vector<App> numbered = {{"App 10", 0, 1}, {"App 2", 0, 2}};
    const std::vector<App> twins = {{"Mail", 0, 1}, {"Mail", 0, 2}, {"Mail", 0, 3}};
    // 100 added to the largest bonus would overflow; held at the maximum it still beats 80 +
    // INT64_MAX - 200, which is INT64_MAX - 120.
    const std::vector<App> huge = {{"Mail", INT64_MAX, 1}, {"Mailbox", INT64_MAX - 200, 2}};
    const std::vector<App> three = {{"Sage", 0, 1}, {"Safe Mode", 0, 2}, {"Safari", 0, 3}};
    // The list is held by reference, so the vectors above must outlive the table.
    struct Case { const char* what; const std::vector<App>& apps; const char* query; int64_t limit; std::vector<int> ids; };
    const Case cases[] = {
        {"bonus reorders", bonused, "no", 10, {2, 1}},
        {"bonus never rescues", bonused, "cal", 10, {3}},
        {"bonus never rescues", bonused, "xyz", 10, {}},
        {"numbers by value", numbered, "app", 10, {2, 1}},
        {"ties keep input order", twins, "mail", 10, {1, 2, 3}},
        {"huge bonus saturates", huge, "mail", 10, {1, 2}},
        {"names in Finder order", three, "sa", 10, {3, 2, 1}},
        {"limit cuts", three, "sa", 2, {3, 2}},
        {"zero limit", three, "sa", 0, {}},
        {"negative limit", three, "sa", -1, {}},
        {"lowest limit", three, "sa", INT64_MIN, {}},
        {"empty query", three, "", 10, {}},
        {"blank query", three, "   ", 10, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ranked(c.apps, c.query, c.limit), c.ids) << c.what;
}

TEST(AppSearch, RankAsksTheBonusOfMatchesOnly) {
    int bonusCalls = 0;
    const std::vector<App> apps = {{"Notepad", 0, 1}, {"Calendar", 0, 2}, {"Notes", 0, 3}};
    ranked(apps, "no", 10, &bonusCalls);
    // Notepad and Notes match, Calendar does not, so the bonus callback runs twice; the empty
    // query below adds no call.
    EXPECT_EQ(bonusCalls, 2);
    ranked(apps, "", 10, &bonusCalls);
    EXPECT_EQ(bonusCalls, 2);
}
