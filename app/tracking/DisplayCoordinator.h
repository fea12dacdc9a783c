#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/support/Debouncer.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "app/tracking/DisplayInfo.h"
#include "core/DisplayArea.h"
#include "platform/NotificationCenter.h"
#include "platform/Platform.h"

namespace tamsel {

// The connected displays, in the order of the platform's screen list. A change of the screen
// configuration is announced at once (`onWillChange`) and the list is rebuilt 0.3 s after the
// last of a burst of changes (`onChange`). One per process, owned by the coordinator. Main
// thread.
class DisplayCoordinator {
public:
    static constexpr double debounceDelay = 0.3;

    DisplayCoordinator(const platform::Platform& platform, DiagnosticsCenter& diagnostics);
    ~DisplayCoordinator();
    DisplayCoordinator(const DisplayCoordinator&) = delete;
    DisplayCoordinator& operator=(const DisplayCoordinator&) = delete;

    std::vector<DisplayInfo> displays;
    std::function<void()> onChange;
    std::function<void()> onWillChange;

    // Observes screen-parameter changes and fills the list without telling anyone.
    void start();
    // Rebuilds the list; with `notify`, logs "displays changed: <count>" and calls `onChange`.
    void refresh(bool notify);

    std::vector<DisplayArea> areas() const;
    // The display marked main, else the first one; none without displays.
    std::optional<DisplayInfo> mainDisplay() const;
    std::optional<DisplayInfo> display(const std::string& id) const;

private:
    platform::Platform platform_;
    DiagnosticsCenter& diagnostics_;
    std::optional<platform::ObserverToken> observer_;
    Debouncer debounce_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tamsel
