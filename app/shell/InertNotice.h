#pragma once

#include <string>

#include "app/shell/support/DiagnosticsCenter.h"

namespace tamsel {

// Stands in for a service whose subsystem is not built yet: the first time the service is
// asked to do its work it says so in the diagnostics log ("<service> not available"), then
// stays quiet. It never does the work and never reports it as done.
class InertNotice {
public:
    InertNotice(DiagnosticsCenter& diagnostics, std::string service)
        : diagnostics_(diagnostics), service_(std::move(service)) {}

    void operator()() {
        if (said_) return;
        said_ = true;
        diagnostics_.info(service_ + " not available");
    }

private:
    DiagnosticsCenter& diagnostics_;
    std::string service_;
    bool said_ = false;
};

}  // namespace tamsel
