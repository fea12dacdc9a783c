#pragma once

#include <memory>

#include "app/tray/DockMenuCover.h"
#include "platform/Screens.h"

class QLabel;

namespace tamsel {

// The cover's picture in a frameless window above everything that takes no pointer input,
// placed on the platform's screens (bottom-left points flipped with its primary screen).
class DockCoverWindowView final : public DockCoverWindow {
public:
    explicit DockCoverWindowView(const platform::Screens& screens);
    ~DockCoverWindowView() override;
    void show(const Rect& region, const platform::CapturedImage& image) override;
    void orderOut() override;

private:
    const platform::Screens& screens_;
    std::unique_ptr<QLabel> window_;
};

}  // namespace tamsel
