/*
 * Cuts an area into frames from weighted columns and their rows, and stores such templates as
 * JSON. Zones are computed as fractions of the whole and turned into real frames only when an area
 * is given. The built-in templates come from one table, which also supplies the English names to
 * translate.
 */
#include "core/LayoutTemplate.h"

#include <algorithm>
#include <limits>

#include "core/Json.h"
#include "core/Localization.h"

namespace tamsel {

namespace {

// The name is the English text that displayName passes to tr, so changing it also changes the key
// of its translation.
struct BuiltIn {
    const char* id;
    const char* name;
    std::vector<LayoutTemplate::Column> columns;
};

const std::vector<BuiltIn>& builtInTable() {
    // Each inner pair is a weight and a number of rows: {{3, 1}, {2, 2}} is one full-height column
    // of 3/5 of the width beside a column of 2/5 cut into two halves.
    static const std::vector<BuiltIn> table = {
        {"halves", "Two columns", {{1, 1}, {1, 1}}},
        {"thirds", "Three columns", {{1, 1}, {1, 1}, {1, 1}}},
        {"wideLeft", "Wide left", {{2, 1}, {1, 1}}},
        {"wideRight", "Wide right", {{1, 1}, {2, 1}}},
        {"mainAndStack", "Main and stack", {{3, 1}, {2, 2}}},
        {"quarters", "Four quarters", {{1, 2}, {1, 2}}},
    };
    return table;
}

// At most `limit` zones: a stored template may ask for any number of rows, and a caller that
// places a few windows should not have to build them all.
std::vector<NormalizedRect> zonesUpTo(const std::vector<LayoutTemplate::Column>& columns, std::size_t limit) {
    double total = 0;
    for (const auto& column : columns)
        if (column.weight > 0) total += column.weight;
    // Taken with no columns as well; past this point the division has a positive total.
    if (!(total > 0)) return {NormalizedRect::full};

    std::vector<NormalizedRect> result;
    double left = 0;
    for (const auto& column : columns) {
        if (!(column.weight > 0)) continue;
        // Weights 2 and 1 give shares of 2/3 and 1/3, starting at 0 and 2/3.
        const double share = column.weight / total;
        // At least one row, which also keeps the divisions by rows below away from zero.
        const int rows = std::max(column.rows, 1);
        for (int r = 0; r < rows; ++r) {
            // Tested for each row and not for each column, so that a single column with a huge row
            // count stops at the limit too.
            if (result.size() == limit) return result;
            result.push_back({left, static_cast<double>(r) / rows, share, 1.0 / rows});
        }
        left += share;
    }
    return result;
}

}  // namespace

const std::vector<LayoutTemplate>& LayoutTemplate::builtIns() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<LayoutTemplate> templates = [] {
        std::vector<LayoutTemplate> list;
        for (const auto& b : builtInTable()) list.push_back({b.id, b.name, b.columns, true});
        return list;
    }();
    return templates;
}

std::vector<NormalizedRect> LayoutTemplate::zones() const {
    return zonesUpTo(columns, std::numeric_limits<std::size_t>::max());
}

std::vector<Rect> LayoutTemplate::frames(int count, const Rect& area) const {
    // Must come before the cast below, where a negative count would become a huge limit.
    if (count < 1) return {};
    std::vector<Rect> result;
    // There may be fewer frames than asked for: a count of 4 on two single-row columns gives 2.
    for (const auto& zone : zonesUpTo(columns, static_cast<std::size_t>(count)))
        result.push_back(zone.frame(area));
    return result;
}

// The lookup goes by id, so a stored built-in shows the table's name whatever name it was saved
// with; an id not in the table falls back to the stored name. Translating on each call lets the
// name follow a change of language.
std::string LayoutTemplate::displayName() const {
    if (isBuiltIn)
        for (const auto& b : builtInTable())
            if (id == b.id) return tr(b.name);
    return name;
}

Json LayoutTemplate::toJson() const {
    Json cols = Json::array();
    for (const auto& column : columns) cols.push_back({{"weight", column.weight}, {"rows", column.rows}});
    return Json{{"id", id}, {"name", name}, {"columns", std::move(cols)}, {"isBuiltIn", isBuiltIn}};
}

std::optional<LayoutTemplate> LayoutTemplate::fromJson(const Json& json) {
    // An absent member and one of the wrong type both give none, so one test below covers both.
    const auto read = [&json](const char* key, auto reader) {
        const Json* member = JsonRead::member(json, key);
        return member ? reader(*member) : std::nullopt;
    };
    auto id = read("id", JsonRead::text<Json>);
    auto name = read("name", JsonRead::text<Json>);
    const auto isBuiltIn = read("isBuiltIn", JsonRead::flag<Json>);
    const Json* cols = JsonRead::member(json, "columns");
    if (!id || !name || !isBuiltIn || !cols || !cols->is_array()) return std::nullopt;

    LayoutTemplate result{std::move(*id), std::move(*name), {}, *isBuiltIn};
    for (const auto& element : *cols) {
        const Json* weight = JsonRead::member(element, "weight");
        const Json* rows = JsonRead::member(element, "rows");
        const auto w = weight ? JsonRead::number(*weight) : std::nullopt;
        const auto r = rows ? JsonRead::int32(*rows) : std::nullopt;
        // One bad column rejects the whole template: leaving it out would change the total weight
        // and so the width of all the others.
        if (!w || !r) return std::nullopt;
        result.columns.push_back({*w, *r});
    }
    return result;
}

}  // namespace tamsel
