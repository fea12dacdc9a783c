/*
 * Text helpers for UTF-8 strings, built on ICU. Most convert to a UTF-16 UnicodeString, do their
 * work there and convert back, so ill-formed input comes out with replacement characters; ASCII
 * input takes shortcuts in the functions that are called often or on long texts. Case mapping,
 * collation and character breaks use the root locale, so results do not change with the user's
 * language. Collators and one break iterator are cached per thread, while paths, URLs and percent
 * escapes are handled as plain bytes.
 */
#include "core/Text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include <unicode/brkiter.h>
#include <unicode/coll.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

namespace tamsel::Text {

namespace {

// ICU takes a 32-bit length, so the text must be shorter than 2 GiB. Ill-formed sequences become
// U+FFFD, which mendedUTF8 relies on.
icu::UnicodeString fromUtf8(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string toUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// Composes to NFC or decomposes to NFD, and returns the input unchanged if ICU fails. The
// normalizer belongs to ICU and must not be deleted.
icu::UnicodeString normalize(const icu::UnicodeString& text, bool compose) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* n = compose ? icu::Normalizer2::getNFCInstance(status)
                                        : icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status)) return text;
    icu::UnicodeString out = n->normalize(text, status);
    return U_FAILURE(status) ? text : out;
}

// Collators are not shared between threads; each thread keeps its own.
icu::Collator* collator(bool numeric) {
    thread_local std::unique_ptr<icu::Collator> plain, withNumbers;
    auto& slot = numeric ? withNumbers : plain;
    // An empty slot means not yet created or failed earlier, so a failure is tried again on the
    // next call.
    if (!slot) {
        UErrorCode status = U_ZERO_ERROR;
        slot.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) {
            slot.reset();
            return nullptr;
        }
        // Secondary strength ignores case but still tells accents apart: "a" equals "A" but not
        // "á".
        slot->setStrength(icu::Collator::SECONDARY);
        // Numeric collation compares runs of digits by value, putting "file2" before "file10".
        slot->setAttribute(UCOL_NUMERIC_COLLATION, numeric ? UCOL_ON : UCOL_OFF, status);
    }
    return slot.get();
}

// Returns -1, 0 or 1. Where the collator finds no difference, forceOrder decides: "a" against "A"
// gives 0 without it, and 1 with it, because the byte 97 is above 65. A null collator is allowed
// and skips straight to that step.
int compareWith(icu::Collator* c, std::string_view a, std::string_view b, bool forceOrder) {
    if (c) {
        UErrorCode status = U_ZERO_ERROR;
        const auto result = c->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                                           icu::StringPiece(b.data(), static_cast<int32_t>(b.size())),
                                           status);
        if (U_SUCCESS(status) && result != UCOL_EQUAL) return result == UCOL_LESS ? -1 : 1;
    }
    if (!forceOrder) return 0;
    const int raw = a.compare(b);
    return raw < 0 ? -1 : (raw > 0 ? 1 : 0);
}

// The separator category includes the no-break space but not line breaks, which therefore survive
// trimmingSpaces.
bool isSpaceOrTab(UChar32 c) { return c == '\t' || u_charType(c) == U_SPACE_SEPARATOR; }

bool isWhitespaceOrNewline(UChar32 c) {
    return u_isUWhiteSpace(c) || c == 0x85 || c == '\n' || c == '\r' || c == 0x0B || c == 0x0C;
}

// Narrows the range [start, end) from both sides. Indices count UTF-16 units, and moveIndex32
// steps over whole code points so that a surrogate pair is never split. Text made up entirely of
// matching characters ends with start equal to end and gives an empty string.
template <class Pred>
std::string trimmed(std::string_view text, Pred pred) {
    const icu::UnicodeString u = fromUtf8(text);
    int32_t start = 0, end = u.length();
    while (start < end && pred(u.char32At(start))) start = u.moveIndex32(start, 1);
    while (end > start) {
        const int32_t prev = u.moveIndex32(end, -1);
        if (!pred(u.char32At(prev))) break;
        end = prev;
    }
    return toUtf8(u.tempSubStringBetween(start, end));
}

}  // namespace

bool isASCII(std::string_view text) {
    // The cast is needed because char may be signed, which would make bytes from 0x80 up negative
    // and let them pass.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Runs of plain ASCII pass eight bytes at a time: stored texts are mostly ASCII.
bool isWellFormedUTF8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int64_t>(text.size());
    int64_t at = 0;
    while (at < length) {
        if (at + 8 <= length) {
            uint64_t word;
            // Copying avoids a misaligned read, since the position can be anywhere in the text.
            std::memcpy(&word, bytes + at, sizeof word);
            // The mask picks the top bit of each of the eight bytes, so the test does not depend
            // on byte order.
            if ((word & 0x8080808080808080ULL) == 0) {
                at += 8;
                continue;
            }
        }
        UChar32 c;
        // Advances the position past one sequence and sets c negative if it is ill-formed. It also
        // handles the last few bytes when fewer than eight remain.
        U8_NEXT(bytes, at, length, c);
        if (c < 0) return false;
    }
    return true;
}

