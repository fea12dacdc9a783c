#include "app/program/ProgramServiceFactory.h"

#include "app/program/ProgramAdapters.h"
#include "app/taskbar/TaskbarBarFactory.h"

namespace tamsel {

std::unique_ptr<WindowFitterSeam> ProgramServiceFactory::makeWindowFitter() {
    return std::make_unique<WindowFitterAdapter>(platform, diagnostics);
}

std::unique_ptr<JumpListServiceSeam> ProgramServiceFactory::makeJumpListService() {
    return std::make_unique<JumpListServiceAdapter>(platform, diagnostics);
}

std::unique_ptr<AppCatalogSeam> ProgramServiceFactory::makeAppCatalog() {
    return std::make_unique<AppCatalogAdapter>(platform);
}

std::unique_ptr<BarFactory> ProgramServiceFactory::makeBarFactory() {
    return std::make_unique<TaskbarBarFactory>(platform);
}

}  // namespace tamsel
