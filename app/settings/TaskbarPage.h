#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/settings/SettingsPage.h"
#include "app/shell/support/IconCache.h"
#include "core/PinnedApp.h"
#include "core/TaskbarSettings.h"
#include "platform/Platform.h"

namespace tamsel {

class JumpListServiceSeam;
class SettingsStore;
class TaskbarWeatherSeam;

// The Taskbar page: eleven cards whose controls each write one field of the taskbar settings
// through the store at once, the jump lists' clearing, the weather's consent and city search,
// and the taskbar pins. A dimmed control keeps its value. Main thread.
class TaskbarPage final : public SettingsPage {
public:
    struct Services {
        platform::Platform platform;
        SettingsStore& store;
        TaskbarWeatherSeam& weather;
        JumpListServiceSeam& jumpLists;
    };

    explicit TaskbarPage(Services services);

    // The city search's view state, fresh with every visit.
    std::string cityQuery;
    bool searchingCity = false;
    bool cityNotFound = false;

    SettingsPageContent content() override;

    void clearRecentFiles();
    void moveAllIconsBehindChevron();
    // Asks for consent before switching on; switching off writes at once.
    void setWeatherEnabled(bool enabled);
    // The consent alert; true when the user chose "Turn On".
    bool confirmWeather();
    // Looks up `cityQuery` as it stands; a blank one finds nothing.
    void findCity();
    void setCityQuery(std::string text);
    void movePinnedUp(const PinnedApp& pin, int position);
    void movePinnedDown(const PinnedApp& pin, int position);
    void unpinRow(const PinnedApp& pin);
    void resetPinnedApps();

    // The system tiles windows dragged to screen edges itself from macOS 15 on.
    bool systemTilesWindows() const;
    // "Find" is usable: something but spaces and tabs typed and no search running.
    bool canFindCity() const;

private:
    // Shorthand for the page's many one-field changes.
    void write(const std::function<void(TaskbarSettings&)>& change);

    Services services_;
    IconCache icons_;
    // The page's answers from city searches it started, while it lives.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    Signal<>::ScopedConnection storeObserver_;
    Signal<>::ScopedConnection weatherObserver_;
};

}  // namespace tamsel
