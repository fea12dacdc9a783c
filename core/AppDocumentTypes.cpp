/*
 * Gathers an application's content types and file-name extensions from its declared document
 * types. The constructor goes once over the types, reads each list through a helper that gives
 * nothing for malformed data, and leaves out entries found in the ignore tables or already taken.
 */
#include "core/AppDocumentTypes.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "core/Json.h"
#include "core/Text.h"

namespace tamsel {

// Entries must be lower case: the constructor lower-cases a declared value before it looks here,
// so one with a capital would never match.
const std::array<const char*, 14> AppDocumentTypes::ignoredContentTypes = {
    "public.item",      "public.data",     "public.content",     "public.composite-content", "public.text",
    "public.plain-text", "public.folder",  "public.directory",   "public.file-url",          "public.url",
    "com.apple.package", "public.archive", "public.executable", "public.unix-executable",
};

const std::array<const char*, 4> AppDocumentTypes::ignoredExtensions = {"*", "****", "txt", "text"};

namespace {

// The member as a list of texts; a missing value, or a list holding anything but text, is none.
std::vector<std::string> texts(const Json& type, std::string_view key) {
    const auto* value = JsonRead::member(type, key);
    if (!value || !value->is_array()) return {};
    std::vector<std::string> result;
    for (const auto& element : *value) {
        auto text = JsonRead::text(element);
        if (!text) return {};
        result.push_back(std::move(*text));
    }
    return result;
}

template <size_t N>
bool isIn(const std::array<const char*, N>& table, const std::string& text) {
    return std::any_of(table.begin(), table.end(), [&](const char* entry) { return text == entry; });
}

bool holds(const std::vector<std::string>& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

}  // namespace

AppDocumentTypes::AppDocumentTypes(const std::vector<Json>& documentTypes) {
    for (const auto& type : documentTypes) {
        // Only the exact text "None" skips a type; one with no role, or a role that is not text,
        // still counts.
        if (const auto* role = JsonRead::member(type, "CFBundleTypeRole"); role && JsonRead::text(*role) == "None")
            continue;
        for (auto& identifier : texts(type, "LSItemContentTypes")) {
            // Lower case serves the table lookup alone. "Public.Data" is ignored, but two
            // identifiers that differ only in case are both kept, each as declared.
            if (isIn(ignoredContentTypes, Text::lowercased(identifier)) || holds(contentTypes, identifier)) continue;
            contentTypes.push_back(std::move(identifier));
        }
        for (const auto& extension : texts(type, "CFBundleTypeExtensions")) {
            // Lower-cased before both checks, so "PDF" followed by "pdf" leaves the single entry
            // "pdf".
            auto lower = Text::lowercased(extension);
            if (isIn(ignoredExtensions, lower) || holds(extensions, lower)) continue;
            extensions.push_back(std::move(lower));
        }
    }
}

}  // namespace tamsel
