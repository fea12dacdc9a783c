#pragma once

#include "app/shell/ServiceFactory.h"

namespace tamsel {

// The services of the running program: the built ones where they exist, the inert stand-ins
// of the base elsewhere.
class ProgramServiceFactory : public ServiceFactory {
public:
    using ServiceFactory::ServiceFactory;

    std::unique_ptr<WindowFitterSeam> makeWindowFitter() override;
    std::unique_ptr<JumpListServiceSeam> makeJumpListService() override;
    std::unique_ptr<AppCatalogSeam> makeAppCatalog() override;
    // The taskbars and the clock they share.
    std::unique_ptr<BarFactory> makeBarFactory() override;
};

}  // namespace tamsel
