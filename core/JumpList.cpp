#include "core/JumpList.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "core/Text.h"

namespace tamsel::JumpList {

namespace {

// The scheme of an absolute URL (RFC 3986: a letter, then letters, digits, "+", "-" or "."),
// lower-cased; none when the text has no scheme.
std::optional<std::string> scheme(std::string_view text) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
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
    if (scheme(url) != "file") return std::nullopt;

    auto rest = url.substr(url.find(':') + 1);
    // The query and the fragment are not part of the path.
    rest = rest.substr(0, std::min(rest.find('?'), rest.find('#')));
    if (rest.starts_with("//")) {
        // Skip the authority ("localhost" or empty).
        rest.remove_prefix(2);
        const auto slash = rest.find('/');
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    }
    // A directory's trailing slash is not part of its path.
    while (rest.size() > 1 && rest.back() == '/') rest.remove_suffix(1);
    if (rest.empty()) return std::nullopt;
    return Text::percentDecode(rest);
}

}  // namespace tamsel::JumpList
