#pragma once

#include "app/shell/factory/ServiceFactory.h"

namespace tamsel {

// The services of the running program: the base's, and what needs the screen.
class ProgramServiceFactory : public ServiceFactory {
public:
    using ServiceFactory::ServiceFactory;

    // The taskbars and the clock they share.
    std::unique_ptr<BarFactory> makeBarFactory() override;
};

}  // namespace tamsel
