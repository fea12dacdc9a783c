#pragma once

#include <optional>
#include <string>

#include "platform/PropertyValue.h"

namespace tamsel::platform {

// An application bundle as the program sees it: its path and its information dictionary.
struct BundleInfo {
    std::string path;
    PropertyValue::Dictionary info;

    // A text value of the information dictionary; none when missing or not a string.
    std::optional<std::string> string(const std::string& key) const {
        const auto it = info.find(key);
        return it == info.end() ? std::nullopt : it->second.asString();
    }
    std::optional<std::string> identifier() const { return string("CFBundleIdentifier"); }
    std::optional<std::string> shortVersion() const { return string("CFBundleShortVersionString"); }
    std::optional<std::string> buildVersion() const { return string("CFBundleVersion"); }
};

}  // namespace tamsel::platform
