#pragma once

#include <string>

#include "platform/Bundle.h"

namespace tamsel::platform {

struct OperatingSystemVersion {
    int majorVersion = 0;
    int minorVersion = 0;
    int patchVersion = 0;

    friend auto operator<=>(const OperatingSystemVersion&, const OperatingSystemVersion&) = default;
};

// This process and the system it runs on.
class ProcessInfo {
public:
    virtual ~ProcessInfo() = default;
    virtual int processIdentifier() const = 0;
    virtual OperatingSystemVersion operatingSystemVersion() const = 0;
    // The system's own wording, e.g. "Version 14.5 (Build 23F79)".
    virtual std::string operatingSystemVersionString() const = 0;
    virtual std::string fullUserName() const = 0;
    // The program's own bundle.
    virtual BundleInfo mainBundle() const = 0;
};

}  // namespace tamsel::platform
