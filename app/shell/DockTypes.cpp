/*
 * Turns Dock choices and the managed Dock preferences into text and back, and supplies the
 * localized wording for each choice. Looking up a choice by its text searches the same strings
 * that are written out, so each spelling stands in one place. The preferences travel as a JSON
 * object, and reading them back is all or nothing: a text with a missing or mistyped value gives
 * no state instead of a half-filled one. Nothing here keeps state between calls.
 */
#include "app/shell/DockTypes.h"

#include "core/Json.h"
#include "core/Localization.h"

namespace tamsel {

namespace DockChoices {

std::string_view rawValue(DockChoice choice) {
    switch (choice) {
        case DockChoice::autoHide: return "autoHide";
        case DockChoice::autoHideLeft: return "autoHideLeft";
        case DockChoice::hidden: return "hidden";
    }
    // Reached only for a value outside the listed cases, such as a bad cast.
    return {};
}

// Tries each choice in allCases and compares its raw value exactly, case included, so "autohide"
// gives none. A choice left out of allCases could be written but not read back.
std::optional<DockChoice> fromRawValue(std::string_view raw) {
    for (const DockChoice choice : allCases)
        if (rawValue(choice) == raw) return choice;
    return std::nullopt;
}

std::string title(DockChoice choice) {
    switch (choice) {
        case DockChoice::autoHide: return tr("Hide the Dock automatically");
        case DockChoice::autoHideLeft: return tr("Move the Dock to the left and hide it automatically");
        case DockChoice::hidden: return tr("Hide the Dock completely");
    }
    return {};
}

std::string detail(DockChoice choice) {
    switch (choice) {
        case DockChoice::autoHide:
            return tr("The Dock still appears when the pointer touches the bottom edge, over the taskbar.");
        case DockChoice::autoHideLeft:
            return tr(
                "The Dock stays out of the taskbar's way and appears at the left edge. Minimized windows then fly to "
                "the left.");
        case DockChoice::hidden:
            return tr(
                "The Dock no longer appears at the screen edge; the taskbar takes its place, and minimized windows go "
                "down towards it. Press ⌥⌘D to bring the Dock back at any time.");
    }
    return {};
}

}  // namespace DockChoices

std::string_view rawValue(MinimizeEffect effect) { return effect == MinimizeEffect::genie ? "genie" : "scale"; }

namespace DockManager {

std::string State::encoded() const {
    OrderedJson json = OrderedJson::object();
    json["autoHide"] = autoHide;
    json["orientation"] = orientation;
    // An unset value leaves its key out instead of writing null; decode takes both forms as unset.
    if (autoHideDelay) json["autoHideDelay"] = *autoHideDelay;
    if (minimizeEffect) json["minimizeEffect"] = *minimizeEffect;
    return DefaultsJson::encode(json);
}

std::optional<State> State::decode(std::string_view text) {
    const auto json = DefaultsJson::decode(text);
    if (!json || !json->is_object()) return std::nullopt;
    State state;
    const auto autoHide = json->find("autoHide");
    const auto orientation = json->find("orientation");
    // Both lookups must succeed before either iterator is dereferenced below.
    if (autoHide == json->end() || orientation == json->end()) return std::nullopt;
    const auto flag = JsonRead::flag(*autoHide);
    const auto edge = JsonRead::text(*orientation);
    if (!flag || !edge) return std::nullopt;
    state.autoHide = *flag;
    state.orientation = *edge;
    // Null counts as absent, but a value of the wrong type fails the whole decode. With both
    // required keys valid, a null "autoHideDelay" gives a state without a delay, while the text
    // "fast" gives no state.
    if (const auto delay = json->find("autoHideDelay"); delay != json->end() && !delay->is_null()) {
        state.autoHideDelay = JsonRead::number(*delay);
        if (!state.autoHideDelay) return std::nullopt;
    }
    if (const auto effect = json->find("minimizeEffect"); effect != json->end() && !effect->is_null()) {
        state.minimizeEffect = JsonRead::text(*effect);
        if (!state.minimizeEffect) return std::nullopt;
    }
    return state;
}

}  // namespace DockManager

}  // namespace tamsel
