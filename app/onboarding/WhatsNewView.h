#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/ReleaseNote.h"

namespace tamsel {

namespace platform {
class Workspace;
}

// What the What's New window shows: the running version and the notes of the versions that
// came since the last launch, newest first, with the page of all notes and the close action.
struct WhatsNewView {
    std::string version;
    std::vector<ReleaseNote> notes;
    std::function<void()> close;
    // The interface localization of this run ("ko", "en"): it picks the notes page's language.
    std::string localization;

    // One version's block of the list: its heading (only when several versions are shown),
    // then its bullets.
    struct Section {
        std::optional<std::string> heading;
        std::vector<std::string> items;
    };

    std::string versionLine() const;
    std::vector<Section> sections() const;
    // The maker's page of all release notes, in Korean or English.
    std::string updatesPageURL() const;
    // Opens that page in the browser; whether it opened is of no concern.
    void openUpdatesPage(platform::Workspace& workspace) const;
};

}  // namespace tamsel
