#pragma once

#include <optional>
#include <string>

#include "core/JsonFwd.h"

namespace tamsel {

// A display named so that it can be found again after it reconnects.
struct DisplayHint {
    // The `id` of the display's DisplayArea.
    std::string id;
    std::string name;
    // Whether it was the main display when the hint was taken.
    bool isMain = false;

    friend bool operator==(const DisplayHint&, const DisplayHint&) = default;

    // {"id", "isMain", "name"}; reading needs all three with their JSON types.
    Json toJson() const;
    static std::optional<DisplayHint> fromJson(const Json& json);
};

}  // namespace tamsel