// Well-formed text is returned byte for byte; only the round trip through UTF-16 replaces bad
// sequences.
std::string mendedUTF8(std::string_view text) {
    if (isWellFormedUTF8(text)) return std::string(text);
    return toUtf8(fromUtf8(text));
}

std::string nfc(std::string_view text) { return toUtf8(normalize(fromUtf8(text), true)); }
std::string nfd(std::string_view text) { return toUtf8(normalize(fromUtf8(text), false)); }

std::string lowercased(std::string_view text) {
    return toUtf8(fromUtf8(text).toLower(icu::Locale::getRoot()));
}

// Full case mapping can change the length: "ß" becomes "SS".
std::string uppercased(std::string_view text) {
    return toUtf8(fromUtf8(text).toUpper(icu::Locale::getRoot()));
}

std::string composedLowercased(std::string_view text) {
    // ASCII is already composed, and its only case mapping is A-Z; ICU gives the same result
    // at many times the cost, which matters when a whole catalogue is matched per keystroke.
    if (isASCII(text)) {
        std::string out(text);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return out;
    }
    // Composed first, so "E" followed by U+0301 comes out as the single character "é".
    return toUtf8(normalize(fromUtf8(text), true).toLower(icu::Locale::getRoot()));
}

// Splits the text into user-perceived characters, each as its own string. The result is empty for
// empty text and also when ICU cannot supply a break iterator.
std::vector<std::string> graphemes(std::string_view text) {
    std::vector<std::string> out;
    const icu::UnicodeString u = fromUtf8(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) return out;
    // The iterator refers to this string rather than owning a copy, so u must stay alive and
    // unchanged during the loop.
    it->setText(u);
    int32_t start = it->first();
    for (int32_t end = it->next(); end != icu::BreakIterator::DONE; start = end, end = it->next())
        out.push_back(toUtf8(u.tempSubStringBetween(start, end)));
    return out;
}

std::vector<size_t> graphemeBoundaries(std::string_view text) {
    // The offsets start with 0 and end with the text's size, so n characters give n + 1 entries;
    // empty text gives just the 0.
    std::vector<size_t> out{0};
    if (text.empty()) return out;
    // In ASCII every character stands alone except CR LF, which is one.
    if (isASCII(text)) {
        out.reserve(text.size() + 1);
        // For "a\r\nb" the offset 2 between CR and LF is skipped, giving 0, 1, 3, 4.
        for (size_t i = 1; i <= text.size(); ++i)
            if (!(i < text.size() && text[i - 1] == '\r' && text[i] == '\n')) out.push_back(i);
        return out;
    }
    // Making a break iterator costs far more than using one; each thread keeps its own.
    thread_local std::unique_ptr<icu::BreakIterator> iterator;
    UErrorCode status = U_ZERO_ERROR;
    if (!iterator) {
        iterator.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) iterator.reset();
    }
    UText utext = UTEXT_INITIALIZER;
    utext_openUTF8(&utext, text.data(), static_cast<int64_t>(text.size()), &status);
    if (!iterator || U_FAILURE(status)) {
        // Without a usable iterator the whole text counts as one piece, which keeps the first and
        // last offsets valid.
        out.push_back(text.size());
        return out;
    }
    // Offsets come back in the UTF-8 text's own bytes.
    iterator->setText(&utext, status);
    if (U_SUCCESS(status)) {
        for (int32_t end = iterator->next(); end != icu::BreakIterator::DONE; end = iterator->next())
            out.push_back(static_cast<size_t>(end));
    }
    // The cached iterator outlives this text, so each call has to set its own text before
    // stepping.
    utext_close(&utext);
    // Closes the list even when setting the text failed and the loop did not run.
    if (out.back() != text.size()) out.push_back(text.size());
    return out;
}

size_t graphemeCount(std::string_view text) { return graphemes(text).size(); }

std::string graphemePrefix(std::string_view text, size_t count) {
    std::string out;
    for (const auto& g : graphemes(text)) {
        // The test sees the count before it is decremented: with 2 and "abc", "a" and "b" are
        // added and "c" stops the loop. A count beyond the end returns the whole text.
        if (count-- == 0) break;
        out += g;
    }
    return out;
}

// Surrogate pairs are joined, so a character outside the basic plane yields one element.
std::u32string codePoints(std::string_view text) {
    const icu::UnicodeString u = fromUtf8(text);
    std::u32string out;
    for (int32_t i = 0; i < u.length(); i = u.moveIndex32(i, 1))
        out.push_back(static_cast<char32_t>(u.char32At(i)));
    return out;
}

std::string utf8(std::u32string_view points) {
    icu::UnicodeString u;
    for (char32_t c : points) u.append(static_cast<UChar32>(c));
    return toUtf8(u);
}

