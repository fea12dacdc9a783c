#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/settings/SettingsPageContent.h"

namespace tamsel::test {

// The first control with that label on the page; a missing one fails the running test and an
// empty control stands in for it.
inline const SettingsControl& controlOn(const SettingsPageContent& shown, std::string_view label) {
    const SettingsControl* found = shown.control(label);
    EXPECT_TRUE(found) << label;
    static const SettingsControl none;
    return found ? *found : none;
}

// The titles of the page's cards, top to bottom.
inline std::vector<std::string> cardTitles(const SettingsPageContent& shown) {
    std::vector<std::string> titles;
    for (const auto& card : shown.cards) titles.push_back(card.title);
    return titles;
}

}  // namespace tamsel::test
