/*
 * Builds the window fitter's adapter; the fitter asks the adapter's zones hook, and gets an empty
 * list while it is unset.
 */
#include "app/program/ProgramAdapters.h"

namespace tamsel {

WindowFitterAdapter::WindowFitterAdapter(const platform::Platform& platform, DiagnosticsCenter& diagnostics)
    : service(platform, diagnostics) {
    service.zones = [this] { return zones ? zones() : std::vector<TaskbarZone>{}; };
}

}  // namespace tamsel
