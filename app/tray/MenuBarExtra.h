#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "core/Geometry.h"
#include "platform/Accessibility.h"
#include "platform/Icons.h"
#include "platform/ScreenCapture.h"

namespace tamsel {

// One item another application placed in the right-hand part of the menu bar.
struct MenuBarExtra {
    // The owner's bundle identifier (else its name), "|", then the item's identifier, else its
    // position among the extras bar's children. Unique among the listed items.
    std::string id;
    int32_t pid = 0;
    std::optional<std::string> bundleID;
    std::string appName;
    // Tooltip and accessibility label.
    std::string name;
    // The item's "AXIdentifier".
    std::optional<std::string> identifier;
    // Pressed through this element.
    platform::AXUIElement element;
    // Accessibility's global coordinates (top-left origin).
    Rect frame;

    friend bool operator==(const MenuBarExtra&, const MenuBarExtra&) = default;
};

// The picture of a menu-bar item (captured, a symbol or an application's icon) and whether it
// is a template, drawn as a mask in the caller's foreground colour.
struct MenuBarExtraImage {
    using Image = std::variant<platform::Image, std::shared_ptr<const platform::CapturedImage>>;
    Image image;
    bool isTemplate = false;

    friend bool operator==(const MenuBarExtraImage&, const MenuBarExtraImage&) = default;
};

}  // namespace tamsel
