#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tamsel::platform {

// Content types the program passes to panels.
namespace ContentType {
inline constexpr const char* plainText = "public.plain-text";
inline constexpr const char* application = "com.apple.application-bundle";
}  // namespace ContentType

struct OpenPanelOptions {
    bool canChooseFiles = true;
    bool canChooseDirectories = false;
    bool allowsMultipleSelection = false;
    std::vector<std::string> allowedContentTypes;  // empty: any
    std::optional<std::string> directory;           // where it starts
    std::string prompt;                             // the confirm button's title, empty: system's
    std::string message;                            // shown above the files, empty: none
};

struct SavePanelOptions {
    std::string suggestedName;
    std::vector<std::string> allowedContentTypes;  // empty: any
    std::optional<std::string> directory;
};

// Open and save panels, run modally. None means the user cancelled.
class PanelPresenter {
public:
    virtual ~PanelPresenter() = default;
    virtual std::optional<std::vector<std::string>> runOpenPanel(const OpenPanelOptions& options) = 0;
    virtual std::optional<std::string> runSavePanel(const SavePanelOptions& options) = 0;
};

}  // namespace tamsel::platform
