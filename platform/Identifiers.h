#pragma once

#include "core/Uuid.h"

namespace tamsel::platform {

// NSUUID: fresh identifiers for what the program stores (Start groups, ...). Any thread.
class Identifiers {
public:
    virtual ~Identifiers() = default;
    virtual Uuid makeUuid() = 0;
};

// Random version-4 identifiers, as the system makes them.
class RandomIdentifiers final : public Identifiers {
public:
    Uuid makeUuid() override { return Uuid::random(); }
};

}  // namespace tamsel::platform
