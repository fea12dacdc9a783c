#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/tray/MenuBarExtra.h"
#include "core/Signal.h"

namespace tamsel {

// What the hidden-icons grid shows and reports: the hovered entry and the choice of one.
struct HiddenIconsModel {
    struct Entry {
        enum class Kind { extra, tamselApp };
        // The extra's id, or the companion application's bundle identifier.
        std::string id;
        Kind kind = Kind::extra;
        std::string name;
        MenuBarExtraImage::Image image;
        // Drawn tinted with the popup's foreground colour.
        bool isTemplate = false;

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    Published<std::optional<std::string>> hoveredID;
    std::function<void(const Entry&)> onSelect;
};

}  // namespace tamsel
