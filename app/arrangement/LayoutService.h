#pragma once

#include <string>

#include "app/shell/ArrangementServicesSeam.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "platform/Platform.h"

namespace tamsel {

// Keeps the user's own split layouts in "layouts.json": read once when made, rewritten whole
// after every change. It never chooses an id: a template keeps the one it is given. Main thread.
class LayoutService final : public LayoutServiceSeam {
public:
    static constexpr const char* fileName = "layouts.json";

    LayoutService(const platform::Platform& platform, DiagnosticsCenter& diagnostics);
    LayoutService(const LayoutService&) = delete;
    LayoutService& operator=(const LayoutService&) = delete;

    void save(const LayoutTemplate& layout) override;
    void deleteLayout(const std::string& id) override;

private:
    void write();

    platform::Platform platform_;
    DiagnosticsCenter& diagnostics_;
};

}  // namespace tamsel
