#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "core/DisplayArea.h"
#include "core/TaskbarItem.h"

// Small values the core tests build their cases from.
namespace tamsel::test {

inline std::optional<std::string> some(const char* text) {
    return text ? std::optional<std::string>(text) : std::nullopt;
}

// A 100 x 100 display at the origin.
inline DisplayArea area(const std::string& id, const std::string& name, bool isMain) {
    return {id, name, isMain, Rect{0, 0, 100, 100}, Rect{0, 0, 100, 100}};
}

// The items' ids, in order.
inline std::vector<std::string> ids(const std::vector<TaskbarItem>& items) {
    std::vector<std::string> result;
    for (const auto& item : items) result.push_back(item.id);
    return result;
}

}  // namespace tamsel::test
