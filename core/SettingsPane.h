#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamsel {

// A System Settings pane that the search offers: opened by its extension identifier.
struct SettingsPane {
    std::string id;
    std::string symbol;
    std::string title;  // localized
    // Lower case, English then Korean; each matched as a whole text.
    std::vector<std::string> keywords;

    friend bool operator==(const SettingsPane&, const SettingsPane&) = default;
};

// The fixed list of panes, titles localized when it is first asked for.
const std::vector<SettingsPane>& settingsPaneCatalogue();
// The pane with exactly this identifier; none when the catalogue has no such pane.
std::optional<SettingsPane> settingsPane(std::string_view id);
// The System Settings deep link of a pane identifier; none when the identifier cannot be part
// of a URL (empty, or holding a blank, a control character or a character no URL carries).
std::optional<std::string> settingsPaneURL(std::string_view id);

}  // namespace tamsel
