#include "app/program/ProgramServiceFactory.h"

#include "app/taskbar/TaskbarBarFactory.h"

namespace tamsel {

std::unique_ptr<BarFactory> ProgramServiceFactory::makeBarFactory() {
    return std::make_unique<TaskbarBarFactory>(platform, tracking().permission());
}

}  // namespace tamsel
