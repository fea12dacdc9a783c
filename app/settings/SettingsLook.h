#pragma once

#include "app/settings/SettingsPageContent.h"
#include "core/Color.h"
#include "platform/Appearance.h"

namespace tamsel::SettingsLook {

// A colour the pages name, in the scheme the window is drawn in: the system's semantic label
// colours, its accent, and its red, orange and green.
Color color(SettingsColor color, platform::ColorScheme scheme, const platform::Appearance& appearance);

// The same colour for text, opaque: moved towards black or white until it reads on a card and
// on the window around the cards alike. The system's faint secondary grey and its bright orange
// and green are too pale for small text on a light ground.
Color textColor(SettingsColor color, platform::ColorScheme scheme, const platform::Appearance& appearance);

}  // namespace tamsel::SettingsLook
