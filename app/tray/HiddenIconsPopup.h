#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/tray/ClickAwayMonitor.h"
#include "app/shell/TrayServicesSeam.h"
#include "app/shell/support/IconCache.h"
#include "app/tray/HiddenIconsModel.h"
#include "app/tray/HiddenIconsSurface.h"
#include "core/TaskbarSettings.h"
#include "platform/Events.h"
#include "platform/Platform.h"

namespace tamsel {

class MenuBarExtras;
class SettingsStore;

// The grid of the menu-bar items the tray would show but the user did not pin, then the
// installed companion applications, opened from the tray's chevron. A click chooses an entry
// (the model's `onSelect`); a right click on an extra offers to pin it. It never becomes key and
// closes when a mouse button goes down in another application. Main thread.
class HiddenIconsPopup final : public TrayPopupSeam {
public:
    static constexpr double gap = 8;
    static constexpr double margin = 6;

    using MakeSurface = std::function<std::unique_ptr<HiddenIconsSurface>(HiddenIconsPopup&)>;
    // The store and the reader outlive the popup; the surface is made once, here.
    HiddenIconsPopup(const platform::Platform& platform, SettingsStore& store, MenuBarExtras& extras,
                     const MakeSurface& makeSurface);
    ~HiddenIconsPopup() override;
    HiddenIconsPopup(const HiddenIconsPopup&) = delete;
    HiddenIconsPopup& operator=(const HiddenIconsPopup&) = delete;

    HiddenIconsModel model;

    bool isVisible() const override;
    // Opens next to the bar's chevron, or closes when open.
    void show(TaskbarBarSeam& bar) override;
    void toggle(TaskbarBarSeam& bar) override { show(bar); }
    void close() override;
    // The menu of the hovered entry, from `menuForEntry`.
    std::optional<platform::Menu> contextMenuForHovered() const;

    // The entries shown for these settings and the reader's items.
    std::vector<HiddenIconsModel::Entry> entries(const TaskbarSettings& settings, const MenuBarExtras& extras);
    std::vector<HiddenIconsModel::Entry> entries() { return entries(settings(), extras_); }
    // Told when the entries may have changed: the settings, the items or their pictures.
    Signal<> contentChanged;

    HiddenIconsSurface& surface() { return *surface_; }

private:
    const TaskbarSettings& settings() const;

    platform::Platform platform_;
    SettingsStore& store_;
    MenuBarExtras& extras_;
    IconCache icons_;
    std::unique_ptr<HiddenIconsSurface> surface_;
    ClickAwayMonitor clickAway_{*platform_.events};
    Signal<>::ScopedConnection storeChanged_, extrasChanged_;
};

}  // namespace tamsel
