#pragma once

#include "platform/Clock.h"

namespace tamsel::host {

// This machine's clock, time zone and locale.
class SystemClock final : public platform::Clock {
public:
    Date now() const override;
    double uptime() const override;
    int secondsFromGMT(Date date) const override;
    std::string timeZoneIdentifier() const override;
    std::string localeIdentifier() const override;
};

}  // namespace tamsel::host
