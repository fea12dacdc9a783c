#pragma once

#include "app/shell/TrackingSeam.h"
#include "app/tracking/AppCatalog.h"
#include "app/tracking/JumpListService.h"
#include "app/tracking/WindowFitter.h"

namespace tamsel {

// Built tracking services behind the coordinator's interfaces, for the running program.

class WindowFitterAdapter final : public WindowFitterSeam {
public:
    WindowFitterAdapter(const platform::Platform& platform, DiagnosticsCenter& diagnostics);
    void reset() override { service.reset(); }
    // The coordinator switches the fitter by its flag and always resets before a switch, so
    // the flag is handed on with each fit it schedules.
    void schedule(const std::string& windowID, const platform::AXUIElement& element, double delay) override {
        service.isEnabled = isEnabled;
        service.schedule(windowID, element, delay);
    }

    WindowFitter service;
};

class AppCatalogAdapter final : public AppCatalogSeam {
public:
    explicit AppCatalogAdapter(const platform::Platform& platform) : service(platform) {}
    void refresh(bool force) override { service.refresh(force); }

    AppCatalog service;
};

class JumpListServiceAdapter final : public JumpListServiceSeam {
public:
    JumpListServiceAdapter(const platform::Platform& platform, DiagnosticsCenter& diagnostics)
        : service(platform, diagnostics) {}
    void save() override { service.save(); }
    void noteOpenDocuments(const std::vector<std::pair<std::string, std::string>>& documents) override {
        service.noteOpenDocuments(documents);
    }

    JumpListService service;
};

}  // namespace tamsel
