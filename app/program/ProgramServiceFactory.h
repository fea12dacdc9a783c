#pragma once

#include "app/shell/ServiceFactory.h"

namespace tamsel {

// The services of the running program: the built ones where they exist, the inert stand-ins
// of the base elsewhere.
class ProgramServiceFactory : public ServiceFactory {
public:
    using ServiceFactory::ServiceFactory;

    // The taskbars and the clock they share.
    std::unique_ptr<BarFactory> makeBarFactory() override;
};

}  // namespace tamsel
