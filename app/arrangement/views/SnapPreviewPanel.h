#pragma once

#include <memory>

#include "app/arrangement/SnapPreviewSurface.h"
#include "app/arrangement/views/SnapPreviewLook.h"
#include "platform/Platform.h"

namespace tamsel {

class TamselPanel;

// The snap preview on this machine: a floating, non-activating panel on every desktop that
// lets the mouse through and paints the preview's look in the current accent colour.
class SnapPreviewPanel final : public SnapPreviewSurface {
public:
    explicit SnapPreviewPanel(const platform::Platform& platform);
    ~SnapPreviewPanel() override;
    SnapPreviewPanel(const SnapPreviewPanel&) = delete;
    SnapPreviewPanel& operator=(const SnapPreviewPanel&) = delete;

    void setFrame(const Rect& frame) override;
    void orderFrontRegardless() override;
    void orderOut() override;

    TamselPanel& panel() { return *panel_; }
    SnapPreviewLook look() const;

private:
    platform::Platform platform_;
    std::unique_ptr<TamselPanel> panel_;
};

}  // namespace tamsel
