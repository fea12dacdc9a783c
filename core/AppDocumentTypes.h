#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/JsonFwd.h"

namespace tamsel {

// The document types an application declares in its bundle information
// ("CFBundleDocumentTypes"), without the types too general to describe a document.
struct AppDocumentTypes {
    static const std::array<const char*, 14> ignoredContentTypes;
    static const std::array<const char*, 4> ignoredExtensions;

    // Uniform type identifiers as declared, first-seen order.
    std::vector<std::string> contentTypes;
    // File-name extensions, lower-cased, first-seen order.
    std::vector<std::string> extensions;

    AppDocumentTypes() = default;
    // Each element is one declared type, a map from text to any value; a type whose role is
    // "None" declares nothing the application opens.
    explicit AppDocumentTypes(const std::vector<Json>& documentTypes);

    bool isEmpty() const { return contentTypes.empty() && extensions.empty(); }

    friend bool operator==(const AppDocumentTypes&, const AppDocumentTypes&) = default;
};

}  // namespace tamsel
