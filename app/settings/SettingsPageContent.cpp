/*
 * Searches a page's description by card title or control label, taking the first match; the
 * pointers returned lead into that description, so they hold only while its vectors stay
 * unchanged.
 */
#include "app/settings/SettingsPageContent.h"

namespace tamsel {

namespace {

// A control is tested before its own children, and those before its next sibling; duplicates
// further on are never reached.
const SettingsControl* findPageControl(const std::vector<SettingsControl>& controls, std::string_view label) {
    for (const auto& control : controls) {
        if (control.label == label) return &control;
        if (const auto* child = findPageControl(control.children, label)) return child;
    }
    return nullptr;
}

}  // namespace

const SettingsCard* SettingsPageContent::card(std::string_view title) const {
    for (const auto& card : cards)
        if (card.title == title) return &card;
    return nullptr;
}

const SettingsControl* SettingsPageContent::control(std::string_view label) const {
    for (const auto& card : cards)
        if (const auto* found = findPageControl(card.content, label)) return found;
    return nullptr;
}

}  // namespace tamsel
