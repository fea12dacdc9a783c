#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tamsel {

// The host of the maker's web server: it serves the release feed, and a download page must
// be on it. A placeholder until the program has a real home.
inline constexpr std::string_view releaseHost = "releases.tamsel.example";

// The release-feed document on the release host.
inline std::string releaseFeedURL() { return "https://" + std::string(releaseHost) + "/orrin-latest.json"; }

// One decoded release-feed document.
struct ReleaseInfo {
    // The advertised version, spaces and tabs trimmed; always a version to UpdateCheck::parse.
    std::string version;
    // The download page: an absolute "https" address on releaseHost, as the feed wrote it.
    std::string url;
    // Release notes, trimmed; empty when the feed has none.
    std::string notes;

    // Decodes the body of a feed response: a JSON object with the strings "version" and "url"
    // and optionally "notes". Any defect gives nothing; a missing or mistyped "notes" is none.
    static std::optional<ReleaseInfo> fromJson(std::string_view json);

    friend bool operator==(const ReleaseInfo&, const ReleaseInfo&) = default;
};

}  // namespace tamsel
