#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "core/JsonFwd.h"
#include "core/NormalizedRect.h"

namespace tamsel {

// A split layout: weighted columns from left to right, each cut into equal rows.
struct LayoutTemplate {
    struct Column {
        // Relative width; a weight not above 0 takes no space and gives no zone.
        double weight = 1;
        // Equal rows; below 1 counts as 1.
        int rows = 1;
        friend bool operator==(const Column&, const Column&) = default;
    };

    std::string id;
    std::string name;
    std::vector<Column> columns;
    bool isBuiltIn = false;

    // The six templates that ship, in menu order.
    static const std::vector<LayoutTemplate>& builtIns();

    // Column by column, top to bottom within a column; one full zone when no column has
    // a positive weight.
    std::vector<NormalizedRect> zones() const;
    // The frames of the first `count` zones in `area`.
    std::vector<Rect> frames(int count, const Rect& area) const;
    // Localized name of a built-in template; the stored name of any other.
    std::string displayName() const;

    // One element of "layouts.json"; reading needs every member with its type.
    Json toJson() const;
    static std::optional<LayoutTemplate> fromJson(const Json& json);

    friend bool operator==(const LayoutTemplate&, const LayoutTemplate&) = default;
};

}  // namespace tamsel
