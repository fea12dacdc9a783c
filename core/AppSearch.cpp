/*
 * Scores how well typed text matches an application's name and keywords. A Query normalizes the
 * typed text and cuts it into characters once; each candidate is then treated the same way and
 * tested against rules that run from the strongest match to the weakest. A query made of Korean
 * initial consonants gets a second comparison, against the candidate's own consonants, and the
 * best score wins. Characters are compared byte for byte, so both sides must be normalized first.
 */
#include "core/AppSearch.h"

namespace tamsel::AppSearch {

namespace {

// A text cut into user-perceived characters, so that prefixes and runs never split one.
class Characters {
public:
    explicit Characters(std::string text) : text_(std::move(text)), starts_(Text::graphemeBoundaries(text_)) {}

    // The boundaries include the start and the end, one more than there are characters: "abc" has
    // 0, 1, 2, 3. An empty list would make this wrap round.
    size_t size() const { return starts_.size() - 1; }
    bool empty() const { return size() == 0; }
    std::string_view operator[](size_t i) const {
        return std::string_view(text_).substr(starts_[i], starts_[i + 1] - starts_[i]);
    }

    // Whether `run` stands at character `at` and ends by `end`.
    bool hasRunAt(size_t at, size_t end, const Characters& run) const {
        // Callers keep `at` no greater than `end`, as the difference is unsigned. An empty run
        // matches at every place.
        if (end - at < run.size()) return false;
        for (size_t i = 0; i < run.size(); ++i)
            if ((*this)[at + i] != run[i]) return false;
        return true;
    }
    bool startsWith(const Characters& run) const { return hasRunAt(0, size(), run); }
    bool contains(const Characters& run) const {
        // A text that lacks the bytes cannot hold the characters.
        if (text_.find(run.text_) == std::string::npos) return false;
        // Written as a sum because size() - run.size() would wrap for a run longer than the text.
        for (size_t at = 0; at + run.size() <= size(); ++at)
            if (hasRunAt(at, size(), run)) return true;
        return false;
    }
    bool operator==(const Characters& other) const { return size() == other.size() && startsWith(other); }

