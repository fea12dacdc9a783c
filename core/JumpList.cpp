/*
 * Turns what is known of an application's files into the pinned and recent lists, and a window's
 * document attribute into a plain path. Neither function changes its arguments, and build learns
 * which files exist only through its callback. Pinned paths are settled first and kept out of the
 * recents; the other files are filtered, merged by path and sorted, and only then cut to the
 * limit, so that the cut drops the oldest.
 */
#include "core/JumpList.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "core/Text.h"

namespace tamsel::JumpList {

namespace {

// The scheme of an absolute URL (RFC 3986: a letter, then letters, digits, "+", "-" or "."),
// lower-cased; none when the text has no scheme.
std::optional<std::string> scheme(std::string_view text) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    // The cast is needed: the character functions are undefined for a negative char, which a byte
    // of non-ASCII text is wherever char is signed.
    if (!std::isalpha(static_cast<unsigned char>(text[0]))) return std::nullopt;
    std::string result;
    for (const char c : text.substr(0, colon)) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') return std::nullopt;
        result.push_back(static_cast<char>(std::tolower(u)));
    }
    return result;
}

}  // namespace

std::optional<std::string> documentPath(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    if (text->front() == '/') return *text;
    const std::string_view url(*text);
    // Characters a URL may not hold unescaped make it unparseable.
    if (std::any_of(url.begin(), url.end(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return u <= 0x20 || u == 0x7f || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' ||
                   c == '`' || c == '{' || c == '|' || c == '}';
        })) {
        return std::nullopt;
    }
    // The scheme comes back lower-cased, so "FILE:" passes too; a text without a scheme compares
    // unequal and leaves here.
    if (scheme(url) != "file") return std::nullopt;

    auto rest = url.substr(url.find(':') + 1);
    // The query and the fragment are not part of the path.
    rest = rest.substr(0, std::min(rest.find('?'), rest.find('#')));
    if (rest.starts_with("//")) {
        // Skip the authority ("localhost" or empty).
        rest.remove_prefix(2);
        const auto slash = rest.find('/');
        // An authority with no slash after it has no path; the empty rest ends in none below.
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    }
    // A directory's trailing slash is not part of its path.
    while (rest.size() > 1 && rest.back() == '/') rest.remove_suffix(1);
    if (rest.empty()) return std::nullopt;
    // Decoding comes last so that an escaped "%3F" or "%23" stays in the path instead of cutting
    // it short.
    return Text::percentDecode(rest);
}

Lists build(const std::vector<std::string>& pinned, const std::vector<JumpListFile>& seen,
            const std::vector<JumpListFile>& found, const std::unordered_set<std::string>& hidden,
            std::optional<Date> cleared, int limit, const std::function<bool(const std::string&)>& exists) {
    Lists lists;
    for (const auto& path : pinned)
        if (exists(path)) lists.pinned.emplace_back(path, std::nullopt);

    // An absent date is the distant past.
    auto dateOf = [](const JumpListFile& file) {
        return file.lastUsed ? file.lastUsed->secondsSinceReferenceDate : -std::numeric_limits<double>::infinity();
    };
    const std::unordered_set<std::string> pinnedPaths(pinned.begin(), pinned.end());
    std::vector<JumpListFile> kept;
    std::unordered_map<std::string, size_t> keptIndex;
    auto consider = [&](const JumpListFile& file) {
        if (pinnedPaths.contains(file.path) || hidden.contains(file.path)) return;
        // Strictly later: a use at the very moment of the clearing is dropped, and so is an
        // undated file, whose date is minus infinity.
        if (cleared && !(dateOf(file) > cleared->secondsSinceReferenceDate)) return;
        // The map holds an index because kept may move its elements as it grows. A repeated path
        // replaces the kept entry only with a later date, so on a tie the entry from seen wins
        // over the one from found.
        const auto [it, added] = keptIndex.try_emplace(file.path, kept.size());
        if (added) kept.push_back(file);
        else if (dateOf(file) > dateOf(kept[it->second])) kept[it->second] = file;
    };
    for (const auto& file : seen) consider(file);
    for (const auto& file : found) consider(file);

    std::stable_sort(kept.begin(), kept.end(), [&](const JumpListFile& a, const JumpListFile& b) {
        if (dateOf(a) != dateOf(b)) return dateOf(a) > dateOf(b);
        return a.path < b.path;
    });
    // Without the max a negative limit would turn into a huge size instead of an empty list.
    const size_t wanted = static_cast<size_t>(std::max(limit, 0));
    for (const auto& file : kept) {
        // Tested before exists, so no file is looked up once the list is full.
        if (lists.recent.size() >= wanted) break;
        if (exists(file.path)) lists.recent.push_back(file);
    }
    return lists;
}

}  // namespace tamsel::JumpList
