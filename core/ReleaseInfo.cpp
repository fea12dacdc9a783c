/*
 * Turns the body of a release feed into a ReleaseInfo, or into nothing at the first defect in a
 * required part. The version must survive trimming and UpdateCheck::parse, and then the address is
 * split by parseUrl so that its scheme and host can be compared with the only pair accepted. Notes
 * are read last and cannot make the result fail.
 */
#include "core/ReleaseInfo.h"

#include <algorithm>

#include "core/Json.h"
#include "core/Text.h"
#include "core/UpdateCheck.h"

namespace tamsel {

namespace {

// These tests cover ASCII only and ignore the locale; std::isalpha and its kin would depend on it
// and are undefined for negative char values.
bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The characters an address may carry as they stand (RFC 3986: unreserved and reserved).
bool isUrlCharacter(char c) {
    return isAlpha(c) || isDigit(c) || std::string_view("-._~:/?#[]@!$&'()*+,;=").find(c) != std::string_view::npos;
}

struct UrlParts {
    std::string_view scheme;
    std::string_view host;
};

// Splits an absolute address with an authority into its scheme and host, keeping both exactly
// as written (no case folding, no decoding), so that the host can be compared as written.
std::optional<UrlParts> parseUrl(std::string_view url) {
    // The whole address is checked before it is split. A '%' needs two hex digits after it, so
    // "%4" at the end fails, and so does a space or a non-ASCII byte.
    for (size_t i = 0; i < url.size(); ++i) {
        if (url[i] == '%') {
            if (i + 2 >= url.size() || !isHex(url[i + 1]) || !isHex(url[i + 2])) return std::nullopt;
        } else if (!isUrlCharacter(url[i])) {
            return std::nullopt;
        }
    }
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !isAlpha(url[0])) return std::nullopt;
    const std::string_view scheme = url.substr(0, colon);
    if (!std::all_of(scheme.begin(), scheme.end(),
                     [](char c) { return isAlpha(c) || isDigit(c) || c == '+' || c == '-' || c == '.'; }))
        return std::nullopt;

    std::string_view rest = url.substr(colon + 1);
    if (!rest.starts_with("//")) return std::nullopt;
    rest.remove_prefix(2);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // User information ends at the last '@' and must go before the port is sought: in
    // "u:1@host:80" the first colon would otherwise cut the host to "u".
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);

    std::string_view host = authority;
    std::string_view port;
    // A bracketed host has colons of its own, so the port is sought only after the bracket:
    // "[::1]:80" gives host "[::1]" and port "80".
    if (authority.starts_with('[')) {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = authority.substr(0, close + 1);
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after[0] != ':') return std::nullopt;
            port = after.substr(1);
        }
    } else if (const size_t portColon = authority.find(':'); portColon != std::string_view::npos) {
        host = authority.substr(0, portColon);
        port = authority.substr(portColon + 1);
    }
    if (host.empty()) return std::nullopt;
    if (!host.starts_with('[') && host.find_first_of("[]") != std::string_view::npos) return std::nullopt;
    // An empty port, as in "host:", passes, since all_of holds for an empty range.
    if (!std::all_of(port.begin(), port.end(), isDigit)) return std::nullopt;
    return UrlParts{scheme, host};
}

}  // namespace

std::optional<ReleaseInfo> ReleaseInfo::fromJson(std::string_view json) {
    const auto parsed = JsonText::parse(json);
    if (!parsed.value || !parsed.value->is_object()) return std::nullopt;
    const Json& document = *parsed.value;

    const auto* versionValue = JsonRead::member(document, "version");
    const auto versionText = versionValue ? JsonRead::text(*versionValue) : std::nullopt;
    if (!versionText) return std::nullopt;
    std::string version = Text::trimmingSpaces(*versionText);
    if (!UpdateCheck::parse(version)) return std::nullopt;

    const auto* urlValue = JsonRead::member(document, "url");
    auto url = urlValue ? JsonRead::text(*urlValue) : std::nullopt;
    if (!url) return std::nullopt;
    // The parts are views into *url, so they may be used only until the string is moved into the
    // result below.
    const auto parts = parseUrl(*url);
    if (!parts || parts->scheme != "https" || parts->host != releaseHost) return std::nullopt;

    const auto* notesValue = JsonRead::member(document, "notes");
    const auto notes = notesValue ? JsonRead::text(*notesValue) : std::nullopt;

    return ReleaseInfo{std::move(version), std::move(*url),
                       notes ? Text::trimmingWhitespaceAndNewlines(*notes) : std::string()};
}

}  // namespace tamsel
