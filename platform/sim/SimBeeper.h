/*
 * Counts the beeps asked for and makes no sound.
 */
#pragma once

#include "platform/Beeper.h"

namespace tamsel::sim {

class SimBeeper final : public platform::Beeper {
public:
    void beep() override { ++beeps; }
    int beeps = 0;
};

}  // namespace tamsel::sim
