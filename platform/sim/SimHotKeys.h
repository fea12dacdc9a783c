#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "platform/Events.h"
#include "platform/HotKeys.h"

namespace tamsel::sim {

// The simulated Mac's hot keys. A key-down whose key code and modifiers are those of a
// registered hot key reaches the installed handlers, on the main run loop's turn that delivers
// the event, instead of the front application (see `SimEvents`).
class SimHotKeys final : public platform::HotKeys {
public:
    std::optional<platform::EventHandlerRef> installHandler(platform::HotKeyHandler handler) override;
    void removeHandler(platform::EventHandlerRef handler) override;
    platform::HotKeyRegistration registerHotKey(uint32_t keyCode, uint32_t modifiers, platform::HotKeyID id) override;
    int32_t unregisterHotKey(platform::EventHotKeyRef ref) override;

    // The Carbon modifiers of an event's flags.
    static uint32_t carbonModifiers(uint64_t eventFlags);
    // Hands a key-down to the handlers when it is a registered hot key; true when it was one.
    bool deliver(const platform::Event& event);

    // --- Knobs ---
    // Another application holds the combination: registering it answers -9878.
    void holdByOtherApplication(uint32_t keyCode, uint32_t modifiers);
    // Registration answers status 0 and no reference.
    void setRegistrationWithoutReference(bool on);

    // --- Records ---
    struct Registered {
        uint32_t keyCode = 0;
        uint32_t modifiers = 0;
        platform::HotKeyID id;
    };
    std::vector<Registered> registered() const;
    size_t handlerCount() const;

private:
    mutable std::mutex mutex_;
    std::map<platform::EventHandlerRef, platform::HotKeyHandler> handlers_;
    std::map<platform::EventHotKeyRef, Registered> hotKeys_;
    std::set<std::pair<uint32_t, uint32_t>> held_;
    bool withoutReference_ = false;
    uint64_t lastRef_ = 0;
};

}  // namespace tamsel::sim
