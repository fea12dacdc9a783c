#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/Text.h"

namespace tamsel {

// One scored item of a ranking: the item, the name its caller gave it and its total score.
template <class Item>
struct RankedCandidate {
    Item item;
    std::string name;
    int64_t score = 0;
};

// Ranks applications for typed text. Texts are compared as user-perceived characters after
// canonical composition and the default lower-case mapping; diacritics stay significant.
namespace AppSearch {

// The 19 Hangul initial consonants as compatibility jamo, in the order of the leading-consonant
// index of a syllable's decomposition.
extern const std::array<char32_t, 19> initialConsonantTable;
// The same characters as a set, built once.
const std::unordered_set<char32_t>& initialConsonantSet();

// NFC, then lower-cased.
std::string normalize(std::string_view text);
// The runs of characters between blanks, "-", "." and "_"; empty runs are dropped.
std::vector<std::string> words(std::string_view text);
// Every precomposed Hangul syllable replaced by its initial consonant.
std::string initialConsonants(std::string_view text);
// Not empty, and every character one of the initial consonants.
bool isInitialConsonantQuery(std::string_view text);

// Base score of a normalized query against one normalized text: 0, 40, 50, 60, 80 or 100.
int score(std::string_view normalizedQuery, std::string_view normalizedText);

// The typed text made ready once for a whole ranking.
class Query {
public:
    explicit Query(std::string_view raw);
    bool isEmpty() const;
    // The best score of this query against a name and its keywords (0 to 100).
    int bestScore(std::string_view name, const std::vector<std::string>& keywords) const;

private:
    struct Prepared;
    std::shared_ptr<const Prepared> prepared_;
};

int bestScore(std::string_view query, std::string_view name, const std::vector<std::string>& keywords);

// What the texts function of `rank` gives for an item.
struct Texts {
    std::string name;
    std::vector<std::string> keywords;
};

// At most `limit` items that match `query`, best first: a higher score plus bonus first, then
// names in Finder order, then input order. An item that does not match is dropped whatever its
// bonus, and its bonus is not asked for.
template <class Item, class TextsOf, class BonusOf>
std::vector<Item> rank(const std::vector<Item>& items, std::string_view query, int64_t limit,
                       TextsOf textsOf, BonusOf bonusOf) {
    const Query prepared(query);
    std::vector<RankedCandidate<Item>> candidates;
    if (!prepared.isEmpty()) {
        for (const auto& item : items) {
            Texts texts = textsOf(item);
            const int base = prepared.bestScore(texts.name, texts.keywords);
            if (base == 0) continue;
            const int64_t bonus = bonusOf(item);
            // Saturate rather than overflow on an absurd bonus.
            const int64_t total = bonus > std::numeric_limits<int64_t>::max() - base
                                      ? std::numeric_limits<int64_t>::max()
                                      : base + bonus;
            candidates.push_back({item, std::move(texts.name), total});
        }
    }
    std::stable_sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
        if (a.score != b.score) return a.score > b.score;
        return Text::localizedStandardCompare(a.name, b.name) < 0;
    });
    const auto keep = static_cast<size_t>(std::clamp<int64_t>(limit, 0, static_cast<int64_t>(candidates.size())));
    std::vector<Item> out;
    out.reserve(keep);
    for (size_t i = 0; i < keep; ++i) out.push_back(std::move(candidates[i].item));
    return out;
}

}  // namespace AppSearch

}  // namespace tamsel
