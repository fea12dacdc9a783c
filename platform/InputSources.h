#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tamsel::platform {

// A text input source as the Text Input Sources services describe it; a property the source
// lacks is absent.
struct InputSource {
    std::optional<std::string> id;             // kTISPropertyInputSourceID
    std::vector<std::string> languages;        // kTISPropertyInputSourceLanguages
    std::optional<std::string> localizedName;  // kTISPropertyLocalizedName
    std::optional<std::string> type;           // kTISPropertyInputSourceType
};

namespace InputSourceType {
inline constexpr const char* keyboardLayout = "TISTypeKeyboardLayout";
inline constexpr const char* keyboardInputMode = "TISTypeKeyboardInputMode";
}  // namespace InputSourceType

// The keyboard input sources. Main thread.
class InputSources {
public:
    virtual ~InputSources() = default;
    // The current keyboard input source, if any.
    virtual std::optional<InputSource> currentKeyboardSource() = 0;
    // The enabled, select-capable keyboard sources in the system's order; none when the list
    // cannot be had.
    virtual std::optional<std::vector<InputSource>> selectCapableKeyboardSources() = 0;
    // Makes a source current; the system then posts
    // NotificationName::selectedInputSourceChanged on the distributed centre. False when refused.
    virtual bool select(const InputSource& source) = 0;
};

}  // namespace tamsel::platform
