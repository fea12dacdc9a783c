/*
 * Turns the stored version and notes into the texts the window draws, and picks the web page its
 * link opens.
 */
#include "app/onboarding/WhatsNewView.h"

#include "core/Localization.h"
#include "core/ReleaseInfo.h"
#include "platform/Workspace.h"

namespace tamsel {

std::string WhatsNewView::versionLine() const { return trf("Version %@", {version}); }

std::vector<WhatsNewView::Section> WhatsNewView::sections() const {
    std::vector<Section> result;
    for (const auto& note : notes) {
        Section section;
        // A single note gets no heading; with two or more, each needs one to tell them apart.
        if (notes.size() >= 2) section.heading = trf("Version %@", {note.version});
        section.items = note.items;
        result.push_back(std::move(section));
    }
    return result;
}

// Only an exact "ko" picks the first page; any other value, an empty one included, gets the
// second.
std::string WhatsNewView::updatesPageURL() const {
    return "https://" + std::string(releaseHost) + (localization == "ko" ? "/orrin.html" : "/updates.html");
}

void WhatsNewView::openUpdatesPage(platform::Workspace& workspace) const { workspace.openURL(updatesPageURL()); }

}  // namespace tamsel
