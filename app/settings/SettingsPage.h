#pragma once

#include "app/settings/SettingsPageContent.h"
#include "core/Signal.h"

namespace tamsel {

// One page of the settings window: built afresh each time it is selected, it describes itself
// from its own view state and the live values it reads, and says when that description
// changed. Main thread.
class SettingsPage {
public:
    virtual ~SettingsPage() = default;
    // The page as it stands now; values read on every redraw are read here.
    virtual SettingsPageContent content() = 0;
    // The page came on screen.
    virtual void refresh() {}
    // Fires after an action of the page and when something it observes changed.
    Signal<> changed;
};

// A page not built yet: only its title.
class TitleOnlyPage final : public SettingsPage {
public:
    explicit TitleOnlyPage(std::string title) : title_(std::move(title)) {}
    SettingsPageContent content() override {
        SettingsPageContent page;
        page.title = title_;
        return page;
    }

private:
    std::string title_;
};

}  // namespace tamsel
