#pragma once

#include <string>

#include "app/shell/InertNotice.h"
#include "app/shell/SettingsNavigation.h"

namespace tamsel {

class AppCoordinator;

// The settings window: made once, hosting the settings view over the coordinator and the
// page selection, and kept when closed.
class SettingsWindowSeam {
public:
    virtual ~SettingsWindowSeam() = default;
    // Makes the window key and front (creating it with `title` the first time, centred, its pages
    // built over `coordinator`).
    virtual void show(const std::string& title, SettingsNavigation& navigation, AppCoordinator& coordinator) = 0;
    virtual bool isOpen() const = 0;
};

class InertSettingsWindow : public SettingsWindowSeam {
public:
    explicit InertSettingsWindow(DiagnosticsCenter& diagnostics) : notice_(diagnostics, "settings window") {}
    void show(const std::string&, SettingsNavigation&, AppCoordinator&) override { notice_(); }
    bool isOpen() const override { return false; }

private:
    InertNotice notice_;
};

}  // namespace tamsel
