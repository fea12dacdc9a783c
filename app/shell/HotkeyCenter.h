#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>

#include "app/shell/ShellServicesSeam.h"
#include "app/shell/support/DiagnosticsCenter.h"
#include "platform/HotKeys.h"
#include "platform/Platform.h"

namespace tamsel {

// The global shortcuts as system hot keys with the signature "ZQRW": registers the fixed keys
// of the wanted actions, notes those another application holds, and hands each press to
// `onPress` on a later turn of the main queue. Its handler goes with it. Main thread.
class HotkeyCenter final : public HotkeyCenterSeam {
public:
    static constexpr uint32_t signature = platform::fourCharCode("ZQRW");

    HotkeyCenter(const platform::Platform& platform, DiagnosticsCenter& diagnostics);
    ~HotkeyCenter() override;
    HotkeyCenter(const HotkeyCenter&) = delete;
    HotkeyCenter& operator=(const HotkeyCenter&) = delete;

    // An empty set only unregisters and keeps the conflicts.
    void registerAll(const std::set<HotkeyAction>& actions) override;
    void unregisterAll() override;
    std::set<HotkeyAction> conflicts() const override { return conflicts_; }

    bool hasHandler() const { return handlerRef_.has_value(); }
    size_t registeredCount() const { return registered_.size(); }

private:
    int32_t handle(const platform::HotKeyEvent* event);

    platform::Platform platform_;
    DiagnosticsCenter& diagnostics_;
    std::set<HotkeyAction> conflicts_;
    std::optional<platform::EventHandlerRef> handlerRef_;
    std::map<HotkeyAction, platform::EventHotKeyRef> registered_;
    // The installed handler and the presses it posts hold this weakly.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tamsel
