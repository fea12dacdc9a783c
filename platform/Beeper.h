#pragma once

namespace tamsel::platform {

// The system beep: an action the system refused without further consequence.
class Beeper {
public:
    virtual ~Beeper() = default;
    virtual void beep() = 0;
};

}  // namespace tamsel::platform
