#pragma once

#include <memory>

#include "app/shell/support/DiagnosticsCenter.h"
#include "app/tracking/AccessibilityPermission.h"
#include "app/tracking/AppCatalog.h"
#include "app/tracking/AppRegistry.h"
#include "app/tracking/DisplayCoordinator.h"
#include "app/tracking/WindowActions.h"
#include "app/tracking/WindowRegistry.h"
#include "platform/Platform.h"

namespace tamsel {

// The built tracking services that other services are built on, each made on first use and kept
// for the life of the factory that owns this: the accessibility permission, the displays, the
// running applications, the window registry that reads through the permission, and the window
// actions on the registry, and the catalogue of installed applications. Whoever builds a service on one of them asks here, so there is one of
// each. Main thread.
class TrackingServices {
public:
    TrackingServices(const platform::Platform& platform, DiagnosticsCenter& diagnostics);
    ~TrackingServices();
    TrackingServices(const TrackingServices&) = delete;
    TrackingServices& operator=(const TrackingServices&) = delete;

    AccessibilityPermission& permission();
    DisplayCoordinator& displays();
    AppRegistry& apps();
    WindowRegistry& windows();
    WindowActions& actions();
    AppCatalog& catalog();

private:
    platform::Platform platform_;
    DiagnosticsCenter& diagnostics_;
    // In the order they are built on each other, so each goes before what it needs.
    std::unique_ptr<AccessibilityPermission> permission_;
    std::unique_ptr<DisplayCoordinator> displays_;
    std::unique_ptr<AppRegistry> apps_;
    std::unique_ptr<WindowRegistry> windows_;
    std::unique_ptr<WindowActions> actions_;
    std::unique_ptr<AppCatalog> catalog_;
};

}  // namespace tamsel
