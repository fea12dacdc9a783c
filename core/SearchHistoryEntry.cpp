/*
 * Gives a history entry its identity and its JSON form. toString supplies the kind's text for
 * both, so changing one of those words alters identities as well as what is written to storage.
 */
#include "core/SearchHistoryEntry.h"

#include "core/Json.h"

namespace tamsel {

std::string_view toString(SearchHistoryEntry::Kind kind) {
    switch (kind) {
        case SearchHistoryEntry::Kind::app: return "app";
        case SearchHistoryEntry::Kind::setting: return "setting";
        case SearchHistoryEntry::Kind::file: return "file";
        case SearchHistoryEntry::Kind::web: return "web";
    }
    return "app";
}

template <> std::span<const SearchHistoryEntry::Kind> allCases<SearchHistoryEntry::Kind>() {
    // Static storage keeps the array alive after the return, since the span only points to it.
    static constexpr SearchHistoryEntry::Kind cases[] = {SearchHistoryEntry::Kind::app, SearchHistoryEntry::Kind::setting,
                                                         SearchHistoryEntry::Kind::file, SearchHistoryEntry::Kind::web};
    return cases;
}

// The kind prefix keeps equal targets apart: "file:x" and "web:x" are two things. Title and date
// take no part, so a renamed item keeps its identity.
std::string SearchHistoryEntry::id() const { return std::string(toString(kind)) + ":" + target; }

OrderedJson SearchHistoryEntry::toJson() const {
    OrderedJson json = OrderedJson::object();
    json["kind"] = toString(kind);
    json["target"] = target;
    json["title"] = title;
    json["date"] = DefaultsJson::date(date);
    return json;
}

std::optional<SearchHistoryEntry> SearchHistoryEntry::fromJson(const OrderedJson& json) {
    const auto* kindValue = JsonRead::member(json, "kind");
    const auto* targetValue = JsonRead::member(json, "target");
    const auto* titleValue = JsonRead::member(json, "title");
    const auto* dateValue = JsonRead::member(json, "date");
    if (!kindValue || !targetValue || !titleValue || !dateValue) return std::nullopt;
    const auto kind = caseFromJson<SearchHistoryEntry::Kind>(*kindValue);
    auto target = JsonRead::text(*targetValue);
    auto title = JsonRead::text(*titleValue);
    const auto date = DefaultsJson::date(*dateValue);
    // A member of the wrong type or an unreadable kind or date rejects the whole entry; no default
    // is filled in.
    if (!kind || !target || !title || !date) return std::nullopt;
    return SearchHistoryEntry{*kind, std::move(*target), std::move(*title), *date};
}

}  // namespace tamsel