    Characters without(std::string_view character) const {
        std::string kept;
        for (size_t i = 0; i < size(); ++i)
            if ((*this)[i] != character) kept += (*this)[i];
        return Characters(std::move(kept));
    }

private:
    // Must stay declared before starts_, whose initializer reads it. The boundaries are offsets,
    // not views, so they still fit after the object is copied or moved.
    std::string text_;
    std::vector<size_t> starts_{0};
};

bool isSeparator(std::string_view c) { return c == " " || c == "-" || c == "." || c == "_"; }

// The first rule that holds decides. Against "visual studio", "vis" gives 80, "stu" 60 as the
// start of a word, "vs" 50 from the initials and "ud" 40 from the middle of a word.
int scoreCharacters(const Characters& query, const Characters& text) {
    if (text == query) return 100;
    if (text.startsWith(query)) return 80;

    std::string initials;
    bool wordMatches = false;
    for (size_t i = 0; i < text.size();) {
        if (isSeparator(text[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && !isSeparator(text[end])) ++end;
        // The run must end within the word, so a query with a separator cannot match here: "studio
        // c" in "visual studio code" falls through to 40.
        if (text.hasRunAt(i, end, query)) wordMatches = true;
        initials += text[i];
        i = end;
    }
    if (wordMatches) return 60;
    if (query.size() >= 2) {
        const Characters firsts(std::move(initials));
        if (firsts.size() >= 2 && firsts.startsWith(query)) return 50;
    }
    // A single character counts only at the start of the text or of a word; inside a word it would
    // match nearly everything.
    if (query.size() < 2) return 0;
    return text.contains(query) ? 40 : 0;
}

}  // namespace

const std::array<char32_t, 19> initialConsonantTable = {
    U'\u3131', U'\u3132', U'\u3134', U'\u3137', U'\u3138', U'\u3139', U'\u3141',
    U'\u3142', U'\u3143', U'\u3145', U'\u3146', U'\u3147', U'\u3148', U'\u3149',
    U'\u314A', U'\u314B', U'\u314C', U'\u314D', U'\u314E',
};

const std::unordered_set<char32_t>& initialConsonantSet() {
    static const std::unordered_set<char32_t> set(initialConsonantTable.begin(), initialConsonantTable.end());
    return set;
}

std::string normalize(std::string_view text) { return Text::composedLowercased(text); }

std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> out;
    std::string word;
    for (const auto& c : Text::graphemes(text)) {
        if (!isSeparator(c)) {
            word += c;
        } else if (!word.empty()) {
            out.push_back(std::move(word));
            // A moved-from string has no guaranteed content, so it is emptied before the next
            // word.
            word.clear();
        }
    }
    if (!word.empty()) out.push_back(std::move(word));
    return out;
}

std::string initialConsonants(std::string_view text) {
    // Composed already, and no syllables to replace.
    if (Text::isASCII(text)) return std::string(text);
    // Composing first turns separate jamo into whole syllables, which have an index; other
    // characters stay as they are. "한글" becomes "ㅎㄱ".
    std::u32string points = Text::codePoints(Text::nfc(text));
    for (auto& c : points)
        if (const auto index = Text::hangulLeadingConsonantIndex(c)) c = initialConsonantTable[static_cast<size_t>(*index)];
    return Text::utf8(points);
}

bool isInitialConsonantQuery(std::string_view text) {
    const auto characters = Text::graphemes(text);
    if (characters.empty()) return false;
    const auto& set = initialConsonantSet();
    return std::all_of(characters.begin(), characters.end(), [&](const std::string& c) {
        const auto points = Text::codePoints(c);
        // A blank is not in the set, so "ㅎ ㄱ" is no consonant query.
        return points.size() == 1 && set.count(points.front()) > 0;
    });
}

// The caller normalizes both texts: "Safari" against "safari" gives 0 here.
int score(std::string_view normalizedQuery, std::string_view normalizedText) {
    return scoreCharacters(Characters(std::string(normalizedQuery)), Characters(std::string(normalizedText)));
}

struct Query::Prepared {
    Characters characters;
    bool initialConsonantsOnly = false;
};

Query::Query(std::string_view raw) {
    std::string normalized = normalize(Text::trimmingSpaces(raw));
    const bool initialConsonantsOnly = isInitialConsonantQuery(normalized);
    // The flag is worked out above, before the text is moved away. Copies of a Query share this
    // one constant object.
    prepared_ = std::make_shared<const Prepared>(Prepared{Characters(std::move(normalized)), initialConsonantsOnly});
}

bool Query::isEmpty() const { return prepared_->characters.empty(); }

int Query::bestScore(std::string_view name, const std::vector<std::string>& keywords) const {
    const Characters& query = prepared_->characters;
    // An empty query is a prefix of every text and would otherwise score at least 80.
    if (query.empty()) return 0;
    int best = 0;
    auto consider = [&](std::string_view candidate) {
        const std::string normalized = normalize(candidate);
        best = std::max(best, scoreCharacters(query, Characters(normalized)));
        if (!prepared_->initialConsonantsOnly) return;
        // Korean typed as initial consonants: match the consonants of the syllables, blanks ignored.
        const Characters folded = Characters(initialConsonants(normalized)).without(" ");
        // For "시스템 설정" the folded text is "ㅅㅅㅌㅅㅈ": "ㅅㅅㅌ" gives 70, between a plain prefix and a
        // word start, and "ㅅㅈ" gives 45, between initials and a plain inner match.
        if (folded.startsWith(query)) {
            best = std::max(best, 70);
        } else if (folded.contains(query)) {
            best = std::max(best, 45);
        }
    };
    // The name goes first: at 100, the top score, the keywords need no look.
    consider(name);
    // A keyword that repeats the name (an application's file name, mostly) scores the same.
    for (const auto& keyword : keywords)
        if (best < 100 && keyword != name) consider(keyword);
    return best;
}

int bestScore(std::string_view query, std::string_view name, const std::vector<std::string>& keywords) {
    return Query(query).bestScore(name, keywords);
}

}  // namespace tamsel::AppSearch
