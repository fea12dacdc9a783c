#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/JsonFwd.h"

namespace tamsel {

// An application pinned to the taskbar, the Start menu, a Start group or a taskbar profile.
// `bundleID` is its identity within a list.
struct PinnedApp {
    std::string bundleID;
    std::string path;
    std::string name;

    friend bool operator==(const PinnedApp&, const PinnedApp&) = default;

    // {"bundleID", "path", "name"}, in that order, all strings.
    OrderedJson toJson() const;
    // Nothing unless all three keys hold strings; other keys are ignored. Works on both JSON
    // flavours: pins live in the user defaults and inside collection files.
    template <class J>
    static std::optional<PinnedApp> fromJson(const J& value);

    static OrderedJson listToJson(const std::vector<PinnedApp>& pins);
    // A list fails as a whole: one unreadable pin and there is no list.
    template <class J>
    static std::optional<std::vector<PinnedApp>> listFromJson(const J& value);
};

extern template std::optional<PinnedApp> PinnedApp::fromJson(const Json&);
extern template std::optional<PinnedApp> PinnedApp::fromJson(const OrderedJson&);
extern template std::optional<std::vector<PinnedApp>> PinnedApp::listFromJson(const Json&);
extern template std::optional<std::vector<PinnedApp>> PinnedApp::listFromJson(const OrderedJson&);

}  // namespace tamsel

template <>
struct std::hash<tamsel::PinnedApp> {
    size_t operator()(const tamsel::PinnedApp& app) const noexcept;
};
