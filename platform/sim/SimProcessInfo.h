/*
 * Answers questions about the running process from plain public fields, read afresh at each call,
 * so a test can change a value at any time and the next call returns it.
 */
#pragma once

#include "platform/ProcessInfo.h"

namespace tamsel::sim {

// This process on the simulated Mac; every value is a knob.
class SimProcessInfo final : public platform::ProcessInfo {
public:
    SimProcessInfo() {
        bundle.path = "/Applications/Tamsel.app";
        bundle.info = {{"CFBundleIdentifier", "org.tamsel.Tamsel"},
                       {"CFBundleName", "Tamsel"},
                       {"CFBundleShortVersionString", "1.0.0"},
                       {"CFBundleVersion", "100"}};
    }

    int processIdentifier() const override { return pid; }
    platform::OperatingSystemVersion operatingSystemVersion() const override { return version; }
    std::string operatingSystemVersionString() const override { return versionString; }
    std::string fullUserName() const override { return userName; }
    platform::BundleInfo mainBundle() const override { return bundle; }

    int pid = 4242;
    platform::OperatingSystemVersion version{14, 5, 0};
    // Separate from version: nothing derives one from the other, so a test that changes the
    // version sets both if they are to agree.
    std::string versionString = "Version 14.5 (Build 23F79)";
    std::string userName = "Test User";
    platform::BundleInfo bundle;
};

}  // namespace tamsel::sim
