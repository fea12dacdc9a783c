/*
 * Passes each beep straight to Qt's application-wide alert sound, holding no state.
 */
#pragma once

#include <QApplication>

#include "platform/Beeper.h"

namespace tamsel::host {

class QtBeeper final : public platform::Beeper {
public:
    void beep() override { QApplication::beep(); }
};

}  // namespace tamsel::host
