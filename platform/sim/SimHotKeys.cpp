/*
 * Keeps the registered hot keys and the installed handlers, and passes a matching key-down on to
 * the handlers. What registerHotKey() stores is what deliver() searches, by key code and Carbon
 * modifiers, so an event's flags are translated before the search. Handlers and hot keys take
 * their references from one counter, so no number stands for both.
 */
#include "platform/sim/SimHotKeys.h"

namespace tamsel::sim {

using namespace platform;

std::optional<EventHandlerRef> SimHotKeys::installHandler(HotKeyHandler handler) {
    // Refused here because deliver() calls the stored handlers without checking them.
    if (!handler) return std::nullopt;
    std::lock_guard lock(mutex_);
    handlers_.emplace(++lastRef_, std::move(handler));
    return lastRef_;
}

void SimHotKeys::removeHandler(EventHandlerRef handler) {
    std::lock_guard lock(mutex_);
    handlers_.erase(handler);
}

HotKeyRegistration SimHotKeys::registerHotKey(uint32_t keyCode, uint32_t modifiers, HotKeyID id) {
    std::lock_guard lock(mutex_);
    if (held_.contains({keyCode, modifiers})) return {HotKeyStatus::hotKeyExists, std::nullopt};
    for (const auto& [ref, hotKey] : hotKeys_)
        if (hotKey.keyCode == keyCode && hotKey.modifiers == modifiers) return {HotKeyStatus::hotKeyExists, std::nullopt};
    // Comes after the conflict checks, so a taken combination still answers hotKeyExists. Nothing
    // is stored, so deliver() will not match this combination.
    if (withoutReference_) return {HotKeyStatus::noErr, std::nullopt};
    hotKeys_.emplace(++lastRef_, Registered{keyCode, modifiers, id});
    return {HotKeyStatus::noErr, lastRef_};
}

int32_t SimHotKeys::unregisterHotKey(EventHotKeyRef ref) {
    std::lock_guard lock(mutex_);
    return hotKeys_.erase(ref) ? HotKeyStatus::noErr : -50;  // paramErr: no such hot key
}

// Flags other than these four are dropped, so they cannot keep a combination from matching.
uint32_t SimHotKeys::carbonModifiers(uint64_t flags) {
    uint32_t m = 0;
    if (flags & EventFlag::command) m |= HotKeyModifier::command;
    if (flags & EventFlag::shift) m |= HotKeyModifier::shift;
    if (flags & EventFlag::option) m |= HotKeyModifier::option;
    if (flags & EventFlag::control) m |= HotKeyModifier::control;
    return m;
}

bool SimHotKeys::deliver(const Event& event) {
    if (event.type != EventType::keyDown) return false;
    std::vector<HotKeyHandler> handlers;
    std::optional<HotKeyID> id;
    {
        std::lock_guard lock(mutex_);
        const uint32_t modifiers = carbonModifiers(event.flags);
        for (const auto& [ref, hotKey] : hotKeys_)
            if (hotKey.keyCode == event.keyCode && hotKey.modifiers == modifiers) id = hotKey.id;
        if (!id) return false;
        // Copied so that the handlers run without the lock: one that registers or removes
        // something here would otherwise lock mutex_ a second time on the same thread.
        for (const auto& [ref, handler] : handlers_) handlers.push_back(handler);
    }
    const HotKeyEvent hotKeyEvent{id};
    // The first answer other than eventNotHandled ends the round. The key-down counts as delivered
    // even when no handler took it.
    for (const auto& handler : handlers)
        if (handler(&hotKeyEvent) != HotKeyStatus::eventNotHandled) break;
    return true;
}

void SimHotKeys::holdByOtherApplication(uint32_t keyCode, uint32_t modifiers) {
    std::lock_guard lock(mutex_);
    held_.insert({keyCode, modifiers});
}

void SimHotKeys::setRegistrationWithoutReference(bool on) {
    std::lock_guard lock(mutex_);
    withoutReference_ = on;
}

std::vector<SimHotKeys::Registered> SimHotKeys::registered() const {
    std::lock_guard lock(mutex_);
    std::vector<Registered> result;
    for (const auto& [ref, hotKey] : hotKeys_) result.push_back(hotKey);
    return result;
}

size_t SimHotKeys::handlerCount() const {
    std::lock_guard lock(mutex_);
    return handlers_.size();
}

}  // namespace tamsel::sim
