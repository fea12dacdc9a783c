#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "app/shell/WindowServicesSeam.h"
#include "app/windows/EventTap.h"
#include "platform/Events.h"
#include "platform/Menu.h"
#include "platform/Platform.h"

namespace tamsel {

// The window menu's letter keys: while the menu is open a key tap watches the keyboard, and a
// typed letter (Shift or not) that is the key of an enabled top-level item closes the menu and
// performs that item. Keys with Control, Option or Command, and letters of no enabled item,
// pass to the menu. Main thread.
class WindowMenuKeys final : public WindowMenuKeysSeam {
public:
    // Control, Option and Command.
    static constexpr uint64_t commandFlags = 0x1C0000;

    explicit WindowMenuKeys(const platform::Platform& platform);
    ~WindowMenuKeys() override;
    WindowMenuKeys(const WindowMenuKeys&) = delete;
    WindowMenuKeys& operator=(const WindowMenuKeys&) = delete;

    // A refused tap leaves the menu without letter keys.
    void menuWillOpen(const std::vector<platform::MenuItem>& items) override;
    void menuDidClose() override;
    // True swallows the key.
    bool handleKey(const platform::Event& event);

    bool hasTap() const { return tap_ != nullptr; }

private:
    platform::Platform platform_;
    std::unique_ptr<EventTap> tap_;
    // The open menu's top-level items.
    std::optional<std::vector<platform::MenuItem>> items_;
    // The tap's handler and the posted action hold this weakly.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tamsel
