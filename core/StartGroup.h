#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/JsonFwd.h"
#include "core/PinnedApp.h"
#include "core/Uuid.h"

namespace tamsel {

// A named, collapsible group of applications in the Start menu.
struct StartGroup {
    Uuid id;
    std::string name;
    std::vector<PinnedApp> apps;
    bool isCollapsed = false;

    friend bool operator==(const StartGroup&, const StartGroup&) = default;

    // {"id", "name", "apps", "isCollapsed"}, the id in upper case.
    OrderedJson toJson() const;
    // Nothing without a valid "id". A missing or unreadable "name", "apps" or "isCollapsed"
    // reads as the empty text, no applications or false; when one was present but could not
    // be read, `lossless` (if given) is set to false.
    static std::optional<StartGroup> fromJson(const OrderedJson& json, bool* lossless = nullptr);
};

}  // namespace tamsel
