#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/shell/ShellServicesSeam.h"
#include "platform/Menu.h"
#include "platform/Platform.h"
#include "platform/StatusBar.h"

namespace tamsel {

// The taskbar's symbol in the system menu bar, optionally followed by a text, with one menu
// whose items are made afresh each time it opens. Shown and hidden by the coordinator. Main
// thread.
class StatusItemController final : public StatusItemControllerSeam {
public:
    static constexpr const char* symbolName = "rectangle.bottomthird.inset.filled";

    explicit StatusItemController(const platform::Platform& platform);
    ~StatusItemController() override;
    StatusItemController(const StatusItemController&) = delete;
    StatusItemController& operator=(const StatusItemController&) = delete;

    bool isVisible() const override { return item_ != nullptr; }
    // Showing twice or hiding twice changes nothing.
    void setVisible(bool visible) override;
    const std::optional<std::string>& text() const override { return text_; }
    void setText(std::optional<std::string> text) override;

    // The menu's delegate: replaces the items with those `buildMenu` makes.
    void menuNeedsUpdate();
    const platform::Menu& menu() const { return menu_; }

private:
    void applyTitle(platform::StatusBarButton& button) const;

    platform::Platform platform_;
    std::shared_ptr<platform::StatusItem> item_;
    platform::Menu menu_;
    std::optional<std::string> text_;
};

}  // namespace tamsel
