#pragma once

#include "app/taskbar/TraySources.h"
#include "core/Signal.h"

namespace tamsel {

class ResourceMeter;

// What the program's bars show of the services that publish into the tray: the resource
// meter's two values, told to the bars after each sample and when the meter goes off, and
// whether the shared search is open, told when it opens or closes. The rest answers "nothing
// yet" until its service is built. Main thread.
class ProgramTraySources final : public TraySources {
public:
    // The meter outlives the sources.
    explicit ProgramTraySources(ResourceMeter& meter);

    std::optional<double> cpu() const override;
    std::optional<double> memory() const override;

    // Follows the search model's open state from now on; the flag may go before the sources.
    void followSearch(Published<bool>& isActive);
    bool searchIsActive() const override { return searchIsActive_; }

private:
    ResourceMeter& meter_;
    Signal<>::ScopedConnection published_;
    bool searchIsActive_ = false;
    Signal<const bool&>::ScopedConnection searchFollowed_;
};

}  // namespace tamsel
