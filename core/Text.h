#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamsel {

// Unicode work on UTF-8 text, all through ICU. Nothing here depends on the user's locale.
namespace Text {

// Every byte below 0x80: such text is already in every normal form and caseless past A-Z.
bool isASCII(std::string_view text);
// Well-formed UTF-8: no stray, overlong or surrogate sequences.
bool isWellFormedUTF8(std::string_view text);
// The text with each ill-formed sequence replaced by U+FFFD.
std::string mendedUTF8(std::string_view text);

std::string nfc(std::string_view text);
std::string nfd(std::string_view text);
std::string lowercased(std::string_view text);
std::string uppercased(std::string_view text);
// nfc, then lowercased: the form in which typed text is matched. Quick on plain ASCII.
std::string composedLowercased(std::string_view text);

// Extended grapheme clusters: what a reader counts as one character.
std::vector<std::string> graphemes(std::string_view text);
size_t graphemeCount(std::string_view text);
std::string graphemePrefix(std::string_view text, size_t count);
// The byte offsets where the text's user-perceived characters begin, then the text's size:
// n characters give n + 1 offsets (the empty text gives {0}). For hot loops that compare
// characters without copying them.
std::vector<size_t> graphemeBoundaries(std::string_view text);

// Unicode code points of the text (invalid bytes become U+FFFD).
std::u32string codePoints(std::string_view text);
std::string utf8(std::u32string_view codePoints);

// A letter: the first code point is alphabetic.
bool isLetter(char32_t codePoint);
bool isLetter(std::string_view grapheme);
bool isDigit(char32_t codePoint);

// The leading-consonant index (0 to 18, in Unicode's order) of a precomposed Hangul syllable,
// read from its canonical decomposition; nothing for any other code point.
std::optional<int> hangulLeadingConsonantIndex(char32_t codePoint);

// Trims space separators (Zs) and tab, keeping line breaks.
std::string trimmingSpaces(std::string_view text);
// Trims every white space and line break.
std::string trimmingWhitespaceAndNewlines(std::string_view text);

// What follows a path's last "/", the whole path when it has none.
std::string lastPathComponent(std::string_view path);

// An application's display name from its bundle's name: only a trailing ".app" goes, so
// "Foo.apple Tool.app" shows as "Foo.apple Tool".
std::string withoutAppExtension(std::string_view name);

// Finder order: case-insensitive, runs of digits compared as numbers, ties broken so that
// only identical texts compare equal. Negative, zero or positive, like strcmp.
int localizedStandardCompare(std::string_view a, std::string_view b);
// Case-insensitive order without the numeric rule.
int localizedCaseInsensitiveCompare(std::string_view a, std::string_view b);

// Folds case and removes diacritics, independent of any locale ("Résumé" -> "resume").
std::string folded(std::string_view text);
// Whether `needle` occurs in `haystack` ignoring case and diacritics; an empty needle does.
bool containsInsensitive(std::string_view haystack, std::string_view needle);

// Percent-encodes a URL query value: everything a query may not carry, and also "&", "+",
// "=" and "#", so that the whole text arrives as one value.
std::string percentEncodeQueryValue(std::string_view text);
// Decodes %XX escapes; malformed escapes stay as they are.
std::string percentDecode(std::string_view text);
// The "file://" URL of an absolute path, escaping what a URL path may not carry.
std::string fileURL(std::string_view path);

}  // namespace Text

}  // namespace tamsel
