/*
 * Turns a wanted set of actions into system hot keys and carries each press back to the main loop.
 * Registering starts afresh each time: the old keys and handler are dropped, one handler is
 * installed, and the keys are claimed one by one, with the references kept for giving them back. A
 * press is mapped from its number to an action, and the callback is posted rather than called
 * inside the system's handler.
 */
#include "app/shell/HotkeyCenter.h"

#include <string>

#include "platform/RunLoop.h"

namespace tamsel {

using namespace platform;

HotkeyCenter::HotkeyCenter(const Platform& platform, DiagnosticsCenter& diagnostics)
    : platform_(platform), diagnostics_(diagnostics) {}

// The system holds the handler without keeping the centre: it must not outlive it.
HotkeyCenter::~HotkeyCenter() { unregisterAll(); }

void HotkeyCenter::registerAll(const std::set<HotkeyAction>& actions) {
    unregisterAll();
    if (actions.empty()) return;
    if (!handlerRef_) {
        std::weak_ptr<int> token = alive_;
        handlerRef_ = platform_.hotKeys->installHandler([this, token](const HotKeyEvent* event) {
            if (token.expired()) return HotKeyStatus::eventNotHandled;
            return handle(event);
        });
    }
    // Collected apart and moved into conflicts_ after the loop, so a refused key is logged and the
    // remaining ones are still tried.
    std::set<HotkeyAction> failed;
    for (HotkeyAction action : allCases<HotkeyAction>()) {
        if (!actions.contains(action)) continue;
        const HotkeyKey key = hotkeyDefaultKey(action);
        const auto result =
            platform_.hotKeys->registerHotKey(key.keyCode, key.modifiers, {signature, hotkeyIdentifier(action)});
        if (result.status == HotKeyStatus::noErr && result.ref) {
            registered_[action] = *result.ref;
            continue;
        }
        failed.insert(action);
        diagnostics_.warning("shortcut " + hotkeyDefaultGlyphs(action) + " unavailable (" +
                             std::to_string(result.status) + ")");
    }
    conflicts_ = std::move(failed);
}

void HotkeyCenter::unregisterAll() {
    for (const auto& [action, ref] : registered_) platform_.hotKeys->unregisterHotKey(ref);
    registered_.clear();
    if (handlerRef_) {
        platform_.hotKeys->removeHandler(*handlerRef_);
        handlerRef_.reset();
    }
}

int32_t HotkeyCenter::handle(const HotKeyEvent* event) {
    if (!event) return HotKeyStatus::eventNotHandled;
    if (!event->hotKeyID) return HotKeyStatus::eventParameterNotFound;
    // The signature is not compared: only this program's keys reach its handler.
    const auto action = hotkeyAction(event->hotKeyID->id);
    // An unknown number still counts as handled. Known ones start at 1, so 2 gives showDesktop.
    if (!action) return HotKeyStatus::noErr;
    // Tested again when the posted work runs, because the centre can be destroyed between the
    // press and that turn.
    std::weak_ptr<int> token = alive_;
    platform_.mainLoop->post([this, token, action = *action] {
        if (!token.expired() && onPress) onPress(action);
    });
    return HotKeyStatus::noErr;
}

}  // namespace tamsel
