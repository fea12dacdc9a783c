/*
 * Builds the tracking services lazily: each accessor fills its empty pointer on the first call and
 * returns the same object afterwards. A service that depends on others gets them through their
 * accessors, so a first call to actions() also builds the windows, the permission and the apps
 * where they are still missing.
 */
#include "app/shell/factory/TrackingServices.h"

namespace tamsel {

TrackingServices::TrackingServices(const platform::Platform& platform, DiagnosticsCenter& diagnostics)
    : platform_(platform), diagnostics_(diagnostics) {}

// The fields are destroyed in reverse order of declaration, so the actions go before the
// registries they were built with.
TrackingServices::~TrackingServices() = default;

AccessibilityPermission& TrackingServices::permission() {
    if (!permission_) permission_ = std::make_unique<AccessibilityPermission>(platform_, diagnostics_);
    return *permission_;
}

DisplayCoordinator& TrackingServices::displays() {
    if (!displays_) displays_ = std::make_unique<DisplayCoordinator>(platform_, diagnostics_);
    return *displays_;
}

AppRegistry& TrackingServices::apps() {
    if (!apps_) apps_ = std::make_unique<AppRegistry>(platform_);
    return *apps_;
}

WindowRegistry& TrackingServices::windows() {
    if (!windows_) windows_ = std::make_unique<WindowRegistry>(platform_, permission());
    return *windows_;
}

WindowActions& TrackingServices::actions() {
    if (!actions_) actions_ = std::make_unique<WindowActions>(platform_, diagnostics_, windows(), apps());
    return *actions_;
}

AppCatalog& TrackingServices::catalog() {
    if (!catalog_) catalog_ = std::make_unique<AppCatalog>(platform_);
    return *catalog_;
}

}  // namespace tamsel