bool isLetter(char32_t codePoint) {
    return u_hasBinaryProperty(static_cast<UChar32>(codePoint), UCHAR_ALPHABETIC);
}

// Only the first code point decides, so a letter followed by combining marks still counts; empty
// text does not.
bool isLetter(std::string_view grapheme) {
    const auto points = codePoints(grapheme);
    return !points.empty() && isLetter(points.front());
}

// Accepts the decimal digits of every script, not just 0 to 9.
bool isDigit(char32_t codePoint) { return u_isdigit(static_cast<UChar32>(codePoint)); }

// Gives the position of a precomposed syllable's first consonant, 0 to 18. U+D55C decomposes to
// U+1112, U+1161, U+11AB, so its index is 0x1112 - 0x1100 = 18.
std::optional<int> hangulLeadingConsonantIndex(char32_t codePoint) {
    const auto c = static_cast<UChar32>(codePoint);
    const auto type = u_getIntPropertyValue(c, UCHAR_HANGUL_SYLLABLE_TYPE);
    // Lets through only complete syllables; a lone jamo gives no index.
    if (type != U_HST_LV_SYLLABLE && type != U_HST_LVT_SYLLABLE) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    icu::UnicodeString jamo;
    if (U_FAILURE(status) || !nfd->getDecomposition(c, jamo) || jamo.isEmpty()) return std::nullopt;
    // The decomposition starts with a conjoining leading consonant, U+1100 to U+1112.
    const UChar32 lead = jamo.char32At(0);
    if (lead < 0x1100 || lead > 0x1112) return std::nullopt;
    return static_cast<int>(lead - 0x1100);
}

std::string trimmingSpaces(std::string_view text) { return trimmed(text, isSpaceOrTab); }

std::string trimmingWhitespaceAndNewlines(std::string_view text) {
    return trimmed(text, isWhitespaceOrNewline);
}

// A path without a slash is returned whole, and one that ends in a slash gives an empty string.
std::string lastPathComponent(std::string_view path) {
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string withoutAppExtension(std::string_view name) {
    // The match is case-sensitive and removes one suffix at most.
    if (name.ends_with(".app")) name.remove_suffix(4);
    return std::string(name);
}

// Returns 0 only for identical bytes, so sorting with it gives a definite order even for names
// that differ only in case.
int localizedStandardCompare(std::string_view a, std::string_view b) {
    return compareWith(collator(true), a, b, true);
}

// Names that differ only in case compare as 0, and digits are compared one by one rather than as
// numbers.
int localizedCaseInsensitiveCompare(std::string_view a, std::string_view b) {
    return compareWith(collator(false), a, b, false);
}

// Reduces text to a form for matching that ignores case and accents: "Café" becomes "cafe".
std::string folded(std::string_view text) {
    // Decomposing splits an accented letter into base and mark, so that the loop can drop the mark
    // alone.
    const icu::UnicodeString decomposed = normalize(fromUtf8(text), false);
    icu::UnicodeString stripped;
    for (int32_t i = 0; i < decomposed.length(); i = decomposed.moveIndex32(i, 1)) {
        const UChar32 c = decomposed.char32At(i);
        if (u_charType(c) != U_NON_SPACING_MARK) stripped.append(c);
    }
    stripped.foldCase();
    // Recomposing puts back together what decomposition split without loss, such as Hangul
    // syllables.
    return toUtf8(normalize(stripped, true));
}

bool containsInsensitive(std::string_view haystack, std::string_view needle) {
    if (needle.empty()) return true;
    // Both sides must be folded the same way, since the search itself compares bytes.
    return folded(haystack).find(folded(needle)) != std::string::npos;
}

std::string fileURL(std::string_view path) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char c : path) {
        const auto u = static_cast<unsigned char>(c);
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                           std::string_view("/-._~!$&'()*+,;=:@").find(c) != std::string_view::npos;
        if (plain) {
            url.push_back(c);
        } else {
            url.push_back('%');
            url.push_back(hex[u >> 4]);
            url.push_back(hex[u & 15]);
        }
    }
    return url;
}

std::string percentEncodeQueryValue(std::string_view text) {
    // Leaves out "&", "=", "+" and "#", which would end or alter the value inside a query: "a&b=c"
    // becomes "a%26b%3Dc".
    static constexpr std::string_view allowed = "-._~!$'()*,;:@/?";
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || allowed.find(static_cast<char>(c)) != std::string_view::npos;
        if (plain) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 0x0F]);
        }
    }
    return out;
}

// Turns escapes back into bytes and copies malformed ones as they stand, so "%4" and "%zz" survive
// unchanged. A plus sign stays a plus sign, and the decoded bytes are not checked for being valid
// UTF-8.
std::string percentDecode(std::string_view text) {
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text before they are read.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int hi = hex(text[i + 1]), lo = hex(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                // Together with the loop's own step this passes the whole escape, so output is not
                // decoded again: "%2541" gives "%41".
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

}  // namespace tamsel::Text
