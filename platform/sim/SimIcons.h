#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/Icons.h"

namespace tamsel::sim {

// Symbols by name (every name is known unless listed as missing) and file icons, each lookup
// recorded while `recording`.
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

    std::set<std::string> missingSymbols;
    bool recording = false;
    std::vector<std::string> fileIconRequests;
};

}  // namespace tamsel::sim
