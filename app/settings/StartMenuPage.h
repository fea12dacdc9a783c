#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/settings/SettingsPage.h"
#include "core/Uuid.h"
#include "core/WebSearchEngine.h"
#include "platform/Platform.h"

namespace tamsel {

class SearchModelSeam;
class SettingsStore;

// What Start offers around the applications: the named Start groups and their applications,
// the web search engine with the search history, and the pinned area (the Dock's applications,
// the ones the user hid, the default pins). It keeps no state: every control shows the store's
// values and writes at once. Main thread.
class StartMenuPage final : public SettingsPage {
public:
    struct Services {
        platform::Platform platform;
        SettingsStore& store;
        // Made on first use: only the search card's actions ask for it.
        std::function<SearchModelSeam&()> searchModel;
    };

    explicit StartMenuPage(Services services);

    SettingsPageContent content() override;

    // Keeps the first 40 characters of the text as typed, blanks included.
    void renameGroup(const Uuid& id, std::string_view text);
    // Appends the applications chosen in an open panel to the group, in the panel's order.
    void addApps(const Uuid& groupID);
    void chooseEngine(WebSearchEngine engine);
    void clearSearchHistory();
    void showHiddenDockApps();
    void resetStartPins();

private:
    Services services_;
    Signal<>::ScopedConnection storeObserver_;
};

}  // namespace tamsel
