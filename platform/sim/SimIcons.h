#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/Icons.h"

namespace tamsel::sim {

// Symbols by name (every name is known unless listed as missing) and file icons, each file
// lookup recorded while `recording`.
class SimIcons final : public platform::Icons {
public:
    std::optional<platform::Image> symbol(std::string_view name) const override {
        if (missingSymbols.count(std::string(name))) return std::nullopt;
        return platform::Image{platform::Image::Kind::symbol, std::string(name)};
    }
    platform::Image iconForFile(const std::string& path) override {
        if (recording) fileIconRequests.push_back(path);
        return {platform::Image::Kind::fileIcon, path};
    }
    // A content type's icon is a file icon of no file: the generic tile.
    platform::Image iconForContentType(const std::string&) override { return {platform::Image::Kind::fileIcon, ""}; }

    std::set<std::string> missingSymbols;
    bool recording = false;
    std::vector<std::string> fileIconRequests;
};

}  // namespace tamsel::sim
