#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/DisplayHint.h"
#include "core/EnumText.h"
#include "core/JsonFwd.h"
#include "core/MinuteRange.h"
#include "core/ProfileContext.h"

namespace tamsel {

enum class DisplayCountCondition { single, multiple };
enum class PowerCondition { battery, adapter };

std::string_view toString(DisplayCountCondition value);
std::string_view toString(PowerCondition value);
template <> std::span<const DisplayCountCondition> allCases<DisplayCountCondition>();
template <> std::span<const PowerCondition> allCases<PowerCondition>();

// The conditions of an automatic profile; an absent field sets no condition.
struct ProfileTrigger {
    std::optional<DisplayCountCondition> displayCount;
    // A display that must be connected.
    std::optional<DisplayHint> display;
    std::optional<PowerCondition> power;
    // The bundle identifier of an application that must be running.
    std::optional<std::string> runningApp;
    // Shown in place of `runningApp`; never a condition.
    std::optional<std::string> runningAppName;
    std::optional<MinuteRange> hours;

    // No condition set (the application's name alone sets none).
    bool isEmpty() const;
    // Every condition that is set holds; an empty trigger never matches.
    bool matches(const ProfileContext& context) const;
    // The set conditions in one line, joined with ", ".
    std::string summary() const;

    friend bool operator==(const ProfileTrigger&, const ProfileTrigger&) = default;

    // Only the set fields are written.
    Json toJson() const;
    // Any member may be missing; a member present with an invalid value fails the whole
    // trigger.
    static std::optional<ProfileTrigger> fromJson(const Json& json);
};

}  // namespace tamsel
