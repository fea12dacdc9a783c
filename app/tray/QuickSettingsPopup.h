#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "app/shell/SettingsStore.h"
#include "app/shell/TrayServicesSeam.h"
#include "app/tray/QuickSettingsSurface.h"
#include "core/Geometry.h"
#include "core/TaskbarEnums.h"
#include "platform/Platform.h"

namespace tamsel {

class TrayStatus;

// The quick-settings popup of the tray: opened against the bar's quick-settings button with
// fresh volume, network and battery values, closed by the button again, by losing key status,
// by following one of its links and by the coordinator. An opening asked for less than 0.25 s
// after it closed is ignored, so the click that took its key status away does not open it again.
// Made once and kept; the panel is only ordered out. Main thread.
class QuickSettingsPopup final : public TrayPopupSeam {
public:
    static constexpr double reopenGuard = 0.25;
    static constexpr double gap = 8;
    static constexpr double margin = 6;

    using SurfaceMaker = std::function<std::unique_ptr<QuickSettingsSurface>()>;

    // The store and the status outlive the popup.
    QuickSettingsPopup(const platform::Platform& platform, SettingsStore& store, TrayStatus& status,
                       const SurfaceMaker& makeSurface);
    ~QuickSettingsPopup() override;
    QuickSettingsPopup(const QuickSettingsPopup&) = delete;
    QuickSettingsPopup& operator=(const QuickSettingsPopup&) = delete;

    bool isVisible() const override;
    // Opens the popup unless it shows or closed a moment ago.
    void show(TaskbarBarSeam& bar) override;
    void toggle(TaskbarBarSeam& bar) override;
    void close() override { hide(); }
    void hide();

    // When it last hid (uptime); none before the first time.
    std::optional<double> hiddenAt() const { return hiddenAt_; }
    QuickSettingsSurface& surface() { return *surface_; }

    // Where the popup of `size` stands against the button's frame (else the bar panel's).
    static Rect frame(Size size, const std::optional<Rect>& button, const Rect& panel, const Rect& visible,
                      TaskbarEdge edge);

private:
    void open(TaskbarBarSeam& bar);

    platform::Platform platform_;
    SettingsStore& store_;
    TrayStatus& status_;
    std::unique_ptr<QuickSettingsSurface> surface_;
    std::optional<double> hiddenAt_;
    // Ordering a key panel out resigns it, which asks to hide again.
    bool hiding_ = false;
    // The content's links hold this weakly.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tamsel
